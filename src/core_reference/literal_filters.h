#pragma once
// The pixel filters written out one pixel at a time, straight from their
// formulas, with the plain conversions of conversions.h. They are the
// reference the fast filters are held to byte for byte (in the tests) and
// measured against (in the benchmarks); the application never calls them.
#include <cstdint>
#include <span>
#include <vector>

namespace hueloom::imaging::literal {

std::vector<std::uint8_t> posterizeLuminosity(std::span<const std::uint8_t> data, int levels);
std::vector<std::uint8_t> compressPaintRange(std::span<const std::uint8_t> data, double minL, double maxL);
std::vector<std::uint8_t> notanFilter(std::span<const std::uint8_t> data, double threshold);
std::vector<std::uint8_t> quantizeToPalette(std::span<const std::uint8_t> data, int k);
std::vector<std::uint8_t> boxBlurOpaque(std::span<const std::uint8_t> data, int width, int height, int radius);
std::vector<std::uint8_t> cutoutFilter(std::span<const std::uint8_t> data, int width, int height, int colors,
                                       int edgeSimplicity);
// The image view's Gaussian blur, pixel by pixel and tap by tap.
std::vector<std::uint8_t> gaussianBlurRgba(std::span<const std::uint8_t> data, int width, int height, double sigma);

}  // namespace hueloom::imaging::literal
