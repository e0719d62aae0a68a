/*
 * Implements the filter subcommand by dispatching on a KIND name through a static table of
 * configurators. Each configurator reads and bounds its own options from Arguments and returns an
 * Apply closure that captures the chosen values. runFilter calls the configurator, then
 * requireAllConsumed, then checks the output path, and only then decodes the input and runs the
 * closure. Five kinds wrap a byte-only imaging routine with sameSize, which keeps the input's
 * width and height. geometric returns the buffer its own filter builds.
 */
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "cli_support.h"
#include "commands.h"
#include "image_support.h"
#include "imaging/artistic_filters.h"
#include "imaging/geometric_cutout.h"
#include "imaging/paint_range.h"
#include "imaging/posterization.h"

namespace hueloom::cli {

const char* const kFilterUsage =
    "usage: hueloom-cli filter KIND IN OUT [--levels N] [--threshold T] [--colors K] [--edge E]\n"
    "\n"
    "Runs one of the application's filters on the picture IN (opened as the application\n"
    "opens it) and writes the result to OUT as a PNG; prints {\"width\", \"height\"} of OUT.\n"
    "\n"
    "KIND:\n"
    "  posterize    lightness in N even steps, colours kept      --levels 2..16 (8)\n"
    "  paint-range  lightness squeezed into 6..97\n"
    "  notan        white where L* >= T, black below             --threshold 0..100 (50)\n"
    "  quantize     the K dominant colours                       --colors 2..8 (4)\n"
    "  cutout       softened by a box blur, then K colours       --colors 2..14 (4) --edge 1..10 (4)\n"
    "  geometric    flat polygons of K colours, straighter edges --colors 2..8 (8) --edge 1..10 (2)\n"
    "               with a larger E; at most 800 pixels on the longer side\n";

namespace {

// Default for posterize levels; the other kinds take their defaults from the imaging headers.
constexpr int kDefaultLevels = 8;
constexpr int kMinLevels = 2, kMaxLevels = 16;
constexpr double kMinThreshold = 0, kMaxThreshold = 100;
// The colour ceilings differ per kind: cutout accepts up to 14, while quantize and geometric
// accept up to 8, all starting from 2.
constexpr int kMinColors = 2, kMaxQuantizationColors = 8, kMaxCutoutColors = 14, kMaxGeometricColors = 8;
constexpr int kMinEdge = 1, kMaxEdge = 10;

// A filter may change the picture's size, so it returns the whole picture.
imaging::PixelBuffer sameSize(const imaging::PixelBuffer& source, std::vector<std::uint8_t> bytes) {
    // Reuses the source's width and height for the new bytes, so it suits only filters whose
    // output keeps the source's pixel count.
    return imaging::PixelBuffer(std::move(bytes), source.width, source.height);
}

using Apply = std::function<imaging::PixelBuffer(const imaging::PixelBuffer&)>;
// Reads a kind's options (all of them, so a typo fails before any decoding)
// and returns the filter to apply.
using Configure = std::function<Apply(Arguments&)>;

// Built on the first call as a function-local static, so every lookup shares one table; std::map
// keeps the kinds sorted by name.
const std::map<std::string, Configure>& filterKinds() {
    static const std::map<std::string, Configure> table = {
        {"posterize",
         [](Arguments& arguments) -> Apply {
             // Falls back to 8 when --levels is absent and is bounded to 2..16, all before any
             // image is opened.
             const int levels = integerOption(arguments, "levels", kDefaultLevels, kMinLevels, kMaxLevels);
             // The closure captures levels by value, so it stays usable after the configurator has
             // returned.
             return [levels](const imaging::PixelBuffer& in) {
                 return sameSize(in, imaging::posterizeLuminosity(in.bytes, levels));
             };
         }},
        {"paint-range",
         [](Arguments&) -> Apply {
             // paint-range reads no options, so any option given with it stays unconsumed and
             // fails the later check.
             return [](const imaging::PixelBuffer& in) {
                 return sameSize(in, imaging::compressPaintRange(in.bytes, imaging::kPaintRangeMinL,
                                                                       imaging::kPaintRangeMaxL));
             };
         }},
        {"notan",
         [](Arguments& arguments) -> Apply {
             // The threshold is a real number, so it goes through realOption rather than
             // integerOption.
             const double threshold = realOption(arguments, "threshold", imaging::kDefaultNotanThreshold,
                                                 kMinThreshold, kMaxThreshold);
             return [threshold](const imaging::PixelBuffer& in) {
                 return sameSize(in, imaging::notanFilter(in.bytes, threshold));
             };
         }},
        {"quantize",
         [](Arguments& arguments) -> Apply {
             const int colors = integerOption(arguments, "colors", imaging::kDefaultQuantizationColors, kMinColors,
                                              kMaxQuantizationColors);
             return [colors](const imaging::PixelBuffer& in) {
                 return sameSize(in, imaging::quantizationFilter(in.bytes, colors));
             };
         }},
        {"cutout",
         [](Arguments& arguments) -> Apply {
             const int colors =
                 integerOption(arguments, "colors", imaging::kDefaultCutoutColors, kMinColors, kMaxCutoutColors);
             const int edge = integerOption(arguments, "edge", imaging::kDefaultEdgeSimplicity, kMinEdge, kMaxEdge);
             return [colors, edge](const imaging::PixelBuffer& in) {
                 // Unlike the per-pixel kinds, cutout also receives width and height, because its
                 // box blur works across neighbouring rows and columns.
                 return sameSize(in, imaging::cutoutFilter(in.bytes, in.width, in.height, colors, edge));
             };
         }},
        {"geometric",
         [](Arguments& arguments) -> Apply {
             const int colors = integerOption(arguments, "colors", imaging::kGeometricDefaultColors, kMinColors,
                                              kMaxGeometricColors);
             const int edge =
                 integerOption(arguments, "edge", imaging::kGeometricDefaultEdgeSimplicity, kMinEdge, kMaxEdge);
             return [colors, edge](const imaging::PixelBuffer& in) {
                 imaging::GeometricCutoutMessage message;
                 message.colors = colors;
                 message.data = in.bytes;
                 message.edgeSimplicity = edge;
                 message.height = in.height;
                 message.width = in.width;
                 // Returned directly rather than through sameSize, because this filter may shrink
                 // the picture (at most 800 pixels on the longer side), so the output size must
                 // come from the filter.
                 return imaging::geometricCutoutFilter(message);
             };
         }},
    };
    return table;
}

}  // namespace

void runFilter(const std::vector<std::string>& args) {
    Arguments arguments(args, {});
    const auto& positionals = arguments.positionals();
    // Exactly three positionals are required: KIND, IN and OUT. A surplus is reported by naming
    // the first extra one.
    if (positionals.size() < 3) throw CliError("filter needs KIND IN OUT (see filter --help)");
    if (positionals.size() > 3) throw CliError("unexpected argument \"" + positionals[3] + "\"");
    // Both calls return the same static table, so comparing the iterator with end() is valid.
    const auto kind = filterKinds().find(positionals[0]);
    if (kind == filterKinds().end()) throw CliError("unknown filter kind \"" + positionals[0] + "\" (see filter --help)");
    // Configuring must come before requireAllConsumed, since only the configurator knows which
    // options its kind reads. An option meant for another kind, such as --edge with posterize, is
    // then reported as unconsumed.
    const Apply apply = kind->second(arguments);
    arguments.requireAllConsumed();
    // A result that could not be saved is known before the work is done.
    checkOutputFile(positionals[2]);
    // The decoded input is a temporary handed straight to apply; only the filtered buffer is kept.
    const imaging::PixelBuffer output = apply(openImage(positionals[1]));
    saveImage(output, positionals[2]);
    // Reports the output's size, which for geometric can be smaller than the input's.
    printJson({{"width", output.width}, {"height", output.height}});
}

}  // namespace hueloom::cli
