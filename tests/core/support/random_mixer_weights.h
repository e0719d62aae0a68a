#pragma once
// Deterministic, portable weights for exercising the paint mixer without the
// shipped file: uniform values scaled by each layer's fan-in, so activations
// stay in a realistic range and plenty of them are negative before ReLU.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "palette_mixer/neural/weight_layout.h"

namespace hueloom::test {

// Uniform in [0, 1) from the generator's 32 bits, the same on every standard library.
inline double unitInterval(std::mt19937& rng) { return static_cast<double>(rng()) / 4294967296.0; }

inline double symmetric(std::mt19937& rng, double halfWidth) { return (2 * unitInterval(rng) - 1) * halfWidth; }

inline std::vector<float> randomMixerFloats(std::uint32_t seed) {
    namespace layout = palette_mixer::weight_layout;
    // Fan-in of each array's layer; 0 marks the normalisation's scale and offset.
    constexpr std::size_t kIn = layout::kInputs, kW0 = layout::kWidth0, kW1 = layout::kWidth1, kW3 = layout::kWidth3;
    constexpr std::size_t kFanIn[16] = {kIn, kIn, kW0, kW0, kW1, kW1, 0, 0, kW1, kW1, kW1, kW1, kW1, kW1, kW3, kW3};
    std::mt19937 rng(seed);
    std::vector<float> floats(layout::kTotalFloats);
    for (std::size_t k = 0; k < layout::kRanges.size(); ++k) {
        const auto& range = layout::kRanges[k];
        for (std::size_t i = range.begin; i < range.end(); ++i) {
            double value;
            if (k == layout::kResBn0Scale) {
                value = 0.5 + unitInterval(rng);
            } else if (k == layout::kResBn0Offset) {
                value = symmetric(rng, 0.2);
            } else {
                value = symmetric(rng, std::sqrt(6.0 / static_cast<double>(kFanIn[k])));
            }
            floats[i] = static_cast<float>(value);
        }
    }
    return floats;
}

inline std::vector<std::byte> toBytes(const std::vector<float>& floats) {
    std::vector<std::byte> bytes(floats.size() * sizeof(float));
    std::memcpy(bytes.data(), floats.data(), bytes.size());
    return bytes;
}

}  // namespace hueloom::test
