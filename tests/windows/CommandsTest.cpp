// The main window's commands, driven through the real menu items and buttons: changing, undoing
// and saving the birth date, changing and stepping the target date, the return to today, the
// About box and Exit. The date dialog is answered through its boxes and buttons.
#include "About.h"
#include "AccessibilityEvents.h"
#include "Announcer.h"
#include "Application.h"
#include "Clock.h"
#include "DateFormat.h"
#include "Image.h"
#include "MainWindowFixture.h"
#include "ModalHelpers.h"
#include "Rhythm.h"
#include "Unit1.h"
#include "Unit3.h"
#include "UpDown.h"
#include "YMD.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

// Readable failures: gtest would print a QString as its code units.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Writes a date without leading zeros, as in 2000/5/15. The main window's date label pads its
// fields (2000/05/15), so the two forms cannot be compared directly.
QString Ymd(const TYMD& date) {
    return QStringLiteral("%1/%2/%3").arg(date.Year).arg(date.Month).arg(date.Day);
}

// What the user does in the date dialog: type into the boxes given (the others are left as
// shown) and press OK, or press Cancel.
struct DialogAnswer {
    bool Ok = true;
    // A null string leaves its box as the dialog filled it, so a default-constructed answer just
    // presses OK on the initial date.
    QString Year, Month, Day;
};

// An answer that types all three fields and presses OK. The date need not exist: Pick(1970, 2, 31)
// is how the tests enter 31 February.
DialogAnswer Pick(int year, int month, int day) {
    return {true, QString::number(year), QString::number(month), QString::number(day)};
}

// Types a full date before cancelling, so that a command which read the boxes in spite of Cancel
// would be caught.
DialogAnswer CancelAfterTyping(int year, int month, int day) {
    DialogAnswer answer = Pick(year, month, day);
    answer.Ok = false;
    return answer;
}

// The dialog as the user found it when it opened.
struct SeenDialog {
    // Filled before anything is typed, so it holds the command's initial values and not the
    // answer's.
    QString Caption;
    QString Boxes;
    int YearMax = 0;
};

// Answers the date dialog once it is shown, as a user would: select a box's text and type over
// it, then click OK or Cancel. Fails the test when another modal window comes up instead.
void AnswerDateDialog(DialogAnswer answer, SeenDialog* seen = nullptr,
                      std::function<void()> whileOpen = {}) {
    // Only arms the answer, so it has to be called before the command that opens the dialog. The
    // answer and the hook are moved into the callback because it runs after this function has
    // returned. What seen points to must live until then.
    AnswerNextModal([answer = std::move(answer), seen,
                     whileOpen = std::move(whileOpen)](QWidget* modal) {
        // On a mismatch the callback returns here, before it touches the date dialog's controls.
        ASSERT_EQ(modal, frmYMDChange);
        TfrmYMDChange& dialog = *frmYMDChange;
        if (seen)
            *seen = {dialog.windowTitle(),
                     dialog.edtY->text() + u'/' + dialog.edtM->text() + u'/' + dialog.edtD->text(),
                     dialog.updY->Max()};
        const std::pair<QLineEdit*, QString> typing[] = {
            {dialog.edtY, answer.Year}, {dialog.edtM, answer.Month}, {dialog.edtD, answer.Day}};
        for (const auto& [box, text] : typing) {
            // The test is for null, not for empty: an empty but non-null string would still select
            // the box's text, though nothing would be typed over it.
            if (text.isNull())
                continue;
            box->setFocus();
            // Without the selection the typed digits would be added to those already there: 1970
            // typed at the end of 1945 would give 19451970.
            box->selectAll();
            QTest::keyClicks(box, text);
        }
        // Runs after the typing and before the click, so a clock moved here is the one in force
        // when OK is pressed.
        if (whileOpen)
            whileOpen();
        QTest::mouseClick(answer.Ok ? dialog.btnOK : dialog.btnCancel, Qt::LeftButton);
    });
}

// Everything a command may change, to show that a command changed nothing.
struct WindowState {
    // The three dates are kept as Ymd() text, which gives readable values when a comparison fails.
    QString Birth, Target, Saved;
    QString Enabled; // save, undo, reset menu item, reset button: '+' on, '-' off
    QString Caption, DateLabel, Statuses;
    QImage Chart;
    // Compares each field in turn, the chart's pixels included, so a single repainted pixel makes
    // two states differ.
    bool operator==(const WindowState&) const = default;
};

// The chart is left out of the text. When two states print alike and still compare unequal, the
// chart is what differs.
void PrintTo(const WindowState& s, std::ostream* os) {
    *os << "birth " << s.Birth.toStdString() << ", target " << s.Target.toStdString() << ", saved "
        << s.Saved.toStdString() << ", enabled " << s.Enabled.toStdString() << ", caption "
        << s.Caption.toStdString() << ", label " << s.DateLabel.toStdString() << ", status "
        << s.Statuses.toStdString();
}

// "B" beep, "P:<text>" plain message box, "E:<text>" error display.
std::vector<QString> Describe(const std::vector<RecordedBox>& boxes) {
    // Keeps the order in which the boxes were recorded, so a test can require the beep to come
    // before its message.
    std::vector<QString> out;
    for (const ShownBox& box : boxes) {
        // A beep has no caption to check; the other kinds must carry the program's name. EXPECT is
        // used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(box.kind == ShownBox::Kind::Beep || box.caption == QStringLiteral("Quib"));
        switch (box.kind) {
        case ShownBox::Kind::Beep:
            out.push_back(QStringLiteral("B"));
            break;
        case ShownBox::Kind::Plain:
            out.push_back(QStringLiteral("P:") + box.text);
            break;
        case ShownBox::Kind::Error:
            out.push_back(QStringLiteral("E:") + box.text);
            break;
        }
    }
    return out;
}

