// The image view's drawn effects, worked out in a worker whenever the blur
// slider or the grayscale switch moves. The blur runs at a resolution where
// its sigma is at most 2 pixels, so its costliest case is sigma 2 at the full
// drawn size; shown here for a picture drawn 1600 × 1200 (sigma 1 and 2) and
// for a large sigma after the view has shrunk the picture (sigma 20 → 1/10).
#include <benchmark/benchmark.h>

#include "bench_main.h"
#include "literal_comparison.h"

#include "core_reference/literal_filters.h"
#include "imaging/drawn_effects.h"
#include "synthetic_picture.h"

namespace {

namespace im = hueloom::imaging;

const im::PixelBuffer& picture(int width, int height) {
    static const im::PixelBuffer full = hueloom::testing::syntheticPhotograph(1600, 1200);
    static const im::PixelBuffer tenth = hueloom::testing::syntheticPhotograph(160, 120);
    return width == 1600 && height == 1200 ? full : tenth;
}

void BM_GaussianBlur(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    const double sigma = static_cast<double>(state.range(1)) / 10.0;
    const im::PixelBuffer& input = picture(width, height);
    hueloom::bench::compareWithLiteral(
        state, [&] { return im::gaussianBlurRgba(input.bytes, width, height, sigma); },
        [&] { return im::literal::gaussianBlurRgba(input.bytes, width, height, sigma); });
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_GaussianBlur)->Args({1600, 10})->Args({1600, 20})->Args({160, 20})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrayscaleRec709(benchmark::State& state) {
    const im::PixelBuffer& input = picture(1600, 1200);
    for (auto _ : state) benchmark::DoNotOptimize(im::grayscaleRec709Rgba(input.bytes));
    state.SetItemsProcessed(state.iterations() * 1600 * 1200);
}
BENCHMARK(BM_GrayscaleRec709)->Unit(benchmark::kMillisecond);

}  // namespace

HUELOOM_BENCHMARK_MAIN()
