#pragma once
// The percentages a painter reads. Generated parts are rounded one by one, so
// a recipe's parts can add up to 99 or 101 ("26 % + 75 %"); stored mixtures
// and caches keep them as they are, and everything shown is apportioned here
// to add up to exactly 100.
#include <span>
#include <vector>

#include "palette_mixer/mixed_color.h"

namespace hueloom::palette_mixer {

// Whole percentages proportional to `parts`, summing to exactly 100, by the
// largest-remainder method: every part gets the floor of its exact share and
// the points still missing go one each to the largest fractional remainders;
// equal remainders go to the earlier part (the mix's order), so the answer
// is the same on every run. Parts already summing to 100 come back unchanged,
// a zero part stays zero, and all-zero (or no) parts come back as they are.
// Throws InvalidArgumentError for a negative part.
std::vector<int> apportionPercentages(std::span<const int> parts);

// The mix with its parts apportioned as above, codes in the same order.
RecipeParts displayedPercentages(const RecipeParts& mix);

}  // namespace hueloom::palette_mixer
