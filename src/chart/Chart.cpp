/*
 * Draws the chart's grid, its curves and the legend's lines with the canvas pen. DrawGrid first
 * blackens the area, so curves must be drawn after it. Curves take their x from the same ColumnX
 * as the grid, which puts each sampled day on a vertical line.
 */
#include "Chart.h"

#include <cmath>
#include <cstdint>

int ColumnX(int i, int W) {
    // Multiplied in 64 bits so that a large W cannot overflow.
    return static_cast<int>(static_cast<std::int64_t>(i) * W / kChartIntervals);
}

// Maps s = 1 to row 0 and s = -1 to row H; with H = 101, s = 0 gives 50.5, cut to row 50.
int RowY(double s, int H) {
    const double h = H;
    return static_cast<int>(std::trunc(h * 0.5 - (s * h) * 0.5));
}

void DrawGrid(TCanvas& canvas, int W, int H) {
    canvas.FillBlack(W, H);

    canvas.Pen.Color = clSilver;
    for (int i = 0; i <= kChartIntervals; ++i) {
        const int x = ColumnX(i, W);
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, H);
    }

    canvas.Pen.Color = clWhite;
    canvas.MoveTo(0, H / 2);
    canvas.LineTo(W, H / 2);
    canvas.MoveTo(W / 2, 0);
    canvas.LineTo(W / 2, H);
}

void DrawCurve(TCanvas& canvas, int W, int H, std::int32_t dayCount, int period, Rgb colour) {
    canvas.Pen.Color = colour;
    const std::int64_t d0 = std::int64_t{dayCount} - kDaysBeforeTarget;
    // Day counts near the 32-bit limits would overflow d0 + i; their truncating remainder,
    // taken in 64 bits, gives the phase the day itself would.
    const bool fits = d0 >= INT32_MIN && d0 + kChartIntervals <= INT32_MAX;
    const auto row = [&](int i) {
        const std::int64_t n = d0 + i;
        const auto day = static_cast<std::int32_t>(fits ? n : n % period);
        return RowY(CyclePhase(day, period), H);
    };
    canvas.MoveTo(0, row(0));
    for (int i = 1; i <= kChartIntervals; ++i)
        canvas.LineTo(ColumnX(i, W), row(i));
}

void DrawLegendLine(TCanvas& canvas, int Ws, int Hs, Rgb colour) {
    canvas.Pen.Color = colour;
    canvas.MoveTo(0, Hs / 2);
    canvas.LineTo(Ws, Hs / 2);
}
