#include "Chart.h"
#include "PixelTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kW = 392, kH = 121;
const std::vector<int> kColumns392 = {0,   19,  39,  58,  78,  98,  117, 137, 156, 176, 196,
                                      215, 235, 254, 274, 294, 313, 333, 352, 372, 392};
// Row of each day of the cycle, day r = n mod p brought into 0..p-1, at H = 121.
const std::array<std::vector<int>, 3> kRows121 = {{
    {60, 44, 29, 16, 6, 1, 0, 3, 11, 22, 36, 52, 68, 84, 98, 109, 117, 120, 119, 114, 104, 91, 76},
    {60, 47, 34, 22, 13,  5,   1,   0,   1,   5,   13,  22, 34, 47,
     60, 73, 86, 98, 107, 115, 119, 121, 119, 115, 107, 98, 86, 73},
    {60, 49, 38, 27, 18,  11,  5,   1,   0,   0,   3,   8,   14,  23, 32, 43, 54,
     66, 77, 88, 97, 106, 112, 117, 120, 120, 119, 115, 109, 102, 93, 82, 71},
}};
// 23, 28 and 33 have no common factor: the whole chart repeats after this many days.
constexpr std::int32_t kAllCyclesRepeat = 23 * 28 * 33;

std::size_t DayOfCycle(std::int64_t n, int period) {
    return static_cast<std::size_t>(((n % period) + period) % period);
}

// Draws the grid and then the given curves, in that order, on a new bitmap of the given size.
TBitmap Draw(int W, int H, std::int32_t dayCount, const std::vector<std::size_t>& curves,
             int bitmapW, int bitmapH) {
    TPicture picture;
    TCanvas& canvas = picture.Canvas(bitmapW, bitmapH);
    DrawGrid(canvas, W, H);
    for (const std::size_t c : curves)
        DrawCurve(canvas, W, H, dayCount, Cycles[c].Period, Cycles[c].Colour);
    return *picture.Image();
}
// The chart as a refresh draws it: the grid, then the curves in the order of the table.
TBitmap Chart(int W, int H, std::int32_t dayCount) {
    return Draw(W, H, dayCount, {0, 1, 2}, W, H);
}
TBitmap Grid(int W, int H) {
    return Draw(W, H, 0, {}, W, H);
}
TBitmap Solo(int W, int H, std::int32_t dayCount, std::size_t c) {
    return Draw(W, H, dayCount, {c}, W, H);
}

// Every pixel of a grid-only chart: white axis row and target column, silver day lines, black.
void ExpectGrid(const TBitmap& b, int W, int H, const std::set<int>& dayColumns) {
    int wrong = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const Rgb want = (y == H / 2 || x == W / 2) ? clWhite
                             : dayColumns.count(x)      ? clSilver
                                                        : clBlack;
            if (!(b.Pixel(x, y) == want) && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                              << ::testing::PrintToString(b.Pixel(x, y)) << ", expected "
                              << ::testing::PrintToString(want);
        }
    EXPECT_EQ(wrong, 0);
}

using RowOf = std::function<int(std::size_t cycle, std::int64_t day)>;

// Each vertex that starts a segment of non-zero length and lies in the bitmap shows its cycle's
// colour, unless a curve drawn later passes over that pixel.
void ExpectVertices(int W, int H, std::int32_t dayCount, const RowOf& row) {
    const TBitmap full = Chart(W, H, dayCount);
    const std::array<TBitmap, 3> solo = {Solo(W, H, dayCount, 0), Solo(W, H, dayCount, 1),
                                         Solo(W, H, dayCount, 2)};
    for (std::size_t c = 0; c < Cycles.size(); ++c) {
        const Rgb colour = Cycles[c].Colour;
        for (int i = 0; i < 20; ++i) {
            const std::int64_t day = std::int64_t{dayCount} - 10 + i;
            const int x = i * W / 20, y = row(c, day);
            const int nx = (i + 1) * W / 20, ny = row(c, day + 1);
            if ((x == nx && y == ny) || x >= full.Width() || y >= full.Height())
                continue;
            SCOPED_TRACE("period " + std::to_string(Cycles[c].Period) + ", column " +
                         std::to_string(i) + " at (" + std::to_string(x) + ", " +
                         std::to_string(y) + ")");
            EXPECT_EQ(solo[c].Pixel(x, y), colour);
            bool covered = false;
            for (std::size_t later = c + 1; later < Cycles.size(); ++later)
                covered = covered || solo[later].Pixel(x, y) == Cycles[later].Colour;
            if (!covered) {
                EXPECT_EQ(full.Pixel(x, y), colour);
            }
        }
    }
}

