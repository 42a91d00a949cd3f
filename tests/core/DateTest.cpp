/*
 * Checks the conversion between serial day numbers and calendar dates, the clock that supplies the
 * current date, and month arithmetic. Expected values come from hand-written tables, from
 * std::chrono and, for the system clock, from the C library. Decoded and ConvertErrorOf turn
 * output parameters and exceptions into values that EXPECT_EQ can compare. The fixtures guard
 * program-wide state: DateSlots puts the date records back and ClockTest drops its pinned clock
 * source, so that one test's changes do not reach the next.
 */
#include "Clock.h"
#include "DateUtils.h"
#include "Exceptions.h"
#include "YMD.h"
#include "YMDPrinter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>

namespace {
using std::uint16_t;

// The outputs start at 99, so a DecodeDate that left them untouched would show up instead of
// passing for the {0, 0, 0} expected of out-of-range values.
TYMD Decoded(TDateTime value) {
    uint16_t y = 99, m = 99, d = 99;
    DecodeDate(value, y, m, d);
    return {y, m, d};
}

// Runs `f` and returns the message of the EConvertError it raised, or "" when it raised none.
template <class F> std::string ConvertErrorOf(F&& f) {
    // Other exception types are not caught here; they pass on to GoogleTest, which fails the test.
    try {
        f();
    } catch (const EConvertError& e) {
        return e.what();
    }
    return "";
}

// ConvertErrorOf returns a std::string, so comparisons with this are by content, byte for byte.
// RhythmTest.cpp spells out the same text, so a change of wording concerns both.
constexpr const char* kBadDate = "日付に変換できない値が渡されました";

// Serial day number of 1970-01-01, the epoch of std::chrono::sys_days.
constexpr int kUnixEpochSerial = 25569;
} // namespace

// Day 0 is 1899-12-30, which makes 1900-01-01 day 2. Dates before it are negative: 1899-01-01 lies
// 363 days earlier, hence -363.
TEST(EncodeDate, FixedPoints) {
    struct Case {
        uint16_t Year, Month, Day;
        double Serial;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},    {1900, 1, 1, 2},         {1899, 1, 1, -363},
        {1945, 8, 15, 16664}, {2000, 1, 1, 36526},     {1970, 1, 1, kUnixEpochSerial},
        {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Year) + "-" + std::to_string(c.Month) + "-" +
                     std::to_string(c.Day));
        EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Serial);
        EXPECT_EQ(Decoded(c.Serial), (TYMD{c.Year, c.Month, c.Day}));
    }
}

// IsValidDate and EncodeDate must agree on every row: what the first rejects, the second must
// raise the conversion error for. The February rows hold the century rule: 2000 and 2400 are leap
// years, 1900 and 2100 are not.
TEST(EncodeDate, ValidityRule) {
    struct Case {
        uint16_t Year, Month, Day;
        bool Valid;
    };
    const Case cases[] = {
        {2000, 2, 29, true},  {2400, 2, 29, true},
        {2004, 2, 29, true},  {1900, 2, 29, false},
        {2100, 2, 29, false}, {2001, 2, 29, false},
        {2000, 2, 30, false}, {1, 1, 1, true},
        {9999, 12, 31, true}, {0, 1, 1, false},
        {10000, 1, 1, false}, {2000, 0, 1, false},
        {2000, 13, 1, false}, {2000, 1, 0, false},
        {2000, 4, 31, false}, {2000, 4, 30, true},
        {2000, 12, 31, true}, {2000, 12, 32, false},
        {0, 0, 0, false},     {65535, 65535, 65535, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Year) + "-" + std::to_string(c.Month) + "-" +
                     std::to_string(c.Day));
        EXPECT_EQ(IsValidDate(c.Year, c.Month, c.Day), c.Valid);
        EXPECT_EQ(ConvertErrorOf([&] { EncodeDate(c.Year, c.Month, c.Day); }),
                  c.Valid ? "" : kBadDate);
    }
}

