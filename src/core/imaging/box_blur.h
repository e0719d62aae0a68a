#pragma once
// The cutout filter's softening: a box blur of 2r + 1 pixels, first along
// rows, then along columns. Only opaque neighbours count (a transparent
// pixel's colour bytes never bleed in); positions beyond an edge take the
// edge pixel again; each channel is the integer mean (fraction dropped).
// Transparent pixels keep their bytes; alpha is never altered.
#include <cstdint>
#include <span>
#include <vector>

namespace hueloom::imaging {

// data holds width × height RGBA pixels; radius is at least 0.
std::vector<std::uint8_t> boxBlurOpaque(std::span<const std::uint8_t> data, int width, int height, int radius);

}  // namespace hueloom::imaging
