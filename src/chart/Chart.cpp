#include "Chart.h"

#include <cmath>

int ColumnX(int i, int W) {
    return static_cast<int>(static_cast<std::int64_t>(i) * W / 20);
}

int RowY(double s, int H) {
    const double h = H;
    return static_cast<int>(std::trunc(h * 0.5 - (s * h) * 0.5));
}

void DrawGrid(TCanvas& canvas, int W, int H) {
    canvas.FillBlack(W, H);

    canvas.Pen.PenStyle = TPen::Style::Solid;
    canvas.Pen.Color = clSilver;
    for (int i = 0; i <= 20; ++i) {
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
    const std::int64_t d0 = std::int64_t{dayCount} - 10;
    // The remainder is taken in 64 bits so that day counts near the 32-bit limits cannot
    // overflow; it is the same truncating remainder the phase itself would take.
    const auto row = [&](int i) {
        const auto r = static_cast<std::int32_t>((d0 + i) % period);
        return RowY(CyclePhase(r, period), H);
    };
    canvas.MoveTo(0, row(0));
    for (int i = 1; i <= 20; ++i)
        canvas.LineTo(ColumnX(i, W), row(i));
}

void DrawLegendLine(TCanvas& canvas, int Ws, int Hs, Rgb colour) {
    canvas.Pen.Color = colour;
    canvas.MoveTo(0, Hs / 2);
    canvas.LineTo(Ws, Hs / 2);
}
