#pragma once
// Reads image files of every format Qt's image plugins know into 8-bit RGBA
// pixel buffers: first frame only, turned upright by its orientation tag, and
// decoded directly at a size whose longest side is at most 2048 pixels.
//
// Hostile or broken files (empty, truncated, not an image, a header claiming
// an absurd size, unreadable) raise ImageReadError with a message fit for the
// user; the header's size is checked before any pixel is decoded. PNG (also
// inside icons) and still WebP are decoded by their own libraries, shrinking
// as they go; other formats go through Qt's plugins and are refused when
// their whole frame would not fit the memory budget, so opening any file
// keeps the process within 400 MB.
#include <optional>
#include <stdexcept>
#include <string>

#include "imaging/pixel_buffer.h"

namespace hueloom::imageio {

class ImageReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Larger pictures are refused before decoding: about 128 megapixels covers
// the largest camera sensors and keeps a full-size decode near 512 MiB.
inline constexpr long long kMaxSourcePixels = 128LL * 1024 * 1024;
// No format stores a side longer than this in practice (JPEG's own limit).
inline constexpr int kMaxSourceSide = 65535;
// What a single decoder may allocate, in MiB: the largest accepted picture.
inline constexpr int kDecodeAllocationLimitMiB = 512;

// Decodes the file, capping its longest side at 2048 (smaller pictures keep
// their size). Throws ImageReadError naming the file and the reason.
imaging::PixelBuffer loadAndDownsampleImage(const std::string& path);

}  // namespace hueloom::imageio

namespace hueloom::imageio {

// Decoders print warnings about damaged files on stderr; a command-line tool
// whose stderr is one error line drops them (the error itself is raised).
void silenceDecoderWarnings();

}  // namespace hueloom::imageio

namespace hueloom::imageio {

// loadAndDownsampleImage for reopening the last picture at start-up: any
// failure (missing, unreadable, not an image) yields nothing.
std::optional<imaging::PixelBuffer> loadImageFromPath(const std::string& path);

}  // namespace hueloom::imageio
