#pragma once
// Bilinear resizing of RGBA pictures and the size of the critique upload.
#include "imaging/downsampling.h"
#include "imaging/pixel_buffer.h"

namespace hueloom::imaging {

// A picture with a side above maxSide is scaled by maxSide / longest side,
// each side rounded halves away from zero (at least 1); smaller ones keep their size.
ImageSize fitWithin(ImageSize source, int maxSide);

// Every channel, alpha included, interpolated between the four nearest source
// pixels; pixel centres of source and result are aligned.
PixelBuffer resizeBilinear(const PixelBuffer& source, int width, int height);

}  // namespace hueloom::imaging
