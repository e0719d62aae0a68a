/*
 * Runs the geometric cutout pipeline. The message is validated, brought to the working size,
 * blurred, labelled with palette clusters, split into regions and cleared of specks. The result is
 * then painted as a flat base layer with straightened polygons on top. The four replaceable steps
 * come in through CutoutSteps, and geometricCutoutFilter binds the fast ones. A Palette is filled
 * in two stages: label writes its L*a*b* centres, and their RGB forms are derived afterwards. Both
 * stages must finish before baseLayer and paintPolygons index the palette by cluster.
 */
#include "imaging/geometric_cutout.h"

#include <algorithm>

#include "common/errors.h"
#include "common/parallel.h"
#include "imaging/box_blur.h"
#include "imaging/cutout_lab.h"
#include "imaging/cutout_polygons.h"
#include "imaging/cutout_reduction.h"
#include "imaging/cutout_regions.h"
#include "imaging/distinct_colours.h"
#include "imaging/geometric_cutout_steps.h"
#include "imaging/lab_kmeans.h"

namespace hueloom::imaging {

namespace {

constexpr int kBlurRadius = 2;
constexpr int kPaletteRounds = 10;
constexpr std::int32_t kPolygonMinSize = 50;
constexpr double kToleranceScale = 2.0;
// The byte offset of alpha within an RGBA pixel.
constexpr int kAlpha = 3;
// The least number of distinct colours one parallelFor worker gets.
constexpr std::size_t kColoursPerThread = 2048;

void validate(const GeometricCutoutMessage& message) {
    // The signs are checked before the multiplication below, because a negative int cast to size_t
    // would wrap to a huge product.
    if (message.width < 0) throw InvalidArgumentError("width", message.width, "must not be negative");
    if (message.height < 0) throw InvalidArgumentError("height", message.height, "must not be negative");
    const auto expected = static_cast<std::size_t>(message.width) * static_cast<std::size_t>(message.height) * 4;
    if (message.data.size() != expected) {
        throw InvalidArgumentError("data", static_cast<double>(message.data.size()),
                                   "must hold width × height RGBA pixels");
    }
    if (message.colors < 1) throw InvalidArgumentError("colors", message.colors, "must be at least 1");
    if (message.edgeSimplicity < 0) {
        throw InvalidArgumentError("edgeSimplicity", message.edgeSimplicity, "must not be negative");
    }
}

// Both vectors are indexed by cluster number, and rgb[i] is the RGB conversion of lab[i].
struct Palette {
    std::vector<CutoutLab> lab;
    std::vector<Rgb8> rgb;
};

// Everything below depends on the colour alone, so it runs once per distinct
// colour; the means still sum the samples in their order.
std::vector<std::int32_t> labelPixels(const std::vector<std::uint8_t>& blurred, std::size_t k,
                                      std::vector<CutoutLab>& centres) {
    const std::size_t pixels = blurred.size() / 4;
    std::vector<std::int32_t> clusterOf(pixels, -1);
    const DistinctColours distinct = findDistinctColours(blurred, kCutoutSampleStride);
    // No sampled pixel is opaque, so no palette can be built. Opaque pixels that fall between the
    // samples do not count. The caller then returns the working bytes unchanged.
    if (distinct.sampledCount == 0) return {};
    const CutoutLabConverter toLab;
    std::vector<CutoutLab> labOf(distinct.colours.size());
    // Each index belongs to exactly one chunk, so the workers write disjoint entries of labOf.
    parallelFor(labOf.size(), kColoursPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint32_t c = distinct.colours[i];
            // Unpacks 0xRRGGBB into red (bits 16–23), green (bits 8–15) and blue (bits 0–7).
            labOf[i] = toLab(static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF));
        }
    });
    // Holds one distinct-colour index per opaque sample, in buffer order. With 10 pixels and
    // stride 4, pixels 0, 4 and 8 are sampled, and the reserve of 10 / 4 + 1 = 3 fits them
    // exactly.
    std::vector<std::uint32_t> sampleOf;
    sampleOf.reserve(pixels / kCutoutSampleStride + 1);
    for (std::size_t p = 0; p < pixels; p += kCutoutSampleStride) {
        if (distinct.indexOfPixel[p] != DistinctColours::kTransparent) sampleOf.push_back(distinct.indexOfPixel[p]);
    }
    // Only the first sampledCount colours are passed on. Samples use only those colours, so every
    // index in sampleOf is valid here.
    const std::vector<CutoutLab> sampledColours(labOf.begin(),
                                                labOf.begin() + static_cast<std::ptrdiff_t>(distinct.sampledCount));
    // The centres go to the caller through the out-parameter, and runGeometricCutout keeps them as
    // palette.lab.
    centres = kMeansFast(sampledColours, sampleOf, cutoutPaletteOptions(k)).centres;
    std::vector<std::int32_t> clusterOfColour(labOf.size());
    // Unsampled colours, those past sampledCount, are assigned to the nearest centre as well, so
    // every opaque pixel gets a cluster.
    parallelFor(labOf.size(), kColoursPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            clusterOfColour[i] = static_cast<std::int32_t>(kmeans_detail::nearestCentre(labOf[i], centres));
        }
    });
    // Expands the per-colour clusters to pixels. Transparent pixels keep the −1 they were
    // initialised with.
    for (std::size_t p = 0; p < pixels; ++p) {
        const std::uint32_t colour = distinct.indexOfPixel[p];
        if (colour != DistinctColours::kTransparent) clusterOf[p] = clusterOfColour[colour];
    }
    return clusterOf;
}

