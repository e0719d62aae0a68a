/*
 * Ranks every mixture for a target. Each mixture gets its facts, its OkLab distance and a score
 * from ranking::score. The list is stable-sorted by score, and ranking::selectAndArrange picks and
 * orders entries by their position in the input. The refinement runs the same ranking again on the
 * candidates' mixtures.
 */
#include "palette_mixer/recipe_matcher.h"

#include <algorithm>
#include <cmath>

#include "palette_mixer/conversions.h"
#include "palette_mixer/recipe_ranking.h"
#include "palette_mixer/recipe_rules.h"

namespace hueloom::palette_mixer {

namespace {

// NaN scores sort after all numbers. Two NaNs compare equal, so they keep their input order.
bool scoreBefore(const ranking::Scored& x, const ranking::Scored& y) {
    return !std::isnan(x.score) && (std::isnan(y.score) || x.score < y.score);
}

}  // namespace

std::vector<ColorMatch> findClosestMatches(const LabColor& target, std::span<const MixedColor> mixes,
                                           std::span<const PaintColor> paints, int maxResults, bool fleshFocus,
                                           bool landscapeFocus, double minColorDistance) {
    const auto context = ranking::makeContext(target, fleshFocus, landscapeFocus);
    std::vector<MixtureFacts> facts;
    facts.reserve(mixes.size());
    std::vector<ranking::Scored> scored;
    scored.reserve(mixes.size());
    for (std::size_t i = 0; i < mixes.size(); ++i) {
        // Facts are computed afresh on each call from `paints`, unlike the prepared path in
        // recipe_pick.
        facts.push_back(mixtureFacts(mixes[i], paints));
        const double distance = deltaEOkLab(context.targetOkLab, facts.back().okLab);
        scored.push_back({ranking::score(context, facts.back(), distance), distance, i});
    }
    // Stable: many mixtures predict the same 8-bit colour, and the recipe
    // shown must not depend on how the sort library orders ties.
    std::stable_sort(scored.begin(), scored.end(), scoreBefore);

    // Each entry's position is an index into `mixes`, and the lambdas resolve it to facts and Lab.
    const auto arranged = ranking::selectAndArrange(
        context, scored, maxResults, minColorDistance,
        [&](std::size_t i) -> const MixtureFacts& { return facts[i]; },
        [&](std::size_t i) -> const LabColor& { return mixes[i].lab; });
    std::vector<ColorMatch> matches;
    matches.reserve(arranged.size());
    for (const auto& entry : arranged) matches.push_back({mixes[entry.position], entry.distance, entry.score});
    return matches;
}

// Copies the candidates' mixtures in their order and ranks them afresh with at most
// kRefinedResults and the default minimum distance. The candidates' earlier scores are discarded.
std::vector<ColorMatch> _refineAndSelect(const RefineParams& params) {
    std::vector<MixedColor> mixes;
    mixes.reserve(params.candidates.size());
    for (const auto& match : params.candidates) mixes.push_back(match.mixedColor);
    return findClosestMatches(params.target, mixes, params.paints, kRefinedResults, params.fleshFocus,
                              params.landscapeFocus, kDefaultMinColorDistance);
}

}  // namespace hueloom::palette_mixer
