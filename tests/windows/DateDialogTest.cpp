// The date entry dialog, driven through its real boxes, arrows, buttons and keys.
#include "AccessibilityEvents.h"
#include "Announcer.h"
#include "Application.h"
#include "BoxRecorder.h"
#include "Contrast.h"
#include "DateUtils.h"
#include "ModalHelpers.h"
#include "Unit3.h"
#include "YMD.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gmock/gmock.h>

namespace {

// Every Setup call here passes kMin as the lower limit, and the tests expect the year spinner to
// follow the year of the upper one: kTargetMax gives 2200, a maximum of 1 June 2100 gives 2100.
const TDateTime kMin = EncodeDate(1899, 1, 1);
const TDateTime kTargetMax = EncodeDate(2200, 12, 31);

// The casts would wrap a negative or oversized number without a warning, so pass plain calendar
// values. The result counts in days, which lets a case write Date(2024, 1, 1) - 1 for 31 December
// 2023.
TDateTime Date(int y, int m, int d) {
    return EncodeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                      static_cast<std::uint16_t>(d));
}

// Reads the raw text of the boxes, without converting it. Full-width digits, signs and text that
// is no number therefore come out exactly as they stand, and a case can tell a box the dialog
// rewrote from one it left alone.
QString Shown(const TfrmYMDChange& dialog) {
    return dialog.edtY->text() + u'/' + dialog.edtM->text() + u'/' + dialog.edtD->text();
}

// Reads the global PickedDate that the dialog stores its result in. Numbers are not padded, so 5
// June 1987 gives "1987/6/5", the same form as Shown, and one table column can serve both.
QString Picked() {
    return QStringLiteral("%1/%2/%3")
        .arg(PickedDate.Year)
        .arg(PickedDate.Month)
        .arg(PickedDate.Day);
}

