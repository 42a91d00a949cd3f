// The chart refresh against the floor it cannot beat: filling the same bitmap black.
#include "Chart.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kW = 392, kH = 121;
constexpr std::int32_t kDayCount = 19997; // 1945-08-15 to 2000-05-15

void BM_ChartRefresh(benchmark::State& state) {
    TPicture picture;
    TCanvas& canvas = picture.Canvas(kW, kH);
    for (auto _ : state) {
        DrawGrid(canvas, kW, kH);
        for (const TCycle& c : Cycles)
            DrawCurve(canvas, kW, kH, kDayCount, c.Period, c.Colour);
        benchmark::DoNotOptimize(canvas.Bitmap().Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartRefresh);

void BM_FillBlack(benchmark::State& state) {
    TPicture picture;
    TCanvas& canvas = picture.Canvas(kW, kH);
    for (auto _ : state) {
        canvas.FillBlack();
        benchmark::DoNotOptimize(canvas.Bitmap().Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillBlack);

} // namespace