// The expected texts include the prefix that Describe() adds, so comparing one also checks the
// kind of box.
const QString kBirthConflict = QStringLiteral("P:誕生日が矛盾してます．");
const QString kTargetConflict = QStringLiteral("P:対象日が矛盾してます．");
const QString kInvalidDate = QStringLiteral("E:日付に変換できない値が渡されました.");
const QString kSaveFailed = QStringLiteral("P:Birth.txt を保存できませんでした．");
const QString kBeep = QStringLiteral("B");

// Each case: the main window's setting with "1945 8 15 " in Birth.txt, and the three windows
// created as at start-up.
class CommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        // The base class sets up first and, in TearDown(), cleans up last, so this class's own
        // windows live within the base fixture's setting.
        MainWindowFixture::SetUp();
        // The file must be there before Restart(), which starts the main window that takes its
        // birth date from it.
        WriteFile("1945 8 15 ");
        frmYMDChange = new TfrmYMDChange();
        AboutBox = new TAboutBox();
        Restart();
        // A start with a readable file shows no message. A failure here keeps the test body from
        // running, so later box checks begin with an empty recorder.
        ASSERT_TRUE(Recorder.Boxes.empty());
    }
    // The two windows are held in global pointers. They are deleted and then set to null, so no
    // pointer to a destroyed window is left for the next test.
    void TearDown() override {
        delete AboutBox;
        AboutBox = nullptr;
        delete frmYMDChange;
        frmYMDChange = nullptr;
        MainWindowFixture::TearDown();
    }

    // A new main window over fresh slots, as at start-up.
    void Restart() {
        // The old window goes first, so that it is no longer there when the slots are cleared and
        // the new one is started.
        Form.reset();
        ClearSlots();
        Start();
    }

    // Runs the menu item's action directly, without opening the menu. The keyboard test goes
    // through the menus themselves.
    void Trigger(QAction* item) { item->trigger(); }
    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The answer is armed first because the command shows the dialog modally: Trigger() returns
    // only after the dialog has been closed.
    void ChangeBirthDate(const DialogAnswer& answer, SeenDialog* seen = nullptr) {
        AnswerDateDialog(answer, seen);
        Trigger(Form->M_E_BCHG);
    }
    void ChangeTargetDate(const DialogAnswer& answer, SeenDialog* seen = nullptr) {
        AnswerDateDialog(answer, seen);
        Trigger(Form->M_E_OCHG);
    }
    // Sets the date directly and then refreshes the window. The dialog's check against the birth
    // date is bypassed, so tests can start on the birth date itself or near it.
    void SetTarget(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
        TargetDate.SetDate(year, month, day);
        Form->ShowRhythms();
    }

    // The order is fixed: "++--" means that save and undo are on while the reset menu item and the
    // reset button are off.
    QString Enabled() const {
        QString s;
        for (const bool on : {Form->M_F_SAVE->isEnabled(), Form->M_E_BDEFA->isEnabled(),
                              Form->M_E_ODEFA->isEnabled(), Form->btnReset->isEnabled()})
            s += on ? u'+' : u'-';
        return s;
    }
    // Takes a snapshot of dates, enabled states, texts and chart. Compare one from before a
    // command with one from after it to show that nothing changed.
    WindowState State() const {
        return {Ymd(BirthDate),
                Ymd(TargetDate),
                Ymd(SavedBirthDate),
                Enabled(),
                Form->windowTitle(),
                Form->Label1->text(),
                Form->lblBody->text() + u' ' + Form->lblMental->text() + u' ' +
                    Form->lblIntel->text(),
                Form->Image1->grab().toImage()};
    }
    // A pixel that only a refresh would paint over: it shows whether a refresh ran.
    void MarkChart() { Form->Image1->Canvas().Bitmap().Data()[0] = 0xFF123456u; }
    // Reads back the first pixel that MarkChart() set. Any colour but the mark means that the
    // chart was painted again.
    bool ChartMarkKept() const { return Form->Image1->Picture().Image()->Data()[0] == 0xFF123456u; }
    // Empties the recorder as it reads, so each call returns only the boxes shown since the last
    // one.
    std::vector<QString> TakeBoxes() {
        std::vector<QString> described = Describe(Recorder.Boxes);
        Recorder.Boxes.clear();
        return described;
    }
};

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

