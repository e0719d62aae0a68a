#pragma once
// Writes pixel buffers out: a PNG file (atomically: written beside, flushed,
// renamed) and the Base64 JPEG sent with an image critique.
#include <optional>
#include <stdexcept>
#include <string>

#include "imaging/pixel_buffer.h"

namespace hueloom::imageio {

class ImageWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Longest side of the critique upload, and its JPEG quality.
inline constexpr int kMaxExportSide = 1024;
inline constexpr int kExportJpegQuality = 80;

// Throws ImageWriteError when the file cannot be written, with the reason in
// the user's words ("the disk is full", "permission denied"); an existing
// file at path is replaced only once the new one is complete.
void writePng(const imaging::PixelBuffer& image, const std::string& path);

// Checks, before any work is done, that a file can be created where path
// points (the folder exists and takes a new file); the check leaves nothing
// behind. Throws ImageWriteError like writePng.
void checkDestination(const std::string& path);

// Baseline JPEG at quality 80 (alpha dropped) of the picture, shrunk with
// bilinear interpolation when a side exceeds 1024, as standard Base64 with
// padding. Nothing for an empty buffer.
std::optional<std::string> exportAsBase64Jpeg(const imaging::PixelBuffer& image);

}  // namespace hueloom::imageio