// Builds the flat-colour base. A pixel outside every region (−1) copies its working pixel. A pixel
// inside a region takes its cluster's palette colour and the alpha of the blurred picture.
std::vector<std::uint8_t> baseLayer(const RegionMap& regions, const Palette& palette,
                                    const std::vector<std::uint8_t>& working, const std::vector<std::uint8_t>& blurred) {
    std::vector<std::uint8_t> out(working.size());
    for (std::size_t p = 0; p < regions.regionOf.size(); ++p) {
        const std::int32_t region = regions.regionOf[p];
        std::uint8_t* dst = out.data() + p * 4;
        if (region == -1) {
            std::copy_n(working.data() + p * 4, 4, dst);
            continue;
        }
        const Rgb8& colour = palette.rgb[static_cast<std::size_t>(regions.regionCluster[region])];
        dst[0] = colour[0];
        dst[1] = colour[1];
        dst[2] = colour[2];
        dst[3] = blurred[p * 4 + kAlpha];
    }
    return out;
}

// Only regions of at least kPolygonMinSize pixels are outlined. Larger regions are filled first,
// so the fills of smaller regions come after them.
void paintPolygons(std::vector<std::uint8_t>& out, const RegionMap& regions, const Palette& palette,
                   int edgeSimplicity) {
    std::vector<std::int32_t> order;
    for (std::size_t r = 0; r < regions.regionSize.size(); ++r) {
        if (regions.regionSize[r] >= kPolygonMinSize) order.push_back(static_cast<std::int32_t>(r));
    }
    // Largest first; equal sizes keep their region order so the output is reproducible.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return regions.regionSize[a] > regions.regionSize[b]; });
    // The pixel from which each region's contour trace starts.
    const std::vector<std::int32_t> firstPixel = firstPixelOfRegions(regions);
    // With edgeSimplicity 2 the tolerance is 4.0 pixels, and with 0 it is 0.
    const double epsilon = kToleranceScale * edgeSimplicity;
    for (const std::int32_t region : order) {
        const Polygon contour = traceContour(regions, region, firstPixel[region]);
        // An outline of fewer than three points encloses no area. Its region then keeps only the
        // base layer, and the same holds after simplification below.
        if (contour.size() < 3) continue;
        const Polygon polygon = douglasPeucker(contour, epsilon);
        if (polygon.size() < 3) continue;
        const Rgb8& colour = palette.rgb[static_cast<std::size_t>(regions.regionCluster[region])];
        scanlineFill(out, regions.width, regions.height, polygon, colour[0], colour[1], colour[2]);
    }
}

}  // namespace

KMeansOptions cutoutPaletteOptions(std::size_t k) {
    // k centres, kPaletteRounds rounds, and seeding by squared distance until k centres exist.
    return KMeansOptions{k, kPaletteRounds, SeedingRule::DistanceSquaredUntilK};
}

PixelBuffer runGeometricCutout(const GeometricCutoutMessage& message, const CutoutSteps& steps) {
    validate(message);
    const ImageSize size = cutoutWorkingSize(message.width, message.height);
    PixelBuffer result;
    result.width = size.width;
    result.height = size.height;
    // The picture is reduced only when the working size differs from the input. Otherwise
    // message.data is copied as it is.
    const bool reduce = size.width != message.width || size.height != message.height;
    std::vector<std::uint8_t> working =
        reduce ? steps.reduce(message.data, message.width, message.height, size) : message.data;
    const std::vector<std::uint8_t> blurred = steps.blur(working, size.width, size.height, kBlurRadius);
    Palette palette;
    const std::vector<std::int32_t> clusterOf =
        steps.label(blurred, static_cast<std::size_t>(message.colors), palette.lab);
    // An empty labelling means no sampled pixel was opaque. The picture comes back at the working
    // size and is otherwise unchanged.
    if (clusterOf.empty()) {
        result.bytes = std::move(working);
        return result;
    }
    // Pushed in centre order, so palette.rgb[c] is the colour of cluster c.
    for (const CutoutLab& centre : palette.lab) palette.rgb.push_back(labToRgb(centre));
    RegionMap regions = findRegions(clusterOf, size.width, size.height);
    // Must run before baseLayer, because merging rewrites the regions and their clusters, and both
    // painting steps read them.
    steps.mergeSpecks(regions);
    result.bytes = baseLayer(regions, palette, working, blurred);
    paintPolygons(result.bytes, regions, palette, message.edgeSimplicity);
    return result;
}

PixelBuffer geometricCutoutFilter(const GeometricCutoutMessage& message) {
    // A constant table of function pointers, built once.
    static constexpr CutoutSteps kFastSteps{reduceForCutout, boxBlurOpaque, labelPixels, mergeSpecks};
    return runGeometricCutout(message, kFastSteps);
}

}  // namespace hueloom::imaging
