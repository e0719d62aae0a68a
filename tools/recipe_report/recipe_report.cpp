// Prints, as Markdown, how close the generated recipes and the fine-tuned
// ones come to a fixed set of picked colours for every preset palette (three-
// and four-paint mixtures on), and what the fine-tuning and the reach map cost.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/memory_reuse.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/mixture_index.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/palette.h"
#include "palette_mixer/palette_reach.h"
#include "palette_mixer/recipe_pick.h"
#include "palette_mixer/recipe_tuning.h"
#include "palette_mixer/shipped_mixer.h"
#include "recipe_targets.h"
#include "synthetic_picture.h"

namespace pm = hueloom::palette_mixer;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kReachRuns = 5;

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank.
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double shareWithin(const std::vector<double>& values, double limit) {
    const auto n = std::count_if(values.begin(), values.end(), [&](double v) { return v <= limit; });
    return values.empty() ? 0 : static_cast<double>(n) / static_cast<double>(values.size());
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of the whole process (all threads), in milliseconds: on a
// machine shared with other work, wall time measures the neighbours too.
double processorMilliseconds() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

std::vector<pm::PaintColor> paintsOf(const std::vector<std::string>& codes) {
    const auto& catalogue = pm::PaintCatalog::loadEmbedded();
    std::vector<pm::PaintColor> paints;
    for (const auto& code : codes) paints.push_back(*pm::PaintCatalog::findByCode(catalogue, code));
    return paints;
}

std::unique_ptr<pm::PreparedMixes> generated(const std::vector<pm::PaintColor>& paints) {
    auto mixes = pm::generatePalette(paints, pm::GenerationOptions{}, &pm::shippedMixer());
    pm::precomputeOkLab(mixes);
    return std::make_unique<pm::PreparedMixes>(std::make_shared<const std::vector<pm::MixedColor>>(std::move(mixes)),
                                               paints);
}

struct Measured {
    std::vector<double> grid, tuned, timesMs, processorMs;
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> byGroup;
    int worse = 0;
};

Measured measure(const std::vector<pm::PaintColor>& paints, const std::vector<hueloom::testing::RecipeTarget>& targets) {
    const auto mixes = generated(paints);
    Measured m;
    for (const auto& t : targets) {
        const auto target = pm::pickedColorTarget(pm::RgbColor::fromHex(t.hex));
        const auto pick = pm::pickRecipes(target, *mixes, false, false);
        const auto& best = pick.matches[pick.selectedIndex];
        const auto start = Clock::now();
        const double processorStart = processorMilliseconds();
        const auto tuned = pm::tuneRecipe(target, *mixes, best, pm::shippedMixer());
        m.timesMs.push_back(milliseconds(Clock::now() - start));
        m.processorMs.push_back(processorMilliseconds() - processorStart);
        m.grid.push_back(best.distance);
        m.tuned.push_back(tuned.distance);
        m.byGroup[t.group].first.push_back(best.distance);
        m.byGroup[t.group].second.push_back(tuned.distance);
        if (tuned.distance > best.distance) ++m.worse;
    }
    return m;
}

}  // namespace

