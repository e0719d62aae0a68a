#pragma once
// The geometric cutout's pipeline with its four replaceable steps. The
// application runs it with the fast steps (geometricCutoutFilter); the
// literal reference (core_reference/cutout_literal.h) runs the very same
// pipeline with the plain steps, so the two can differ only where a step does.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/cutout_lab.h"
#include "imaging/cutout_regions.h"
#include "imaging/downsampling.h"
#include "imaging/geometric_cutout.h"
#include "imaging/lab_kmeans.h"

namespace hueloom::imaging {

// Every fourth pixel in buffer order (every 16th byte) feeds the palette.
inline constexpr std::size_t kCutoutSampleStride = 4;

// The palette's k-means: `k` centres, seeded by squared distance until k exist.
KMeansOptions cutoutPaletteOptions(std::size_t k);

struct CutoutSteps {
    // The picture brought down to the working size `target`.
    std::vector<std::uint8_t> (*reduce)(const std::vector<std::uint8_t>& rgba, int width, int height,
                                        ImageSize target);
    // The box blur of the opaque pixels.
    std::vector<std::uint8_t> (*blur)(std::span<const std::uint8_t> data, int width, int height, int radius);
    // The palette, into `centres` (k-means of the L*a*b* of every
    // kCutoutSampleStride-th pixel that is opaque), and the palette index of
    // every pixel of the blurred picture, −1 where it is transparent. Empty
    // when no sampled pixel is opaque.
    std::vector<std::int32_t> (*label)(const std::vector<std::uint8_t>& blurred, std::size_t k,
                                       std::vector<CutoutLab>& centres);
    // The absorption of specks into the neighbour they touch most.
    void (*mergeSpecks)(RegionMap& regions);
};

// Validates the message and runs the pipeline with `steps`.
PixelBuffer runGeometricCutout(const GeometricCutoutMessage& message, const CutoutSteps& steps);

}  // namespace hueloom::imaging
