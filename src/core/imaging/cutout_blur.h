#pragma once
// The separable box blur of the cutout filters: a horizontal then a vertical
// pass over a window of 2·radius + 1 pixels. Coordinates beyond an edge read
// the edge pixel again; transparent pixels are neither changed nor counted;
// each channel is the integer mean (fraction dropped); alpha is kept.
#include <cstdint>
#include <vector>

namespace hueloom::imaging {

// radius ≥ 0. Threaded over rows; the same bytes as boxBlurLiteral.
std::vector<std::uint8_t> boxBlur(const std::vector<std::uint8_t>& rgba, int width, int height, int radius);
std::vector<std::uint8_t> boxBlurLiteral(const std::vector<std::uint8_t>& rgba, int width, int height, int radius);

}  // namespace hueloom::imaging
