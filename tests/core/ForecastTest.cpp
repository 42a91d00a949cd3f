// The value, trend, next critical day and days to watch, each checked against a computation of
// the test's own: the phase from the floored remainder in long double, the trend from the sign of
// the cosine between the two days, critical days listed from their definition.
#include "Forecast.h"
#include "Rhythm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Expected {
    int Percent;
    TTrend Trend;
    int DaysToCritical;
};

std::int64_t FlooredRemainder(std::int64_t n, std::int64_t p) {
    return ((n % p) + p) % p;
}

long double IndependentPhase(std::int64_t n, int period) {
    return std::sin(2.0L * std::numbers::pi_v<long double> *
                    static_cast<long double>(FlooredRemainder(n, period)) / period);
}

// sin(b) - sin(a) = 2 cos((a + b) / 2) sin((b - a) / 2), and sin((b - a) / 2) > 0 for one day.
TTrend IndependentTrend(std::int64_t n, int period) {
    const long double middle = 2.0L * std::numbers::pi_v<long double> *
                               (static_cast<long double>(FlooredRemainder(n, period)) + 0.5L) /
                               period;
    return std::cos(middle) > 0 ? TTrend::Rising : TTrend::Falling;
}

// Critical days as the rules state them: from the birth date on, the listed days of each
// cycle; before it the remainder keeps its minus sign, so only whole periods count.
bool IndependentCritical(std::int64_t m, std::size_t cycle) {
    const int p = Cycles[cycle].Period;
    if (m < 0)
        return m % p == 0;
    const std::int64_t r = m % p;
    switch (p) {
    case 23:
        return r == 0 || r == 11 || r == 12;
    case 28:
        return r == 0 || r == 14;
    default:
        return r == 0 || r == 16 || r == 17;
    }
}

Expected Independent(std::int64_t n, std::size_t cycle) {
    const int p = Cycles[cycle].Period;
    int wait = 1;
    while (!IndependentCritical(n + wait, cycle))
        ++wait;
    return {static_cast<int>(std::lround(IndependentPhase(n, p) * 100.0L)), IndependentTrend(n, p),
            wait};
}

std::vector<TWatchDay> IndependentWatch(std::int64_t n, int days) {
    std::vector<TWatchDay> out;
    for (int k = 1; k <= days; ++k) {
        TWatchDay day{k, {}};
        bool any = false;
        for (std::size_t c = 0; c < Cycles.size(); ++c) {
            day.Critical[c] = IndependentCritical(n + k, c);
            any = any || day.Critical[c];
        }
        if (any)
            out.push_back(day);
    }
    return out;
}

void ExpectAgreesWithIndependent(std::int32_t n) {
    for (std::size_t c = 0; c < Cycles.size(); ++c) {
        SCOPED_TRACE("day " + std::to_string(n) + ", period " + std::to_string(Cycles[c].Period));
        const Expected want = Independent(n, c);
        EXPECT_EQ(PhasePercent(CyclePhase(n, Cycles[c].Period)), want.Percent);
        EXPECT_EQ(CycleTrend(n, Cycles[c].Period), want.Trend);
        EXPECT_EQ(DaysToNextCritical(n, Cycles[c]), want.DaysToCritical);
    }
    EXPECT_EQ(DaysToWatch(n, 14), IndependentWatch(n, 14)) << "day " << n;
}

constexpr TTrend kUp = TTrend::Rising;
constexpr TTrend kDown = TTrend::Falling;

} // namespace

