/*
 * Draws on small bitmaps through a canvas, then reads the pixels back and compares them with what
 * the line, fill and resizing rules demand. The tests set the pen colour, place the start with
 * MoveTo and draw with LineTo, which leaves out its end pixel and so shapes the expected sets.
 * Simple lines are checked against listed pixels, sloped ones against a distance bound, clipped
 * ones against the same line on a larger bitmap, and extreme ones against a formula for the
 * visible pixels. The picture tests check when a bitmap is created, kept or replaced behind the
 * canvas that was handed out.
 */
#include "Bitmap.h"
#include "PixelTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pt = std::pair<int, int>; // x, y
// Must differ from white, or Drawn would miss the line, and from black, so the fill test can tell
// pen pixels from filled ones.
constexpr Rgb kPen{10, 20, 30};

// The pixels that are no longer white.
std::set<Pt> Drawn(const TBitmap& b) {
    // A set has no order and no duplicates, so comparisons depend on which pixels changed, not on
    // the direction in which they were drawn.
    std::set<Pt> s;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (!(b.Pixel(x, y) == clWhite))
                s.insert({x, y});
    return s;
}

// Each call makes its own canvas, so neither pen nor position carries over from an earlier line.
// Tests that need such carry-over use a canvas directly.
void Line(TBitmap& b, Pt from, Pt to) {
    TCanvas c(b);
    c.Pen.Color = kPen;
    c.MoveTo(from.first, from.second);
    c.LineTo(to.first, to.second);
}

} // namespace

TEST(Bitmap, NewBitmapIsWhiteAndNegativeSizesCountAsZero) {
    const TBitmap b(3, 2);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    // Three pixels of 4 bytes give 12, so rows follow each other without padding and the six
    // values below cover both rows.
    EXPECT_EQ(b.BytesPerLine(), 12);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b.Data()[i], 0xFFFFFFFFu);

    // The negative width becomes 0 while the height stays 5; one bad dimension does not reset the
    // other.
    TBitmap empty(-4, 5);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), 5);
    Line(empty, {-1, -1}, {3, 3}); // nothing to draw on, nothing to fail
}

TEST(Bitmap, PixelLayoutIsArgb) {
    EXPECT_EQ(ToPixel(Rgb{0x12, 0x34, 0x56}), 0xFF123456u);
    EXPECT_EQ(FromPixel(0xFF123456u), (Rgb{0x12, 0x34, 0x56}));
    TBitmap b(4, 3);
    TCanvas c(b);
    c.Pen.Color = clRed;
    c.MoveTo(2, 1);
    c.LineTo(3, 1);
    // Index 1 * 4 + 2 = 6 is row 1, column 2 at four pixels per row. The line to (3, 1) sets just
    // this one pixel, as its end is left out.
    EXPECT_EQ(b.Data()[1 * 4 + 2], 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(2, 1), clRed);
}

