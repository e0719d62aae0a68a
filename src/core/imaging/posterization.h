#pragma once
// Luminosity posterization: every opaque pixel's CIE L* snaps to the nearest
// of n evenly spaced levels (0, 100/(n−1), …, 100) while a* and b* stay, so the
// picture keeps its colours but shows a few flat value steps. Transparent
// pixels are copied unchanged; alpha is never altered. The input is not modified.
#include <cstdint>
#include <span>
#include <vector>

namespace hueloom::imaging {

// levels must be at least 2 (the controls offer 2..16); InvalidArgumentError otherwise.
std::vector<std::uint8_t> posterizeLuminosity(std::span<const std::uint8_t> data, int levels);

// The distance between two levels: 100 / (levels − 1).
double posterizationStep(int levels);

// The level L* snaps to: round(L / step) × step with halves away from zero, clamped to 0..100.
double posterizedLightness(double lightness, int levels);

}  // namespace hueloom::imaging
