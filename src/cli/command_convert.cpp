/*
 * Implements the convert subcommand. It reads a single --rgb R,G,B triple and runs it through two
 * independent colour pipelines. It then prints both results, together with the hex form, as one
 * JSON object. The image-side path goes sRGB to XYZ to L*a*b*. The paint-side path goes RGB to XYZ
 * to L*a*b*, and then to OkLab from that L*a*b*.
 */
#include <nlohmann/json.hpp>

#include "cli_support.h"
#include "color_science/conversions.h"
#include "commands.h"
#include "palette_mixer/conversions.h"

namespace hueloom::cli {

const char* const kConvertUsage =
    "usage: hueloom-cli convert --rgb R,G,B\n"
    "\n"
    "Converts an 8-bit sRGB colour with both colour families:\n"
    "  color_science  image side, XYZ on 0..1, L*a*b* relative to the 10-degree D65 white\n"
    "  palette_mixer  paint side, XYZ on 0..100, L*a*b* (2-degree) and OkLab\n";

namespace {
// Splits on commas and needs exactly three parts, each an integer in 0..255. For example, "255,0"
// fails on the count and "256,0,0" fails on the range, both before anything is returned.
palette_mixer::RgbColor parseRgb(const std::string& text) {
    const auto parts = split(text, ',');
    if (parts.size() != 3) throw CliError("--rgb must be three integers R,G,B, got \"" + text + "\"");
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        auto value = parseInteger(parts[i]);
        if (!value || *value < 0 || *value > 255) {
            throw CliError("--rgb channel \"" + parts[i] + "\" is not an integer from 0 to 255");
        }
        channels[i] = static_cast<int>(*value);
    }
    return {channels[0], channels[1], channels[2]};
}
}  // namespace

void runConvert(const std::vector<std::string>& args) {
    Arguments arguments(args, {});
    // The option is read before requireAllConsumed, so that check fails only on options this
    // command never read.
    const auto rgb = parseRgb(arguments.requiredOption("rgb"));
    arguments.requireAllConsumed();
    if (!arguments.positionals().empty()) throw CliError("unexpected argument \"" + arguments.positionals()[0] + "\"");

    const auto imageXyz = color_science::srgbToXyz(rgb.r, rgb.g, rgb.b);
    const auto imageLab = color_science::xyzToLab(imageXyz);
    const auto paintXyz = palette_mixer::rgbToXyz(rgb);
    const auto paintLab = palette_mixer::xyzToLab(paintXyz);
    // OkLab is computed from the paint-side L*a*b* value, not from the image-side one.
    const auto oklab = palette_mixer::labToOkLab(paintLab);

    // The two families are printed side by side under separate keys, so a caller can compare their
    // XYZ scales and L*a*b* values directly.
    printJson({
        {"hex", rgb.toHex()},
        {"color_science",
         {{"xyz", {imageXyz.x(), imageXyz.y(), imageXyz.z()}}, {"lab", {imageLab.L, imageLab.a, imageLab.b}}}},
        {"palette_mixer",
         {{"xyz", {paintXyz.x, paintXyz.y, paintXyz.z}},
          {"lab", {paintLab.L, paintLab.a, paintLab.b}},
          {"oklab", {oklab.L, oklab.a, oklab.b}}}},
    });
}

}  // namespace hueloom::cli
