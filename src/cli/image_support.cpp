/*
 * Wraps image loading, PNG writing and bounded numeric option parsing for the command-line
 * commands. Each wrapper catches the imaging library's read or write error and rethrows its
 * message as a CliError, so main prints it as the single stderr line. Read failures are raised
 * without an explicit status, while write and destination failures carry kExitFailure.
 */
#include "image_support.h"

#include "image_reader.h"
#include "image_writer.h"

namespace hueloom::cli {

imaging::PixelBuffer openImage(const std::string& path) {
    imageio::silenceDecoderWarnings();
    try {
        // Only ImageReadError is translated here; any other exception goes on to main's generic
        // handlers.
        return imageio::loadAndDownsampleImage(path);
    } catch (const imageio::ImageReadError& error) {
        throw CliError(error.what());
    }
}

void saveImage(const imaging::PixelBuffer& image, const std::string& path) {
    try {
        imageio::writePng(image, path);
    } catch (const imageio::ImageWriteError& error) {
        throw CliError(error.what(), kExitFailure);
    }
}

void checkOutputFile(const std::string& path) {
    try {
        imageio::checkDestination(path);
    } catch (const imageio::ImageWriteError& error) {
        throw CliError(error.what(), kExitFailure);
    }
}

// Both bounds are inclusive. For example, name "size" with range 1..10 and text "12" throws
// "--size must be an integer from 1 to 10, got "12"".
int integerOption(Arguments& arguments, const std::string& name, int fallback, int min, int max) {
    const auto text = arguments.option(name);
    if (!text) return fallback;
    const auto value = parseInteger(*text);
    if (!value || *value < min || *value > max) {
        throw CliError("--" + name + " must be an integer from " + std::to_string(min) + " to " +
                       std::to_string(max) + ", got \"" + *text + "\"");
    }
    // The range check has already run, so the parsed value fits in int before it is narrowed.
    return static_cast<int>(*value);
}

double realOption(Arguments& arguments, const std::string& name, double fallback, double min, double max) {
    const auto text = arguments.option(name);
    if (!text) return fallback;
    const auto value = parseReal(*text);
    // Unparsable text and out-of-range values give the same message, which quotes the raw text.
    if (!value || *value < min || *value > max) {
        throw CliError("--" + name + " must be a number from " + std::to_string(static_cast<int>(min)) + " to " +
                       std::to_string(static_cast<int>(max)) + ", got \"" + *text + "\"");
    }
    return *value;
}

}  // namespace hueloom::cli
