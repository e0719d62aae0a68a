/*
 * Shrinks an RGBA image to the cutout's working size with corner-aligned bilinear sampling.
 * cutoutWorkingSize picks the target. axisSample turns each output index into two neighbouring
 * source indices and a fraction. blend mixes four source bytes and rounds. reduceForCutout
 * precomputes the column samples once, shares them read-only across threads, and gives each thread
 * whole output rows to write.
 */
#include "imaging/cutout_reduction.h"

#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "common/parallel.h"

namespace hueloom::imaging {

using cutout_detail::interpolate;
using cutout_detail::samplePosition;

namespace {

constexpr std::size_t kRowsPerThread = 16;
struct AxisSample {
    int i0 = 0, i1 = 0;
    double f = 0;
};

AxisSample axisSample(int i, int source, int target) {
    const double t = samplePosition(i, source, target);
    AxisSample sample;
    // source must be at least 1, or the clamp range would be empty. The last index gets i1 = i0
    // and f = 0. Reducing source 4 to target 3 maps i = 1 to t = 1.5, so i0 = 1, i1 = 2 and f =
    // 0.5.
    sample.i0 = std::clamp(static_cast<int>(std::floor(t)), 0, source - 1);
    sample.i1 = std::clamp(sample.i0 + 1, 0, source - 1);
    sample.f = t - sample.i0;
    return sample;
}

// The weights are in [0, 1] and the channels in 0..255, so v lies in 0..255
// and rounding half away from zero is truncation plus one when the dropped
// fraction (exact: v − trunc(v) loses no bits) is at least a half. Equal to
// the library rounding for every such v, and several times cheaper.
std::uint8_t blend(double p00, double p10, double p01, double p11, double fx, double fy) {
    const double v = interpolate(p00, p10, p01, p11, fx, fy);
    const auto whole = static_cast<int>(v);
    // Example: v = 127.5 gives whole 127 and fraction 0.5, so the result is 128.
    const int rounded = whole + (v - whole >= 0.5 ? 1 : 0);
    return static_cast<std::uint8_t>(std::clamp(rounded, 0, 255));
}

}  // namespace

ImageSize cutoutWorkingSize(int width, int height) {
    if (width <= kCutoutMaxSide && height <= kCutoutMaxSide) return {width, height};
    // Example 1000 × 333: scale 0.8 gives 800 × 266.4, rounded to 800 × 266.
    const double scale = static_cast<double>(kCutoutMaxSide) / std::max(width, height);
    const auto w = static_cast<int>(roundHalfAwayFromZero(width * scale));
    const auto h = static_cast<int>(roundHalfAwayFromZero(height * scale));
    return {std::max(w, 1), std::max(h, 1)};
}

std::vector<std::uint8_t> reduceForCutout(const std::vector<std::uint8_t>& rgba, int width, int height,
                                          ImageSize target) {
    std::vector<AxisSample> columns(static_cast<std::size_t>(target.width));
    for (int i = 0; i < target.width; ++i) columns[i] = axisSample(i, width, target.width);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(target.width) * target.height * 4);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    parallelFor(static_cast<std::size_t>(target.height), kRowsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t j = begin; j < end; ++j) {
            const AxisSample row = axisSample(static_cast<int>(j), height, target.height);
            const std::uint8_t* top = rgba.data() + row.i0 * stride;
            const std::uint8_t* bottom = rgba.data() + row.i1 * stride;
            // Each j owns one output row, and channels are written in order, so dst ends exactly
            // at that row's end and threads never share bytes.
            std::uint8_t* dst = out.data() + j * target.width * 4;
            for (const AxisSample& column : columns) {
                const std::size_t a = static_cast<std::size_t>(column.i0) * 4;
                const std::size_t b = static_cast<std::size_t>(column.i1) * 4;
                for (int c = 0; c < 4; ++c) {
                    *dst++ = blend(top[a + c], top[b + c], bottom[a + c], bottom[b + c], column.f, row.f);
                }
            }
        }
    });
    return out;
}

}  // namespace hueloom::imaging