TEST(Picture, CreatedWhiteAtTheFirstDrawingThenKeepsSizePixelsAndPen) {
    TPicture p;
    EXPECT_FALSE(p.Exists());
    EXPECT_EQ(p.Image(), nullptr);

    TCanvas& first = p.Canvas(7, 5);
    ASSERT_TRUE(p.Exists());
    EXPECT_EQ(p.Image()->Width(), 7);
    EXPECT_EQ(p.Image()->Height(), 5);
    EXPECT_TRUE(Drawn(*p.Image()).empty());

    first.Pen.Color = clBlue;
    first.MoveTo(0, 0);
    first.LineTo(3, 0);

    TCanvas& later = p.Canvas(300, 200);
    // Once a bitmap exists, the size passed to Canvas is ignored: the address is the same and 300
    // x 200 leaves the 7 x 5 bitmap alone. Callers may thus keep the reference across such calls.
    EXPECT_EQ(&later, &first);
    EXPECT_EQ(p.Image()->Width(), 7);
    EXPECT_EQ(p.Image()->Height(), 5);
    EXPECT_EQ(later.Pen.Color, clBlue);
    EXPECT_EQ(Drawn(*p.Image()), (std::set<Pt>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(Picture, SizedCanvasKeepsABitmapOfThatSizeAndReplacesOneOfAnotherWithWhite) {
    TPicture p;
    TCanvas& first = p.SizedCanvas(7, 5);
    ASSERT_TRUE(p.Exists());
    EXPECT_EQ(p.Image()->Width(), 7);
    first.Pen.Color = clBlue;
    first.MoveTo(0, 0);
    first.LineTo(3, 0);

    // The same size: the same bitmap, its pixels kept.
    EXPECT_EQ(&p.SizedCanvas(7, 5), &first);
    EXPECT_EQ(Drawn(*p.Image()), (std::set<Pt>{{0, 0}, {1, 0}, {2, 0}}));

    // Wider, then back: each time a white bitmap of the size asked, the pen's colour kept.
    for (const auto& [w, h] : {std::pair{12, 5}, std::pair{7, 5}, std::pair{7, 2}}) {
        // The last size, 7 x 2, differs from the one before in height alone, so a width check
        // would not be enough to decide on replacement.
        TCanvas& resized = p.SizedCanvas(w, h);
        ASSERT_TRUE(p.Exists());
        EXPECT_EQ(p.Image()->Width(), w);
        EXPECT_EQ(p.Image()->Height(), h);
        EXPECT_TRUE(Drawn(*p.Image()).empty());
        EXPECT_EQ(resized.Pen.Color, clBlue);
        // Row 1 exists even at height 2. The end x = w lies just outside, so exactly w pixels
        // change, which also shows that the returned canvas draws on the new bitmap.
        resized.MoveTo(0, 1);
        resized.LineTo(w, 1);
        EXPECT_EQ(Drawn(*p.Image()).size(), static_cast<std::size_t>(w));
    }
    // A later Canvas() keeps what SizedCanvas made.
    EXPECT_EQ(p.Canvas(300, 200).Bitmap().Width(), 7);
}
TEST(Canvas, FillBlackCoversTheRectangleInsideTheBitmap) {
    struct Case {
        int w, h; // the rectangle (0, 0)-(w, h); kWhole: FillBlack() without a rectangle
        std::set<Pt> black;
    };
    // Marks the call without arguments. It has to be a value no real case uses, since negative
    // sizes such as -3 are tested as rectangles that cover nothing.
    constexpr int kWhole = INT_MIN;
    const std::vector<Case> cases = {
        {kWhole, kWhole, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {100, 100, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {2, 1, {{0, 0}, {1, 0}}},
        {2, 5, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {0, 2, {}},
        {-3, 2, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("rectangle " + std::to_string(k.w) + " x " + std::to_string(k.h));
        TBitmap b(3, 2);
        TCanvas c(b);
        c.Pen.Color = kPen; // whatever lies under the rectangle, it becomes black
        c.MoveTo(0, 0);
        c.LineTo(3, 0);
        if (k.w == kWhole)
            c.FillBlack();
        else
            c.FillBlack(k.w, k.h);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // Outside the rectangle the earlier content must survive: pen colour in row 0,
                // white in row 1. For the 2 x 1 case, (1, 0) is black, (2, 0) keeps the pen and
                // (0, 1) stays white.
                const Rgb want = k.black.count({x, y}) ? clBlack : (y == 0 ? kPen : clWhite);
                EXPECT_EQ(b.Pixel(x, y), want) << "at (" << x << ", " << y << ")";
            }
    }
}

TEST(LineTo, SetsEveryPixelFromTheStartUpToButNotIncludingTheEnd) {
    struct Case {
        const char* name;
        Pt from, to;
        std::set<Pt> pixels;
    };
    const std::vector<Case> cases = {
        {"rightwards", {1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"leftwards", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        {"downwards", {3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
        {"upwards", {3, 4}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}},
        {"one step", {2, 2}, {3, 2}, {{2, 2}}},
        {"zero length", {2, 2}, {2, 2}, {}},
        {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"anti-diagonal", {3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
        {"diagonal up-left", {4, 4}, {1, 1}, {{4, 4}, {3, 3}, {2, 2}}},
        {"one step diagonal", {5, 5}, {6, 6}, {{5, 5}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Every listed point fits in 8 x 8, so these cases test the choice of pixels without any
        // clipping.
        TBitmap b(8, 8);
        Line(b, k.from, k.to);
        EXPECT_EQ(Drawn(b), k.pixels);
    }
}

TEST(LineTo, PolylineGoesOnFromTheEndPointInTheCurrentPen) {
    TBitmap b(6, 6);
    TCanvas c(b);
    c.Pen.Color = clRed;
    c.MoveTo(1, 1);
    c.LineTo(4, 1);
    c.Pen.Color = clBlue;
    // Starts at (4, 1), where the previous line ended without painting it. That is why the corner
    // turns blue and no pixel of the joint is missed or set twice.
    c.LineTo(4, 4);
    c.MoveTo(0, 5); // draws nothing
    c.LineTo(0, 5);

    EXPECT_EQ(Drawn(b), (std::set<Pt>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}));
    EXPECT_EQ(b.Pixel(3, 1), clRed);
    EXPECT_EQ(b.Pixel(4, 1), clBlue); // the corner belongs to the second line
    EXPECT_EQ(b.Pixel(4, 3), clBlue);
}

// Any one-pixel rasterisation is acceptable for a sloped line as long as it sets one pixel per
// step along the longer axis, starts on the start point, leaves the end point out and stays
// within half a pixel of the true line.
TEST(LineTo, SlopedLinesSetOnePixelPerStepWithinHalfAPixelOfTheTrueLine) {
    const std::vector<Pt> deltas = {{7, 3}, {3, 7},   {-7, 3}, {-3, -7}, {5, -2}, {1, 9},
                                    {9, 1}, {10, -7}, {-6, 6}, {13, 4},  {-2, 1}, {4, -11}};
    // The middle of the 41 x 41 bitmap. No delta exceeds 13 either way, so no line is clipped and
    // the pixel counts stay exact.
    const Pt s{20, 20};
    for (const auto& [dx, dy] : deltas) {
        SCOPED_TRACE("delta " + std::to_string(dx) + ", " + std::to_string(dy));
        TBitmap b(41, 41);
        Line(b, s, {s.first + dx, s.second + dy});
        const std::set<Pt> px = Drawn(b);
        // On a tie, as with -6, 6, either axis would serve, since both have the same number of
        // steps.
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int len = std::max(std::abs(dx), std::abs(dy));
        EXPECT_EQ(static_cast<int>(px.size()), len);
        EXPECT_TRUE(px.count(s));
        EXPECT_FALSE(px.count({s.first + dx, s.second + dy}));
        std::set<int> steps;
        for (const auto& [x, y] : px) {
            // Offsets from the start. For delta 7, 3 at u = 2, v = 1 gives 2 * |7 - 6| = 2, within
            // 7, while v = 0 gives 12 and fails. Doubling keeps the half-pixel test in integers.
            const int u = x - s.first, v = y - s.second;
            // Off the true line by |v * dx - u * dy| / |major| pixels across the major axis.
            EXPECT_LE(2 * std::abs(v * dx - u * dy), len) << "pixel (" << x << ", " << y << ")";
            // Counts forward along the longer axis whatever the direction: for delta -7, 3 a pixel
            // at u = -2 is step 2.
            const int step = xMajor ? u * (dx > 0 ? 1 : -1) : v * (dy > 0 ? 1 : -1);
            EXPECT_TRUE(step >= 0 && step < len) << "pixel (" << x << ", " << y << ")";
            steps.insert(step);
        }
        // With len pixels in all and steps confined to 0..len-1, len distinct steps mean one pixel
        // for each, with no gap or doubling.
        EXPECT_EQ(static_cast<int>(steps.size()), len);
    }
}

// Clipping must not move a single pixel: what a line leaves inside a small bitmap is exactly
// that part of the same line drawn whole on a bitmap large enough to hold it.
TEST(LineTo, ClippingKeepsThePixelsOfTheWholeLine) {
    // M is the margin around the small area in the large bitmap. The ends reach from -30 to 40 in
    // x and from -29 to 30 in y, so after adding M they all fit in 90 x 87. A new line going
    // beyond the margin would be clipped there too and spoil the reference.
    constexpr int W = 10, H = 7, M = 40;
    const std::vector<std::pair<Pt, Pt>> lines = {
        {{-5, -3}, {12, 9}},  {{12, 9}, {-5, -3}},
        {{-30, 3}, {30, 4}},  {{4, -20}, {6, 25}},
        {{-8, 10}, {15, -6}}, {{0, 0}, {W, H}},
        {{9, -1}, {9, H}},    {{-3, 2}, {-1, 5}},
        {{3, H}, {20, H}},    {{W, 0}, {W, 6}},
        {{-1, 3}, {W, 3}},    {{-20, -20}, {-10, 30}},
        {{-1, -1}, {11, 8}},  {{25, -12}, {-7, 13}},
        {{5, 30}, {6, -29}},  {{W - 1, H - 1}, {W + 30, H + 1}},
        {{7, 0}, {12, 6}},    {{2, 1}, {-4, 9}},
        {{1, 6}, {14, 2}},    {{8, 6}, {0, -2}},
    };
    for (const auto& [from, to] : lines) {
        SCOPED_TRACE("line (" + std::to_string(from.first) + ", " + std::to_string(from.second) +
                     ") to (" + std::to_string(to.first) + ", " + std::to_string(to.second) + ")");
        TBitmap small(W, H);
        Line(small, from, to);
        TBitmap whole(W + 2 * M, H + 2 * M);
        Line(whole, {from.first + M, from.second + M}, {to.first + M, to.second + M});
        std::set<Pt> inside;
        // Keeps the window that matches the small bitmap and shifts it back by M, so both sets use
        // the same coordinates.
        for (const auto& [x, y] : Drawn(whole))
            if (x >= M && x < M + W && y >= M && y < M + H)
                inside.insert({x - M, y - M});
        EXPECT_EQ(Drawn(small), inside);
    }
}

TEST(LineTo, FarAwayEndsDoNotOverflow) {
    constexpr int W = 12, H = 9;
    struct Case {
        const char* name;
        Pt from, to;
        // Tells whether a bitmap pixel should be set, as the lines themselves are far too long to
        // list.
        std::function<bool(int, int)> drawn;
    };
    // INT_MAX - INT_MIN is 2^32 - 1, too large for a 32-bit int. The steep line reaches x = 0.5 at
    // y = -0.5, so from row 0 on it rounds to column 1. The last case follows x + y = -1, which no
    // pixel with two non-negative coordinates meets.
    const std::vector<Case> cases = {
        {"full row", {INT_MIN, 3}, {INT_MAX, 3}, [](int, int y) { return y == 3; }},
        {"full column", {4, INT_MAX}, {4, INT_MIN}, [](int x, int) { return x == 4; }},
        {"diagonal",
         {-1000000000, -1000000000},
         {1000000000, 1000000000},
         [](int x, int y) { return x == y; }},
        {"corner to corner",
         {INT_MIN, INT_MIN},
         {INT_MAX, INT_MAX},
         [](int x, int y) { return x == y; }},
        // 2 * k * minor exceeds 64 bits here; the true line runs just above y = x - 1.
        {"nearly diagonal",
         {INT_MIN, INT_MIN},
         {INT_MAX, INT_MAX - 2},
         [](int x, int y) { return y == x - 1; }},
        {"nearly diagonal, reversed",
         {INT_MAX, INT_MAX - 2},
         {INT_MIN, INT_MIN},
         [](int x, int y) { return y == x - 1; }},
        {"steep, crossing at the top",
         {0, INT_MIN},
         {1, INT_MAX},
         [](int x, int) { return x == 1; }},
        {"passing the bitmap by",
         {INT_MIN, INT_MAX},
         {INT_MAX, INT_MIN},
         [](int, int) { return false; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap b(W, H);
        Line(b, k.from, k.to);
        // Built by scanning the 12 x 9 bitmap, so the cost does not grow with the length of the
        // line.
        std::set<Pt> want;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (k.drawn(x, y))
                    want.insert({x, y});
        EXPECT_EQ(Drawn(b), want);
    }
}
