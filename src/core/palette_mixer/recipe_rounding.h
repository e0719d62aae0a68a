#pragma once
// Turns continuous shares into what a painter can measure: whole percentages
// summing to 100, and a small-integer parts form (at most 20 parts in all,
// e.g. 12 : 3 : 1). Rounding moves the colour, so every rounded form is
// predicted again and the rounding that lands closest is kept.
#include <cstddef>
#include <span>
#include <vector>

#include "palette_mixer/mix_evaluator.h"

namespace hueloom::palette_mixer {

// The most parts a parts form may have in all.
inline constexpr int kMaxTotalParts = 20;

// A recipe in whole numbers: each paint's count (percent or parts, none 0),
// the shares they stand for, and the prediction of exactly those shares.
struct WholeRecipe {
    Proportions proportions;  // weights = counts / total
    std::vector<int> counts;
    Prediction prediction;
};

// `shares` (summing to 1) as whole numbers summing to `total` by the largest
// remainder; equal remainders go to the earlier share. `total` ≥ 0.
std::vector<int> apportionShares(std::span<const double> shares, int total);

// Each mixture in whole percentages: the largest-remainder rounding, then
// single points moved between its paints while that brings the predicted
// colour closer (`distance`). A paint rounded to 0 is left out. One batched
// prediction per improvement round for all mixtures together.
std::vector<WholeRecipe> roundToPercents(const MixEvaluator& evaluator, std::span<const Proportions> mixtures);

// The parts form closest to the target among the roundings of the shares to
// every total from the paint count to kMaxTotalParts (each paint at least 1
// part, common factors divided out); ties go to fewer parts. A mixture of
// more than kMaxTotalParts paints cannot have one (InvalidArgumentError).
WholeRecipe partsForm(const MixEvaluator& evaluator, const Proportions& mixture);

}  // namespace hueloom::palette_mixer
