#pragma once
// Readable pixels in test failure messages, and whole-bitmap comparison.
#include "Bitmap.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << int{c.R} << ", " << int{c.G} << ", " << int{c.B} << ")";
}

// Same size and every pixel equal; on failure names the first differing pixel.
inline ::testing::AssertionResult SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return ::testing::AssertionFailure() << "sizes differ: " << a.Width() << "x" << a.Height()
                                             << " and " << b.Width() << "x" << b.Height();
    int differing = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.Pixel(x, y) == b.Pixel(x, y)) && differing++ == 0) {
                fx = x;
                fy = y;
            }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at (" << fx << ", " << fy << ")";
}
