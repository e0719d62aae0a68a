// The per-pixel and per-mixture conversions that posterization (millions of
// pixels) and matching (a hundred thousand mixtures) run in their inner loops.
#include <benchmark/benchmark.h>

#include "bench_main.h"

#include <vector>

#include "color_science/conversions.h"
#include "palette_mixer/conversions.h"

namespace {

void BM_SrgbToXyzToLab(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        const int r = i & 255, g = (i >> 3) & 255, b = (i >> 5) & 255;
        auto lab = hueloom::color_science::xyzToLab(hueloom::color_science::srgbToXyz(r, g, b));
        benchmark::DoNotOptimize(lab);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SrgbToXyzToLab);

void BM_LabToOkLab(benchmark::State& state) {
    std::vector<hueloom::palette_mixer::LabColor> labs;
    for (int i = 0; i < 1024; ++i) labs.push_back({(i * 37) % 100 * 1.0, (i % 61) - 30.0, (i % 83) - 41.0});
    std::size_t i = 0;
    for (auto _ : state) {
        auto ok = hueloom::palette_mixer::labToOkLab(labs[i++ & 1023]);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabToOkLab);

}  // namespace

HUELOOM_BENCHMARK_MAIN()