int main() {
    hueloom::keepFreedMemoryForReuse();
    const auto targets = hueloom::testing::recipeTargets();
    std::map<std::string, int> groupSizes;
    for (const auto& t : targets) ++groupSizes[t.group];

    std::printf("# Generated and fine-tuned recipes\n\n");
    std::printf("Made by `scripts/recipe-report`; do not edit by hand.\n\n");
    std::printf("For every preset palette with three- and four-paint mixtures (13 steps), each\n"
                "target is picked as in the application (the pick's selected recipe is the\n"
                "\"grid\" recipe) and then fine-tuned. Distances are OkLab ΔE between the\n"
                "picked colour and the predicted colour of the recipe as a painter measures it\n"
                "(whole percentages for the fine-tuned one). %zu targets:", targets.size());
    bool first = true;
    for (const auto& [group, count] : groupSizes) {
        std::printf("%s %d %s", first ? "" : ",", count, group.c_str());
        first = false;
    }
    std::printf(" (the set is `tests/support/recipe_targets.h`).\n\n");

    std::printf("| Palette | Paints | Grid median | Grid p90 | Grid ≤ 0.02 | Tuned median | Tuned p90 | Tuned ≤ 0.02 "
                "| Tuned / grid median | Worse than grid | Beyond 0.04 after tuning |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> allGroups;
    std::vector<double> allTimes;
    int presetsMeetingGoal = 0, presets = 0, worseTotal = 0;
    std::string misses;
    for (const auto& preset : pm::palettePresets()) {
        const auto paints = paintsOf(preset.codes);
        const auto m = measure(paints, targets);
        const double gridMedian = percentile(m.grid, 0.5), tunedMedian = percentile(m.tuned, 0.5);
        ++presets;
        if (tunedMedian <= gridMedian / 2) {
            ++presetsMeetingGoal;
        } else {
            char line[160];
            std::snprintf(line, sizeof line, "%s%s %.2f of the grid median, %.0f %% of its picks beyond 0.04",
                          misses.empty() ? "" : "; ", std::string(preset.name).c_str(), tunedMedian / gridMedian,
                          100 * (1 - shareWithin(m.tuned, 0.04)));
            misses += line;
        }
        worseTotal += m.worse;
        std::printf("| %s | %zu | %.4f | %.4f | %.0f %% | %.4f | %.4f | %.0f %% | %.2f | %d | %.0f %% |\n",
                    std::string(preset.name).c_str(), paints.size(), gridMedian, percentile(m.grid, 0.9),
                    100 * shareWithin(m.grid, 0.02), tunedMedian, percentile(m.tuned, 0.9),
                    100 * shareWithin(m.tuned, 0.02), tunedMedian / gridMedian, m.worse,
                    100 * (1 - shareWithin(m.tuned, 0.04)));
        for (const auto& [group, values] : m.byGroup) {
            auto& into = allGroups[group];
            into.first.insert(into.first.end(), values.first.begin(), values.first.end());
            into.second.insert(into.second.end(), values.second.begin(), values.second.end());
        }
        allTimes.insert(allTimes.end(), m.timesMs.begin(), m.timesMs.end());
    }
    std::printf("\nGoal: the fine-tuned median at most half the grid median on every preset — met on %d of %d "
                "presets; fine-tuned worse than the grid on %d of %zu picks.\n\n",
                presetsMeetingGoal, presets, worseTotal, static_cast<std::size_t>(presets) * targets.size());
    if (!misses.empty()) {
        std::printf("Missed on: %s. Fine-tuning moves shares within what the paints can mix; it cannot leave the "
                    "palette's gamut. The OkLab grid spans every hue, so a palette without a blue or a green (Zorn, "
                    "Earth) has most of those targets out of reach, where the best any recipe can do is the gamut's "
                    "edge, and the median lands among them (the last column). The kinds of targets a painter picks "
                    "inside the palette's range show the gain below.\n\n",
                    misses.c_str());
    }

    std::printf("## By kind of target (all presets together)\n\n");
    std::printf("| Targets | Picks | Grid median | Tuned median | Grid ≤ 0.02 | Tuned ≤ 0.02 |\n|---|---:|---:|---:|---:|---:|\n");
    for (const auto& [group, values] : allGroups) {
        std::printf("| %s | %zu | %.4f | %.4f | %.0f %% | %.0f %% |\n", group.c_str(), values.first.size(),
                    percentile(values.first, 0.5), percentile(values.second, 0.5),
                    100 * shareWithin(values.first, 0.02), 100 * shareWithin(values.second, 0.02));
    }

    // Timings on the fifteen-paint palette of the benchmarks.
    const auto fifteen = paintsOf(hueloom::testing::fifteenPaintCodes());
    const auto timed = measure(fifteen, targets);
    const auto mixes = generated(fifteen);
    const auto indexStart = Clock::now();
    const auto index = pm::MixtureIndex::of(*mixes);
    const double indexMs = milliseconds(Clock::now() - indexStart);
    const auto picture = hueloom::testing::syntheticPhotograph(2048, 2048);
    std::vector<double> reachMs, reachProcessorMs;
    pm::PaletteReach reach;
    for (int run = 0; run < kReachRuns; ++run) {
        const auto start = Clock::now();
        const double processorStart = processorMilliseconds();
        reach = pm::measureReach(picture, *mixes, index, pm::shippedMixer());
        reachMs.push_back(milliseconds(Clock::now() - start));
        reachProcessorMs.push_back(processorMilliseconds() - processorStart);
    }

    std::printf("\n## Time\n\n");
    std::printf("Wall-clock on the machine that made this report (%u hardware threads; other work may have shared "
                "them), fifteen paints (%zu generated mixtures):\n\n",
                std::max(1u, std::thread::hardware_concurrency()), mixes->size());
    std::printf("| Work | Median | p90 | Processor time, median (all threads) | Goal |\n|---|---:|---:|---:|---:|\n");
    std::printf("| Fine-tuning one pick (%zu picks) | %.1f ms | %.1f ms | %.1f ms | 60 ms |\n", timed.timesMs.size(),
                percentile(timed.timesMs, 0.5), percentile(timed.timesMs, 0.9), percentile(timed.processorMs, 0.5));
    std::printf("| Reach map, 2048 × 2048 photograph (%zu colours, %d runs) | %.1f ms | %.1f ms | %.1f ms | 300 ms |\n",
                reach.colors.size(), kReachRuns, percentile(reachMs, 0.5), percentile(reachMs, 0.9),
                percentile(reachProcessorMs, 0.5));
    std::printf("| k-d tree over the mixtures (once per palette) | %.1f ms | | | |\n", indexMs);
    std::printf("\nFifteen paints: grid median %.4f, fine-tuned median %.4f; the photograph is within 0.02 for "
                "%.0f %% and within 0.04 for %.0f %% of its pixels.\n",
                percentile(timed.grid, 0.5), percentile(timed.tuned, 0.5), 100 * reach.within02,
                100 * reach.within04);
    return 0;
}