// Replaces what the box holds, as a user would by selecting it and typing over it. An empty text
// leaves the box empty, which the conversion cases use. The events go straight to the box, so it
// need not have the focus.
void Type(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    // Key by key with the character each key types: QTest's own typing knows Latin-1 alone,
    // and full-width digits are what a Japanese keyboard's input method types.
    for (const QChar c : text) {
        // The key code is 0 because a full-width digit has no key of its own; the line edit
        // inserts the character from the event's text. The loop goes by UTF-16 unit, which is
        // enough while the texts hold no surrogate pairs.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// The input method starts composing in the box: the box shows the text, but has not taken it.
void Compose(QLineEdit* box, const QString& text) {
    // The selection is what the composition replaces. The event carries a preedit string and no
    // commit string, so QLineEdit displays the new characters while text() does not contain them.
    // A test must therefore make the dialog take the composition before it compares the boxes.
    box->selectAll();
    QInputMethodEvent composing(text, {});
    QApplication::sendEvent(box, &composing);
}

// Base of the dialog's tests apart from the placement test. Each test gets a new dialog and a new
// box recorder, but PickedDate is global and outlives them.
class DateDialog : public ::testing::Test {
protected:
    // Sets a value that is no date, so a result left by an earlier test cannot satisfy a check on
    // Picked.
    DateDialog() { PickedDate.SetDate(0, 0, 0); }

    // Shows the dialog without blocking, so the test goes on in a straight line. ShowModal, in
    // contrast, needs its answer queued beforehand with AnswerNextModal. A failed ASSERT in here
    // leaves this helper alone, not the test that called it.
    void ShowModeless() {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    enum class Spin { Year, Month };
    enum class Via { Mouse, Key };
    // Makes one step, whatever the size of delta: its sign alone picks the arrow or the key. The
    // key goes to the spinner's buddy box, since the spinner itself takes no focus. The day
    // spinner is not covered; the DayDown case clicks its arrow directly.
    void Step(Spin spin, int delta, Via via) {
        TUpDown* spinner = spin == Spin::Year ? dialog.updY : dialog.updM;
        if (via == Via::Mouse)
            QTest::mouseClick(delta > 0 ? spinner->UpButton() : spinner->DownButton(),
                              Qt::LeftButton);
        else
            QTest::keyClick(spinner->Buddy(), delta > 0 ? Qt::Key_Up : Qt::Key_Down);
    }

    TfrmYMDChange dialog;
    // Collects the message boxes raised during the test. Tests that expect the typed text to be
    // accepted check that this stays empty.
    BoxRecorder boxes;
};

TEST_F(DateDialog, FormHasItsControlsWhereTheyBelong) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("frmYMDChange"));
    EXPECT_EQ(dialog.size(), QSize(237, 153));
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowContextHelpButtonHint));
    // The first family is the one wanted; the other only has to be somewhere in the list, as a
    // fallback where the first is not installed.
    EXPECT_THAT(dialog.font().families(), ::testing::Contains(QStringLiteral("IPAPGothic")));
    EXPECT_EQ(dialog.font().families().front(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(dialog.font().pixelSize(), 12);

    const QWidget* controls[] = {dialog.btnOK, dialog.edtY, dialog.edtM, dialog.edtD,
                                 dialog.updY,  dialog.updM, dialog.updD, dialog.btnCancel};
    // Runs parallel to controls: entry i is the x, y, width and height of control i. Add to both
    // arrays at the same position, and raise the loop's count with them.
    const QRect places[] = {{144, 32, 57, 25}, {32, 16, 57, 20}, {32, 64, 57, 20},
                            {32, 104, 57, 20}, {89, 16, 16, 20}, {89, 64, 15, 20},
                            {89, 104, 15, 20}, {144, 96, 57, 25}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(controls[i]->geometry(), places[i]) << controls[i]->objectName().toStdString();

    EXPECT_EQ(dialog.btnOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.btnCancel->text(), QStringLiteral("Cancel"));
    for (const QPushButton* button : {dialog.btnOK, dialog.btnCancel})
        EXPECT_FALSE(button->isDefault() || button->autoDefault());

    EXPECT_EQ(Shown(dialog), QStringLiteral("1899/1/1"));
    const TUpDown* spinners[] = {dialog.updY, dialog.updM, dialog.updD};
    // The limits the dialog is built with, before any Setup. The day starts at 31 because the
    // month shown is January.
    const int limits[][2] = {{1899, 2200}, {1, 12}, {1, 31}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spinners[i]->Min(), limits[i][0]);
        EXPECT_EQ(spinners[i]->Max(), limits[i][1]);
        EXPECT_FALSE(spinners[i]->Wrap());
    }
    // A separator would turn the year 1899 into 1,899. For month and day the setting changes
    // nothing visible, as 12 and 31 stay far below a thousand.
    EXPECT_FALSE(dialog.updY->Thousands());
    EXPECT_TRUE(dialog.updM->Thousands() && dialog.updD->Thousands());
    EXPECT_EQ(dialog.updY->Buddy(), dialog.edtY);
    EXPECT_EQ(dialog.updM->Buddy(), dialog.edtM);
    EXPECT_EQ(dialog.updD->Buddy(), dialog.edtD);

    // Tab walks OK, the three boxes, then Cancel; the spinners take no focus.
    ShowModeless();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.focusWidget(), dialog.btnOK);
    // Starts after OK, which has the focus first, and ends on OK again, so the walk also proves
    // that Tab wraps round. The focus widget is read anew for each key because the previous Tab
    // moved it.
    const QWidget* order[] = {dialog.edtY, dialog.edtM, dialog.edtD, dialog.btnCancel,
                              dialog.btnOK};
    for (const QWidget* next : order) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(dialog.focusWidget(), next);
    }
    dialog.hide();
}

TEST_F(DateDialog, ScreenReadersHearItsValuesAsItOpensAndADayItClampsWhileOpen) {
    // Created ahead of the first Setup, so that the empty result checked once the window is active
    // also covers the changes made while it was hidden.
    const AccessibilityEvents events;
    const TAnnouncer* announcer = dialog.findChild<TAnnouncer*>();
    ASSERT_NE(announcer, nullptr);
    const auto heard = [&] { return events.ShownNames(announcer); };
    // Setup clamps 31 to 29 before the dialog is shown: the opening values tell it.
    dialog.Setup(kMin, kTargetMax, Date(2000, 1, 31));
    dialog.Setup(kMin, kTargetMax, Date(2000, 2, 15));
    EXPECT_EQ(dialog.accessibleDescription(), QStringLiteral("2000年2月15日"));
    dialog.Setup(kMin, kTargetMax, Date(2000, 3, 31));
    EXPECT_EQ(dialog.accessibleDescription(), QStringLiteral("2000年3月31日"));

    ShowModeless();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(heard().isEmpty());
    // The focus is on the month while the day changes: that change is spoken.
    Step(Spin::Month, -1, Via::Key);
    // March to February lowers the day's limit from 31 to 29, so the 31 in the box becomes 29 and
    // that one value is announced. The next step, to January, raises the limit back to 31 but
    // leaves 29 as it is, and the count stays at one.
    EXPECT_EQ(Shown(dialog), QStringLiteral("2000/2/29"));
    EXPECT_EQ(heard(), QStringList{QStringLiteral("29日")});
    // A step that leaves the day alone says nothing.
    Step(Spin::Month, -1, Via::Key);
    EXPECT_EQ(heard().size(), 1);
    dialog.hide();
}

