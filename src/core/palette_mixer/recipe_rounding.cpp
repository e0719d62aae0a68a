/*
 * Rounds continuous paint shares to whole numbers and predicts the colour each rounding gives.
 * apportionShares does the largest-remainder split. roundToPercents starts every mixture from its
 * split to 100, then moves single percents while that lowers the predicted distance, with one
 * batched prediction per round for all mixtures. partsForm rounds to every small total, reduces by
 * common factors and predicts the closest few forms. wholeRecipe drops zero counts, so the paints
 * predicted are exactly the ones returned.
 */
#include "palette_mixer/recipe_rounding.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "common/errors.h"
#include "palette_mixer/proportion_search.h"

namespace hueloom::palette_mixer {

namespace {

constexpr int kWholePercent = 100;
// Rounds of single-point moves; each costs one prediction per neighbour.
constexpr int kPercentImprovementRounds = 4;
// Parts forms predicted per mixture: the nearest in shares of all totals.
constexpr std::size_t kPartsCandidates = 8;

// `counts` runs parallel to mixture.paints. For example {60, 0, 40} keeps paints 0 and 2 with
// shares 0.6 and 0.4, and any count of 0 or less drops its paint.
WholeRecipe wholeRecipe(const Proportions& mixture, const std::vector<int>& counts) {
    WholeRecipe recipe;
    const int total = std::accumulate(counts.begin(), counts.end(), 0);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] <= 0) continue;
        recipe.proportions.paints.push_back(mixture.paints[i]);
        recipe.proportions.weights.push_back(static_cast<double>(counts[i]) / total);
        recipe.counts.push_back(counts[i]);
    }
    return recipe;
}

// Every recipe that moves one point from one paint to another.
std::vector<std::vector<int>> neighbours(const std::vector<int>& counts) {
    // With n paints, k of them holding a count, this yields k × (n − 1) candidates, and the sum
    // never changes. For example {60, 40} gives {59, 41} and {61, 39}. Moving a paint's last point
    // leaves it at 0, so wholeRecipe drops it. Moving a point onto a 0 brings a paint back.
    std::vector<std::vector<int>> result;
    for (std::size_t from = 0; from < counts.size(); ++from) {
        if (counts[from] == 0) continue;
        for (std::size_t to = 0; to < counts.size(); ++to) {
            if (to == from) continue;
            auto moved = counts;
            --moved[from];
            ++moved[to];
            // Keep at least one paint in the recipe.
            if (std::accumulate(moved.begin(), moved.end(), 0) > 0) result.push_back(std::move(moved));
        }
    }
    return result;
}

// `improving` turns false on the first round in which no neighbour beats the current prediction.
// From then on the mixture is left out of the batches.
struct Rounding {
    Proportions mixture;     // the paints, in the order `counts` follows
    std::vector<int> counts; // may hold zeros while moving
    Prediction prediction;
    bool improving = true;
};

}  // namespace

// Example: shares {0.333, 0.333, 0.334} with total 100 floor to {33, 33, 33}, with remainders
// about {0.3, 0.3, 0.4}. The missing point goes to the largest remainder, giving {33, 33, 34}.
// Negative shares count as 0.
std::vector<int> apportionShares(std::span<const double> shares, int total) {
    std::vector<int> counts(shares.size(), 0);
    std::vector<double> remainder(shares.size(), 0);
    int assigned = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const double exact = std::max(shares[i], 0.0) * total;
        counts[i] = static_cast<int>(std::floor(exact));
        remainder[i] = exact - counts[i];
        assigned += counts[i];
    }
    std::vector<std::size_t> order(shares.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
    // Missing points go out one per share in remainder order, wrapping round if the shares sum to
    // less than 1. Floors that already exceed `total` are not reduced.
    for (std::size_t k = 0; assigned < total && !order.empty(); ++assigned, k = (k + 1) % order.size()) ++counts[order[k]];
    return counts;
}