int Row121(std::size_t cycle, std::int64_t day) {
    return kRows121[cycle][DayOfCycle(day, Cycles[cycle].Period)];
}

} // namespace

TEST(ChartGeometry, ColumnsAt392AndRowsAt121ForEveryDayOfEachCycle) {
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(ColumnX(i, kW), kColumns392[static_cast<std::size_t>(i)]) << "column " << i;
    for (std::size_t c = 0; c < Cycles.size(); ++c) {
        const int p = Cycles[c].Period;
        ASSERT_EQ(static_cast<int>(kRows121[c].size()), p);
        for (int r = 0; r < p; ++r)
            EXPECT_EQ(RowY(CyclePhase(r, p), kH), kRows121[c][static_cast<std::size_t>(r)])
                << "period " << p << ", day " << r;
    }
}

TEST(ChartGrid, CensusOfOneGrid) {
    const TBitmap b = Grid(kW, kH);
    ExpectGrid(b, kW, kH, {kColumns392.begin(), kColumns392.end() - 1});

    std::set<int> silverColumns;
    int silver = 0, white = 0, black = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb p = b.Pixel(x, y);
            silver += p == clSilver;
            white += p == clWhite;
            black += p == clBlack;
            if (p == clSilver)
                silverColumns.insert(x);
        }
    // 20 day lines are seen; the one on column 196 is covered by the white target line.
    EXPECT_EQ(silverColumns.size(), 19u);
    EXPECT_FALSE(silverColumns.count(196));
    EXPECT_EQ(silver, 19 * (kH - 1));
    EXPECT_EQ(white, kW + kH - 1);
    EXPECT_EQ(black, kW * kH - silver - white);
    for (int y = 0; y < kH; ++y)
        EXPECT_EQ(b.Pixel(196, y), clWhite) << "row " << y;
    for (int x = 0; x < kW; ++x)
        EXPECT_EQ(b.Pixel(x, 60), clWhite) << "column " << x;
}

TEST(ChartGrid, ARefreshLeavesNothingOfThePreviousChart) {
    TPicture picture;
    TCanvas& canvas = picture.Canvas(kW, kH);
    const auto refresh = [&](std::int32_t dayCount) {
        DrawGrid(canvas, kW, kH);
        for (const TCycle& c : Cycles)
            DrawCurve(canvas, kW, kH, dayCount, c.Period, c.Colour);
    };
    refresh(19997);
    refresh(5);
    EXPECT_TRUE(SamePixels(*picture.Image(), Chart(kW, kH, 5)));

    DrawGrid(canvas, kW, kH);
    ExpectGrid(*picture.Image(), kW, kH, {kColumns392.begin(), kColumns392.end() - 1});
}

TEST(ChartCurves, EachVertexOnItsColumnAndRowInItsColour) {
    // 19997: 1945-08-15 to 2000-05-15. Below 10 and negative: the columns before the birth
    // date take the same rows as a whole number of cycles later.
    for (const std::int32_t dayCount : {19997, 100, 10, 9, 5, 0, -1, -10, -11, -33, -500}) {
        SCOPED_TRACE("day count " + std::to_string(dayCount));
        ExpectVertices(kW, kH, dayCount, Row121);
    }
}

TEST(ChartCurves, RunOnUnbrokenAcrossTheBirthDate) {
    // Far from the birth date the same days of the cycles give the very same pixels.
    for (const std::int32_t dayCount : {9, 5, 1, 0, -1, -9, -10, -11, -23, -400}) {
        SCOPED_TRACE("day count " + std::to_string(dayCount));
        EXPECT_TRUE(
            SamePixels(Chart(kW, kH, dayCount), Chart(kW, kH, dayCount + kAllCyclesRepeat)));
    }
}

TEST(ChartCurves, DayCountsAtThe32BitLimitsDrawWithoutOverflow) {
    // The columns run from dayCount - 10 to dayCount + 10, past the limits of a day number.
    EXPECT_TRUE(SamePixels(Chart(kW, kH, INT32_MAX), Chart(kW, kH, INT32_MAX - kAllCyclesRepeat)));
    EXPECT_TRUE(SamePixels(Chart(kW, kH, INT32_MIN), Chart(kW, kH, INT32_MIN + kAllCyclesRepeat)));
}

