/*
 * Provides reference versions of the cutout's reduction, labelling and speck-merging steps, each
 * written as a direct per-pixel loop. With literal::boxBlurOpaque they fill a CutoutSteps table
 * for runGeometricCutout. Images are interleaved RGBA bytes, four per pixel, with alpha at index
 * 3. Labelling clusters sampled opaque pixels with kMeansLiteral, then assigns every opaque pixel
 * to its nearest centre; transparent pixels keep label −1.
 */
#include "core_reference/cutout_literal.h"

#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "core_reference/lab_kmeans_literal.h"
#include "core_reference/literal_filters.h"
#include "imaging/cutout_lab.h"
#include "imaging/cutout_reduction.h"
#include "imaging/geometric_cutout_steps.h"

namespace hueloom::imaging {

namespace {

using cutout_detail::interpolate;
using cutout_detail::samplePosition;
using speck_detail::countTouches;
using speck_detail::TouchCounter;

constexpr int kAlpha = 3;

std::uint8_t blendLiteral(double p00, double p10, double p01, double p11, double fx, double fy) {
    const double v = interpolate(p00, p10, p01, p11, fx, fy);
    // Clamping to 0..255 after rounding keeps the byte in range whatever interpolate returns.
    return static_cast<std::uint8_t>(std::clamp<long long>(roundHalfAwayFromZero(v), 0, 255));
}

// Every sampled opaque pixel's L*a*b* into the literal k-means, then every
// opaque pixel to its nearest centre by plain distance.
std::vector<std::int32_t> labelPixelsLiteral(const std::vector<std::uint8_t>& blurred, std::size_t k,
                                             std::vector<CutoutLab>& centres) {
    const std::size_t pixels = blurred.size() / 4;
    std::vector<std::int32_t> clusterOf(pixels, -1);
    std::vector<CutoutLab> samples;
    // Only every kCutoutSampleStride-th pixel feeds the clustering, and only if it is opaque.
    for (std::size_t p = 0; p < pixels; p += kCutoutSampleStride) {
        const std::uint8_t* px = blurred.data() + p * 4;
        if (px[kAlpha] != 0) samples.push_back(rgbToLab(px[0], px[1], px[2]));
    }
    // With no opaque sample there is nothing to cluster. An empty label vector comes back and
    // centres is left untouched.
    if (samples.empty()) return {};
    centres = kMeansLiteral(samples, cutoutPaletteOptions(k)).centres;
    for (std::size_t p = 0; p < pixels; ++p) {
        const std::uint8_t* px = blurred.data() + p * 4;
        if (px[kAlpha] == 0) continue;
        const CutoutLab lab = rgbToLab(px[0], px[1], px[2]);
        // Every opaque pixel is labelled, not only the sampled ones, using the same nearest-centre
        // rule as the clustering.
        clusterOf[p] = static_cast<std::int32_t>(kmeans_detail::nearestCentreLiteral(lab, centres));
    }
    return clusterOf;
}

}  // namespace

std::vector<std::uint8_t> reduceForCutoutLiteral(const std::vector<std::uint8_t>& rgba, int width, int height,
                                                 ImageSize target) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(target.width) * target.height * 4);
    for (int j = 0; j < target.height; ++j) {
        for (int i = 0; i < target.width; ++i) {
            // Output pixel (i, j) maps to a fractional source position. The four source pixels
            // around it are blended by the fractional parts fx and fy.
            const double tx = samplePosition(i, width, target.width);
            const double ty = samplePosition(j, height, target.height);
            const int x0 = std::clamp(static_cast<int>(std::floor(tx)), 0, width - 1);
            const int y0 = std::clamp(static_cast<int>(std::floor(ty)), 0, height - 1);
            // At the right and bottom edges, x1 and y1 clamp onto x0 and y0. The blend then reuses
            // the edge pixel instead of reading past the image.
            const int x1 = std::clamp(x0 + 1, 0, width - 1);
            const int y1 = std::clamp(y0 + 1, 0, height - 1);
            const double fx = tx - x0, fy = ty - y0;
            auto at = [&](int x, int y, int c) {
                return static_cast<double>(rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c]);
            };
            // Alpha is interpolated like the colour channels, each channel on its own.
            for (int c = 0; c < 4; ++c) {
                out[(static_cast<std::size_t>(j) * target.width + i) * 4 + c] =
                    blendLiteral(at(x0, y0, c), at(x1, y0, c), at(x0, y1, c), at(x1, y1, c), fx, fy);
            }
        }
    }
    return out;
}

void mergeSpecksLiteral(RegionMap& regions) {
    TouchCounter counter;
    const auto regionCount = static_cast<std::int32_t>(regions.regionSize.size());
    for (std::int32_t speck = 0; speck < regionCount; ++speck) {
        // Specks are visited in index order. A speck that has absorbed earlier ones may reach
        // kSpeckSize before its own turn and is then kept. Merged specks are left with size 0, so
        // they still pass this test when visited again, but no pixel carries their label any more.
        if (regions.regionSize[speck] >= kSpeckSize) continue;
        counter.clear();
        // The whole picture is scanned for each speck. countTouches records what each of its
        // pixels touches, and winner() then names the region it merges into.
        for (std::size_t p = 0; p < regions.regionOf.size(); ++p) {
            if (regions.regionOf[p] == speck) countTouches(regions, static_cast<std::int32_t>(p), speck, counter);
        }
        // A speck for which nothing was counted keeps its pixels and its size.
        if (counter.empty()) continue;
        const std::int32_t target = counter.winner();
        for (auto& region : regions.regionOf) {
            if (region == speck) region = target;
        }
        // The sizes move with the pixels: the target gains the speck's count and the speck's entry
        // drops to 0.
        regions.regionSize[target] += regions.regionSize[speck];
        regions.regionSize[speck] = 0;
    }
}

PixelBuffer geometricCutoutFilterLiteral(const GeometricCutoutMessage& message) {
    // Function pointers, one per pipeline step, in the order CutoutSteps declares them.
    static constexpr CutoutSteps kLiteralSteps{reduceForCutoutLiteral, literal::boxBlurOpaque, labelPixelsLiteral,
                                               mergeSpecksLiteral};
    return runGeometricCutout(message, kLiteralSteps);
}

}  // namespace hueloom::imaging
