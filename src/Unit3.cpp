#include "Unit3.h"

#include "Announcer.h"
#include "Application.h"
#include "BoxInteger.h"
#include "DateUtils.h"
#include "DesignScale.h"
#include "Exceptions.h"
#include "Fonts.h"
#include "Placement.h"
#include "VisibleEditFrame.h"
#include "WindowKinds.h"
#include "YMD.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TfrmYMDChange* frmYMDChange = nullptr;

// Constant-initialised, so zero before any code of the program runs.
std::uint16_t InitialYear = 0;
std::uint16_t InitialMonth = 0;
std::uint16_t InitialDay = 0;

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

// Setup and LimitDay change the controls the member pointers lead to; they are not const.
// NOLINTNEXTLINE(readability-make-member-function-const)
void TfrmYMDChange::Setup(TDateTime /*MinDate*/, TDateTime MaxDate, TDateTime InitialDate) {
    // Text left in the day box by an earlier use would make the handlers below fail before the
    // dialog could open, leaving the user no way to correct it.
    try {
        BoxInteger(edtD);
    } catch (const EConvertError&) {
        edtD->setText(QString::number(updD->Position()));
    }

    std::uint16_t maxYear = 0;
    std::uint16_t maxMonth = 0;
    std::uint16_t maxDay = 0;
    DecodeDate(MaxDate, maxYear, maxMonth, maxDay);
    updY->SetMax(maxYear);

    DecodeDate(InitialDate, InitialYear, InitialMonth, InitialDay);
    updY->SetPosition(InitialYear);
    updM->SetPosition(InitialMonth);
    updD->SetPosition(InitialDay);
}

int TfrmYMDChange::ShowModal() {
    const QWidget* main = Application ? Application->MainForm() : nullptr;
    OwnByMainWindow(this, main);
    CentreFirstTime(this, main && main != this ? FrameRect(main) : ScreenRect(), main);
    return exec();
}

void TfrmYMDChange::updYChangingEx(QObject* /*Sender*/, bool& /*AllowChange*/, qint16 NewValue,
                                   UpDownDirection /*Direction*/) {
    if (NewValue < updY->Min() || NewValue > updY->Max())
        return;
    CommitTyping();
    LimitDay(NewValue, updM->Position());
}

void TfrmYMDChange::updMChangingEx(QObject* /*Sender*/, bool& /*AllowChange*/, qint16 NewValue,
                                   UpDownDirection /*Direction*/) {
    if (NewValue < 1 || NewValue > 12)
        return;
    CommitTyping();
    LimitDay(updY->Position(), NewValue);
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void TfrmYMDChange::LimitDay(int year, int month) {
    const int limit = DaysInMonth(year, month);
    updD->SetMax(limit);
    if (BoxInteger(edtD) > limit) {
        updD->SetPosition(limit);
        // Also when the spinner already held the limit and only the typed text was larger.
        edtD->setText(QString::number(limit));
        // The focus is on the year or the month: without this the user would not learn of it.
        if (isVisible())
            Announcer->Announce(edtD->text() + edtD->accessibleName());
    }
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void TfrmYMDChange::CommitTyping() {
    for (TUpDown* spinner : {updY, updM, updD})
        spinner->CommitComposition();
}

void TfrmYMDChange::DescribeFields() {
    // Read as a date is written: "2000年5月15日", each value before its box's name.
    QString date;
    for (const QLineEdit* box : {edtY, edtM, edtD})
        date += box->text() + box->accessibleName();
    setAccessibleDescription(date);
}

void TfrmYMDChange::btnOKlClick(QObject* /*Sender*/) {
    CommitTyping();
    const auto day = static_cast<std::uint16_t>(updD->Position());
    const auto month = static_cast<std::uint16_t>(updM->Position());
    const auto year = static_cast<std::uint16_t>(updY->Position());
    PickedDate.SetDate(year, month, day);
    accept();
}

void TfrmYMDChange::btnCancelClick(QObject* /*Sender*/) {
    PickedDate.SetDate(InitialYear, InitialMonth, InitialDay);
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
        PickedDate.SetDate(InitialYear, InitialMonth, InitialDay);
    QDialog::closeEvent(event);
}
