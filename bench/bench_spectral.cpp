// The Kubelka–Munk model as training data for the mixing network is made:
// one mixture's reflectance and colour, for two and four paints, against a
// single paint's masstone as the reference in the same run.
#include <benchmark/benchmark.h>

#include "bench_main.h"

#include <vector>

#include "color_science/pigment_loader.h"
#include "spectral/kubelka_munk.h"
#include "spectral/paint_spectra.h"

namespace {

using hueloom::spectral::MixComponent;

std::vector<hueloom::spectral::PaintSpectra> shippedPaints() {
    std::vector<hueloom::spectral::PaintSpectra> paints;
    for (const auto& pigment : *hueloom::color_science::loadPigments()) paints.push_back(hueloom::spectral::spectraOf(pigment));
    return paints;
}

void mixOf(benchmark::State& state, int count) {
    const auto paints = shippedPaints();
    std::size_t i = 0;
    for (auto _ : state) {
        std::vector<MixComponent> mix;
        for (int p = 0; p < count; ++p) {
            const auto& paint = paints[(i * 7 + static_cast<std::size_t>(p) * 31) % paints.size()];
            mix.push_back({paint.K, paint.S, 1.0 + p});
        }
        auto color = hueloom::spectral::mixColor(mix);
        benchmark::DoNotOptimize(color);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MasstoneColor(benchmark::State& state) { mixOf(state, 1); }
void BM_MixColorOfTwo(benchmark::State& state) { mixOf(state, 2); }
void BM_MixColorOfFour(benchmark::State& state) { mixOf(state, 4); }
BENCHMARK(BM_MasstoneColor);
BENCHMARK(BM_MixColorOfTwo);
BENCHMARK(BM_MixColorOfFour);

}  // namespace

HUELOOM_BENCHMARK_MAIN()
