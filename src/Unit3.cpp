#include "Unit3.h"

#include "Announcer.h"
#include "Application.h"
#include "DateUtils.h"
#include "DesignScale.h"
#include "Fonts.h"
#include "Placement.h"
#include "QtText.h"
#include "VisibleEditFrame.h"
#include "WindowKinds.h"
#include "YMD.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TfrmYMDChange* frmYMDChange = nullptr;

namespace {
// A spinner with its box, for the dialog's rules.
class TBoundUpDown : public TDialogSpinner {
public:
    explicit TBoundUpDown(TUpDown* spinner) : Spinner(spinner) {}
    int Position() override { return Spinner->Position(); }
    void SetPosition(int value) override { Spinner->SetPosition(value); }
    int Min() const override { return Spinner->Min(); }
    int Max() const override { return Spinner->Max(); }
    void SetMax(int value) override { Spinner->SetMax(value); }
    std::string Text() override { return Spinner->Buddy()->text().toStdString(); }
    void SetText(std::string_view text) override { Spinner->Buddy()->setText(ToQString(text)); }
    void CommitComposition() override { Spinner->CommitComposition(); }

private:
    TUpDown* Spinner;
};
} // namespace

struct TfrmYMDChange::Spinners {
    TBoundUpDown Year;
    TBoundUpDown Month;
    TBoundUpDown Day;
};

TfrmYMDChange::TfrmYMDChange(QWidget* parent) : QDialog(parent) {
    // A form file holds one family only; the fallbacks matter where the Windows face is missing.
    // Set before the controls exist, so that the edit boxes lay out their text in it from the
    // start rather than first loading the desktop's font for nothing.
    setFont(MsPGothicFont());
    setupUi(this);

    SetDialogFrame(this);
    setFixedSize(ScaleToFont(this, {237, 153}).Size);
    CloseOnAltF4(this);

    for (QLineEdit* box : {edtY, edtM, edtD})
        KeepFrameVisible(box);
    updY->Associate(edtY);
    updM->Associate(edtM);
    updD->Associate(edtD);
    Bound = std::make_unique<Spinners>(
        Spinners{TBoundUpDown(updY), TBoundUpDown(updM), TBoundUpDown(updD)});
    Rules = std::make_unique<TDateDialogRules>(Bound->Year, Bound->Month, Bound->Day);
    // The focus is on the year or the month: without this the user would not learn of it.
    Rules->OnDayClamped = [this](std::string_view text) {
        if (isVisible())
            Announcer->Announce(ToQString(text) + edtD->accessibleName());
    };
    updY->OnChangingEx = [this](QObject* sender, bool& allow, qint16 value, UpDownDirection dir) {
        updYChangingEx(sender, allow, value, dir);
    };
    updM->OnChangingEx = [this](QObject* sender, bool& allow, qint16 value, UpDownDirection dir) {
        updMChangingEx(sender, allow, value, dir);
    };
    Announcer = new TAnnouncer(this);
    for (QLineEdit* box : {edtY, edtM, edtD})
        connect(box, &QLineEdit::textChanged, this, [this] { DescribeFields(); });
    DescribeFields();
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKlClick(btnOK); }));
    connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { btnCancelClick(btnCancel); }));

    btnOK->setFocus();
}

TfrmYMDChange::~TfrmYMDChange() = default;

void TfrmYMDChange::SetCaption(std::string_view caption) {
    setWindowTitle(ToQString(caption));
}

void TfrmYMDChange::Setup(TDateTime MinDate, TDateTime MaxDate, TDateTime InitialDate) {
    Rules->Setup(MinDate, MaxDate, InitialDate);
}

void TfrmYMDChange::ShowModal() {
    const QWidget* main = Application ? Application->MainForm() : nullptr;
    OwnByMainWindow(this, main);
    CentreFirstTime(this, main && main != this ? FrameRect(main) : ScreenRect(), main);
    exec();
}

void TfrmYMDChange::updYChangingEx(QObject* /*Sender*/, bool& /*AllowChange*/, qint16 NewValue,
                                   UpDownDirection /*Direction*/) {
    Rules->YearChanging(NewValue);
}

void TfrmYMDChange::updMChangingEx(QObject* /*Sender*/, bool& /*AllowChange*/, qint16 NewValue,
                                   UpDownDirection /*Direction*/) {
    Rules->MonthChanging(NewValue);
}

void TfrmYMDChange::DescribeFields() {
    // Read as a date is written: "2000年5月15日", each value before its box's name.
    QString date;
    for (const QLineEdit* box : {edtY, edtM, edtD})
        date += box->text() + box->accessibleName();
    setAccessibleDescription(date);
}

void TfrmYMDChange::btnOKlClick(QObject* /*Sender*/) {
    Rules->Ok();
    accept();
}

void TfrmYMDChange::btnCancelClick(QObject* /*Sender*/) {
    Rules->Cancel();
    reject();
}

void TfrmYMDChange::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // No cancel button: Escape leaves the dialog open.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No default button: Enter clicks only a focused button, and nothing in an edit box.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TfrmYMDChange::closeEvent(QCloseEvent* event) {
    // Closing by the frame (close box, system menu, Alt+F4) answers like Cancel.
    if (isVisible())
        Rules->Cancel();
    QDialog::closeEvent(event);
}
