#pragma once
// Random training mixtures: which paints, in which slots, in what proportions.
#include <cstddef>
#include <random>
#include <vector>

namespace hueloom::tools {

struct SampledMixture {
    std::vector<std::size_t> paints;  // catalogue indices, in slot order
    std::vector<double> weights;      // one per paint, positive, any scale
};

// Draws from `paintCount` catalogue paints. Most mixtures have 1 to 4 paints
// with proportions that cover the generation gradients and beyond; some have
// 5 to 12 so every slot is trained. Paints land in random slot order.
SampledMixture sampleMixture(std::mt19937& rng, std::size_t paintCount);

// Uniform in [0, 1) from the generator's 32 bits, identical on every standard library.
double unitInterval(std::mt19937& rng);

}  // namespace hueloom::tools