// Every representable day, checked against the standard library's calendar.
TEST(EncodeDate, RoundTripOfEveryDayAgainstStdChrono) {
    using namespace std::chrono;
    const int firstDay = -693593; // 0001-01-01
    const int lastDay = 2958465;  // 9999-12-31
    // Limits the output when something basic breaks, as the loop covers over 3.6 million days. A
    // day can add two failures, so the loop may end with 11.
    int failures = 0;
    for (int serial = firstDay; serial <= lastDay && failures < 10; ++serial) {
        // sys_days counts from 1970-01-01, so the serial is shifted first: 36526 - 25569 = 10957
        // days, which is 2000-01-01.
        const year_month_day oracle{sys_days{days{serial - kUnixEpochSerial}}};
        const TYMD want{static_cast<uint16_t>(static_cast<int>(oracle.year())),
                        static_cast<uint16_t>(static_cast<unsigned>(oracle.month())),
                        static_cast<uint16_t>(static_cast<unsigned>(oracle.day()))};
        // Encoding starts from the oracle's date, not from the decoded one, so a decoding error
        // cannot hide or cause an encoding error.
        const uint16_t y = want.Year, m = want.Month, d = want.Day;
        const TYMD got = Decoded(serial);
        if (got != want) {
            ADD_FAILURE() << "decoding " << serial << " gave " << ::testing::PrintToString(got)
                          << ", expected " << ::testing::PrintToString(want);
            ++failures;
        }
        const TDateTime encoded = EncodeDate(y, m, d);
        if (encoded != serial) {
            ADD_FAILURE() << "encoding " << y << "-" << m << "-" << d << " gave " << encoded
                          << ", expected " << serial;
            ++failures;
        }
    }
    // Ties both ends to literal dates, independently of std::chrono and of the epoch shift.
    EXPECT_EQ(Decoded(firstDay), (TYMD{1, 1, 1}));
    EXPECT_EQ(Decoded(lastDay), (TYMD{9999, 12, 31}));
}

// The fraction is cut off, not rounded: 36526.999999 is still 2000-01-01. Cutting towards zero
// also makes -1.5 the same day as -1. Values with no representable date give all zeros; NaN,
// infinity and 1e300 have to be sorted out before any conversion to an integer, which C++ leaves
// undefined for them.
TEST(DecodeDate, FractionsAndBounds) {
    struct Case {
        double Value;
        TYMD Want;
    };
    const Case cases[] = {
        {36526.75, {2000, 1, 1}},
        {36526.999999, {2000, 1, 1}},
        {-1, {1899, 12, 29}},
        {-1.5, {1899, 12, 29}}, // before day 0 the fraction counts away from zero
        {-693593, {1, 1, 1}},
        {-693594, {0, 0, 0}},
        {-693594.5, {0, 0, 0}},
        {-1e300, {0, 0, 0}},
        {2958466, {10000, 1, 1}}, // beyond 9999-12-31 the year keeps growing
        {23242572, {65535, 12, 31}},
        // A year that no longer fits the record must not wrap round to a valid one.
        {23242573, {0, 0, 0}},
        {1e12, {0, 0, 0}},
        {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0}},
        {std::numeric_limits<double>::infinity(), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(Decoded(c.Value), c.Want);
    }
}

TEST(TYMD, FreshRecordIsNotADate) {
    const TYMD record;
    // Starting from 9 proves that GetDate writes the zeros itself.
    uint16_t y = 9, m = 9, d = 9;
    record.GetDate(y, m, d);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(ConvertErrorOf([&] { record.AsDateTime(); }), kBadDate);
}

TEST(TYMD, SetDateStoresWithoutTestingAndOnlyAsDateTimeChecks) {
    TYMD record;
    record.SetDate(2001, 2, 30);
    uint16_t y = 0, m = 0, d = 0;
    record.GetDate(y, m, d);
    EXPECT_EQ(y, 2001);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 30);
    EXPECT_EQ(ConvertErrorOf([&] { record.AsDateTime(); }), kBadDate);

    // The same record is used again, so a failed AsDateTime must not keep it from taking and
    // converting a valid date.
    record.SetDate(1945, 8, 15);
    EXPECT_EQ(record.AsDateTime(), 16664);
}

