#pragma once
// Continuous search for the proportions of fixed paint sets that bring their
// predicted colour closest to the target: a damped Gauss–Newton
// (Levenberg–Marquardt) walk on the simplex of shares, the Jacobian taken by
// finite steps towards each paint. All sets advance together, one batched
// prediction per round, and the weaker half is dropped after the first
// rounds so the work goes where it pays.
#include <cstddef>
#include <vector>

#include "palette_mixer/mix_evaluator.h"

namespace hueloom::palette_mixer {

struct SearchSettings {
    int rounds = 10;          // rounds of every set still improving
    int screeningRounds = 2;  // rounds before only `keep` sets go on
    std::size_t keep = 8;
};

struct SearchResult {
    Proportions proportions;  // shares summing to 1; paints as started
    Prediction prediction;    // at `proportions`
};

// Improves each start (its paints fixed, its shares moved; shares may reach
// 0). Returns every start that went on to the end and every one dropped at
// screening with what it had reached, ordered by closeness, best first.
// Starts with fewer than one paint are ignored.
std::vector<SearchResult> searchProportions(const MixEvaluator& evaluator, const std::vector<Proportions>& starts,
                                            const SearchSettings& settings = {});

// Shares moved to sum to 1 with none negative (all equal when none is positive).
void normaliseShares(std::vector<double>& weights);

}  // namespace hueloom::palette_mixer
