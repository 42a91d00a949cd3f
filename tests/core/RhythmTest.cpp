/*
 * Checks the day count between two dates and what is derived from it for each cycle: the phase, a
 * sine value, and the status word. The day number is reduced to a remainder that keeps its sign,
 * so days before the birth date follow different status rules from days after it. Most tests pass
 * day numbers directly; the worked example goes through the shared BirthDate and TargetDate
 * records, which must be set before DayCount is called without arguments.
 */
#include "Rhythm.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {
// NaN is unequal even to itself, so cells have to be tested with std::isnan, not with ==.
constexpr double kNoPhase = NAN; // the table gives no phase value for this cell
}

TEST(Rhythm, StatusTableOfDayCounts) {
    struct Cell {
        int Remainder;
        std::string_view Word;
        double Phase = kNoPhase;
    };
    struct Row {
        std::int32_t DayCount;
        Cell Cycle[3]; // physical, emotional, intellectual
    };
    // Remainders are those of C++'s %: 100 gives 8, 16 and 1 for periods 23, 28 and 33, while -1
    // stays -1. The sign matters: day 11 is "要注意" in the physical cycle, but -11 is "不調", judged
    // by its negative phase, and -12 is "好調" with a positive one.
    const Row rows[] = {
        {0, {{0, "要注意"}, {0, "要注意"}, {0, "要注意"}}},
        {5, {{5, "好調", 0.9791}, {5, "好調", 0.9010}, {5, "好調", 0.8146}}},
        {11, {{11, "要注意"}, {11, "好調"}, {11, "好調"}}},
        {12, {{12, "要注意"}, {12, "好調"}, {12, "好調"}}},
        {13, {{13, "不調", -0.3984}, {13, "好調"}, {13, "好調"}}},
        {14, {{14, "不調"}, {14, "要注意"}, {14, "好調"}}},
        {16, {{16, "不調"}, {16, "不調"}, {16, "要注意"}}},
        {17, {{17, "不調"}, {17, "不調"}, {17, "要注意"}}},
        {23, {{0, "要注意"}, {23, "不調"}, {23, "不調"}}},
        {28, {{5, "好調"}, {0, "要注意"}, {28, "不調"}}},
        {33, {{10, "好調"}, {5, "好調"}, {0, "要注意"}}},
        {100, {{8, "好調"}, {16, "不調"}, {1, "好調"}}},
        {-1, {{-1, "不調"}, {-1, "不調"}, {-1, "不調"}}},
        {-11, {{-11, "不調", -0.1362}, {-11, "不調"}, {-11, "不調"}}},
        {-12, {{-12, "好調", 0.1362}, {-12, "不調"}, {-12, "不調"}}},
        {-14, {{-14, "好調"}, {-14, "不調"}, {-14, "不調"}}},
        {-16, {{-16, "好調"}, {-16, "好調"}, {-16, "不調", -0.0951}}},
        {-17, {{-17, "好調"}, {-17, "好調"}, {-17, "好調", 0.0951}}},
        {-23, {{0, "要注意"}, {-23, "好調"}, {-23, "好調"}}},
    };
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < Cycles.size(); ++c) {
            const TCycle& cycle = Cycles[c];
            const Cell& cell = row.Cycle[c];
            SCOPED_TRACE("day " + std::to_string(row.DayCount) + ", period " +
                         std::to_string(cycle.Period));
            EXPECT_EQ(CycleStatus(row.DayCount, cycle), cell.Word);
            // The day counts only through its remainder, which keeps the day's sign: the
            // remainder itself is the same day of the cycle.
            EXPECT_EQ(CycleStatus(cell.Remainder, cycle), cell.Word);
            // Exact equality is intended: it holds when the phase is computed from the remainder,
            // whereas a sine of the unreduced day could differ in the last bits.
            EXPECT_EQ(CyclePhase(cell.Remainder, cycle.Period),
                      CyclePhase(row.DayCount, cycle.Period));
            if (!std::isnan(cell.Phase)) {
                // Half a unit of the fourth decimal, the precision of the table's phases.
                EXPECT_NEAR(CyclePhase(row.DayCount, cycle.Period), cell.Phase, 0.00005);
            }
        }
    }
}

