#pragma once
// The date entry dialog: year, month and day, each in an edit box with a spinner beside it.
// One dialog serves both date-changing commands; its answer goes to PickedDate.
#include "DateUtils.h"
#include "UpDown.h"
#include "ui_Unit3.h"

#include <QDialog>
// Also reached through the form's generated header, which may not exist yet when moc reads
// this one; named here so that moc's output is the same in every build.
#include <QLineEdit>

#include <cstdint>

class TAnnouncer;

class TfrmYMDChange : public QDialog, public Ui_TfrmYMDChange {
    Q_OBJECT
public:
    explicit TfrmYMDChange(QWidget* parent = nullptr);

    // Prepares the controls for one use: the year's upper limit from MaxDate, the spinners
    // from InitialDate (through the change handlers). MinDate limits nothing.
    void Setup(TDateTime MinDate, TDateTime MaxDate, TDateTime InitialDate);
    // Shows the dialog modally; returns when it has closed.
    int ShowModal();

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
    // Keeps the day within the month's length when the year or the month is about to change.
    void LimitDay(int year, int month);
    // Ends an input method's composition in any box, so that the handlers read what the boxes
    // show.
    void CommitTyping();
    // What screen readers say of the dialog as it opens: the three values as a date.
    void DescribeFields();

    // Speaks a day the dialog has changed by itself to screen readers.
    TAnnouncer* Announcer = nullptr;
};

extern TfrmYMDChange* frmYMDChange;

// The initial date given to the last Setup; zero until then.
extern std::uint16_t InitialYear;
extern std::uint16_t InitialMonth;
extern std::uint16_t InitialDay;