// The program's four date slots, each put back as it was after the test.
class DateSlots : public ::testing::Test {
protected:
    // Points at a program-wide record; the name is for failure messages.
    struct Slot {
        const char* Name;
        TYMD* Record;
    };
    const Slot Slots[4] = {{"BirthDate", &BirthDate},
                           {"TargetDate", &TargetDate},
                           {"SavedBirthDate", &SavedBirthDate},
                           {"PickedDate", &PickedDate}};
    // Runs before the test body. TearDown follows even when an assertion in the body fails, so the
    // records are restored then too.
    void SetUp() override {
        for (std::size_t i = 0; i < std::size(Slots); ++i)
            Before[i] = *Slots[i].Record;
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(Slots); ++i)
            *Slots[i].Record = Before[i];
    }
    // A different date in every slot: 2000-01-10, 2001-02-11, ...
    static TYMD Distinct(std::size_t i) {
        // The casts are needed because braces do not allow narrowing from std::size_t. The last
        // slot, i = 3, gets 2003-04-13.
        return {static_cast<uint16_t>(2000 + i), static_cast<uint16_t>(1 + i),
                static_cast<uint16_t>(10 + i)};
    }

private:
    TYMD Before[4];
};

// The commands copy one slot into another (the picked date into the birth date, the saved
// birth date back into it); the copy must keep its fields when the source changes afterwards,
// and no other slot may change with them.
TEST_F(DateSlots, CopyingOneIntoAnotherCopiesTheFieldsAndLeavesTheSlotsSeparate) {
    for (std::size_t from = 0; from < std::size(Slots); ++from) {
        for (std::size_t to = 0; to < std::size(Slots); ++to) {
            if (from == to)
                continue;
            SCOPED_TRACE(std::string(Slots[from].Name) + " into " + Slots[to].Name);
            // The previous pair changed two slots, so every slot is given its own date again
            // before the next copy.
            for (std::size_t i = 0; i < std::size(Slots); ++i)
                Slots[i].Record->SetDate(Distinct(i).Year, Distinct(i).Month, Distinct(i).Day);

            *Slots[to].Record = *Slots[from].Record;
            // This date differs from every Distinct date, so it would show in the destination if
            // the two slots shared storage.
            Slots[from].Record->SetDate(1999, 1, 2);

            for (std::size_t i = 0; i < std::size(Slots); ++i) {
                uint16_t y = 0, m = 0, d = 0;
                Slots[i].Record->GetDate(y, m, d);
                // With from = 0 and to = 1, slot 0 holds 1999-01-02, slot 1 holds slot 0's former
                // 2000-01-10, and slots 2 and 3 keep 2002-03-12 and 2003-04-13.
                const TYMD want = i == from ? TYMD{1999, 1, 2} : Distinct(i == to ? from : i);
                EXPECT_EQ((TYMD{y, m, d}), want) << Slots[i].Name;
            }
        }
    }
}

class ClockTest : public ::testing::Test {
protected:
    // An empty source brings the system clock back; without this a pinned time would leak into
    // later tests.
    void TearDown() override { SetClockSource({}); }
    static void Pin(LocalTime t) {
        // Captured by value, because the source is called after Pin has returned and its parameter
        // is gone.
        SetClockSource([t] { return t; });
    }
};