TEST(ChartCurves, TheTroughOfThe28DayCycleIsClippedBelowTheChart) {
    // Day 21 of the 28-day cycle, phase -1, falls on the target column 196 at row 121.
    for (const std::int32_t dayCount : {21, -7}) {
        SCOPED_TRACE("day count " + std::to_string(dayCount));
        EXPECT_EQ(RowY(CyclePhase(dayCount, 28), kH), kH);
        const TBitmap red = Solo(kW, kH, dayCount, 1);
        bool before = false, after = false;
        for (int x = 177; x < 196; ++x)
            before = before || red.Pixel(x, 120) == clRed;
        for (int x = 197; x < 215; ++x)
            after = after || red.Pixel(x, 120) == clRed;
        EXPECT_TRUE(before) << "the segment from column 176 does not reach row 120";
        EXPECT_TRUE(after) << "the segment to column 215 does not reach row 120";
        EXPECT_EQ(red.Pixel(176, 119), clRed);
        EXPECT_EQ(red.Pixel(215, 119), clRed);
    }
}

// Drawn into a bitmap larger than W x H, the lines show their end pixels left out: the day lines
// end at row H and the curves at column W.
TEST(ChartCurves, LinesStopShortOfTheirEndPixel) {
    constexpr int kMore = 8;
    // Day count 32: the 33-day curve ends with a horizontal segment on row 0 (days 8 and 9).
    const TBitmap grid = Draw(kW, kH, 32, {}, kW + kMore, kH + kMore);
    const TBitmap full = Draw(kW, kH, 32, {0, 1, 2}, kW + kMore, kH + kMore);
    for (int y = kH; y < kH + kMore; ++y)
        for (int x = 0; x < kW + kMore; ++x)
            ASSERT_EQ(grid.Pixel(x, y), clWhite) << "grid at (" << x << ", " << y << ")";
    for (int y = 0; y < kH; ++y)
        ASSERT_EQ(grid.Pixel(kW, y), clSilver) << "the 21st day line at row " << y;
    for (int y = 0; y < kH + kMore; ++y)
        for (int x = kW; x < kW + kMore; ++x)
            ASSERT_EQ(full.Pixel(x, y), grid.Pixel(x, y)) << "curve at (" << x << ", " << y << ")";
    for (int x = 372; x < kW; ++x)
        EXPECT_EQ(full.Pixel(x, 0), clBlue) << "column " << x;
}

TEST(ChartLegend, SwatchHasItsMiddleRowInTheColourAndIsWhiteElsewhere) {
    for (const TCycle& cycle : Cycles) {
        SCOPED_TRACE(std::string(cycle.StatusLabel));
        TPicture swatch;
        TCanvas& canvas = swatch.Canvas(50, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ(swatch.Image()->Pixel(x, y), clWhite) << "fresh at " << x << ", " << y;
        DrawLegendLine(canvas, 50, 16, cycle.Colour);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 50; ++x)
                EXPECT_EQ(swatch.Image()->Pixel(x, y), y == 8 ? cycle.Colour : clWhite)
                    << "at " << x << ", " << y;
    }
}

TEST(ChartOtherSizes, FollowTheSameFormulas) {
    struct Size {
        int W, H;
    };
    for (const Size s : {Size{800, 300}, Size{1, 1}, Size{33, 10}, Size{5000, 2}}) {
        SCOPED_TRACE(std::to_string(s.W) + " x " + std::to_string(s.H));
        std::set<int> days;
        for (int i = 0; i < 20; ++i)
            days.insert(i * s.W / 20);
        ExpectGrid(Grid(s.W, s.H), s.W, s.H, days);

        // The phase keeps the sign of the day: at an even height the tiny negative phase of
        // day -14 of the 28-day cycle lands one row below the tiny positive one of day 14.
        const RowOf row = [&](std::size_t c, std::int64_t day) {
            const int p = Cycles[c].Period;
            const double phase = CyclePhase(static_cast<std::int32_t>(day), p);
            return static_cast<int>(std::trunc(s.H * 0.5 - (phase * s.H) * 0.5));
        };
        for (const std::int32_t dayCount : {19997, 3, -20})
            ExpectVertices(s.W, s.H, dayCount, row);
    }
}
