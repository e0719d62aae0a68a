// Fine-tuned recipes, the paint to add and the palette's reach on a
// fifteen-paint palette with three- and four-paint mixtures (113,765
// generated mixtures):
//   * the pick alone (the generated recipes of one picked colour), the
//     yardstick the fine-tuning is measured against;
//   * the fine-tuning of one pick (goal: 60 ms), over the fixed target set;
//   * the advice for one colour over the whole catalogue;
//   * the k-d tree over the mixtures (once per palette) and the reach map of
//     a 2048 × 2048 photograph (goal: 300 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "bench_main.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/mixture_index.h"
#include "palette_mixer/paint_advice.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/palette_reach.h"
#include "palette_mixer/recipe_pick.h"
#include "palette_mixer/recipe_tuning.h"
#include "palette_mixer/shipped_mixer.h"
#include "recipe_targets.h"
#include "synthetic_picture.h"

namespace hueloom::bench {

namespace pm = palette_mixer;

struct Palette15 {
    std::vector<pm::PaintColor> paints;
    std::unique_ptr<pm::PreparedMixes> mixes;
    std::vector<pm::LabColor> targets;
};

// Builds the shared fifteen-paint fixture on the first call, through a function-local static. Each
// benchmark calls it before its timed loop, so the setup cost stays out of the timings. If any
// code is missing from the catalogue, the lambda throws, the static stays unset, and the next call
// tries again.
const Palette15& palette15() {
    static const Palette15 palette = [] {
        Palette15 made;
        const auto& catalogue = pm::PaintCatalog::loadEmbedded();
        for (const auto& code : testing::fifteenPaintCodes()) {
            const auto* paint = pm::PaintCatalog::findByCode(catalogue, code);
            if (!paint) throw std::runtime_error("no paint " + code);
            made.paints.push_back(*paint);
        }
        // The OkLab values are computed while the vector is still local and mutable, and only then
        // is it moved into the const shared vector the prepared mixes hold.
        auto mixes = pm::generatePalette(made.paints, pm::GenerationOptions{}, &pm::shippedMixer());
        pm::precomputeOkLab(mixes);
        made.mixes = std::make_unique<pm::PreparedMixes>(
            std::make_shared<const std::vector<pm::MixedColor>>(std::move(mixes)), made.paints);
        for (const auto& target : testing::recipeTargets())
            made.targets.push_back(pm::pickedColorTarget(pm::RgbColor::fromHex(target.hex)));
        return made;
    }();
    return palette;
}

void BM_PickOnly(benchmark::State& state) {
    const auto& p = palette15();
    // Iteration n uses target n modulo the target count, so with ten targets the eleventh
    // iteration reuses the first; the target set must not be empty.
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& target = p.targets[k++ % p.targets.size()];
        benchmark::DoNotOptimize(pm::pickRecipes(target, *p.mixes, false, false));
    }
    // The label is set after the loop and only reports the mixture count; it does not affect the
    // timing.
    state.SetLabel(std::to_string(p.mixes->size()) + " mixtures");
}
BENCHMARK(BM_PickOnly)->Unit(benchmark::kMillisecond);

void BM_FineTuneOnePick(benchmark::State& state) {
    const auto& p = palette15();
    // The picks are made beforehand: the tuning is what runs after a pick.
    std::vector<pm::ColorMatch> best;
    // The picks are made outside the timed loop, so best[i] is the selected match for targets[i].
    for (const auto& target : p.targets) {
        const auto pick = pm::pickRecipes(target, *p.mixes, false, false);
        best.push_back(pick.matches[pick.selectedIndex]);
    }
    std::size_t k = 0;
    for (auto _ : state) {
        // One index serves both vectors, so each tuning starts from the pick made for its own
        // target.
        const std::size_t i = k++ % p.targets.size();
        benchmark::DoNotOptimize(pm::tuneRecipe(p.targets[i], *p.mixes, best[i], pm::shippedMixer()));
    }
    state.SetLabel("goal 60 ms; cycling " + std::to_string(p.targets.size()) + " targets");
}
BENCHMARK(BM_FineTuneOnePick)->Unit(benchmark::kMillisecond);

void BM_AdviseOneColour(benchmark::State& state) {
    const auto& p = palette15();
    // Takes the first four paints in the order of fifteenPaintCodes, so reordering that list
    // changes which palette is advised.
    const std::vector<pm::PaintColor> zorn(p.paints.begin(), p.paints.begin() + 4);
    const auto sky = pm::pickedColorTarget(pm::RgbColor::fromHex("#7FB2E0"));
    for (auto _ : state) {
        // The catalogue is fetched inside the loop, so its lookup cost is part of each timed run.
        benchmark::DoNotOptimize(pm::advise(sky, zorn, pm::PaintCatalog::loadEmbedded(), pm::shippedMixer()));
    }
    state.SetLabel("4-paint palette, whole catalogue");
}
BENCHMARK(BM_AdviseOneColour)->Unit(benchmark::kMillisecond);

void BM_MixtureIndexBuild(benchmark::State& state) {
    const auto& p = palette15();
    // Builds the index afresh each iteration, so only construction is timed.
    for (auto _ : state) benchmark::DoNotOptimize(pm::MixtureIndex::of(*p.mixes));
    state.SetLabel("once per palette");
}
BENCHMARK(BM_MixtureIndexBuild)->Unit(benchmark::kMillisecond);

void BM_ReachMap2048(benchmark::State& state) {
    const auto& p = palette15();
    // The index and the synthetic photograph are made once, outside the loop, so each iteration
    // times only measureReach.
    const auto index = pm::MixtureIndex::of(*p.mixes);
    const auto picture = testing::syntheticPhotograph(2048, 2048);
    std::size_t colours = 0;
    for (auto _ : state) {
        const auto reach = pm::measureReach(picture, *p.mixes, index, pm::shippedMixer());
        // Keeps the count from the last iteration for the label; it stays 0 if the loop never
        // runs.
        colours = reach.colors.size();
        benchmark::DoNotOptimize(reach);
    }
    state.SetLabel("goal 300 ms; " + std::to_string(colours) + " distinct colours");
}
BENCHMARK(BM_ReachMap2048)->Unit(benchmark::kMillisecond);

void BM_ReachShadeAndPreview2048(benchmark::State& state) {
    const auto& p = palette15();
    const auto index = pm::MixtureIndex::of(*p.mixes);
    const auto picture = testing::syntheticPhotograph(2048, 2048);
    // The reach is measured once; the loop times only the shade layer and the preview, both drawn
    // from this same picture and reach.
    const auto reach = pm::measureReach(picture, *p.mixes, index, pm::shippedMixer());
    for (auto _ : state) {
        benchmark::DoNotOptimize(pm::reachShadeLayer(picture, reach));
        benchmark::DoNotOptimize(pm::palettePreview(picture, reach));
    }
}
BENCHMARK(BM_ReachShadeAndPreview2048)->Unit(benchmark::kMillisecond);

}  // namespace hueloom::bench

HUELOOM_BENCHMARK_MAIN()
