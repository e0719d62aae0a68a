/*
 * Refines a paint recipe for a target by continuous search and returns it in whole percentages and
 * in a parts form. tuneRecipe seeds the search from the closest generated mixtures and keeps the
 * generated answer unless the tuned one is strictly closer. tunePalette seeds it from every single
 * paint and pair in the palette. Both run tuneFromStarts, which searches the starts, grows the
 * best few by one paint and searches again, then rounds the leaders and sorts them by predicted
 * distance. tunedFromWhole adds the parts form of the winner.
 */
#include "palette_mixer/recipe_tuning.h"

#include <algorithm>
#include <array>
#include <optional>
#include <numeric>
#include <set>

#include "common/errors.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/displayed_percentages.h"

namespace hueloom::palette_mixer {

namespace {

// Distinct paint sets the search starts from.
constexpr std::size_t kStartSets = 6;
// Of the searched sets, this many best get one more paint tried.
constexpr std::size_t kExtendedSets = 2;
// The share a paint added to a searched set starts at.
constexpr double kAddedShare = 0.08;
// Searched mixtures rounded to whole percentages at the end.
constexpr std::size_t kRoundedFinalists = 4;
// Generated mixtures looked at for starts, closest first.
constexpr std::size_t kGridCandidates = 400;
// The second paint's share in each pair start, so every pair is tried at 80:20, 50:50 and 20:80.
constexpr std::array<double, 3> kPairShares = {0.2, 0.5, 0.8};

// Sorted indices are the key for paint sets, so {2, 0} and {0, 2} count as one set.
std::vector<std::size_t> sortedPaints(const Proportions& p) {
    auto paints = p.paints;
    std::sort(paints.begin(), paints.end());
    return paints;
}

int clampPaints(int maxPaints) { return std::clamp(maxPaints, 1, kMaxTunedPaints); }

std::vector<std::size_t> allPaints(std::size_t n) {
    std::vector<std::size_t> paints(n);
    std::iota(paints.begin(), paints.end(), std::size_t{0});
    return paints;
}

// The recipe in the order it was predicted in: the mixer weighs its slots
// differently, so the listed order is part of what reproduces the colour.
RecipeParts codesWithCounts(const MixEvaluator& evaluator, const WholeRecipe& recipe) {
    RecipeParts parts;
    for (std::size_t i = 0; i < recipe.counts.size(); ++i) {
        parts.emplace_back(evaluator.palette()[recipe.proportions.paints[i]].code, recipe.counts[i]);
    }
    return parts;
}

// A generated recipe's paints as palette indices and its parts as shares;
// nothing when a code is not in the palette.
std::optional<Proportions> proportionsOf(const MixedColor& mix, std::span<const PaintColor> palette) {
    // Negative parts become 0 before the shares are normalised. One unknown code, or an empty
    // recipe, rejects the whole mixture.
    Proportions p;
    for (const auto& [code, part] : mix.mix) {
        const auto it = std::find_if(palette.begin(), palette.end(), [&](const PaintColor& c) { return c.code == code; });
        if (it == palette.end()) return std::nullopt;
        p.paints.push_back(static_cast<std::size_t>(it - palette.begin()));
        p.weights.push_back(std::max(part, 0));
    }
    if (p.paints.empty()) return std::nullopt;
    normaliseShares(p.weights);
    return p;
}

// The closest generated mixtures with distinct paint sets, the pick's best first.
std::vector<Proportions> gridStarts(const LabColor& target, const PreparedMixes& grid, const ColorMatch& gridBest,
                                    int maxPaints) {
    // Ranks generated mixtures by the OkLab distance of their cached facts to the target, not by
    // ranking score. Only the nearest kGridCandidates are sorted, by distance and then by index.
    const OkLabColor goal = labToOkLab(target);
    const auto& facts = grid.facts();
    std::vector<std::pair<double, std::size_t>> byDistance;
    byDistance.reserve(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) byDistance.emplace_back(deltaEOkLab(facts[i].okLab, goal), i);
    const std::size_t looked = std::min(kGridCandidates, byDistance.size());
    std::partial_sort(byDistance.begin(), byDistance.begin() + static_cast<std::ptrdiff_t>(looked), byDistance.end());

    std::vector<Proportions> starts;
    std::set<std::vector<std::size_t>> seen;
    // Skips mixtures over the paint limit, with unknown codes, or whose paint set is already a
    // start, and stops at kStartSets starts.
    const auto add = [&](const MixedColor& mix) {
        if (starts.size() >= kStartSets || mix.colorCount() > maxPaints) return;
        auto p = proportionsOf(mix, grid.paints());
        if (p && seen.insert(sortedPaints(*p)).second) starts.push_back(std::move(*p));
    };
    // The pick's best is offered first. It becomes a start whenever it fits the limit and its
    // codes resolve, whatever its OkLab rank.
    add(gridBest.mixedColor);
    for (std::size_t k = 0; k < looked; ++k) add(grid.mixes()[byDistance[k].second]);
    return starts;
}

}  // namespace

// Predicts every paint alone and, when two paints are allowed, every pair at three splits, all in
// one batch: 10 paints give 10 + 45 × 3 = 145 predictions. The stable sort by closeness, smallest
// first, keeps only the first-ranked split of each paint set, up to `count` sets.
std::vector<Proportions> openStarts(const MixEvaluator& evaluator, std::size_t count, int maxPaints) {
    const std::size_t n = evaluator.palette().size();
    std::vector<Proportions> tried;
    for (std::size_t i = 0; i < n; ++i) tried.push_back({{i}, {1.0}});
    for (std::size_t i = 0; i < n && maxPaints >= 2; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (const double share : kPairShares) tried.push_back({{i, j}, {1.0 - share, share}});
    const auto predictions = evaluator.predict(tried);
    std::vector<std::size_t> order(tried.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return predictions[a].closeness < predictions[b].closeness; });
    std::vector<Proportions> starts;
    std::set<std::vector<std::size_t>> seen;
    for (const std::size_t k : order) {
        if (starts.size() >= count) break;
        if (seen.insert(sortedPaints(tried[k])).second) starts.push_back(tried[k]);
    }
    return starts;
}

// `seen` is seeded with the leaders' own sets, so a grown set never repeats a searched one. Only
// leaders with room below maxPaints use up one of the `extended` slots. Each grown start scales
// the old shares by 0.92 and gives the new paint 0.08, so {0.6, 0.4} becomes {0.552, 0.368, 0.08}.
std::vector<Proportions> withOneMorePaint(std::span<const SearchResult> leaders, std::size_t extended,
                                          std::span<const std::size_t> extraPaints, int maxPaints) {
    std::vector<Proportions> starts;
    std::set<std::vector<std::size_t>> seen;
    for (const auto& leader : leaders) seen.insert(sortedPaints(leader.proportions));
    std::size_t done = 0;
    for (const auto& leader : leaders) {
        if (done >= extended) break;
        const Proportions& base = leader.proportions;
        if (static_cast<int>(base.paints.size()) >= maxPaints) continue;
        ++done;
        for (const std::size_t extra : extraPaints) {
            if (std::find(base.paints.begin(), base.paints.end(), extra) != base.paints.end()) continue;
            Proportions grown = base;
            for (auto& w : grown.weights) w *= 1.0 - kAddedShare;
            grown.paints.push_back(extra);
            grown.weights.push_back(kAddedShare);
            inPaletteOrder(grown);
            if (seen.insert(sortedPaints(grown)).second) starts.push_back(std::move(grown));
        }
    }
    return starts;
}

std::vector<WholeRecipe> tuneFromStarts(const MixEvaluator& evaluator, const std::vector<Proportions>& starts,
                                        std::span<const std::size_t> extraPaints, int maxPaints) {
    maxPaints = clampPaints(maxPaints);
    // Starts that are empty or over the clamped limit are dropped; with none left the result is
    // empty.
    std::vector<Proportions> allowed;
    for (const auto& start : starts)
        if (!start.paints.empty() && static_cast<int>(start.paints.size()) <= maxPaints) allowed.push_back(start);
    if (allowed.empty()) return {};

    auto leaders = searchProportions(evaluator, allowed);
    const auto grown = withOneMorePaint(leaders, kExtendedSets, extraPaints, maxPaints);
    if (!grown.empty()) {
        auto more = searchProportions(evaluator, grown);
        leaders.insert(leaders.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        // The sort is stable, so at equal closeness the first search's leaders stay ahead of the
        // grown ones.
        std::stable_sort(leaders.begin(), leaders.end(), [](const SearchResult& a, const SearchResult& b) {
            return a.prediction.closeness < b.prediction.closeness;
        });
    }

    std::vector<Proportions> finalists;
    for (const auto& leader : leaders) {
        if (finalists.size() >= kRoundedFinalists) break;
        finalists.push_back(leader.proportions);
    }
    auto rounded = roundToPercents(evaluator, finalists);
    // Re-sorted after rounding, because rounding moves each colour and can change which one is
    // closest.
    std::stable_sort(rounded.begin(), rounded.end(), [](const WholeRecipe& a, const WholeRecipe& b) {
        return a.prediction.distance < b.prediction.distance;
    });
    return rounded;
}

// The parts form is made from the rounded percent shares and predicted on its own, so partsHex and
// partsDistance can differ from hex and distance.
TunedRecipe tunedFromWhole(const MixEvaluator& evaluator, const WholeRecipe& recipe) {
    TunedRecipe tuned;
    tuned.percent = codesWithCounts(evaluator, recipe);
    tuned.hex = recipe.prediction.rgb.toHex();
    tuned.lab = rgbToLab(recipe.prediction.rgb);
    tuned.distance = recipe.prediction.distance;
    const WholeRecipe parts = partsForm(evaluator, recipe.proportions);
    tuned.parts = codesWithCounts(evaluator, parts);
    tuned.partsHex = parts.prediction.rgb.toHex();
    tuned.partsDistance = parts.prediction.distance;
    return tuned;
}

TunedRecipe tuneRecipe(const LabColor& target, const PreparedMixes& grid, const ColorMatch& gridBest,
                       const PaintMixer& mixer, const TuningOptions& options) {
    const int maxPaints = clampPaints(options.maxPaints);
    const MixEvaluator evaluator(grid.paints(), mixer, target, options.threads);
    const auto starts = gridStarts(target, grid, gridBest, maxPaints);
    const auto extra = allPaints(grid.paints().size());
    const auto rounded = tuneFromStarts(evaluator, starts, extra, maxPaints);
    // The tuned recipe must be strictly closer than the generated one; a tie keeps the generated
    // recipe.
    if (!rounded.empty() && rounded.front().prediction.distance < gridBest.distance) {
        return tunedFromWhole(evaluator, rounded.front());
    }

    // Nothing beat the generated recipe: it is the answer, as generated.
    TunedRecipe tuned;
    tuned.fromGrid = true;
    // The fallback's percentages come from displayedPercentages of the generated recipe, not from
    // a rounding search.
    tuned.percent = displayedPercentages(gridBest.mixedColor.mix);
    tuned.hex = gridBest.mixedColor.hex;
    tuned.lab = gridBest.mixedColor.lab;
    tuned.distance = gridBest.distance;
    // When a generated code is missing from the palette there is no parts form, and the parts
    // fields are left unset.
    if (const auto p = proportionsOf(gridBest.mixedColor, grid.paints())) {
        const WholeRecipe parts = partsForm(evaluator, *p);
        tuned.parts = codesWithCounts(evaluator, parts);
        tuned.partsHex = parts.prediction.rgb.toHex();
        tuned.partsDistance = parts.prediction.distance;
    }
    return tuned;
}

TunedRecipe tunePalette(const LabColor& target, std::span<const PaintColor> palette, const PaintMixer& mixer,
                        const TuningOptions& options) {
    // After this check, every paint alone is a start within the paint limit, which is at least 1,
    // so tuneFromStarts receives at least one allowed start.
    if (palette.empty()) throw InvalidArgumentError("palette", 0, "a palette needs at least one paint");
    const int maxPaints = clampPaints(options.maxPaints);
    const MixEvaluator evaluator(palette, mixer, target, options.threads);
    const auto starts = openStarts(evaluator, kStartSets, maxPaints);
    const auto extra = allPaints(palette.size());
    const auto rounded = tuneFromStarts(evaluator, starts, extra, maxPaints);
    return tunedFromWhole(evaluator, rounded.front());
}

}  // namespace hueloom::palette_mixer
