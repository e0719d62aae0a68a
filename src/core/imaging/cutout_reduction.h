#pragma once
// Bilinear reduction of an RGBA image to the geometric cutout's working size
// (at most 800 pixels on the longer side), corners aligned.
#include <cstdint>
#include <vector>

#include "imaging/downsampling.h"

namespace hueloom::imaging {

inline constexpr int kCutoutMaxSide = 800;

// The input size when both sides fit, else the longer side becomes 800 and the
// shorter one keeps the aspect ratio, rounded, and never drops below 1 pixel:
// a 4000 × 3 strip still gives an 800 × 1 image rather than nothing.
ImageSize cutoutWorkingSize(int width, int height);

// Reduces to cutoutWorkingSize; every channel (alpha too) is interpolated
// between the four neighbours of the sample point, rounded and clamped. A
// side that comes out as a single pixel samples the middle of the input
// along that axis, since corner alignment needs two pixels.
// Threaded over rows; the same bytes as reduceForCutoutLiteral.
std::vector<std::uint8_t> reduceForCutout(const std::vector<std::uint8_t>& rgba, int width, int height,
                                          ImageSize target);
std::vector<std::uint8_t> reduceForCutoutLiteral(const std::vector<std::uint8_t>& rgba, int width, int height,
                                                 ImageSize target);

}  // namespace hueloom::imaging
