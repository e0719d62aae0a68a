#pragma once
// Encodes a pixel buffer as an 8-bit RGBA PNG in memory with libpng, whose
// messages never reach standard error (an error is thrown, warnings dropped).
#include <string>

#include "imaging/pixel_buffer.h"

namespace hueloom::imageio {

// Throws std::runtime_error with libpng's reason.
std::string encodePng(const imaging::PixelBuffer& image);

}  // namespace hueloom::imageio