TEST(Forecast, TableOfDayCounts) {
    struct Row {
        const char* Why;
        std::int32_t DayCount;
        Expected Cycle[3]; // physical, emotional, intellectual
    };
    const Row rows[] = {
        // 1945-08-15 to 2000-05-15 and the day after.
        {"the worked example's target", 19997, {{40, kDown, 1}, {90, kUp, 9}, {-19, kUp, 1}}},
        {"the day after, itself critical twice",
         19998,
         {{14, kDown, 1}, {97, kUp, 8}, {0, kUp, 16}}},
        {"the birth date: critical, the longest waits",
         0,
         {{0, kUp, 11}, {0, kUp, 14}, {0, kUp, 16}}},
        {"critical the next day too", 11, {{14, kDown, 1}, {62, kDown, 3}, {87, kDown, 5}}},
        {"last critical day of a pair", 12, {{-14, kDown, 11}, {43, kDown, 2}, {76, kDown, 4}}},
        {"emotional half way", 14, {{-63, kDown, 9}, {0, kDown, 14}, {46, kDown, 2}}},
        {"intellectual pair ends", 17, {{-100, kUp, 6}, {-62, kDown, 11}, {-10, kDown, 16}}},
        {"emotional trough: exactly -1", 21, {{-52, kUp, 2}, {-100, kUp, 7}, {-76, kDown, 12}}},
        {"emotional crest: exactly 1", 7, {{94, kDown, 4}, {100, kDown, 7}, {97, kUp, 9}}},
        {"a day before the birth date", -1, {{-27, kUp, 1}, {-22, kUp, 1}, {-19, kUp, 1}}},
        // Before the birth date only whole periods are critical: each cycle's longest wait.
        {"a period before", -23, {{0, kUp, 23}, {90, kUp, 23}, {95, kDown, 23}}},
        {"an emotional period before", -28, {{-98, kUp, 5}, {0, kUp, 28}, {81, kUp, 28}}},
        {"an intellectual period before", -33, {{-40, kDown, 10}, {-90, kUp, 5}, {0, kUp, 33}}},
        {"minus pi: a tiny negative is 0%",
         -14,
         {{63, kDown, 14}, {0, kDown, 14}, {-46, kDown, 14}}},
        {"0001-01-01 to 9999-12-31", 3652058, {{73, kUp, 8}, {-78, kDown, 10}, {46, kDown, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Why);
        for (std::size_t c = 0; c < Cycles.size(); ++c) {
            SCOPED_TRACE(Cycles[c].Name.data());
            const TCycle& cycle = Cycles[c];
            EXPECT_EQ(PhasePercent(CyclePhase(row.DayCount, cycle.Period)), row.Cycle[c].Percent);
            EXPECT_EQ(CycleTrend(row.DayCount, cycle.Period), row.Cycle[c].Trend);
            EXPECT_EQ(DaysToNextCritical(row.DayCount, cycle), row.Cycle[c].DaysToCritical);
        }
    }
}

TEST(Forecast, AgreesWithTheIndependentComputationOverManyPeriods) {
    // From the birth date on, 23 * 28 * 33 days hold every combination of the three cycles;
    // before it, where only whole periods are critical, three periods of the longest cycle show
    // each cycle's waits. The table's rows lie in this sweep but for the calendar's whole span;
    // the 32-bit limits cover the days that do not fit n + 1.
    for (std::int32_t n = -3 * 33; n <= 23 * 28 * 33; ++n)
        ExpectAgreesWithIndependent(n);
    for (const std::int32_t n :
         {3652058, INT32_MIN, INT32_MIN + 1, INT32_MAX - 14, INT32_MAX - 1, INT32_MAX})
        ExpectAgreesWithIndependent(n);
}

TEST(Forecast, PercentRoundsHalfAwayFromZero) {
    const struct {
        double Phase;
        int Percent;
    } cases[] = {{0.0, 0},     {-0.0, 0},    {0.004, 0},    {-0.004, 0},  {0.005, 1},
                 {-0.005, -1}, {0.125, 13},  {-0.125, -13}, {0.1362, 14}, {-0.1893, -19},
                 {1.0, 100},   {-1.0, -100}, {-1.2e-16, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PhasePercent(c.Phase), c.Percent) << c.Phase;
}

TEST(Forecast, DaysToWatchAfterTheWorkedExample) {
    // After 2000-05-15 (day 19997 from 1945-08-15): 05/16 physical and intellectual,
    // 05/17 physical, 05/24 emotional, 05/28 physical.
    const std::vector<TWatchDay> want = {{1, {true, false, true}},
                                         {2, {true, false, false}},
                                         {9, {false, true, false}},
                                         {13, {true, false, false}}};
    EXPECT_EQ(DaysToWatch(19997, 14), want);
    EXPECT_EQ(want[0].CriticalCount(), 2);
    // All three at once on the birth date; nothing in the 14 days after a period before it.
    const std::vector<TWatchDay> birth = DaysToWatch(-1, 14);
    ASSERT_FALSE(birth.empty());
    EXPECT_EQ(birth[0], (TWatchDay{1, {true, true, true}}));
    EXPECT_EQ(birth[0].CriticalCount(), 3);
    EXPECT_TRUE(DaysToWatch(-23, 14).empty());
    EXPECT_TRUE(DaysToWatch(19997, 0).empty());
}
