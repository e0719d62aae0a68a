#pragma once
// The two effects the image view draws over the picture (they do not change
// what a pick samples): a Gaussian blur and the Rec. 709 grayscale matrix.
// Both work on RGBA bytes, premultiplied or not alike: each colour channel is
// a weighted sum of colour channels, which commutes with premultiplication.
#include <cstdint>
#include <span>
#include <vector>

namespace hueloom::imaging {

// The normalised weights of a Gaussian of `sigma` pixels, taps −r..r with
// r = ceil(3 sigma) (at least 1 tap). Sum 1.
std::vector<double> gaussianKernel(double sigma);

// Separable Gaussian blur of width × height RGBA pixels, rows then columns,
// all four channels; positions beyond an edge take the edge pixel again.
// Each pass rounds to the nearest byte. sigma ≤ 0 returns a copy.
std::vector<std::uint8_t> gaussianBlurRgba(std::span<const std::uint8_t> data, int width, int height, double sigma);

// Every colour channel becomes 0.2126 R + 0.7152 G + 0.0722 B (rounded to
// the nearest byte); alpha is kept.
std::vector<std::uint8_t> grayscaleRec709Rgba(std::span<const std::uint8_t> data);

}  // namespace hueloom::imaging