// One arrow or key step and the state it must leave. The members are filled by position in kSteps,
// so a new one has to be added to each row.
struct StepCase {
    const char* name;
    TDateTime maxDate;
    int y, m, d;          // given to Setup
    const char* dayTyped; // typed into the day box afterwards, or null
    // The ignored steps use 27, a limit no month has. If the day's limit is still 27 afterwards,
    // the step did not recalculate it; any recalculation would give 28 to 31.
    int forcedDayMax;     // day limit forced before the step (0: as Setup left it)
    bool year;            // the year spinner steps, else the month spinner
    int delta;
    bool byKey;        // Up/Down in the box, else a click on the arrow
    const char* shown; // year/month/day boxes afterwards
    int dayMax;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the struct's
// bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

// The rule behind the rows: a step that happens sets the day's limit for the new year and month,
// and a day above that limit is replaced by it. For 1999/2 with 31 typed, a step to 2000 gives the
// limit 29, so 31 becomes 29. Days below 1 are not touched, though the limit still changes: 0
// typed in January 2000 stays 0 in February, with the limit at 29.
const StepCase kSteps[] = {
    {"LeapDayIntoCommonYear", kTargetMax, 2000, 2, 29, nullptr, 0, true, +1, false, "2001/2/28",
     28},
    {"JanuaryThirtyFirstToFebruary", kTargetMax, 2000, 1, 31, nullptr, 0, false, +1, true,
     "2000/2/29", 29},
    {"MarchThirtiethToApril", kTargetMax, 2000, 3, 30, nullptr, 0, false, +1, false, "2000/4/30",
     30},
    {"MonthUpAtTwelveIgnored", kTargetMax, 2000, 12, 15, nullptr, 27, false, +1, true, "2000/12/15",
     27},
    {"MonthDownAtOneIgnored", kTargetMax, 2000, 1, 15, nullptr, 27, false, -1, false, "2000/1/15",
     27},
    {"YearDownAt1899Ignored", kTargetMax, 1899, 2, 15, nullptr, 27, true, -1, true, "1899/2/15",
     27},
    // Birth date use on 1 January: only the year of yesterday counts.
    {"YearUpAtYesterdaysYearIgnored", Date(2024, 1, 1) - 1, 2023, 2, 15, nullptr, 27, true, +1,
     false, "2023/2/15", 27},
    // Birth date use: the year of yesterday is the last one offered, and the day follows it there.
    {"YearUpIntoYesterdaysYear", Date(2000, 5, 14), 1999, 2, 28, "31", 0, true, +1, true,
     "2000/2/29", 29},
    {"YearUpAt2200Ignored", kTargetMax, 2200, 2, 15, nullptr, 27, true, +1, true, "2200/2/15", 27},
    {"DayZeroLeftAlone", kTargetMax, 2000, 1, 15, "0", 0, false, +1, false, "2000/2/0", 29},
    {"NegativeDayLeftAlone", kTargetMax, 2001, 2, 15, "-5", 0, true, -1, true, "2000/2/-5", 29},
    // The spinner already holds the limit; only the typed text is larger.
    {"TypedDayAboveLimitReplaced", kTargetMax, 2001, 2, 28, "31", 0, true, +1, false, "2002/2/28",
     28},
    // Full-width digits and minus signs, as an input method types them, are digits and signs.
    {"FullWidthDayClampedByMonth", kTargetMax, 2000, 1, 15, "３１", 0, false, +1, true, "2000/2/29",
     29},
    {"MixedWidthDayClampedByYear", kTargetMax, 2000, 2, 15, "2９", 0, true, +1, false, "2001/2/28",
     28},
    {"FullWidthNegativeDayLeftAlone", kTargetMax, 2000, 1, 15, "－５", 0, false, +1, false,
     "2000/2/－５", 29},
    {"MinusSignDayLeftAlone", kTargetMax, 2001, 2, 15, "−5", 0, true, -1, true, "2000/2/−5", 29},
};

class DateDialogStep : public DateDialog, public ::testing::WithParamInterface<StepCase> {};

// The order matters. Setup writes the boxes and may change the day's limit, so the typed day and
// the forced limit have to come after it, and the step last.
TEST_P(DateDialogStep, KeepsTheDayWithinTheMonth) {
    const StepCase& c = GetParam();
    ShowModeless();
    dialog.Setup(kMin, c.maxDate, Date(c.y, c.m, c.d));
    if (c.dayTyped)
        Type(dialog.edtD, QString::fromUtf8(c.dayTyped));
    if (c.forcedDayMax)
        dialog.updD->SetMax(c.forcedDayMax);
    // The step is the one action under test; the checks below cover the text, the limit and the
    // absence of a message box together, since a correct text could still come with a stale limit.
    Step(c.year ? Spin::Year : Spin::Month, c.delta, c.byKey ? Via::Key : Via::Mouse);
    EXPECT_EQ(Shown(dialog), QString::fromUtf8(c.shown));
    EXPECT_EQ(dialog.updD->Max(), c.dayMax);
    EXPECT_TRUE(boxes.Boxes.empty());
    dialog.hide();
}

// GoogleTest puts the returned name into the test's name, so it has to be unique in the table and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DateDialogStep, ::testing::ValuesIn(kSteps),
                         [](const auto& test) { return std::string(test.param.name); });