TEST(Rhythm, SpecialPhaseValues) {
    EXPECT_EQ(CyclePhase(7, 28), 1.0);
    EXPECT_EQ(CyclePhase(21, 28), -1.0);
    for (std::int32_t p = 1; p <= 100; ++p) {
        EXPECT_EQ(CyclePhase(0, p), 0.0) << p;
        // A negative zero passes as well, since -0.0 == 0.0.
        EXPECT_EQ(CyclePhase(-p, p), 0.0) << p;
        EXPECT_EQ(CyclePhase(3 * p, p), 0.0) << p;
    }
    // Half a cycle before the birth date lands on minus pi: a tiny negative, not zero.
    const double halfBack = CyclePhase(-14, 28);
    // The sign is what makes day -14 "不調" in the emotional cycle of the status table, so the value
    // must not be rounded to zero.
    EXPECT_LT(halfBack, 0.0);
    EXPECT_GT(halfBack, -1e-15);
    EXPECT_GT(CyclePhase(14, 28), 0.0);
}

TEST(Rhythm, PhaseRepeatsEveryPeriodAlsoAcrossTheBirthDate) {
    for (const TCycle& cycle : Cycles) {
        for (std::int32_t n = -3 * cycle.Period; n <= 3 * cycle.Period; ++n) {
            const double phase = CyclePhase(n, cycle.Period);
            EXPECT_GE(phase, -1.0);
            EXPECT_LE(phase, 1.0);
            // A tolerance is needed across the birth date: for period 23, day -5 and day 18 have
            // different remainders, whose sines are equal mathematically but may differ in
            // rounding.
            EXPECT_NEAR(phase, CyclePhase(n + cycle.Period, cycle.Period), 1e-12)
                << n << " / " << cycle.Period;
        }
    }
}

TEST(Rhythm, WorkedExample) {
    BirthDate.SetDate(1945, 8, 15);
    TargetDate.SetDate(2000, 5, 15);
    // The day number is 19997 = 869 * 23 + 10 = 714 * 28 + 5 = 605 * 33 + 32.
    const std::int32_t n = DayCount();
    EXPECT_EQ(n, DayCount(BirthDate, TargetDate));
    EXPECT_EQ(n % 23, 10);
    EXPECT_EQ(n % 28, 5);
    EXPECT_EQ(n % 33, 32);
    EXPECT_EQ(CycleStatus(n, Cycles[0]), "好調");
    EXPECT_EQ(CycleStatus(n, Cycles[1]), "好調");
    EXPECT_EQ(CycleStatus(n, Cycles[2]), "不調");
}

// The count is target minus birth, so it is 0 on the birth date and negative before it. 2000-02-28
// to 2000-03-01 is 2 because of the leap day.
TEST(Rhythm, DayCountSignAndRange) {
    const auto dayCount = [](std::uint16_t by, std::uint16_t bm, std::uint16_t bd, std::uint16_t ty,
                             std::uint16_t tm, std::uint16_t td) {
        TYMD birth, target;
        birth.SetDate(by, bm, bd);
        target.SetDate(ty, tm, td);
        return DayCount(birth, target);
    };
    EXPECT_EQ(dayCount(1945, 8, 15, 1945, 8, 15), 0);
    EXPECT_EQ(dayCount(1945, 8, 15, 1945, 8, 16), 1);
    EXPECT_EQ(dayCount(1945, 8, 15, 1945, 8, 14), -1);
    EXPECT_EQ(dayCount(2000, 2, 28, 2000, 3, 1), 2);
    // The largest distance there is fits the 32-bit day number.
    EXPECT_EQ(dayCount(1, 1, 1, 9999, 12, 31), 3652058);
    EXPECT_EQ(dayCount(9999, 12, 31, 1, 1, 1), -3652058);
}

// The invalid record is tried in both positions, and a fresh, never set one must raise the same
// error.
TEST(Rhythm, DayCountFailsForAnInvalidSlot) {
    TYMD valid, invalid, fresh;
    valid.SetDate(2000, 1, 1);
    invalid.SetDate(2001, 2, 29);
    for (const auto& [birth, target] :
         {std::pair{&valid, &invalid}, std::pair{&invalid, &valid}, std::pair{&fresh, &valid}}) {
        try {
            DayCount(*birth, *target);
            // Reached when DayCount returns normally; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), "日付に変換できない値が渡されました");
        }
    }
}