TEST_F(CommandsTest, EnabledStatesFollowEachUserAction) {
    // One user action with the full state expected after it. Shown lists the boxes that this
    // action alone brings up.
    struct Row {
        const char* Action;
        std::function<void()> Do;
        QString Birth, Target;
        QString Enabled; // save, undo, reset menu item, reset button
        std::vector<QString> Shown;
    };
    const std::vector<QString> none;
    const std::vector<QString> birthConflict{kBeep, kBirthConflict};
    const std::vector<QString> targetConflict{kBeep, kTargetConflict};
    const std::vector<QString> invalid{kInvalidDate};
    // The rows form one session and their order matters: each starts from the state the row before
    // it left. The save row, for example, makes 1970/1/2 the date to return to, so the last undo
    // gives 1970/1/2 and not 1945/8/15.
    const Row rows[] = {
        {"start", [] {}, "1945/8/15", "2000/5/15", "----", none},
        {"birth date: Cancel after typing another date",
         [&] { ChangeBirthDate(CancelAfterTyping(1970, 1, 2)); }, "1945/8/15", "2000/5/15", "----",
         none},
        {"birth date: the same date with OK", [&] { ChangeBirthDate(Pick(1945, 8, 15)); },
         "1945/8/15", "2000/5/15", "----", none},
        {"birth date: tomorrow, rejected", [&] { ChangeBirthDate(Pick(2000, 5, 16)); }, "1945/8/15",
         "2000/5/15", "----", birthConflict},
        {"birth date: 31 February", [&] { ChangeBirthDate(Pick(1970, 2, 31)); }, "1945/8/15",
         "2000/5/15", "----", invalid},
        {"birth date: accepted", [&] { ChangeBirthDate(Pick(1970, 1, 2)); }, "1970/1/2",
         "2000/5/15", "++--", none},
        {"birth date: rejected leaves the pair on", [&] { ChangeBirthDate(Pick(2000, 12, 31)); },
         "1970/1/2", "2000/5/15", "++--", birthConflict},
        {"undo", [&] { Trigger(Form->M_E_BDEFA); }, "1945/8/15", "2000/5/15", "----", none},
        // The pair records a change through the dialog, not a difference from the saved date.
        {"birth date: changed and then back to the loaded date",
         [&] {
             // Two accepted changes in one row: 1945/8/15 becomes 1980/3/4 and then 1945/8/15
             // again. Birth date and saved date are equal at the end, yet save and undo stay on.
             ChangeBirthDate(Pick(1980, 3, 4));
             ChangeBirthDate(Pick(1945, 8, 15));
         },
         "1945/8/15", "2000/5/15", "++--", none},
        {"birth date: accepted again", [&] { ChangeBirthDate(Pick(1970, 1, 2)); }, "1970/1/2",
         "2000/5/15", "++--", none},
        {"save", [&] { Trigger(Form->M_F_SAVE); }, "1970/1/2", "2000/5/15", "----", none},
        {"target date: Cancel after typing another date",
         [&] { ChangeTargetDate(CancelAfterTyping(2000, 6, 1)); }, "1970/1/2", "2000/5/15", "----",
         none},
        {"target date: the birth date, rejected", [&] { ChangeTargetDate(Pick(1970, 1, 2)); },
         "1970/1/2", "2000/5/15", "----", targetConflict},
        {"target date: 31 February", [&] { ChangeTargetDate(Pick(2000, 2, 31)); }, "1970/1/2",
         "2000/5/15", "----", invalid},
        {"target date: accepted", [&] { ChangeTargetDate(Pick(2000, 6, 1)); }, "1970/1/2",
         "2000/6/1", "--++", none},
        {"target date: the same date with OK", [&] { ChangeTargetDate(Pick(2000, 6, 1)); },
         "1970/1/2", "2000/6/1", "--++", none},
        {"button 今日に戻す", [&] { Click(Form->btnReset); }, "1970/1/2", "2000/5/15", "----",
         none},
        {"> from today", [&] { Click(Form->btnRight); }, "1970/1/2", "2000/5/16", "--++", none},
        {"< back to today", [&] { Click(Form->btnLeft); }, "1970/1/2", "2000/5/15", "----", none},
        {"< to yesterday", [&] { Click(Form->btnLeft); }, "1970/1/2", "2000/5/14", "--++", none},
        {"menu 今日に戻す", [&] { Trigger(Form->M_E_ODEFA); }, "1970/1/2", "2000/5/15", "----",
         none},
        {"> to tomorrow", [&] { Click(Form->btnRight); }, "1970/1/2", "2000/5/16", "--++", none},
        {"target date: today, accepted, the pair stays on",
         [&] { ChangeTargetDate(Pick(2000, 5, 15)); }, "1970/1/2", "2000/5/15", "--++", none},
        {"birth date: accepted leaves the reset pair", [&] { ChangeBirthDate(Pick(1980, 3, 4)); },
         "1980/3/4", "2000/5/15", "++++", none},
        {"About", [&] { Trigger(Form->M_Version); }, "1980/3/4", "2000/5/15", "++++", none},
        {"menu 今日に戻す", [&] { Trigger(Form->M_E_ODEFA); }, "1980/3/4", "2000/5/15", "++--",
         none},
        {"undo restores the saved date", [&] { Trigger(Form->M_E_BDEFA); }, "1970/1/2", "2000/5/15",
         "----", none},
    };
    // Each row is checked completely before the next one runs, and the trace names the action that
    // went wrong.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Action);
        row.Do();
        EXPECT_EQ(Ymd(BirthDate), row.Birth);
        EXPECT_EQ(Ymd(TargetDate), row.Target);
        EXPECT_EQ(Enabled(), row.Enabled);
        EXPECT_EQ(TakeBoxes(), row.Shown);
        // The dialog must be gone when the command returns, or it would block the rows that
        // follow.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(CommandsTest, DialogOpensWithTheCommandsCaptionYearLimitAndInitialDate) {
    struct Case {
        const char* Name;
        LocalTime Now;
        bool Birth;
        QString Caption, Boxes;
        int YearMax;
    };
    // These cases share one window. The target date was set at start-up, so its case still shows
    // 2000/5/15 although the clock has been put back to 2000-01-01.
    const Case cases[] = {
        {"birth date", At(2000, 5, 15), true, QStringLiteral("誕生日の変更"),
         QStringLiteral("1945/8/15"), 2000},
        // The limit is yesterday's year.
        {"birth date on New Year's Day", At(2000, 1, 1, 0, 0, 0, 1), true,
         QStringLiteral("誕生日の変更"), QStringLiteral("1945/8/15"), 1999},
        {"target date", At(2000, 1, 1), false, QStringLiteral("対象日の変更"),
         QStringLiteral("2000/5/15"), 2200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The clock is set before the command runs, because the birth date's year limit depends on
        // the time at which the dialog opens.
        SetNow(c.Now);
        SeenDialog seen;
        // Both commands are cancelled after typing, so the dates stay as they were and the next
        // case finds the same initial values.
        if (c.Birth)
            ChangeBirthDate(CancelAfterTyping(1999, 9, 9), &seen);
        else
            ChangeTargetDate(CancelAfterTyping(1999, 9, 9), &seen);
        EXPECT_EQ(seen.Caption, c.Caption);
        EXPECT_EQ(seen.Boxes, c.Boxes);
        EXPECT_EQ(seen.YearMax, c.YearMax);
        // The lower year limit is the same for both commands; only the upper one depends on the
        // command.
        EXPECT_EQ(frmYMDChange->updY->Min(), 1899);
        EXPECT_FALSE(frmYMDChange->isVisible());
    }
}

TEST_F(CommandsTest, PickedDateIsCheckedAgainstNowOrTheBirthDate) {
    struct Case {
        const char* Name;
        // True picks the birth date command, which is checked against the clock. False picks the
        // target date command, which is checked against the birth date.
        bool Birth;                         // which command
        LocalTime Opened;                   // now while the dialog opens
        // When empty, the clock stays at Opened while the dialog is up.
        std::optional<LocalTime> Closing{}; // now from the moment OK is pressed
        DialogAnswer Answer;
        bool Accepted;
        // Days from the birth date to the target date, negative when the birth date is the later
        // one.
        std::int32_t DayCountAfter = 0; // when accepted
    };
    // Both comparisons are strict. A birth date counts from its midnight and must lie before now:
    // 2000-05-15 is refused at 00:00:00.000 and accepted one millisecond later. A target date must
    // lie after the birth date: 1945-08-15 is refused, 1945-08-16 gives day 1. The last case runs
    // from 1945-08-15 to 2200-12-31: 93137 days to 2200-08-15 and 138 more make 93275.
    const Case cases[] = {
        {.Name = "birth date today at noon",
         .Birth = true,
         .Opened = At(2000, 5, 15),
         .Answer = Pick(2000, 5, 15),
         .Accepted = true,
         .DayCountAfter = 0},
        {.Name = "birth date today a millisecond after midnight",
         .Birth = true,
         .Opened = At(2000, 5, 15, 0, 0, 0, 1),
         .Answer = Pick(2000, 5, 15),
         .Accepted = true,
         .DayCountAfter = 0},
        {.Name = "birth date today at exactly midnight",
         .Birth = true,
         .Opened = At(2000, 5, 15, 0, 0, 0, 0),
         .Answer = Pick(2000, 5, 15),
         .Accepted = false},
        {.Name = "birth date tomorrow",
         .Birth = true,
         .Opened = At(2000, 5, 15, 23, 59, 59, 999),
         .Answer = Pick(2000, 5, 16),
         .Accepted = false},
        {.Name = "birth date that became today while the dialog was open",
         .Birth = true,
         .Opened = At(2000, 5, 15, 23, 59, 59, 999),
         .Closing = At(2000, 5, 16, 0, 0, 0, 1),
         .Answer = Pick(2000, 5, 16),
         .Accepted = true,
         .DayCountAfter = -1},
        {.Name = "target date on the birth date",
         .Birth = false,
         .Opened = At(2000, 5, 15),
         .Answer = Pick(1945, 8, 15),
         .Accepted = false},
        {.Name = "target date before the birth date",
         .Birth = false,
         .Opened = At(2000, 5, 15),
         .Answer = Pick(1945, 8, 14),
         .Accepted = false},
        {.Name = "target date the day after the birth date",
         .Birth = false,
         .Opened = At(2000, 5, 15),
         .Answer = Pick(1945, 8, 16),
         .Accepted = true,
         .DayCountAfter = 1},
        {.Name = "target date at the dialog's last year",
         .Birth = false,
         .Opened = At(2000, 5, 15),
         .Answer = Pick(2200, 12, 31),
         .Accepted = true,
         .DayCountAfter = 93275},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The window is started at the same time in each case, so the target date begins as
        // 2000-05-15. Only then is the clock moved to Opened. That is why a birth date of
        // 2000-05-16 gives day -1, although the clock has reached the 16th by the time OK is
        // pressed.
        SetNow(At(2000, 5, 15));
        Restart();
        SetNow(c.Opened);
        // The mark goes in before the snapshot, so the marked pixel is part of both states
        // compared. Set afterwards, it would itself count as a difference.
        MarkChart();
        const WindowState before = State();
        std::function<void()> clockMoves;
        // The time is copied into the hook, which runs later, between the typing and the click on
        // OK.
        if (c.Closing)
            clockMoves = [closing = *c.Closing] { SetNow(closing); };
        AnswerDateDialog(c.Answer, nullptr, clockMoves);
        // The answer has to be armed by now, because this call does not return until the dialog
        // has closed.
        Trigger(c.Birth ? Form->M_E_BCHG : Form->M_E_OCHG);

        if (c.Accepted) {
            EXPECT_THAT(TakeBoxes(), IsEmpty());
            // Built from the typed text without leading zeros, which is the form Ymd() gives.
            const QString picked = c.Answer.Year + u'/' + c.Answer.Month + u'/' + c.Answer.Day;
            EXPECT_EQ(Ymd(c.Birth ? BirthDate : TargetDate), picked);
            EXPECT_EQ(DayCount(), c.DayCountAfter);
            // An accepted birth date turns on save and undo, an accepted target date the two reset
            // controls. The restarted window had both pairs off, so the other pair must still be
            // off.
            EXPECT_EQ(Enabled(), c.Birth ? QStringLiteral("++--") : QStringLiteral("--++"));
            // The caption shows the birth date alone, so a change of the target date must leave it
            // as it was.
            EXPECT_EQ(State().Caption, c.Birth
                                           ? QStringLiteral("Quib - 誕生日%1年%2月%3日")
                                                 .arg(c.Answer.Year, c.Answer.Month, c.Answer.Day)
                                           : before.Caption);
            // On day 0 the three cycles stand at their common start, and each status has the same
            // word.
            if (c.DayCountAfter == 0) {
                EXPECT_EQ(State().Statuses, QStringLiteral("要注意 要注意 要注意"));
            }
        } else {
            // The beep comes first and the message second; ElementsAre checks the order as well as
            // the content.
            EXPECT_THAT(TakeBoxes(),
                        ElementsAre(kBeep, c.Birth ? kBirthConflict : kTargetConflict));
            // A refused date leaves dates, texts and enabled states alone, and the kept mark shows
            // that no refresh ran either.
            EXPECT_EQ(State(), before);
            EXPECT_TRUE(ChartMarkKept());
        }
    }
}

TEST_F(CommandsTest, CancelTheSameDateAndThirtyFirstFebruaryChangeNothingAtAll) {
    // One accepted change of each date turns both pairs on. A command that wrongly switched a pair
    // off would then show up, which it could not if the pairs were off already.
    ChangeBirthDate(Pick(1970, 1, 2));
    // A month of 31 days, so the dialog lets the day box keep 31 when the month becomes 2.
    ChangeTargetDate(Pick(2000, 7, 1));
    ASSERT_EQ(Enabled(), QStringLiteral("++++"));
    struct Case {
        const char* Name;
        bool Birth;
        DialogAnswer Answer;
        std::vector<QString> Shown;
    };
    // Cancel and an unchanged date are silent. A date that does not exist brings the error display
    // without a beep, unlike a refused date.
    const Case cases[] = {
        {"birth date: Cancel", true, CancelAfterTyping(1980, 3, 4), {}},
        {"birth date: the same date", true, Pick(1970, 1, 2), {}},
        {"birth date: 31 February", true, Pick(1970, 2, 31), {kInvalidDate}},
        {"target date: Cancel", false, CancelAfterTyping(2000, 8, 1), {}},
        {"target date: the same date", false, Pick(2000, 7, 1), {}},
        {"target date: 31 February", false, Pick(2000, 2, 31), {kInvalidDate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Marked anew for each case and before the snapshot, so that the mark is the same in both
        // states.
        MarkChart();
        const WindowState before = State();
        if (c.Birth)
            ChangeBirthDate(c.Answer);
        else
            ChangeTargetDate(c.Answer);
        EXPECT_EQ(TakeBoxes(), c.Shown);
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(ChartMarkKept()) << "the window was refreshed";
        // The saved date is still the loaded one, since the change to 1970/1/2 was never written
        // to the file.
        EXPECT_EQ(Ymd(SavedBirthDate), QStringLiteral("1945/8/15"));
    }
    // The window works as before.
    Click(Form->btnRight);
    // One day after 2000/7/1, so the step started from the target date kept through the cases
    // above.
    EXPECT_EQ(Form->Label1->text(), QStringLiteral("2000/07/02"));
    EXPECT_THAT(TakeBoxes(), IsEmpty());
}

TEST_F(CommandsTest, UndoReturnsToTheDateLastLoadedOrSaved) {
    const QString loaded = QStringLiteral("Quib - 誕生日1945年8月15日");
    ChangeBirthDate(Pick(1970, 1, 2));
    // A second change before the undo: the undo must go back to the loaded 1945/8/15 and not just
    // one step to 1970/1/2.
    ChangeBirthDate(Pick(1980, 3, 4));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Quib - 誕生日1980年3月4日"));
    Trigger(Form->M_E_BDEFA);
    EXPECT_EQ(Ymd(BirthDate), QStringLiteral("1945/8/15"));
    EXPECT_EQ(Form->windowTitle(), loaded);

    ChangeBirthDate(Pick(1970, 1, 2));
    // Saving changes neither date, so the mark has to survive it.
    MarkChart();
    Trigger(Form->M_F_SAVE);
    // The file holds year, month and day without leading zeros, each followed by a space, the last
    // one included.
    EXPECT_EQ(ReadFile(), QByteArray("1970 1 2 "));
    EXPECT_EQ(Ymd(SavedBirthDate), QStringLiteral("1970/1/2"));
    EXPECT_TRUE(ChartMarkKept()) << "saving needs no refresh";

    // After the save the same undo leads to 1970/1/2: saving has moved the date that undo returns
    // to.
    ChangeBirthDate(Pick(1980, 3, 4));
    Trigger(Form->M_E_BDEFA);
    EXPECT_EQ(Ymd(BirthDate), QStringLiteral("1970/1/2"));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Quib - 誕生日1970年1月2日"));
    // Undo changes the date in memory; the file keeps what was last saved.
    EXPECT_EQ(ReadFile(), QByteArray("1970 1 2 "));
    EXPECT_EQ(Enabled(), QStringLiteral("----"));
    EXPECT_THAT(TakeBoxes(), IsEmpty());

    // A new start reads what was saved.
    Restart();
    // The window now takes 1970/1/2 from the file, not the 1945/8/15 that SetUp() wrote.
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Quib - 誕生日1970年1月2日"));
    EXPECT_THAT(TakeBoxes(), IsEmpty());
}

TEST_F(CommandsTest, FailedSaveIsReportedAndKeepsSaveAndUndoForAnotherTry) {
    ChangeBirthDate(Pick(1970, 1, 2));
    // A directory where the file belongs: the new file cannot take its name.
    ASSERT_TRUE(QFile::remove(QStringLiteral("Birth.txt")));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Birth.txt")));
    // Taken after the change and before the save, so it holds the new birth date, the old saved
    // date and the "++--" that a failed save must keep.
    const WindowState before = State();

    Trigger(Form->M_F_SAVE);
    EXPECT_THAT(TakeBoxes(), ElementsAre(kBeep, kSaveFailed));
    EXPECT_EQ(State(), before);
    // The saved date moves only when the file has been written. If it moved on a failure, undo
    // would lose the date that is still on record.
    EXPECT_EQ(Ymd(SavedBirthDate), QStringLiteral("1945/8/15"));
    EXPECT_EQ(Enabled(), QStringLiteral("++--"));
    // The directory made above is the only entry listed, so the failed save has left no other file
    // beside it.
    EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Birth.txt")});

    ASSERT_TRUE(QDir().rmdir(QStringLiteral("Birth.txt")));
    // With the obstacle gone the same command succeeds, without the date having to be entered
    // again.
    Trigger(Form->M_F_SAVE);
    EXPECT_THAT(TakeBoxes(), IsEmpty());
    EXPECT_EQ(ReadFile(), QByteArray("1970 1 2 "));
    EXPECT_EQ(Ymd(SavedBirthDate), QStringLiteral("1970/1/2"));
    EXPECT_EQ(Enabled(), QStringLiteral("----"));
}

TEST_F(CommandsTest, DayStepsFollowTheCalendarAndPassTheBirthDateSilently) {
    struct Step {
        // A pointer to member names the button without needing a window, so the table can be
        // written apart from the form it is used on.
        QPushButton* TForm1::*Button;
        const char* Label;
        // Empty means that the count is not checked for this step.
        std::optional<std::int32_t> Days; // the day count after the step, where it matters
    };
    struct Case {
        const char* Name;
        std::uint16_t Year, Month, Day;
        std::vector<Step> Steps;
    };
    QPushButton* TForm1::*const right = &TForm1::btnRight;
    QPushButton* TForm1::*const left = &TForm1::btnLeft;
    // No step here lands on today's date, 2000-05-15, so the reset pair must be on after each one.
    // The last case crosses the birth date: from day 1 the steps give 0, -1 and 0 again, with no
    // message where the dialog would refuse the date.
    const Case cases[] = {
        {"month end",
         2000,
         5,
         31,
         {{right, "2000/06/01", {}}, {left, "2000/05/31", {}}, {left, "2000/05/30", {}}}},
        {"year end", 1999, 12, 31, {{right, "2000/01/01", {}}, {left, "1999/12/31", {}}}},
        {"29 February of a leap year",
         2000,
         2,
         28,
         {{right, "2000/02/29", {}},
          {right, "2000/03/01", {}},
          {left, "2000/02/29", {}},
          {left, "2000/02/28", {}}}},
        {"no 29 February in 1900", 1900, 2, 28, {{right, "1900/03/01", {}}}},
        // Today is 2000-05-15: only a match of all three fields switches the pair off.
        {"today's month and day a year later", 2001, 5, 14, {{right, "2001/05/15", {}}}},
        {"today's year and day a month later", 2000, 6, 14, {{right, "2000/06/15", {}}}},
        {"today's year and month a day later", 2000, 5, 17, {{left, "2000/05/16", {}}}},
        {"past the birth date",
         1945,
         8,
         16,
         {{left, "1945/08/15", 0}, {left, "1945/08/14", -1}, {right, "1945/08/15", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Puts the window on the starting date directly, so the dialog's limits play no part here.
        SetTarget(c.Year, c.Month, c.Day);
        for (const Step& step : c.Steps) {
            SCOPED_TRACE(step.Label);
            // Applies the stored member pointer to the current window to get the real button.
            Click((*Form).*step.Button);
            EXPECT_EQ(Form->Label1->text(), QString::fromUtf8(step.Label));
            if (step.Days) {
                EXPECT_EQ(DayCount(), *step.Days);
            }
            EXPECT_EQ(Enabled(), QStringLiteral("--++"));
            // The caption depends on the birth date, which the day buttons do not touch.
            EXPECT_EQ(Form->windowTitle(), QStringLiteral("Quib - 誕生日1945年8月15日"));
        }
    }
    // Relies on the last case being last: it ends on the birth date, day 0, where the status word
    // is this one.
    EXPECT_EQ(Form->lblBody->text(), QStringLiteral("要注意"));
    EXPECT_THAT(TakeBoxes(), IsEmpty());
}

TEST_F(CommandsTest, AboutTwiceShowsOneBoxAndTheMainWindowStaysUsable) {
    Trigger(Form->M_Version);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AboutBox));
    // Moved away from where it first came up, so a second box or a new placement would be noticed.
    const QPoint moved = AboutBox->pos() + QPoint(9, 4);
    AboutBox->move(moved);
    Trigger(Form->M_Version);
    EXPECT_EQ(AboutBoxesOnScreen(), 1);
    EXPECT_EQ(AboutBox->pos(), moved);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The main window has to take clicks, and even run its own modal dialog, while the box stays
    // open.
    Click(Form->btnRight);
    EXPECT_EQ(Form->Label1->text(), QStringLiteral("2000/05/16"));
    ChangeBirthDate(Pick(1970, 1, 2));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Quib - 誕生日1970年1月2日"));
    EXPECT_TRUE(AboutBox->isVisible());
    EXPECT_THAT(TakeBoxes(), IsEmpty());
}

TEST_F(CommandsTest, ExitEndsTheMessageLoopWhileTheAboutBoxIsOpen) {
    // The program's main window is the first window created through the application object.
    static TForm1* const main = [] {
        // Being static, the window is created once and kept beyond this test. The application
        // object holds on to its main form, so the test does not delete it.
        TForm1* form = nullptr;
        Application->CreateForm(form);
        return form;
    }();
    ASSERT_EQ(Application->MainForm(), main);
    bool aboutOpen = false;
    bool watchdog = false;
    // With a delay of 0 this runs as soon as the message loop starts, so both commands are given
    // from inside Run(). The locals may be captured by reference because Run() returns before they
    // go out of scope.
    QTimer::singleShot(0, main, [&] {
        main->M_Version->trigger();
        aboutOpen = AboutBox->isVisible();
        main->M_F_EXIT->trigger();
    });
    // Ends the loop after five seconds if Exit did not. The box is the timer's context object, so
    // when TearDown() deletes it, a timer still pending is dropped and cannot write to locals that
    // are gone.
    QTimer::singleShot(5000, AboutBox, [&] {
        watchdog = true;
        QCoreApplication::exit(0);
    });
    // The watchdog also exits with 0, so this check alone does not show that Exit worked; the flag
    // below tells the two endings apart.
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_FALSE(watchdog) << "the message loop did not end";
    EXPECT_TRUE(aboutOpen);
    EXPECT_FALSE(main->isVisible());
    // The box is still open after the loop has ended, so an open window did not hold up Exit.
    EXPECT_TRUE(AboutBox->isVisible());
}

// Sends keys to whatever has the keyboard focus, as a keyboard would.
void Keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
    // The receiver is looked up again for each key, since a key may move the focus or open a menu.
    for (const auto& [key, modifiers] : keys) {
        // An open menu comes first. The focus widget may still be a button of the window behind
        // it, which would take the keys meant for the menu.
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
        QTest::keyClick(target, key, modifiers);
    }
}
// Short form for the key lists below, where most keys come without a modifier.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

// The offscreen platform has no window manager to activate a newly shown window.
void Activate(QWidget* window) {
    // Keys() depends on this: without an active window there may be no focus widget to send a key
    // to.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

TEST_F(CommandsTest, EverythingWorksFromTheKeyboardAlone) {
    Activate(Form.get());
    // The first focus decides where the tab sequence below starts.
    EXPECT_EQ(QApplication::focusWidget(), Form->btnLeft);

    // Tab order "<", ">" while the reset button is off; Enter and Space click the focused button.
    Keys({{Qt::Key_Tab, kNone}});
    EXPECT_EQ(QApplication::focusWidget(), Form->btnRight);
    // Return presses ">", which takes the target off today and so turns the reset button on. Only
    // then can the next Tab reach it.
    Keys({{Qt::Key_Return, kNone}});
    EXPECT_EQ(Ymd(TargetDate), "2000/5/16");
    Keys({{Qt::Key_Tab, kNone}});
    EXPECT_EQ(QApplication::focusWidget(), Form->btnReset);
    Keys({{Qt::Key_Space, kNone}});
    EXPECT_EQ(Ymd(TargetDate), "2000/5/15");
    // Back on today, the button has switched itself off.
    EXPECT_FALSE(Form->btnReset->isEnabled());

    // 日付変更(&E) → 誕生日の変更: Tab through the boxes, type, step the day with Up, Enter on OK.
    SeenDialog seen;
    // The callback captures by reference and runs inside the Keys() call below that opens the
    // menu, while the locals are still alive.
    AnswerNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, frmYMDChange);
        Activate(modal);
        seen.Caption = modal->windowTitle();
        // The dialog opens with the focus on OK, and Tab then goes through year, month, day and
        // Cancel and back to OK. The key sequences here count on that order.
        EXPECT_EQ(QApplication::focusWidget(), frmYMDChange->btnOK);
        Keys({{Qt::Key_Escape, kNone}});
        EXPECT_TRUE(frmYMDChange->isVisible()) << "Escape closed the dialog";
        // Ctrl+A selects the box's text, so that the digits sent next replace it.
        Keys({{Qt::Key_Tab, kNone}, {Qt::Key_A, Qt::ControlModifier}});
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1990"));
        Keys({{Qt::Key_Tab, kNone}, {Qt::Key_A, Qt::ControlModifier}});
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        Keys({{Qt::Key_Tab, kNone}, {Qt::Key_A, Qt::ControlModifier}});
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        // Up on the day box adds one day, from the 4 just typed to 5.
        Keys({{Qt::Key_Up, kNone}});
        EXPECT_EQ(frmYMDChange->edtD->text(), "5");
        Keys({{Qt::Key_Tab, kNone}});
        EXPECT_EQ(QApplication::focusWidget(), frmYMDChange->btnCancel);
        // One more Tab wraps round from Cancel to OK, where Return accepts the date.
        Keys({{Qt::Key_Tab, kNone}, {Qt::Key_Return, kNone}});
    });
    // Alt+E opens the menu with its first item current, so Return alone starts the birth date
    // command.
    Keys({{Qt::Key_E, Qt::AltModifier}, {Qt::Key_Return, kNone}});
    EXPECT_EQ(seen.Caption, "誕生日の変更");
    EXPECT_EQ(Ymd(BirthDate), "1990/7/5");
    EXPECT_TRUE(Form->M_F_SAVE->isEnabled());

    // File(&F) → 変更した誕生日の保存.
    Activate(Form.get());
    // Save is the first item of its menu, so here too no arrow key is needed.
    Keys({{Qt::Key_F, Qt::AltModifier}, {Qt::Key_Return, kNone}});
    EXPECT_EQ(ReadFile(), "1990 7 5 ");
    EXPECT_FALSE(Form->M_F_SAVE->isEnabled());

    // 日付変更(&E) → 対象日の変更 (down past the disabled undo), then Space on Cancel.
    seen = {};
    AnswerNextModal([&](QWidget* modal) {
        Activate(modal);
        seen.Caption = modal->windowTitle();
        // From OK to the year box, where Down takes one from 2000.
        Keys({{Qt::Key_Tab, kNone}, {Qt::Key_Down, kNone}});
        EXPECT_EQ(frmYMDChange->edtY->text(), "1999");
        Keys({{Qt::Key_Tab, kNone}, {Qt::Key_Tab, kNone}, {Qt::Key_Tab, kNone}});
        EXPECT_EQ(QApplication::focusWidget(), frmYMDChange->btnCancel);
        Keys({{Qt::Key_Space, kNone}});
    });
    Keys({{Qt::Key_E, Qt::AltModifier}, {Qt::Key_Down, kNone}, {Qt::Key_Return, kNone}});
    EXPECT_EQ(seen.Caption, "対象日の変更");
    // The year had been stepped to 1999 in the dialog, but Space on Cancel dropped it.
    EXPECT_EQ(Ymd(TargetDate), "2000/5/15");

    // About(&A) opens the box; Enter hides it, Escape does not.
    Activate(Form.get());
    // This menu entry is a command in itself, so Alt+A shows the box at once and no Return
    // follows.
    Keys({{Qt::Key_A, Qt::AltModifier}});
    ASSERT_TRUE(AboutBox->isVisible());
    // Without this the next keys would still go to the main window, and the Escape check would
    // prove nothing about the box.
    Activate(AboutBox);
    Keys({{Qt::Key_Escape, kNone}});
    EXPECT_TRUE(AboutBox->isVisible());
    Keys({{Qt::Key_Return, kNone}});
    EXPECT_FALSE(AboutBox->isVisible());

    // Exit(&X) by its shortcut Alt+F4.
    Activate(Form.get());
    Keys({{Qt::Key_F4, Qt::AltModifier}});
    EXPECT_FALSE(Form->isVisible());
    EXPECT_THAT(TakeBoxes(), IsEmpty());
}

QString AccessibleText(QObject* object, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    // An object without an accessible interface gives an empty text, so it fails the name check
    // below instead of crashing the test.
    return accessible ? accessible->text(kind) : QString();
}

TEST_F(CommandsTest, EveryControlHasANameAScreenReaderCanAnnounce) {
    for (QWidget* window : std::initializer_list<QWidget*>{Form.get(), frmYMDChange, AboutBox}) {
        // The search takes in children at any depth, so controls inside panels are covered too.
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const bool isControl =
                qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                qobject_cast<QLabel*>(control) || qobject_cast<TImage*>(control) ||
                qobject_cast<TUpDown*>(control);
            // Qt's own helpers, such as the menu bar's overflow button, are not the form's.
            if (isControl && !control->objectName().startsWith(QLatin1String("qt_"))) {
                EXPECT_FALSE(AccessibleText(control, QAccessible::Name).isEmpty())
                    << window->objectName().toStdString() << " "
                    << control->objectName().toStdString() << " has no accessible name";
            }
        }
    }
    EXPECT_EQ(AccessibleText(frmYMDChange->edtY, QAccessible::Name), "年");
    EXPECT_EQ(AccessibleText(frmYMDChange->edtM, QAccessible::Name), "月");
    EXPECT_EQ(AccessibleText(frmYMDChange->edtD, QAccessible::Name), "日");
    EXPECT_EQ(AccessibleText(Form->Image2, QAccessible::Name), "身体");
    EXPECT_EQ(AccessibleText(Form->Image3, QAccessible::Name), "感情");
    EXPECT_EQ(AccessibleText(Form->Image4, QAccessible::Name), "知性");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form->Image1)->role(), QAccessible::Graphic);

    // The date boxes are read as spin buttons with their spinners' limits.
    const std::pair<QLineEdit*, TUpDown*> spinners[] = {{frmYMDChange->edtY, frmYMDChange->updY},
                                                        {frmYMDChange->edtM, frmYMDChange->updM},
                                                        {frmYMDChange->edtD, frmYMDChange->updD}};
    for (const auto& [box, updown] : spinners) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        EXPECT_EQ(accessible->role(), QAccessible::SpinBox) << box->objectName().toStdString();
        ASSERT_NE(accessible->valueInterface(), nullptr) << box->objectName().toStdString();
        // The limit is read from the spinner at the time of the check, so the test does not depend
        // on the dates the dialog was last opened with.
        EXPECT_EQ(accessible->valueInterface()->maximumValue(), updown->Max());
    }

    // A status word is read with its cycle's name: each is labelled by the name above it.
    const std::pair<QLabel*, QLabel*> labelled[] = {{Form->lblBody, Form->Label2},
                                                    {Form->lblMental, Form->Label3},
                                                    {Form->lblIntel, Form->Label4}};
    for (const auto& [word, name] : labelled) {
        const auto relations =
            QAccessible::queryAccessibleInterface(word)->relations(QAccessible::Label);
        // Exactly one label for each word: without one the word would be read without its cycle,
        // and with two the name would be unclear.
        ASSERT_EQ(relations.size(), 1) << word->objectName().toStdString();
        EXPECT_EQ(relations[0].first->object(), name) << word->objectName().toStdString();
    }

    // The chart's description follows each refresh: the day and the three status words, which
    // are also spoken after each refresh, as the announcer's showing to screen readers.
    const TAnnouncer* announcer = Form->findChild<TAnnouncer*>();
    // Checked first because the announcer is dereferenced below.
    ASSERT_NE(announcer, nullptr);
    const AccessibilityEvents events;
    // Activating the window and delivering its pending events may add to the record, so both are
    // done before the count is taken.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QCoreApplication::processEvents();
    // The checks below count from here, so what was heard earlier does not matter.
    const qsizetype before = events.ShownNames(announcer).size();
    // The target is 19997 days after the birth date here. The description and the announcer must
    // carry the same sentence.
    EXPECT_EQ(AccessibleText(Form->Image1, QAccessible::Description),
              "2000年5月15日 身体 好調 感情 好調 知性 不調");
    EXPECT_EQ(announcer->Text(), "2000年5月15日 身体 好調 感情 好調 知性 不調");
    // The target becomes the birth date, day 0, which changes the three words and has to be
    // announced exactly once.
    SetTarget(1945, 8, 15);
    EXPECT_EQ(AccessibleText(Form->Image1, QAccessible::Description),
              "1945年8月15日 身体 要注意 感情 要注意 知性 要注意");
    EXPECT_EQ(announcer->Text(), "1945年8月15日 身体 要注意 感情 要注意 知性 要注意");
    ASSERT_EQ(events.ShownNames(announcer).size(), before + 1);
    EXPECT_THAT(events.ShownNames(announcer).back().toStdString(),
                HasSubstr("身体 要注意 感情 要注意 知性 要注意"));
    // A new birth date is told with the day, once.
    BirthDate.SetDate(1950, 1, 2);
    // The birth date was set without a refresh, so it is this refresh that announces it, ahead of
    // the day.
    SetTarget(2000, 5, 15);
    EXPECT_THAT(announcer->Text().toStdString(), StartsWith("誕生日1950年1月2日 2000年5月15日 "));
    SetTarget(2000, 5, 16);
    // Only the target has changed since the last refresh, so the text starts with the day again.
    EXPECT_THAT(announcer->Text().toStdString(), StartsWith("2000年5月16日 "));
    const QStringList heard = events.ShownNames(announcer);
    // Three refreshes, three announcements: 1945-08-15 at index before, the new birth date at
    // before + 1 and 2000-05-16 at before + 2.
    ASSERT_EQ(heard.size(), before + 3);
    EXPECT_THAT(heard[before + 1].toStdString(), StartsWith("誕生日1950年1月2日 "));
    EXPECT_EQ(heard.back(), announcer->Text());

    // The About box is read with its name and version as it opens.
    EXPECT_EQ(AccessibleText(AboutBox, QAccessible::Description),
              "Product Name:Quib Version:2.00a");
}

} // namespace
