#pragma once
// The date entry dialog: year, month and day, each in an edit box with a spinner beside it.
// One dialog serves both date-changing commands; its answer goes to PickedDate.
#include "Commands.h"
#include "DateDialog.h"
#include "DateUtils.h"
#include "UpDown.h"
#include "ui_Unit3.h"

#include <QDialog>
// Also reached through the form's generated header, which may not exist yet when moc reads
// this one; named here so that moc's output is the same in every build.
#include <QLineEdit>

#include <cstdint>
#include <memory>

class TAnnouncer;

class TfrmYMDChange : public QDialog, public Ui_TfrmYMDChange, public TDateDialogFace {
    Q_OBJECT
public:
    explicit TfrmYMDChange(QWidget* parent = nullptr);
    ~TfrmYMDChange() override;

    void SetCaption(std::string_view caption) override;
    // Prepares the controls for one use: the year's upper limit from MaxDate, the spinners
    // from InitialDate (through the change handlers). MinDate limits nothing.
    void Setup(TDateTime MinDate, TDateTime MaxDate, TDateTime InitialDate) override;
    // Shows the dialog modally; returns when it has closed.
    void ShowModal() override;

    void updYChangingEx(QObject* Sender, bool& AllowChange, qint16 NewValue,
                        UpDownDirection Direction);
    void updMChangingEx(QObject* Sender, bool& AllowChange, qint16 NewValue,
                        UpDownDirection Direction);
    void btnOKlClick(QObject* Sender);
    void btnCancelClick(QObject* Sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What screen readers say of the dialog as it opens: the three values as a date.
    void DescribeFields();

    // Speaks a day the dialog has changed by itself to screen readers.
    TAnnouncer* Announcer = nullptr;
    // The three spinners as the dialog's rules see them, and the rules.
    struct Spinners;
    std::unique_ptr<Spinners> Bound;
    std::unique_ptr<TDateDialogRules> Rules;
};

extern TfrmYMDChange* frmYMDChange;
