/*
 * Runs a pick on prepared facts. It ranks all mixtures for kFirstPassResults without the diversity
 * rule, then keeps entries within 3 × the first entry's distance + 0.01. It ranks those again with
 * the rule and selects the lowest score. Index vectors map ranking positions back to positions in
 * the prepared list.
 */
#include "palette_mixer/recipe_pick.h"

#include <cmath>

#include "color_science/conversions.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/recipe_ranking.h"

namespace hueloom::palette_mixer {

namespace {

constexpr double kThresholdFactor = 3;
constexpr double kThresholdMargin = 0.01;

// Plain OkLab distance, without bonuses or penalties.
double distanceTo(const ranking::TargetContext& context, const MixtureFacts& facts) {
    return deltaEOkLab(context.targetOkLab, facts.okLab);
}

// Ranks the mixtures `indices` (positions in the prepared list) as
// findClosestMatches ranks a list holding those mixtures in that order.
std::vector<ranking::Scored> rankPrepared(const ranking::TargetContext& context, const PreparedMixes& prepared,
                                          const std::vector<std::size_t>& indices, int maxResults,
                                          double minColorDistance) {
    const auto& facts = prepared.facts();
    std::vector<ranking::Scored> scored;
    scored.reserve(indices.size());
    // Position k indexes `indices`, not the prepared list; the lambdas and toMatches translate it
    // through indices[k].
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const MixtureFacts& f = facts[indices[k]];
        const double distance = distanceTo(context, f);
        scored.push_back({ranking::score(context, f, distance), distance, k});
    }
    // Without the diversity rule only the first maxResults can be chosen, so
    // the rest need not be sorted.
    const bool prefixSuffices = maxResults < 2 || minColorDistance <= 0;
    // The first pass (12 results, distance 0) needs only its best 12 ordered. The refinement (9
    // results, distance 0.015) needs every candidate ordered.
    const std::size_t needed = prefixSuffices ? static_cast<std::size_t>(std::max(maxResults, 0)) : scored.size();
    const auto sorted = ranking::bestInOrder(std::move(scored), needed);
    return ranking::selectAndArrange(
        context, sorted, maxResults, minColorDistance,
        [&](std::size_t k) -> const MixtureFacts& { return facts[indices[k]]; },
        [&](std::size_t k) -> const LabColor& { return prepared.mixes()[indices[k]].lab; });
}

std::vector<ColorMatch> toMatches(const PreparedMixes& prepared, const std::vector<std::size_t>& indices,
                                  const std::vector<ranking::Scored>& ranked) {
    std::vector<ColorMatch> matches;
    matches.reserve(ranked.size());
    for (const auto& entry : ranked) {
        matches.push_back({prepared.mixes()[indices[entry.position]], entry.distance, entry.score});
    }
    return matches;
}

// The identity map 0 … count−1, so first-pass positions equal prepared positions.
std::vector<std::size_t> allIndices(std::size_t count) {
    std::vector<std::size_t> indices(count);
    for (std::size_t i = 0; i < count; ++i) indices[i] = i;
    return indices;
}

// For example, a first distance of 0.02 gives 3·0.02 + 0.01 = 0.07.
double thresholdOf(double firstDistance) { return kThresholdFactor * firstDistance + kThresholdMargin; }

}  // namespace

LabColor pickedColorTarget(const RgbColor& picked) {
    constexpr std::uint32_t kOpaque = 0xFF000000u;
    // Packs the colour as 0xAARRGGBB with full alpha. `& 0xFF` keeps only the low 8 bits of each
    // channel.
    const std::uint32_t argb = kOpaque | static_cast<std::uint32_t>(picked.r & 0xFF) << 16 |
                               static_cast<std::uint32_t>(picked.g & 0xFF) << 8 |
                               static_cast<std::uint32_t>(picked.b & 0xFF);
    const auto lab = color_science::colorToLab(argb);
    return LabColor{lab.L, lab.a, lab.b};
}

std::vector<ColorMatch> firstPass(const LabColor& target, const PreparedMixes& prepared, bool fleshFocus,
                                  bool landscapeFocus) {
    const auto context = ranking::makeContext(target, fleshFocus, landscapeFocus);
    const auto indices = allIndices(prepared.size());
    return toMatches(prepared, indices, rankPrepared(context, prepared, indices, kFirstPassResults, 0.0));
}

// The threshold comes from the first entry's distance, and the first pass's order is kept. An
// empty input gives no candidates.
std::vector<ColorMatch> refinementCandidates(const std::vector<ColorMatch>& firstPassMatches) {
    std::vector<ColorMatch> candidates;
    if (firstPassMatches.empty()) return candidates;
    const double threshold = thresholdOf(firstPassMatches.front().distance);
    for (const auto& match : firstPassMatches) {
        if (match.distance <= threshold) candidates.push_back(match);
    }
    return candidates;
}

std::size_t lowestScoreIndex(const std::vector<ColorMatch>& matches) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < matches.size(); ++k) {
        // A strict < keeps the earliest entry on ties. An empty list gives 0.
        if (matches[k].score < matches[best].score) best = k;
    }
    return best;
}

RecipePick pickRecipes(const LabColor& target, const PreparedMixes& prepared, bool fleshFocus, bool landscapeFocus) {
    const auto context = ranking::makeContext(target, fleshFocus, landscapeFocus);
    const auto all = allIndices(prepared.size());
    const auto first = rankPrepared(context, prepared, all, kFirstPassResults, 0.0);
    // No mixtures means an empty pick, with selectedIndex 0.
    if (first.empty()) return {};

    const double threshold = thresholdOf(first.front().distance);
    std::vector<std::size_t> candidates;
    for (const auto& entry : first) {
        // Because `all` is the identity, `candidates` holds prepared positions in the first pass's
        // order.
        if (entry.distance <= threshold) candidates.push_back(all[entry.position]);
    }
    const auto refined = rankPrepared(context, prepared, candidates, kRefinedResults, kDefaultMinColorDistance);

    RecipePick pick;
    // The refined positions index `candidates`, and toMatches resolves them to mixtures.
    // selectedIndex is a position in these arranged matches.
    pick.matches = toMatches(prepared, candidates, refined);
    pick.selectedIndex = lowestScoreIndex(pick.matches);
    return pick;
}

}  // namespace hueloom::palette_mixer
