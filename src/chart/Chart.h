#pragma once
// The rhythm chart: grid, axes, three curves and the legend swatches.
#include "Bitmap.h"

#include <cstdint>

// The chart spans 20 day intervals (21 days) with the target day in the middle.
inline constexpr int kChartIntervals = 20;
inline constexpr int kDaysBeforeTarget = kChartIntervals / 2;

// x of column i (0..20) on a chart W pixels wide.
int ColumnX(int i, int W);
// Row of phase s on a chart H pixels high.
int RowY(double s, int H);

// Clears the chart to black, then draws the silver day lines and the white axis and target line.
void DrawGrid(TCanvas& canvas, int W, int H);
// One cycle's polyline over the 21 days from dayCount - kDaysBeforeTarget.
void DrawCurve(TCanvas& canvas, int W, int H, std::int32_t dayCount, int period, Rgb colour);
// The swatch's horizontal line across its middle row.
void DrawLegendLine(TCanvas& canvas, int Ws, int Hs, Rgb colour);