std::vector<WholeRecipe> roundToPercents(const MixEvaluator& evaluator, std::span<const Proportions> mixtures) {
    std::vector<Rounding> roundings;
    std::vector<Proportions> batch;
    for (const auto& mixture : mixtures) {
        Rounding rounding;
        rounding.mixture = mixture;
        rounding.counts = apportionShares(mixture.weights, kWholePercent);
        batch.push_back(wholeRecipe(mixture, rounding.counts).proportions);
        roundings.push_back(std::move(rounding));
    }
    // Predictions are read back by batch position, so they line up with `roundings` index for
    // index.
    auto predictions = evaluator.predict(batch);
    for (std::size_t r = 0; r < roundings.size(); ++r) roundings[r].prediction = predictions[r];

    // Steepest descent: each improving mixture moves to its lowest-distance neighbour, but only if
    // that distance is strictly below its current one.
    for (int round = 0; round < kPercentImprovementRounds; ++round) {
        batch.clear();
        std::vector<std::vector<std::vector<int>>> tried(roundings.size());
        for (std::size_t r = 0; r < roundings.size(); ++r) {
            if (!roundings[r].improving) continue;
            tried[r] = neighbours(roundings[r].counts);
            for (const auto& counts : tried[r]) batch.push_back(wholeRecipe(roundings[r].mixture, counts).proportions);
        }
        if (batch.empty()) break;
        predictions = evaluator.predict(batch);
        // `next` marks where this mixture's run of neighbours starts in the flat batch. It skips
        // stopped mixtures exactly as the batch did.
        std::size_t next = 0;
        for (std::size_t r = 0; r < roundings.size(); ++r) {
            Rounding& rounding = roundings[r];
            if (!rounding.improving) continue;
            std::size_t best = tried[r].size();
            double bestDistance = rounding.prediction.distance;
            for (std::size_t n = 0; n < tried[r].size(); ++n) {
                if (predictions[next + n].distance < bestDistance) {
                    bestDistance = predictions[next + n].distance;
                    best = n;
                }
            }
            if (best < tried[r].size()) {
                rounding.counts = tried[r][best];
                rounding.prediction = predictions[next + best];
            } else {
                rounding.improving = false;
            }
            next += tried[r].size();
        }
    }

    std::vector<WholeRecipe> result;
    result.reserve(roundings.size());
    for (const auto& rounding : roundings) {
        WholeRecipe recipe = wholeRecipe(rounding.mixture, rounding.counts);
        recipe.prediction = rounding.prediction;
        result.push_back(std::move(recipe));
    }
    return result;
}

WholeRecipe partsForm(const MixEvaluator& evaluator, const Proportions& mixture) {
    const int paintCount = static_cast<int>(mixture.paints.size());
    if (paintCount == 0 || paintCount > kMaxTotalParts) {
        throw InvalidArgumentError("paints", paintCount, "a parts form needs 1 to 20 paints");
    }
    std::vector<double> shares = mixture.weights;
    normaliseShares(shares);

    struct Candidate {
        std::vector<int> counts;
        double shareError;
    };
    std::set<std::vector<int>> seen;
    std::vector<Candidate> candidates;
    // Example with shares {0.75, 0.25}: total 2 gives {1, 1} with error 0.5, and total 4 gives {3,
    // 1} with error 0. Total 8 apportions rest {5, 1} to {6, 2}, which reduces to {3, 1} and is
    // skipped as already seen.
    for (int total = paintCount; total <= kMaxTotalParts; ++total) {
        // Everyone gets one part first so no paint of the recipe disappears.
        std::vector<double> rest(shares.size());
        for (std::size_t i = 0; i < shares.size(); ++i) rest[i] = std::max(shares[i] * total - 1.0, 0.0);
        const double restTotal = std::accumulate(rest.begin(), rest.end(), 0.0);
        // If no share exceeds one part's worth, rest stays all zeros. apportionShares then deals
        // out the spare parts in paint order.
        if (restTotal > 0) {
            for (auto& r : rest) r /= restTotal;
        }
        auto counts = apportionShares(rest, total - paintCount);
        for (auto& c : counts) ++c;
        int divisor = 0;
        // Every count is at least 1, so the gcd is at least 1 and each division is exact.
        for (const int c : counts) divisor = std::gcd(divisor, c);
        for (auto& c : counts) c /= divisor;
        if (!seen.insert(counts).second) continue;
        const int sum = std::accumulate(counts.begin(), counts.end(), 0);
        double error = 0;
        // Share error is the sum of absolute differences between the form's fractions and the
        // continuous shares.
        for (std::size_t i = 0; i < counts.size(); ++i) error += std::abs(static_cast<double>(counts[i]) / sum - shares[i]);
        candidates.push_back({std::move(counts), error});
    }
    // The sort is stable, so among equal errors the forms from smaller totals, found first,
    // survive the cut to kPartsCandidates.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.shareError < b.shareError; });
    if (candidates.size() > kPartsCandidates) candidates.resize(kPartsCandidates);

    std::vector<Proportions> batch;
    for (const auto& candidate : candidates) batch.push_back(wholeRecipe(mixture, candidate.counts).proportions);
    const auto predictions = evaluator.predict(batch);
    std::size_t best = 0;
    // The lowest predicted distance wins. An exact tie goes to fewer parts in all, then to the
    // earlier candidate.
    for (std::size_t k = 1; k < candidates.size(); ++k) {
        const auto total = [&](std::size_t i) {
            return std::accumulate(candidates[i].counts.begin(), candidates[i].counts.end(), 0);
        };
        if (predictions[k].distance < predictions[best].distance ||
            (predictions[k].distance == predictions[best].distance && total(k) < total(best))) {
            best = k;
        }
    }
    WholeRecipe recipe = wholeRecipe(mixture, candidates[best].counts);
    recipe.prediction = predictions[best];
    return recipe;
}

}  // namespace hueloom::palette_mixer
