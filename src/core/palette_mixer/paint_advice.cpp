#include "palette_mixer/paint_advice.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <set>

#include "common/errors.h"

namespace hueloom::palette_mixer {

namespace {

// The palette's own recipes a candidate paint is tried with.
constexpr std::size_t kBaseRecipes = 3;
constexpr std::array<double, 2> kScreenShares = {0.15, 0.4};
// Screened paints tuned in full beyond the number of suggestions asked for.
constexpr std::size_t kExtraFinalists = 3;
// Screening mixtures of a finalist the full search starts from.
constexpr std::size_t kStartsPerFinalist = 4;
// Searched mixtures of a finalist rounded to whole percentages.
constexpr std::size_t kRoundedPerFinalist = 2;
constexpr std::size_t kOpenStartSets = 6;

struct Candidate {
    std::size_t index = 0;  // in the combined palette
    std::vector<std::size_t> tried;  // screening mixtures, by position in the batch
    double screened = std::numeric_limits<double>::infinity();
};

std::size_t candidateIn(const Proportions& p, std::size_t paletteSize) {
    for (const std::size_t paint : p.paints)
        if (paint >= paletteSize) return paint;
    return paletteSize;
}

}  // namespace

PaintAdvice advise(const LabColor& target, std::span<const PaintColor> palette, std::span<const PaintColor> catalogue,
                   const PaintMixer& mixer, const AdviceOptions& options) {
    if (palette.empty()) throw InvalidArgumentError("palette", 0, "a palette needs at least one paint");
    const int maxPaints = std::clamp(options.maxPaints, 1, kMaxTunedPaints);
    const std::size_t n = palette.size();

    // The palette first, then every catalogue paint it lacks, so the
    // palette's indices mean the same in both evaluators.
    std::vector<PaintColor> combined(palette.begin(), palette.end());
    std::set<std::string> inPalette;
    for (const auto& paint : palette) inPalette.insert(paint.code);
    for (const auto& paint : catalogue)
        if (inPalette.insert(paint.code).second) combined.push_back(paint);

    const MixEvaluator own(palette, mixer, target, options.threads);
    std::vector<std::size_t> paletteIndices(n);
    std::iota(paletteIndices.begin(), paletteIndices.end(), std::size_t{0});
    const auto ownRecipes =
        tuneFromStarts(own, openStarts(own, kOpenStartSets, maxPaints), paletteIndices, maxPaints);
    PaintAdvice advice;
    advice.paletteRecipe = tunedFromWhole(own, ownRecipes.front());
    advice.reach = advice.paletteRecipe.distance;
    if (combined.size() == n || options.count == 0) return advice;

    // Screening: each new paint alone, with each palette paint 1:1, and
    // added to the palette's best recipes at two shares.
    const MixEvaluator evaluator(combined, mixer, target, options.threads);
    std::vector<Candidate> candidates;
    std::vector<Proportions> batch;
    for (std::size_t q = n; q < combined.size(); ++q) {
        Candidate candidate;
        candidate.index = q;
        const auto add = [&](Proportions p) {
            candidate.tried.push_back(batch.size());
            batch.push_back(std::move(p));
        };
        add({{q}, {1.0}});
        if (maxPaints >= 2) {
            for (std::size_t x = 0; x < n; ++x) add({{x, q}, {0.5, 0.5}});
        }
        for (std::size_t r = 0; r < std::min(kBaseRecipes, ownRecipes.size()); ++r) {
            const Proportions& base = ownRecipes[r].proportions;
            if (static_cast<int>(base.paints.size()) >= maxPaints) continue;
            for (const double share : kScreenShares) {
                Proportions grown = base;
                for (auto& w : grown.weights) w *= 1.0 - share;
                grown.paints.push_back(q);
                grown.weights.push_back(share);
                add(std::move(grown));
            }
        }
        candidates.push_back(std::move(candidate));
    }
    const auto screening = evaluator.predict(batch);
    for (auto& candidate : candidates) {
        for (const std::size_t k : candidate.tried) candidate.screened = std::min(candidate.screened, screening[k].closeness);
        // Closest screening mixtures first: the full search starts from those.
        std::stable_sort(candidate.tried.begin(), candidate.tried.end(),
                         [&](std::size_t a, std::size_t b) { return screening[a].closeness < screening[b].closeness; });
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.screened < b.screened; });
    const std::size_t finalists = std::min(candidates.size(), options.count + kExtraFinalists);

    // The full search of the finalists, all in one batch per round.
    std::vector<Proportions> starts;
    for (std::size_t f = 0; f < finalists; ++f) {
        const auto& tried = candidates[f].tried;
        for (std::size_t s = 0; s < std::min(kStartsPerFinalist, tried.size()); ++s) starts.push_back(batch[tried[s]]);
    }
    SearchSettings settings;
    settings.keep = starts.size();
    const auto searched = searchProportions(evaluator, starts, settings);
    std::vector<Proportions> toRound;
    std::vector<std::size_t> roundedPerPaint(combined.size(), 0);
    for (const auto& result : searched) {
        const std::size_t q = candidateIn(result.proportions, n);
        if (q >= combined.size() || roundedPerPaint[q] >= kRoundedPerFinalist) continue;
        ++roundedPerPaint[q];
        toRound.push_back(result.proportions);
    }
    const auto rounded = roundToPercents(evaluator, toRound);

    // Each finalist's closest rounded recipe that still holds it.
    std::vector<const WholeRecipe*> bestOf(combined.size(), nullptr);
    for (const auto& recipe : rounded) {
        const std::size_t q = candidateIn(recipe.proportions, n);
        if (q >= combined.size()) continue;
        if (!bestOf[q] || recipe.prediction.distance < bestOf[q]->prediction.distance) bestOf[q] = &recipe;
    }
    for (std::size_t f = 0; f < finalists; ++f) {
        const std::size_t q = candidates[f].index;
        PaintSuggestion suggestion;
        suggestion.paint = combined[q];
        if (bestOf[q] && bestOf[q]->prediction.distance < advice.reach) {
            suggestion.recipe = tunedFromWhole(evaluator, *bestOf[q]);
            suggestion.distance = suggestion.recipe.distance;
        } else {
            suggestion.recipe = advice.paletteRecipe;
            suggestion.distance = advice.reach;
        }
        advice.suggestions.push_back(std::move(suggestion));
    }
    // Catalogue order breaks ties: the combined index follows it.
    std::vector<std::size_t> order(advice.suggestions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (advice.suggestions[a].distance != advice.suggestions[b].distance)
            return advice.suggestions[a].distance < advice.suggestions[b].distance;
        return candidates[a].index < candidates[b].index;
    });
    std::vector<PaintSuggestion> ranked;
    for (std::size_t k = 0; k < std::min(options.count, order.size()); ++k)
        ranked.push_back(std::move(advice.suggestions[order[k]]));
    advice.suggestions = std::move(ranked);
    return advice;
}

}  // namespace hueloom::palette_mixer
