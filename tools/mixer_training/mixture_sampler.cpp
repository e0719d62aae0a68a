#include "mixture_sampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hueloom::tools {

namespace {
// Share of mixtures by number of paints: 1, 2, 3, 4, then 5..12.
constexpr double kOnePaint = 0.07;
constexpr double kTwoPaints = 0.33;
constexpr double kThreePaints = 0.25;
constexpr double kFourPaints = 0.25;
constexpr std::size_t kMaxPaints = 12;

// Share of mixtures whose proportions follow a generation gradient.
constexpr double kGradientShare = 0.45;
// Free proportions: log-uniform over this span, so minor parts of 1 % and
// less appear as often as dominant ones.
constexpr double kLogSpan = 5.0;  // e^−5 ≈ 0.7 % of the largest

using Ranges = std::vector<std::pair<double, double>>;
// The [start, end] percentages of the generation's three- and four-paint gradients.
const std::vector<Ranges> kTripleGradients = {{{80, 20}, {15, 45}, {5, 35}}, {{15, 40}, {80, 20}, {5, 40}},
                                              {{10, 35}, {10, 35}, {80, 30}}, {{50, 20}, {30, 45}, {20, 35}}};
const std::vector<Ranges> kQuadGradients = {{{70, 25}, {15, 30}, {10, 25}, {5, 20}},
                                            {{15, 25}, {70, 25}, {10, 30}, {5, 20}},
                                            {{10, 25}, {15, 25}, {70, 30}, {5, 20}},
                                            {{10, 25}, {10, 25}, {10, 25}, {70, 25}},
                                            {{40, 20}, {30, 25}, {20, 30}, {10, 25}}};

std::size_t drawCount(std::mt19937& rng) {
    const double u = unitInterval(rng);
    if (u < kOnePaint) return 1;
    if (u < kOnePaint + kTwoPaints) return 2;
    if (u < kOnePaint + kTwoPaints + kThreePaints) return 3;
    if (u < kOnePaint + kTwoPaints + kThreePaints + kFourPaints) return 4;
    return 5 + rng() % (kMaxPaints - 4);
}

std::vector<double> gradientWeights(std::mt19937& rng, std::size_t count) {
    const double t = unitInterval(rng);
    if (count == 2) {
        const double x = t * 98 + 1;  // the second paint's share, 1..99 %
        return {100 - x, x};
    }
    const auto& table = count == 3 ? kTripleGradients : kQuadGradients;
    const auto& ranges = table[rng() % table.size()];
    const double cap = 100.0 - static_cast<double>(count - 1);
    std::vector<double> weights;
    for (const auto& [start, end] : ranges) weights.push_back(std::clamp(start + (end - start) * t, 1.0, cap));
    return weights;
}

std::vector<double> freeWeights(std::mt19937& rng, std::size_t count) {
    std::vector<double> weights(count);
    const bool logUniform = rng() % 2 == 0;
    for (auto& w : weights) w = logUniform ? std::exp(-kLogSpan * unitInterval(rng)) : 0.01 + unitInterval(rng);
    return weights;
}
}  // namespace

double unitInterval(std::mt19937& rng) { return static_cast<double>(rng()) / 4294967296.0; }

SampledMixture sampleMixture(std::mt19937& rng, std::size_t paintCount) {
    const std::size_t count = std::min(drawCount(rng), paintCount);
    SampledMixture mixture;
    // Distinct paints by partial Fisher–Yates over the catalogue indices.
    std::vector<std::size_t> pool(paintCount);
    for (std::size_t k = 0; k < paintCount; ++k) pool[k] = k;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t pick = k + rng() % (paintCount - k);
        std::swap(pool[k], pool[pick]);
        mixture.paints.push_back(pool[k]);
    }
    const bool gradient = count >= 2 && count <= 4 && unitInterval(rng) < kGradientShare;
    mixture.weights = count == 1 ? std::vector<double>{1.0 + unitInterval(rng)}
                      : gradient ? gradientWeights(rng, count)
                                 : freeWeights(rng, count);
    // The gradient tables give the first slot the lead; a shuffle of the
    // (paint, weight) pairs spreads every role over every slot.
    for (std::size_t k = count; k > 1; --k) {
        const std::size_t j = rng() % k;
        std::swap(mixture.paints[k - 1], mixture.paints[j]);
        std::swap(mixture.weights[k - 1], mixture.weights[j]);
    }
    return mixture;
}

}  // namespace hueloom::tools
