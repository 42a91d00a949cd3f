/*
 * Integer arithmetic for placing things on screen, in pixels and wheel units. The functions keep
 * no state; only TWheelNotches remembers something between calls, the movement that has not yet
 * made a whole notch.
 */
#include "Layout.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kNotch = 120;
}

int ScaledToFont(int designed, int textHeight) {
    // Rounded to the nearest pixel, halves away from zero.
    const long long product = static_cast<long long>(designed) * textHeight;
    // Added away from zero before the truncating division: 10 at height 15 is 150, and 156 / 12
    // gives 13; -10 gives -13.
    const long long half = kDesignTextHeight / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignTextHeight
                                         : (product - half) / kDesignTextHeight);
}

TRect ScaledToFont(const TRect& designed, int textHeight) {
    const int left = ScaledToFont(designed.Left, textHeight);
    const int top = ScaledToFont(designed.Top, textHeight);
    // Left 5 and width 5 at height 15 give edges 6 and 13, so width 7, where scaling the width
    // alone would give 6.
    return {left, top, ScaledToFont(designed.Left + designed.Width, textHeight) - left,
            ScaledToFont(designed.Top + designed.Height, textHeight) - top};
}

TPoint CentredOrigin(int outerWidth, int outerHeight, const TRect& over, const TRect& workArea) {
    const int left = over.Left + (over.Width - outerWidth) / 2;
    const int top = over.Top + (over.Height - outerHeight) / 2;
    return {std::max(left, workArea.Left), std::max(top, workArea.Top)};
}

int CentredLeft(int clientWidth, int width) {
    return (clientWidth - width) / 2;
}

int NearestColumn(const std::vector<int>& columnXs, int x) {
    int nearest = -1;
    int distance = 0;
    for (std::size_t i = 0; i < columnXs.size(); ++i) {
        const int d = std::abs(columnXs[i] - x);
        // The strict comparison keeps the first of two equally near columns.
        if (nearest < 0 || d < distance) {
            nearest = static_cast<int>(i);
            distance = d;
        }
    }
    return nearest;
}

int TWheelNotches::Add(int delta) {
    // With 100 gathered, a movement of -30 leaves -30, not 70.
    if ((delta > 0 && Rest < 0) || (delta < 0 && Rest > 0))
        Rest = 0;
    Rest += delta;
    const int notches = Rest / kNotch; // truncating: the rest keeps the sign of the movement
    // A movement of 300 from rest returns 2 and keeps 60 for the next call.
    Rest -= notches * kNotch;
    return notches;
}
