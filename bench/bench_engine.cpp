// The engine behind a pick: generating a 15-paint palette's 113,765 candidate
// mixtures, names and Lab included (batched, batched visiting every unit of
// the network, and one-at-a-time through the literal scalar mixer),
// and the two-pass pick over them (prepared against the plain matcher).
#include <benchmark/benchmark.h>

#include "bench_main.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/core/support/random_mixer_weights.h"
#include "common/assets.h"
#include "core_reference/mix_generation_one_by_one.h"
#include "core_reference/recipe_pick_one_by_one.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/prepared_mixes.h"
#include "palette_mixer/recipe_pick.h"

namespace pm = hueloom::palette_mixer;

namespace {

// Every kind of mixture, 13 steps: the largest generation the application runs.
constexpr pm::GenerationOptions kOptions{.includeTertiary = true, .includeQuaternary = true, .steps = 13};
constexpr std::uint32_t kRandomWeightsSeed = 2026;

// A broad 15-paint palette: whites, earths, cadmiums, blues, greens, a black.
const std::vector<pm::PaintColor>& palette() {
    static const std::vector<pm::PaintColor> paints = [] {
        const char* codes[] = {"101", "119", "120", "125", "126", "121", "504", "502", "402",
                               "401", "302", "113", "603", "511", "129"};
        std::vector<pm::PaintColor> list;
        const auto& catalogue = pm::PaintCatalog::loadEmbedded();
        for (const char* code : codes) {
            const auto* paint = pm::PaintCatalog::findByCode(catalogue, code);
            if (!paint) throw std::runtime_error(std::string("no catalogue paint ") + code);
            list.push_back(*paint);
        }
        return list;
    }();
    return paints;
}

bool shippedWeights() { return hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath).has_value(); }

const pm::PaintMixer& mixer() {
    static const pm::PaintMixer loaded = [] {
        pm::PaintMixer m;
        if (const auto bytes = hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath)) {
            m.loadFromBytes(*bytes);
        } else {
            m.loadFromBytes(hueloom::test::toBytes(hueloom::test::randomMixerFloats(kRandomWeightsSeed)));
        }
        return m;
    }();
    return loaded;
}

// The same mixer visiting every unit of every dense layer, as the kernel did
// before it learnt to leave out units that are zero across a tile.
const pm::PaintMixer& denseMixer() {
    static const pm::PaintMixer dense = [] {
        pm::PaintMixer m = mixer();
        m._setZeroSkipping(false);
        return m;
    }();
    return dense;
}

double batchedSeconds = 0;

void GenerateBatched(benchmark::State& state) {
    std::size_t count = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto mixes = pm::generatePalette(palette(), kOptions, &mixer());
        count = mixes.size();
        benchmark::DoNotOptimize(mixes.data());
    }
    batchedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     static_cast<double>(state.iterations());
    state.counters["mixtures"] = static_cast<double>(count);
    state.counters["shipped_weights"] = shippedWeights() ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

// The whole generation with the dense kernel: "skipping_speedup" is this
// time over GenerateBatched's.
void GenerateBatchedDense(benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto mixes = pm::generatePalette(palette(), kOptions, &denseMixer());
        benchmark::DoNotOptimize(mixes.data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations());
    if (batchedSeconds > 0) state.counters["skipping_speedup"] = seconds / batchedSeconds;
}

// The same mixtures, each through mixColorsNeural and the literal scalar
// network on one thread. "batched_speedup" is this time over GenerateBatched's.
void GenerateOneByOne(benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto mixes = pm::generatePaletteOneByOne(palette(), kOptions, &mixer());
        benchmark::DoNotOptimize(mixes.data());
        state.SetItemsProcessed(static_cast<std::int64_t>(mixes.size()));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations());
    if (batchedSeconds > 0) state.counters["batched_speedup"] = seconds / batchedSeconds;
}

const std::shared_ptr<const std::vector<pm::MixedColor>>& generated() {
    static const auto mixes = std::make_shared<const std::vector<pm::MixedColor>>(
        pm::generatePalette(palette(), kOptions, &mixer()));
    return mixes;
}

// Picked colours of a portrait and a landscape, with the focus that suits them.
struct Pick {
    pm::RgbColor color;
    bool flesh;
    bool landscape;
};
const Pick kPicks[] = {
    {{200, 155, 123}, true, false},  {{232, 190, 160}, false, false}, {{70, 110, 60}, false, true},
    {{120, 160, 210}, false, true},  {{128, 128, 128}, false, false}, {{40, 30, 35}, true, false},
};

void PrepareMixes(benchmark::State& state) {
    const auto& mixes = generated();  // generated before the clock starts
    for (auto _ : state) {
        const pm::PreparedMixes prepared(mixes, palette());
        benchmark::DoNotOptimize(prepared.facts().data());
    }
    state.counters["mixtures"] = static_cast<double>(generated()->size());
}

double preparedPickSeconds = 0;

void PickPrepared(benchmark::State& state) {
    const pm::PreparedMixes prepared(generated(), palette());
    std::size_t k = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Pick& pick = kPicks[k++ % std::size(kPicks)];
        const auto result = pm::pickRecipes(pm::pickedColorTarget(pick.color), prepared, pick.flesh, pick.landscape);
        benchmark::DoNotOptimize(result.matches.data());
    }
    preparedPickSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                          static_cast<double>(state.iterations());
    state.counters["mixtures"] = static_cast<double>(generated()->size());
}

// The same picks through the plain matcher, which works every mixture's paint
// facts out again. "prepared_speedup" is this time over PickPrepared's.
void PickOneByOne(benchmark::State& state) {
    std::size_t k = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Pick& pick = kPicks[k++ % std::size(kPicks)];
        const auto result = pm::pickRecipesOneByOne(pm::pickedColorTarget(pick.color), *generated(), palette(),
                                                    pick.flesh, pick.landscape);
        benchmark::DoNotOptimize(result.matches.data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations());
    if (preparedPickSeconds > 0) state.counters["prepared_speedup"] = seconds / preparedPickSeconds;
}

}  // namespace

BENCHMARK(GenerateBatched)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(GenerateBatchedDense)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(GenerateOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(PrepareMixes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PickPrepared)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PickOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

HUELOOM_BENCHMARK_MAIN()
