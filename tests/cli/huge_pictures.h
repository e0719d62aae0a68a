#pragma once
// Writers of very large but tiny-on-disk pictures, a row at a time so the
// test itself never holds one: the files a hostile sender would craft.
#include <string>

#include "imaging/pixel_buffer.h"

namespace huge_pictures {

enum class PngKind { Grey8, Grey16, Rgb8Interlaced, Rgba16 };

// A PNG of width × height pixels of one mid-grey, well compressed.
void writePng(const std::string& path, int width, int height, PngKind kind);

// The picture as an 8-bit RGBA PNG, interlaced (Adam7) or not.
void writeRgbaPng(const std::string& path, const hueloom::imaging::PixelBuffer& picture, bool interlaced);

// A TIFF of width × height 8-bit RGBA pixels, deflate-compressed strips.
void writeTiff(const std::string& path, int width, int height);

// A lossless WebP of width × height pixels of one colour.
void writeLosslessWebp(const std::string& path, int width, int height);

}  // namespace huge_pictures