// Text typed into the boxes followed by one action. A null leaves the box with what Setup put
// there, so a row needs to name only the boxes it is about. The limit is not checked for Ok, and
// those rows give 0.
struct TypedCase {
    const char* name;
    const char* y; // typed into each box after Setup(2000-01-15), or null
    const char* m;
    const char* d;
    enum Action { Ok, YearUp, MonthUp, DayDown } action;
    const char* expected; // the date picked by OK, else the boxes after the step
    int dayMax;           // after a step
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

// A step rewrites the box it steps, and the day if it clamps it, in ASCII digits; the other boxes
// keep their text. In FullWidthFebruaryYearUp the year turns into 2001 and the day drops from 29
// to 28, both in ASCII, while the month was merely read and stays "２".
const TypedCase kTyped[] = {
    {"AsciiOk", "1950", "3", "20", TypedCase::Ok, "1950/3/20", 0},
    {"FullWidthOk", "１９５０", "３", "２０", TypedCase::Ok, "1950/3/20", 0},
    {"MixedWidthOk", "19５0", "0３", "２0", TypedCase::Ok, "1950/3/20", 0},
    {"AsciiYearUp", "1950", nullptr, nullptr, TypedCase::YearUp, "1951/1/15", 31},
    {"FullWidthYearUp", "１９５０", nullptr, nullptr, TypedCase::YearUp, "1951/1/15", 31},
    {"FullWidthMonthUp", nullptr, "３", nullptr, TypedCase::MonthUp, "2000/4/15", 30},
    {"FullWidthDayDown", nullptr, nullptr, "２０", TypedCase::DayDown, "2000/1/19", 31},
    // The month the year handler reads and the day it clamps are full-width too.
    {"FullWidthFebruaryYearUp", "２０００", "２", "２９", TypedCase::YearUp, "2001/２/28", 28},
    {"FullWidthDayMonthUp", nullptr, "１", "３１", TypedCase::MonthUp, "2000/2/29", 29},
};

class DateDialogTyped : public DateDialog, public ::testing::WithParamInterface<TypedCase> {};

// OK is judged by the stored date and the steps by the boxes, because OK's result is the
// conversion itself while a step also shows which boxes were rewritten.
TEST_P(DateDialogTyped, FullWidthDigitsCountAsDigits) {
    const TypedCase& c = GetParam();
    ShowModeless();
    dialog.Setup(kMin, kTargetMax, Date(2000, 1, 15));
    const std::pair<QLineEdit*, const char*> typed[] = {
        {dialog.edtY, c.y}, {dialog.edtM, c.m}, {dialog.edtD, c.d}};
    for (const auto& [box, text] : typed)
        if (text)
            Type(box, QString::fromUtf8(text));
    switch (c.action) {
    case TypedCase::Ok:
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        EXPECT_EQ(Picked(), QString::fromUtf8(c.expected));
        break;
    case TypedCase::YearUp:
        Step(Spin::Year, +1, Via::Key);
        break;
    case TypedCase::MonthUp:
        Step(Spin::Month, +1, Via::Mouse);
        break;
    case TypedCase::DayDown:
        QTest::mouseClick(dialog.updD->DownButton(), Qt::LeftButton);
        break;
    }
    if (c.action != TypedCase::Ok) {
        EXPECT_EQ(Shown(dialog), QString::fromUtf8(c.expected));
        EXPECT_EQ(dialog.updD->Max(), c.dayMax);
    }
    EXPECT_TRUE(boxes.Boxes.empty());
    dialog.hide();
}

INSTANTIATE_TEST_SUITE_P(Cases, DateDialogTyped, ::testing::ValuesIn(kTyped),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DateDialog, ReopeningAfterCancelShowsTheInitialDateNotFullWidthTyping) {
    dialog.Setup(kMin, kTargetMax, Date(1945, 8, 15));
    // The answer has to be queued before ShowModal, which returns only once the dialog has ended.
    // The lambda runs inside that call, while the dialog is open.
    AnswerNextModal([&](QWidget*) {
        Type(dialog.edtY, QStringLiteral("１９５０"));
        Type(dialog.edtM, QStringLiteral("３"));
        Type(dialog.edtD, QStringLiteral("２０"));
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    dialog.ShowModal();
    EXPECT_EQ(Picked(), QStringLiteral("1945/8/15"));
    // The same date as in the first Setup. The boxes still hold the full-width typing, so Setup
    // has to write them again even though the date it is given has not changed.
    dialog.Setup(kMin, kTargetMax, Date(1945, 8, 15));
    EXPECT_EQ(Shown(dialog), QStringLiteral("1945/8/15"));
}

// The composed text is not yet in the box's text() when the arrow, key or button acts, so each
// action has to take it first. With 1970 composed over 2000, the year arrow must give 1971 and not
// 2001. The composed day 30 is taken and then clamped to 29 by the step to February.
TEST_F(DateDialog, ArrowsAndOkTakeTheInputMethodsCompositionAsTyped) {
    enum class Then { UpArrow, UpKey, Ok, MonthArrow, DoubleClickThenArrow };
    const struct {
        const char* name;
        bool day; // composing in the day box, else in the year box
        const char* composing;
        Then then;
        const char* expected; // the boxes afterwards, or the date picked by OK
    } cases[] = {
        {"year, then its arrow", false, "1970", Then::UpArrow, "1971/1/31"},
        {"year, then Up in the box", false, "１９７０", Then::UpKey, "1971/1/31"},
        {"year, then OK", false, "１９７０", Then::Ok, "1970/1/31"},
        {"day, then the month's arrow", true, "３０", Then::MonthArrow, "2000/2/29"},
        // A double click in the box drops the composition, which then is typed nowhere.
        {"year, double click, then its arrow", false, "1970", Then::DoubleClickThenArrow,
         "2001/1/31"},
    };
    ShowModeless();
    // Qt gives a widget the keyboard focus only in an active window, and each case composes in a
    // box that has just been focused.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One dialog serves all the cases, so each starts by putting the boxes back to 2000/1/31.
        dialog.Setup(kMin, kTargetMax, Date(2000, 1, 31));
        // A case that ends with OK can leave the dialog hidden, and the next one needs it on
        // screen.
        if (!dialog.isVisible())
            ShowModeless();
        QLineEdit* box = c.day ? dialog.edtD : dialog.edtY;
        box->setFocus();
        Compose(box, QString::fromUtf8(c.composing));
        switch (c.then) {
        case Then::UpArrow:
            QTest::mouseClick(dialog.updY->UpButton(), Qt::LeftButton);
            break;
        case Then::UpKey:
            QTest::keyClick(box, Qt::Key_Up);
            break;
        case Then::Ok:
            QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
            break;
        case Then::MonthArrow:
            QTest::mouseClick(dialog.updM->UpButton(), Qt::LeftButton);
            break;
        case Then::DoubleClickThenArrow:
            // With the composition gone, the arrow counts from the year of Setup: 2000 becomes
            // 2001.
            QTest::mouseDClick(box, Qt::LeftButton);
            QTest::mouseClick(dialog.updY->UpButton(), Qt::LeftButton);
            break;
        }
        EXPECT_EQ(c.then == Then::Ok ? Picked() : Shown(dialog), QString::fromUtf8(c.expected));
        EXPECT_TRUE(boxes.Boxes.empty());
    }
    dialog.hide();
}

// The hint chooses a suitable keyboard or input mode and does not restrict the text. Letters can
// still arrive in a box, which is why the dialog has to deal with text that is no integer.
TEST_F(DateDialog, BoxesAskTheInputMethodForNumbers) {
    for (const QLineEdit* box : {dialog.edtY, dialog.edtM, dialog.edtD})
        EXPECT_TRUE(box->inputMethodHints() & Qt::ImhPreferNumbers)
            << box->objectName().toStdString();
}

TEST_F(DateDialog, SetupStepsYearThenMonthThenDayWithTheMonthStillShown) {
    dialog.Setup(kMin, kTargetMax, Date(2000, 3, 31));
    EXPECT_EQ(Shown(dialog), QStringLiteral("2000/3/31"));
    EXPECT_EQ(dialog.updD->Max(), 31);

    // Going from 2000/3/31 to 1999/2/15 changes all three parts. The limit must end at 28, that of
    // February 1999, and the day at the 15 asked for, not at a value clamped on the way.
    dialog.Setup(kMin, kTargetMax, Date(1999, 2, 15));
    EXPECT_EQ(Shown(dialog), QStringLiteral("1999/2/15"));
    EXPECT_EQ(dialog.updD->Max(), 28);
    EXPECT_EQ(dialog.updY->Position(), 1999);
    EXPECT_EQ(dialog.updM->Position(), 2);
    EXPECT_EQ(dialog.updD->Position(), 15);
    EXPECT_EQ(InitialYear, 1999);
    EXPECT_EQ(InitialMonth, 2);
    EXPECT_EQ(InitialDay, 15);
    EXPECT_EQ(dialog.updY->Max(), 2200);

    // Same year and month: no handler runs, the limit stays.
    dialog.updD->SetMax(20);
    dialog.Setup(kMin, Date(2100, 6, 1), Date(1999, 2, 10));
    // The forced 20 fits no month, so it survives only if nothing recalculated the limit. The new
    // day 10 lies below it and the year's maximum still follows the new upper date.
    EXPECT_EQ(dialog.updD->Max(), 20);
    EXPECT_EQ(dialog.updY->Max(), 2100);
    EXPECT_EQ(Shown(dialog), QStringLiteral("1999/2/10"));
}

// Typing a month does not clamp the day as an arrow step does, and OK stores the three values
// without checking them together. With 31 in the day box and 2 typed as the month, PickedDate
// becomes 2000/2/31, so code that reads it must not assume a date that exists.
TEST_F(DateDialog, OkStoresWhatTheSpinnersReportEvenThirtyFirstFebruary) {
    dialog.Setup(kMin, kTargetMax, Date(2000, 1, 31));
    bool focusOnOk = false;
    AnswerNextModal([&](QWidget*) {
        // Read inside the lambda because the initial focus can be seen only while the dialog is
        // open, before the typing and the click.
        focusOnOk = dialog.focusWidget() == dialog.btnOK;
        Type(dialog.edtM, QStringLiteral("2"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    dialog.ShowModal();
    EXPECT_TRUE(focusOnOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Picked(), QStringLiteral("2000/2/31"));
}

TEST_F(DateDialog, EveryOtherEndingLeavesTheInitialDateAlsoOnFirstUse) {
    enum class Way { Cancel, CloseBox, AltF4 };
    for (const Way way : {Way::Cancel, Way::CloseBox, Way::AltF4}) {
        // Cleared on each round, so the date found afterwards must come from this ending and not
        // from the one before.
        PickedDate.SetDate(0, 0, 0);
        dialog.Setup(kMin, kTargetMax, Date(1987, 6, 5));
        AnswerNextModal([&](QWidget*) {
            // Changes all three boxes before leaving: June to July, 1987 to 1988, day 5 to 9.
            // PickedDate must go back to 1987/6/5, while the boxes keep 1988/7/9 until the next
            // Setup.
            Step(Spin::Month, +1, Via::Mouse);
            Step(Spin::Year, +1, Via::Key);
            Type(dialog.edtD, QStringLiteral("9"));
            switch (way) {
            case Way::Cancel:
                QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
                break;
            case Way::CloseBox:
                // Closes through the window's handle, the route a click on the title bar's close
                // box takes, and not through a button of the dialog.
                dialog.windowHandle()->close();
                break;
            case Way::AltF4:
                QTest::keyClick(dialog.focusWidget(), Qt::Key_F4, Qt::AltModifier);
                break;
            }
        });
        dialog.ShowModal();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(Picked(), QStringLiteral("1987/6/5")) << static_cast<int>(way);
        EXPECT_EQ(Shown(dialog), QStringLiteral("1988/7/9"));
    }
}

TEST_F(DateDialog, EscapeAndEnterInABoxDoNothingEnterClicksTheFocusedButton) {
    dialog.Setup(kMin, kTargetMax, Date(2010, 10, 10));
    bool openAfterKeys = false;
    AnswerNextModal([&](QWidget*) {
        // Escape goes to the OK button and both Enter keys, main and keypad, to the year box. The
        // visibility is noted before Cancel is pressed, as the dialog is hidden by the time
        // ShowModal returns.
        QTest::keyClick(dialog.btnOK, Qt::Key_Escape);
        dialog.edtY->setFocus();
        Type(dialog.edtY, QStringLiteral("2011"));
        QTest::keyClick(dialog.edtY, Qt::Key_Return);
        QTest::keyClick(dialog.edtY, Qt::Key_Enter);
        openAfterKeys = dialog.isVisible();
        dialog.btnCancel->setFocus();
        QTest::keyClick(dialog.btnCancel, Qt::Key_Return);
    });
    dialog.ShowModal();
    EXPECT_TRUE(openAfterKeys);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Picked(), QStringLiteral("2010/10/10"));

    // There is no Setup between the two runs, so the boxes still hold the 2011 typed before
    // Cancel. OK then picks 2011/10/10, which also shows that the cancelled run left the typing in
    // place.
    AnswerNextModal([&](QWidget*) {
        dialog.btnOK->setFocus();
        QTest::keyClick(dialog.btnOK, Qt::Key_Enter);
    });
    dialog.ShowModal();
    EXPECT_EQ(Picked(), QStringLiteral("2011/10/10"));
}

// A day text that is no integer, the step made over it, and the message and boxes expected. The
// text stays in the box as typed, and the limit is that of the new year and month.
struct ConversionCase {
    const char* dayText;
    bool year;
    bool byKey;
    const char* message;
    const char* shown;
    int dayMax;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.message;
}

class DateDialogConversion : public DateDialog,
                             public ::testing::WithParamInterface<ConversionCase> {};

// The failed conversion is reported once and does not stop the step: with "abc" in the day box,
// 2000/2 still goes to 2001/2 and the limit from 29 to 28. The text is left for the user to
// correct.
TEST_P(DateDialogConversion, NonIntegerDayIsReportedAndTheStepStillHappens) {
    const ConversionCase& c = GetParam();
    ShowModeless();
    dialog.Setup(kMin, kTargetMax, Date(2000, 2, 15));
    Type(dialog.edtD, QString::fromUtf8(c.dayText));
    Step(c.year ? Spin::Year : Spin::Month, +1, c.byKey ? Via::Key : Via::Mouse);
    // An ASSERT, because the lines below read the first box and would run past the end of an empty
    // list.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].kind, ShownBox::Kind::Error);
    EXPECT_EQ(boxes.Boxes[0].caption, QStringLiteral("Quib"));
    EXPECT_EQ(boxes.Boxes[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(Shown(dialog), QString::fromUtf8(c.shown));
    EXPECT_EQ(dialog.updD->Max(), c.dayMax);
    EXPECT_TRUE(dialog.isVisible());
    dialog.hide();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DateDialogConversion,
    ::testing::Values(
        ConversionCase{"abc", true, false, "'abc' は整数ではありません.", "2001/2/abc", 28},
        ConversionCase{"", false, true, "'' は整数ではありません.", "2000/3/", 31},
        // Named as typed, full-width digits and all.
        ConversionCase{"１ａ", false, false, "'１ａ' は整数ではありません.", "2000/3/１ａ", 31},
        ConversionCase{"２．５", true, true, "'２．５' は整数ではありません.", "2001/2/２．５",
                       28}));

TEST_F(DateDialog, SetupPutsTheDaySpinnersValueBackWhenTheBoxHoldsNoInteger) {
    dialog.Setup(kMin, kTargetMax, Date(2000, 3, 15));
    Type(dialog.edtD, QStringLiteral("abc"));
    // Unlike an arrow step, Setup must get past the "abc" without a message box or an exception,
    // though year and month both change while it is in the box. The day asked for replaces it.
    ASSERT_NO_THROW(dialog.Setup(kMin, kTargetMax, Date(1999, 2, 15)));
    EXPECT_EQ(Shown(dialog), QStringLiteral("1999/2/15"));
    EXPECT_EQ(dialog.updD->Max(), 28);

    Type(dialog.edtD, QString());
    ASSERT_NO_THROW(dialog.Setup(kMin, kTargetMax, Date(2004, 2, 29)));
    EXPECT_EQ(Shown(dialog), QStringLiteral("2004/2/29"));
    EXPECT_EQ(dialog.updD->Max(), 29);
    EXPECT_TRUE(boxes.Boxes.empty());
}

// How far the box's frame stands out from the dialog's face: the strongest contrast between
// a pixel of the box's outermost ring and the face just outside it.
double FrameContrast(TfrmYMDChange& dialog, QLineEdit* box) {
    // RGB32 has no alpha, so the colours compared are opaque ones. The box's geometry is used
    // directly as pixel positions, which holds at a device pixel ratio of 1.
    const QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect ring = box->geometry();
    // Two pixels left of the box at mid-height. The boxes start at x = 32 with nothing beside them
    // there, so this is plain dialog face.
    const QColor face = shot.pixelColor(ring.left() - 2, ring.center().y());
    // 1 is the lowest contrast there is, the value for equal colours, so a box without a visible
    // frame returns 1.
    double best = 1.0;
    for (int x = ring.left(); x <= ring.right(); ++x)
        for (const int y : {ring.top(), ring.bottom()})
            best = std::max(best, Contrast(shot.pixelColor(x, y), face));
    for (int y = ring.top(); y <= ring.bottom(); ++y)
        for (const int x : {ring.left(), ring.right()})
            best = std::max(best, Contrast(shot.pixelColor(x, y), face));
    return best;
}

class DateDialogTheme : public DateDialog, public ::testing::WithParamInterface<const char*> {
protected:
    // The palette belongs to the whole application and would reach later tests. TearDown also runs
    // when an ASSERT has ended the test body early.
    void TearDown() override { QApplication::setPalette(Before); }
    QPalette Before = QApplication::palette();
};

// Dark and high-contrast themes: faces of the named colour with the opposite text colour and
// boxes of the face's colour. The boxes keep a frame at least as visible as the stock light
// theme's.
TEST_P(DateDialogTheme, BoxFramesStayVisible) {
    ShowModeless();
    // Measured before the palette is replaced, as the yardstick for the themed dialog.
    const double stock = FrameContrast(dialog, dialog.edtY);
    dialog.hide();
    const QColor face(GetParam());
    QApplication::setPalette(ThemeOnFace(face));
    // A second dialog, built after the change, so that it is created under the theme and not
    // switched to it.
    TfrmYMDChange themed;
    themed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&themed));
    // The required contrast is the stock one, but capped at 3: a stock frame of 1.8 asks for 1.8,
    // one of 5 asks for just 3.
    for (QLineEdit* box : {themed.edtY, themed.edtM, themed.edtD})
        EXPECT_GE(FrameContrast(themed, box), std::min(stock, 3.0))
            << box->objectName().toStdString() << ", stock theme " << stock;
}

INSTANTIATE_TEST_SUITE_P(Palettes, DateDialogTheme,
                         ::testing::Values("#000000", "#353535", "#ffffff"),
                         [](const auto& test) { return std::string(test.param).substr(1); });

// Does without the fixture, because a main window has to exist before the dialog is made and each
// case needs a new dialog with no remembered position.
TEST(DateDialogPlacement, BelongsToTheMainWindowFirstCentredOverItLaterWhereItWasLeft) {
    QWidget* main = StandInMainWindow();
    ASSERT_EQ(Application->MainForm(), main);
    main->setGeometry(100, 60, 600, 400);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    struct Case {
        QRect mainGeometry;
        bool clamped;
    };
    // In the second case the main window is smaller than the dialog. Leaving frames aside,
    // centring 237 by 153 over 120 by 100 gives (-58, -26), off the screen's corner, so the dialog
    // is expected at (0, 0).
    const Case cases[] = {{QRect(100, 60, 600, 400), false}, {QRect(0, 0, 120, 100), true}};
    for (const Case& c : cases) {
        main->setGeometry(c.mainGeometry);
        // Taken before the main window moves further down. Frame sizes are used on both sides,
        // since pos() is the corner of the frame and not of the contents.
        const QRect over = main->frameGeometry();
        TfrmYMDChange dialog;
        QPoint first, second;
        QSize outer;
        const QWindow* owner = nullptr;
        AnswerNextModal([&](QWidget*) {
            owner = dialog.windowHandle()->transientParent();
            first = dialog.pos();
            outer = dialog.frameGeometry().size();
            // Moves the dialog as a user would before closing it. The main window moves as well
            // between the runs, so a dialog centred again would not land on the first position
            // plus (30, 20).
            dialog.move(first + QPoint(30, 20));
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        });
        dialog.ShowModal();
        main->move(300, 300);
        AnswerNextModal([&](QWidget*) {
            second = dialog.pos();
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        });
        dialog.ShowModal();
        const QPoint expected = c.clamped
                                    ? QPoint(0, 0)
                                    : over.topLeft() + QPoint((over.width() - outer.width()) / 2,
                                                              (over.height() - outer.height()) / 2);
        EXPECT_EQ(first, expected);
        EXPECT_EQ(second, expected + QPoint(30, 20));
        // The desktop keeps it above the main window and, on Wayland, places it there.
        EXPECT_EQ(owner, main->windowHandle());
    }
    main->hide();
}

} // namespace
