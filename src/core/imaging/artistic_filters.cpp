#include "imaging/artistic_filters.h"

#include <bit>
#include <cstring>
#include <limits>

#include "color_science/conversions.h"
#include "color_science/pixel_conversions.h"
#include "common/errors.h"
#include "common/parallel.h"
#include "imaging/box_blur.h"
#include "imaging/pixel_buffer.h"
#include "imaging/quantize_to_palette.h"

namespace hueloom::imaging {

namespace {

constexpr std::size_t kPixelsPerThread = 1 << 16;
constexpr std::uint8_t kWhite = 255;
// Luminances this close (relatively) to the threshold are decided by the
// literal L* formula, so the shortcut never depends on the last bit of a power.
constexpr double kThresholdGuard = 1e-12;

double lightnessOfLuminance(double y) {
    return 116 * color_science::labF(y / color_science::kWhiteY) - 16;
}

// The smallest luminance whose L* reaches the threshold: L* rises with Y, so
// "L* ≥ threshold" is "Y ≥ this". Searched over the bit patterns of
// non-negative doubles, which are ordered like the values.
double luminanceThreshold(double threshold) {
    constexpr double kLuminanceCeiling = 2.0;  // above any sRGB colour's Y
    if (lightnessOfLuminance(0.0) >= threshold) return 0.0;
    if (!(lightnessOfLuminance(kLuminanceCeiling) >= threshold)) return std::numeric_limits<double>::infinity();
    std::uint64_t low = 0, high = std::bit_cast<std::uint64_t>(kLuminanceCeiling);
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (lightnessOfLuminance(std::bit_cast<double>(middle)) >= threshold) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return std::bit_cast<double>(low);
}

}  // namespace

std::vector<std::uint8_t> notanFilter(std::span<const std::uint8_t> data, double threshold) {
    const double limit = luminanceThreshold(threshold);
    const double guardLow = limit * (1 - kThresholdGuard), guardHigh = limit * (1 + kThresholdGuard);
    std::vector<std::uint8_t> out(data.size());
    const std::size_t pixels = data.size() / kBytesPerPixel;
    parallelFor(pixels, kPixelsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t p = begin; p < end; ++p) {
            const std::uint8_t* in = data.data() + p * kBytesPerPixel;
            std::uint8_t* o = out.data() + p * kBytesPerPixel;
            if (in[kAlphaOffset] == 0) {
                std::memcpy(o, in, kBytesPerPixel);
                continue;
            }
            const double y = color_science::luminanceFromBytes(in[0], in[1], in[2]);
            const bool white = (y >= guardLow && y <= guardHigh) ? lightnessOfLuminance(y) >= threshold : y >= limit;
            const std::uint8_t value = white ? kWhite : 0;
            o[0] = o[1] = o[2] = value;
            o[3] = in[kAlphaOffset];
        }
    });
    for (std::size_t i = pixels * kBytesPerPixel; i < data.size(); ++i) out[i] = data[i];
    return out;
}

std::vector<std::uint8_t> quantizeToPalette(std::span<const std::uint8_t> data, int k) {
    auto result = quantizeSampledPixels(data, k);
    if (!result) return std::vector<std::uint8_t>(data.begin(), data.end());
    return std::move(*result);
}

std::vector<std::uint8_t> quantizationFilter(std::span<const std::uint8_t> data, int colors) {
    return quantizeToPalette(data, colors);
}

std::vector<std::uint8_t> cutoutFilter(std::span<const std::uint8_t> data, int width, int height, int colors,
                                       int edgeSimplicity) {
    const auto blurred = boxBlurOpaque(data, width, height, edgeSimplicity);
    auto result = quantizeSampledPixels(blurred, colors);
    if (!result) return std::vector<std::uint8_t>(data.begin(), data.end());
    return std::move(*result);
}

}  // namespace hueloom::imaging
