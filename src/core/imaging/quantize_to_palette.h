#pragma once
// The dominant-colour step shared by the quantization and cutout filters.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "color_science/color_records.h"

namespace hueloom::imaging {

// Every fourth pixel in buffer order is a sample (pixel 0, 4, 8, … running on
// across row ends); only opaque ones are kept.
inline constexpr std::size_t kSamplePixelStride = 4;
inline constexpr int kMaxLloydRounds = 10;
// Lloyd rounds continue while some centre moves by more than this (ΔE).
inline constexpr double kCentreMovementLimit = 0.1;
// The most colours a palette may have (the controls offer at most 14).
inline constexpr int kMaxPaletteColors = 256;

// The recoloured bytes, or nothing when no sample was kept (every sampled
// pixel transparent). k must be 1..kMaxPaletteColors.
std::optional<std::vector<std::uint8_t>> quantizeSampledPixels(std::span<const std::uint8_t> data, int k);

// Index of the centre nearest to lab: the lowest index among those at the
// smallest distance.
std::size_t nearestCentre(const color_science::LabColor& lab, const std::vector<color_science::LabColor>& centres);

}  // namespace hueloom::imaging
