#pragma once
// The layout arithmetic both faces share: designed positions scaled by the text height, the
// centring of a window, the date label's place, the chart column under the pointer and the
// wheel's notches.
#include <vector>

// The designed text height: positions and sizes are designed for a 12-pixel font.
inline constexpr int kDesignTextHeight = 12;

struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};
struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A designed length for a font whose text height is textHeight, rounded to the nearest pixel,
// halves away from zero.
int ScaledToFont(int designed, int textHeight);
// A designed rectangle: its edges are scaled, not its size, so controls that touch keep touching.
TRect ScaledToFont(const TRect& designed, int textHeight);

// The top-left corner that centres a window of the given outer size over a rectangle: half the
// difference of the sizes, truncated toward zero, each coordinate raised to the left or top of
// the work area of the monitor it is on if it would lie beyond (a monitor left of or above the
// main one has negative coordinates).
TPoint CentredOrigin(int outerWidth, int outerHeight, const TRect& over, const TRect& workArea);

// The date label's left edge: centred on the client width, truncated toward zero.
int CentredLeft(int clientWidth, int width);

// The index of the column whose x lies nearest to x (the first of two as near); -1 for none.
int NearestColumn(const std::vector<int>& columnXs, int x);

// Mouse wheel movement in notches of 120: partial movements add up, and a turn the other way
// drops what had gathered in the first direction.
class TWheelNotches {
public:
    // Adds a movement (positive away from the user) and returns the whole notches it completes.
    int Add(int delta);

private:
    int Rest = 0;
};
