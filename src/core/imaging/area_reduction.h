#pragma once
// Shrinks a picture by averaging the block of source pixels behind each
// result pixel: every source pixel counts, so a small proposal image keeps
// the proportions of the colours of the large one. Colours are weighted by
// their alpha (a transparent pixel adds no colour); alpha is the block's mean.
#include "imaging/downsampling.h"
#include "imaging/pixel_buffer.h"

namespace hueloom::imaging {

// The result size when the longer side must come down to `maxSide`: that
// side becomes maxSide (the width when the picture is at least as wide as
// tall) and the other keeps the aspect ratio, rounded, at least 1.
ImageSize fitLongerSide(ImageSize source, int maxSide);

// target must be no larger than the source on either side and at least 1 × 1;
// the source must hold width × height pixels (InvalidArgumentError otherwise).
// Threaded over result rows; the same bytes as its literal reference
// (core_reference/area_reduction_literal.h).
PixelBuffer reduceByAreaAverage(const PixelBuffer& source, ImageSize target);

}  // namespace hueloom::imaging
