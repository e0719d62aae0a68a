#pragma once
// Paint-range compression: the L* range 0..100 of every opaque pixel is
// squeezed linearly into minL..maxL (6..97 in the application, the values
// paint can reach), a* and b* kept. Transparent pixels are copied unchanged;
// alpha is never altered. The input is not modified.
#include <cstdint>
#include <span>
#include <vector>

namespace hueloom::imaging {

inline constexpr double kPaintRangeMinL = 6.0;
inline constexpr double kPaintRangeMaxL = 97.0;

std::vector<std::uint8_t> compressPaintRange(std::span<const std::uint8_t> data, double minL, double maxL);

// minL + (L / 100) × (maxL − minL).
inline double compressedLightness(double lightness, double minL, double maxL) {
    return minL + (lightness / 100) * (maxL - minL);
}

}  // namespace hueloom::imaging
