#pragma once
// Decodes PNG files with libpng a row at a time, shrinking as the rows arrive
// (imaging::RowReducer), so memory stays near the size of the result however
// large, deep or well-compressed the file is: a 261 KB file can hold a
// 16-bit picture of 11585 × 11585 pixels. 16-bit samples are scaled to 8 bits,
// palettes and grey expanded to RGBA, and the eXIf orientation applied.
// libpng's own messages never reach standard error: an error becomes the
// ImageReadError's reason and warnings are dropped.
#include <cstdio>
#include <optional>
#include <string>

#include "imaging/pixel_buffer.h"

namespace hueloom::imageio {

// True when the file starts with the PNG signature.
bool isPngFile(std::FILE* file);

// Where the first picture of an icon file (.ico, .cur) starts when it is a
// PNG: Qt's icon reader shows that picture and would hand it to a PNG decoder
// that prints libpng's messages on standard error.
std::optional<long> pngInsideIcon(std::FILE* file);

// The upright picture, its longest side at most 2048. `path` names the file
// in messages; `file` is read from byte `start`. Throws ImageReadError.
imaging::PixelBuffer decodePng(const std::string& path, std::FILE* file, long start = 0);

}  // namespace hueloom::imageio
