#pragma once
// What the image commands share: opening a picture the way the application
// does, and reading bounded numeric options.
#include <string>

#include "cli_support.h"
#include "imaging/pixel_buffer.h"

namespace hueloom::cli {

// Decodes like the application (longest side at most 2048); a file that
// cannot be opened is bad input.
imaging::PixelBuffer openImage(const std::string& path);
// Writes a PNG; a failure is reported with exit status 1.
void saveImage(const imaging::PixelBuffer& image, const std::string& path);
// Fails, with exit status 1, when a file could not be written at path.
void checkOutputFile(const std::string& path);

// The option's integer value within min..max, or fallback when absent.
int integerOption(Arguments& arguments, const std::string& name, int fallback, int min, int max);
// The option's real value within min..max, or fallback when absent.
double realOption(Arguments& arguments, const std::string& name, double fallback, double min, double max);

}  // namespace hueloom::cli
