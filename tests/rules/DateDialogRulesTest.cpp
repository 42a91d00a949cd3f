#include "DateDialog.h"
#include "Dates.h"
#include "Exceptions.h"
#include "FakeSpinner.h"
#include "YMD.h"
#include "YMDPrinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The dialog as a face builds it: the three spinners of the form with their handlers bound.
class DialogRules : public ::testing::Test {
protected:
    DialogRules() {
        Year.Handler = [this](int value) { Rules.YearChanging(value); };
        Month.Handler = [this](int value) { Rules.MonthChanging(value); };
        Rules.OnDayClamped = [this](std::string_view text) { Clamped.emplace_back(text); };
    }
    void Show(int year, int month, int day) {
        Rules.Setup(EncodeDate(1899, 1, 1), EncodeDate(2200, 12, 31),
                    EncodeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                               static_cast<std::uint16_t>(day)));
    }
    TYMD Ok() {
        Rules.Ok();
        return PickedDate;
    }

    FakeSpinner Year{1899, 2200, 1899, false};
    FakeSpinner Month{1, 12, 1};
    FakeSpinner Day{1, 31, 1};
    TDateDialogRules Rules{Year, Month, Day};
    std::vector<std::string> Clamped;
};

} // namespace

TEST_F(DialogRules, ArrowStepsKeepTheDayWithinTheMonth) {
    struct Case {
        int year, month, day;
        char spinner; // 'Y' or 'M'
        int delta;
        TYMD picked;
        int dayLimit;
    };
    const Case cases[] = {
        {2000, 2, 29, 'Y', +1, Date(2001, 2, 28), 28},
        {2000, 1, 31, 'M', +1, Date(2000, 2, 29), 29},
        {2000, 3, 30, 'M', +1, Date(2000, 4, 30), 30},
        // At the ends the handler ignores the proposal and the spinner stays.
        {2000, 12, 31, 'M', +1, Date(2000, 12, 31), 31},
        {2000, 1, 31, 'M', -1, Date(2000, 1, 31), 31},
        {1899, 3, 31, 'Y', -1, Date(1899, 3, 31), 31},
        {2200, 3, 31, 'Y', +1, Date(2200, 3, 31), 31},
    };
    for (const Case& c : cases) {
        Show(c.year, c.month, c.day);
        (c.spinner == 'Y' ? Year : Month).Arrow(c.delta);
        EXPECT_EQ(Ok(), c.picked) << c.year << "-" << c.month << "-" << c.day << " " << c.delta;
        EXPECT_EQ(Day.Max(), c.dayLimit);
    }
    EXPECT_EQ(Clamped, (std::vector<std::string>{"28", "29"}));
}

TEST_F(DialogRules, SetupMovesYearThenMonthThenDay) {
    // Left at 2000, 3, 31: the year step to 1999 works with March still shown and leaves the
    // day; the month step to 2 clamps it to 28; the day step then sets 15.
    Show(2000, 3, 31);
    Show(1999, 2, 15);
    EXPECT_EQ(Year.Text(), "1999");
    EXPECT_EQ(Month.Text(), "2");
    EXPECT_EQ(Day.Text(), "15");
    EXPECT_EQ(Day.Max(), 28);
    EXPECT_EQ(Clamped, std::vector<std::string>{"28"});
    EXPECT_EQ(InitialYear, 1999);
    EXPECT_EQ(InitialMonth, 2);
    EXPECT_EQ(InitialDay, 15);

    // The year spinner stops at the year of the maximum; nothing else of it counts.
    Rules.Setup(EncodeDate(1899, 1, 1), EncodeDate(2026, 1, 1) - 0.5, EncodeDate(1999, 2, 15));
    EXPECT_EQ(Year.Max(), 2025);
}

TEST_F(DialogRules, TypedTextIsReadAsTheUserSeesIt) {
    Show(2000, 1, 15);
    const int commits = Year.Commits;
    Day.SetText("３１");
    Month.Arrow(+1);
    EXPECT_EQ(Day.Text(), "29");
    // A negative or zero day is never raised.
    Day.SetText("－５");
    Month.Arrow(+1);
    EXPECT_EQ(Day.Text(), "－５");
    // Each handler commits a composition in all three boxes before it reads them.
    EXPECT_EQ(Year.Commits, commits + 2);
    EXPECT_EQ(Day.Commits, commits + 2);
}

TEST_F(DialogRules, ADayBoxHoldingNoIntegerFailsAnArrowStepButNotSetup) {
    Show(2000, 1, 15);
    Day.SetText("abc");
    try {
        Month.Arrow(+1);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'abc' は整数ではありません");
    }
    // The step itself was taken and the limit set; the day was left alone.
    EXPECT_EQ(Month.Text(), "2");
    EXPECT_EQ(Day.Max(), 29);
    EXPECT_EQ(Day.Text(), "abc");

    // The next use can still open: the box gets its spinner's value back first.
    Show(1999, 4, 10);
    EXPECT_EQ(Ok(), Date(1999, 4, 10));
}

TEST_F(DialogRules, OkTakesWhatTheBoxesHoldAndCancelTheInitialDate) {
    Show(2000, 5, 15);
    Month.SetText("2");
    Day.SetText("31");
    EXPECT_EQ(Ok(), Date(2000, 2, 31)) << "typing runs no handler; OK tests nothing";
    Show(2000, 5, 15);
    Year.Arrow(+1);
    Month.Arrow(-1);
    Rules.Cancel();
    EXPECT_EQ(PickedDate, Date(2000, 5, 15));
}
