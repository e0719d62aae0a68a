#pragma once
// reduceByAreaAverage one result pixel at a time, each block summed on its
// own, one thread: the reference the threaded reduction must equal byte for byte.
#include "imaging/downsampling.h"
#include "imaging/pixel_buffer.h"

namespace hueloom::imaging {

PixelBuffer reduceByAreaAverageLiteral(const PixelBuffer& source, ImageSize target);

}  // namespace hueloom::imaging
