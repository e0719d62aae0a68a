#pragma once
// The geometric cutout and its steps computed one pixel at a time with the
// plain formulas, on one thread: the reference geometricCutoutFilter and its
// fast steps must match byte for byte (tests) and are measured against
// (benchmarks). The application never calls them.
#include <cstdint>
#include <vector>

#include "imaging/cutout_regions.h"
#include "imaging/downsampling.h"
#include "imaging/geometric_cutout.h"

namespace hueloom::imaging {

// The whole filter: the pipeline of geometric_cutout_steps.h with the steps below.
PixelBuffer geometricCutoutFilterLiteral(const GeometricCutoutMessage& message);

// reduceForCutout, every output pixel interpolated on its own.
std::vector<std::uint8_t> reduceForCutoutLiteral(const std::vector<std::uint8_t>& rgba, int width, int height,
                                                 ImageSize target);

// mergeSpecks, scanning the whole picture for each small region.
void mergeSpecksLiteral(RegionMap& regions);

}  // namespace hueloom::imaging