// The last millisecond must still give its own day, so rounding to whole days would fail here.
// Before day 0 the sign matters too: 1899-12-29 23:59:59.999 is about -1.99999999. Adding the time
// to -1 instead would give a value just below 0, which cuts off to day 0, the wrong day.
TEST_F(ClockTest, SetTodayAtTheLastMillisecondAndTheNext) {
    struct Case {
        LocalTime Last;  // 23:59:59.999 of a day
        LocalTime After; // one millisecond later
    };
    const Case cases[] = {
        {{2000, 2, 28, 23, 59, 59, 999}, {2000, 2, 29, 0, 0, 0, 0}},
        {{1999, 12, 31, 23, 59, 59, 999}, {2000, 1, 1, 0, 0, 0, 0}},
        {{2100, 2, 28, 23, 59, 59, 999}, {2100, 3, 1, 0, 0, 0, 0}},
        {{9999, 12, 30, 23, 59, 59, 999}, {9999, 12, 31, 0, 0, 0, 0}},
        // Days before day 0 carry their time of day away from zero.
        {{1899, 12, 29, 23, 59, 59, 999}, {1899, 12, 30, 0, 0, 0, 0}},
        {{1, 1, 1, 23, 59, 59, 999}, {1, 1, 2, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Last.Year) + "-" + std::to_string(c.Last.Month) + "-" +
                     std::to_string(c.Last.Day));
        TYMD today;
        Pin(c.Last);
        today.SetToday();
        EXPECT_EQ(today.Year, c.Last.Year);
        EXPECT_EQ(today.Month, c.Last.Month);
        EXPECT_EQ(today.Day, c.Last.Day);

        Pin(c.After);
        today.SetToday();
        EXPECT_EQ(today.Year, c.After.Year);
        EXPECT_EQ(today.Month, c.After.Month);
        EXPECT_EQ(today.Day, c.After.Day);
    }
}

// Quarters of a day are exact in binary, so those rows compare exactly; 12:34:56.789 is not and
// gets EXPECT_DOUBLE_EQ. Before day 0 the time is subtracted: 06:00 on day -1 is -1 - 0.25 =
// -1.25.
TEST_F(ClockTest, NowCarriesTheTimeOfDayAsFraction) {
    Pin({2000, 1, 1, 18, 0, 0, 0});
    EXPECT_EQ(Now(), 36526.75);
    Pin({2000, 1, 1, 0, 0, 0, 0});
    EXPECT_EQ(Now(), 36526.0);
    Pin({1945, 8, 15, 12, 34, 56, 789});
    EXPECT_DOUBLE_EQ(Now(), 16664 + (12 * 3600000.0 + 34 * 60000.0 + 56 * 1000.0 + 789) / 86400000);
    Pin({1899, 12, 29, 6, 0, 0, 0});
    EXPECT_EQ(Now(), -1.25);
}

TEST_F(ClockTest, SystemClockIsUsedAgainAfterRestoring) {
    // Pinned far in the past, so that a source which survived the reset would give -693593 and
    // fail the lower bound.
    Pin({1, 1, 1, 0, 0, 0, 0});
    SetClockSource({});
    // The local date is within a day of the UTC date, whatever the time zone.
    using namespace std::chrono;
    const auto utcDays = floor<days>(system_clock::now()).time_since_epoch().count();
    const double now = Now();
    EXPECT_GE(now, utcDays + kUnixEpochSerial - 1);
    // At 14 hours ahead of UTC, 23:00 UTC is already 13:00 on the next day, about utcDays + 1.54
    // before the epoch shift, so the bound has to be 2 rather than 1.
    EXPECT_LT(now, utcDays + kUnixEpochSerial + 2);
}

