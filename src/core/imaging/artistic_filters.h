#pragma once
// The pixel filters that simplify a reference picture. Each is a pure
// function from RGBA bytes to new RGBA bytes of the same length; transparent
// pixels (alpha 0) always keep their four bytes and alpha is never altered.
// Results are deterministic: the same input and settings give the same bytes
// on every machine.
#include <cstdint>
#include <span>
#include <vector>

namespace hueloom::imaging {

inline constexpr double kDefaultNotanThreshold = 50.0;
inline constexpr int kDefaultQuantizationColors = 4;
inline constexpr int kDefaultCutoutColors = 4;
inline constexpr int kDefaultEdgeSimplicity = 4;
// The generator behind the palette choice always starts from this seed.
inline constexpr std::uint32_t kQuantizationSeed = 42;

// Two values: white where L* ≥ threshold (0..100), black below.
std::vector<std::uint8_t> notanFilter(std::span<const std::uint8_t> data, double threshold);

// The picture repainted with its k dominant colours: k-means++ seeded from
// every fourth pixel, at most 10 Lloyd rounds, then every pixel takes its
// nearest centre (the lower index on ties). A picture without an opaque
// sampled pixel comes back unchanged. k must be 1..256.
std::vector<std::uint8_t> quantizeToPalette(std::span<const std::uint8_t> data, int k);

// quantizeToPalette with k = colors (2..8 in the controls).
std::vector<std::uint8_t> quantizationFilter(std::span<const std::uint8_t> data, int colors);

// A separable box blur of radius edgeSimplicity (opaque neighbours only,
// clamped at the edges, integer means), then quantizeToPalette with colors.
// When no opaque pixel is sampled the unblurred input comes back.
std::vector<std::uint8_t> cutoutFilter(std::span<const std::uint8_t> data, int width, int height, int colors,
                                       int edgeSimplicity);

}  // namespace hueloom::imaging
