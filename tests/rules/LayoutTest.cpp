#include "Layout.h"
#include "Spinner.h"

#include <gtest/gtest.h>

TEST(Layout, ScaledToFontRoundsEdgesHalvesAwayFromZero) {
    EXPECT_EQ(ScaledToFont(392, 12), 392);
    EXPECT_EQ(ScaledToFont(392, 17), 555); // 555.33
    EXPECT_EQ(ScaledToFont(6, 13), 7);     // 6.5 away from zero
    EXPECT_EQ(ScaledToFont(-6, 13), -7);
    // Two controls that touch keep touching: the box ends where its spinner starts.
    const TRect box = ScaledToFont(TRect{32, 16, 57, 20}, 17);
    const TRect spinner = ScaledToFont(TRect{89, 16, 16, 20}, 17);
    EXPECT_EQ(box.Left + box.Width, spinner.Left);
}

TEST(Layout, CentringIsClampedToTheWorkAreaOfTheMonitor) {
    struct Case {
        int width, height;
        TRect over, area;
        TPoint origin;
    };
    const Case cases[] = {
        // The date dialog over the main window.
        {237, 153, {100, 50, 600, 400}, {0, 0, 1024, 768}, {281, 173}},
        // Odd differences truncate toward zero, also when negative.
        {298, 213, {0, 0, 1025, 768}, {0, 0, 1025, 768}, {363, 277}},
        {237, 153, {10, 10, 100, 100}, {10, 10, 1000, 700}, {10, 10}},
        // A monitor left of and above the main one: negative coordinates are where it is.
        {300, 200, {-1280, -100, 1280, 1024}, {-1280, -100, 1280, 994}, {-790, 312}},
        {600, 400, {-1280, 0, 400, 300}, {-1280, 0, 1280, 994}, {-1280, 0}},
        // A task bar along the top: the window does not go under it.
        {400, 300, {0, 0, 400, 300}, {0, 40, 1024, 728}, {0, 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredOrigin(c.width, c.height, c.over, c.area), c.origin)
            << c.over.Left << "," << c.over.Top;
    EXPECT_EQ(CentredLeft(392, 61), 165);
    EXPECT_EQ(CentredLeft(392, 400), -4);
}

TEST(Layout, NearestColumnTakesTheFirstOfTwoAsNear) {
    const std::vector<int> xs{0, 19, 39, 58};
    EXPECT_EQ(NearestColumn(xs, 9), 0);
    EXPECT_EQ(NearestColumn(xs, 10), 1);
    EXPECT_EQ(NearestColumn(xs, 29), 1); // 10 from 19 and from 39
    EXPECT_EQ(NearestColumn(xs, 500), 3);
    EXPECT_EQ(NearestColumn({}, 5), -1);
}

TEST(Layout, WheelNotchesGatherAndATurnDropsTheRest) {
    TWheelNotches wheel;
    EXPECT_EQ(wheel.Add(60), 0);
    EXPECT_EQ(wheel.Add(60), 1);
    EXPECT_EQ(wheel.Add(360), 3);
    EXPECT_EQ(wheel.Add(100), 0);
    EXPECT_EQ(wheel.Add(-20), 0) << "the turn drops the 100 gathered";
    EXPECT_EQ(wheel.Add(-100), -1);
}

TEST(Spinner, ValueReadFromTheBoxWithinItsLimits) {
    TSpinnerValue year;
    year.Min = 1899;
    year.Max = 2200;
    year.Thousands = false;
    year.Take(2000);
    struct Case {
        const char* box;
        int value;
    };
    const Case cases[] = {
        {"2001", 2001},    {"２００２", 2002},
        {" 2003　", 2003}, {"abc", 2003},  // no number: the last one read
        {"", 2003},        {"1898", 2003}, // out of range: the same
        {"2,004", 2003},                   // no separators without Thousands
    };
    for (const Case& c : cases)
        EXPECT_EQ(year.Read(c.box, ","), c.value) << c.box;
    EXPECT_EQ(year.Peek("2100", ","), 2100);
    EXPECT_EQ(year.Read("x", ","), 2003) << "Peek does not remember";

    TSpinnerValue grouped;
    grouped.Min = -30000;
    grouped.Max = 30000;
    EXPECT_EQ(grouped.Format(12345, "."), "12.345");
    EXPECT_EQ(grouped.Format(-1234, ","), "-1,234");
    EXPECT_EQ(grouped.Format(999, ","), "999");
    EXPECT_EQ(grouped.Read("12.345", "."), 12345);
    EXPECT_EQ(year.Format(2000, ","), "2000");
}

TEST(Spinner, TakeKeepsWithinTheLimitsOrWraps) {
    TSpinnerValue day;
    day.Min = 1;
    day.Max = 31;
    EXPECT_EQ(day.Take(32), 31);
    EXPECT_EQ(day.Take(0), 1);
    day.Wrap = true;
    EXPECT_EQ(day.Take(32), 1);
    EXPECT_EQ(day.Take(0), 31);
    // A limit lowered below the value leaves the value until the next change.
    day.Max = 28;
    EXPECT_EQ(day.Value(), 31);
    EXPECT_EQ(day.Read("31", ","), 31) << "out of the new range: the value held";
}
