// The chart refresh against the floor it cannot beat: filling the same bitmap black.
#include "Chart.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kW = 392, kH = 121;
constexpr std::int32_t kDayCount = 19997; // 1945-08-15 to 2000-05-15

// arg: the device pixel ratio; the chart has that many device pixels to each logical one.
void BM_ChartRefresh(benchmark::State& state) {
    const int W = kW * static_cast<int>(state.range(0));
    const int H = kH * static_cast<int>(state.range(0));
    TPicture picture;
    TCanvas& canvas = picture.Canvas(W, H);
    for (auto _ : state) {
        DrawGrid(canvas, W, H);
        for (const TCycle& c : Cycles)
            DrawCurve(canvas, W, H, kDayCount, c.Period, c.Colour);
        benchmark::DoNotOptimize(canvas.Bitmap().Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartRefresh)->ArgName("ratio")->Arg(1)->Arg(2)->Arg(3);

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
