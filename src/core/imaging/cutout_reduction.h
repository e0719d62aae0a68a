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
// Threaded over rows; the same bytes as its literal reference
// (core_reference/cutout_literal.h).
std::vector<std::uint8_t> reduceForCutout(const std::vector<std::uint8_t>& rgba, int width, int height,
                                          ImageSize target);

// The sampling both share.
namespace cutout_detail {

// Where output index i samples along an axis of `source` pixels reduced to `target`.
inline double samplePosition(int i, int source, int target) {
    if (target <= 1) return (source - 1) / 2.0;
    return static_cast<double>(i) * static_cast<double>(source - 1) / static_cast<double>(target - 1);
}

inline double interpolate(double p00, double p10, double p01, double p11, double fx, double fy) {
    return p00 * (1 - fx) * (1 - fy) + p10 * fx * (1 - fy) + p01 * (1 - fx) * fy + p11 * fx * fy;
}

}  // namespace cutout_detail

}  // namespace hueloom::imaging
