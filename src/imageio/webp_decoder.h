#pragma once
// Decodes still WebP pictures with libwebp straight to the reduced size (its
// decoder scales as it goes), so a tiny lossless file of 11000 × 11000 pixels
// never exists whole in memory. Animated files are left to the generic path.
#include <cstdio>
#include <optional>
#include <string>

#include "imaging/pixel_buffer.h"

namespace hueloom::imageio {

// True when the file is a RIFF WebP container.
bool isWebpFile(std::FILE* file);

// The first picture of a still WebP, longest side at most 2048; nothing for
// an animated one. Throws ImageReadError.
std::optional<imaging::PixelBuffer> decodeStillWebp(const std::string& path, std::FILE* file);

}  // namespace hueloom::imageio