#ifndef _WIN32
// The system clock's fields against the C library's own reading of the same instant, in a zone
// far from UTC so that a reading in UTC shows: between two readings taken around it, to the
// millisecond.
TEST(SystemClock, ReadsTheLocalWallClockToTheMillisecond) {
    const char* const saved = std::getenv("TZ");
    // Copied at once, since setenv may invalidate the string getenv returned. The pointer itself
    // is later used just to tell an unset TZ from an empty one.
    const std::string savedZone = saved ? saved : "";
    // POSIX writes these offsets with the sign reversed: "<+14>-14" is 14 hours ahead of UTC and
    // "<-11>11" is 11 hours behind.
    for (const char* zone : {"<+14>-14", "<-11>11"}) {
        SCOPED_TRACE(zone);
        ::setenv("TZ", zone, 1);
        ::tzset();
        // Tuples compare from the first element on, so year down to millisecond gives
        // chronological order.
        const auto fields = [](const LocalTime& t) {
            return std::tuple{t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, t.Millisecond};
        };
        const auto local = [](const timespec& at) {
            std::tm tm{};
            ::localtime_r(&at.tv_sec, &tm);
            return LocalTime{tm.tm_year + 1900,
                             tm.tm_mon + 1,
                             tm.tm_mday,
                             tm.tm_hour,
                             tm.tm_min,
                             tm.tm_sec,
                             static_cast<int>(at.tv_nsec / 1000000)};
        };
        // Until a reading falls past the first millisecond of its second, where a count of
        // microseconds and one of milliseconds cannot agree.
        for (int attempt = 0; attempt < 100; ++attempt) {
            timespec before{}, after{};
            ::clock_gettime(CLOCK_REALTIME, &before);
            const LocalTime read = SystemClock();
            ::clock_gettime(CLOCK_REALTIME, &after);
            // The tuple comparison reaches the milliseconds just when the larger fields tie, so
            // their range is checked separately.
            EXPECT_GE(read.Millisecond, 0);
            EXPECT_LE(read.Millisecond, 999);
            EXPECT_LE(fields(local(before)), fields(read));
            EXPECT_LE(fields(read), fields(local(after)));
            if (before.tv_sec == after.tv_sec && before.tv_nsec >= 1000000)
                break;
        }
    }
    // TZ belongs to the whole process, so it is restored, or removed if it was unset, and tzset
    // makes the C library read it again.
    if (saved)
        ::setenv("TZ", savedZone.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
#endif

TEST(DaysInMonth, EveryMonthAgainstStdChrono) {
    using namespace std::chrono;
    // The years cover each branch of the leap rule: 4 and 2004 are leap years, 100, 1900, 2100 and
    // 2200 are not, 400, 2000 and 2400 are.
    for (int y : {1, 4, 100, 400, 1899, 1900, 1999, 2000, 2001, 2004, 2100, 2200, 2400, 9999}) {
        for (int m = 1; m <= (y == 9999 ? 11 : 12); ++m) {
            const year_month_day_last monthEnd{year{y} / month{static_cast<unsigned>(m)} /
                                               std::chrono::last};
            EXPECT_EQ(DaysInMonth(y, m), static_cast<int>(static_cast<unsigned>(monthEnd.day())))
                << y << "-" << m;
        }
    }
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
}

// The day is clamped to the target month: 2000-05-31 plus 13 months is 2001-06-30. The time of day
// must survive crossing day 0, where the fraction changes sign: -1.25 is 06:00, and a month later
// is 30.25. Carrying the -0.25 over would give 29.75, which is 18:00 on the day before.
TEST(IncMonth, KeepsTheDayClampedAndTheTimeOfDay) {
    struct Case {
        TDateTime From;
        int Months;
        TDateTime To;
    };
    const Case cases[] = {
        {EncodeDate(2000, 1, 31), 1, EncodeDate(2000, 2, 29)},
        {EncodeDate(2001, 1, 31), 1, EncodeDate(2001, 2, 28)},
        {EncodeDate(2000, 3, 31), -1, EncodeDate(2000, 2, 29)},
        {EncodeDate(1999, 12, 15), 1, EncodeDate(2000, 1, 15)},
        {EncodeDate(2000, 1, 15), -1, EncodeDate(1999, 12, 15)},
        {EncodeDate(2000, 5, 31), 13, EncodeDate(2001, 6, 30)},
        {EncodeDate(2000, 5, 31), -24, EncodeDate(1998, 5, 31)},
        {EncodeDate(2000, 2, 29), 12, EncodeDate(2001, 2, 28)},
        {EncodeDate(1, 1, 1), 0, EncodeDate(1, 1, 1)},
        {36526.75, 1, 36557.75},
        {-1.25, 1, EncodeDate(1900, 1, 29) + 0.25}, // 1899-12-29 06:00
        {EncodeDate(1900, 1, 29) + 0.25, -1, -1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " + " + std::to_string(c.Months));
        EXPECT_EQ(IncMonth(c.From, c.Months), c.To);
    }
    // The starting dates are valid, so the error comes from IncMonth leaving the years 1 to 9999.
    EXPECT_EQ(ConvertErrorOf([] { IncMonth(EncodeDate(9999, 12, 1), 1); }), kBadDate);
    EXPECT_EQ(ConvertErrorOf([] { IncMonth(EncodeDate(1, 1, 1), -1); }), kBadDate);
}
