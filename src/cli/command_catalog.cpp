/*
 * Runs the catalog command. It loads the paint data, classifies each paint into a colour family,
 * and prints every paint as a JSON object in catalogue order.
 */
#include <nlohmann/json.hpp>

#include "cli_support.h"
#include "commands.h"
#include "palette_mixer/paint_data.h"

namespace hueloom::cli {

const char* const kCatalogUsage =
    "usage: hueloom-cli catalog\n"
    "\n"
    "Lists the paint catalogue in catalogue order, each paint with its code, name,\n"
    "hex colour, L*a*b*, pigments and colour family (whites, blacks, yellows,\n"
    "oranges, reds, violets, blues, greens or earths).\n";

void runCatalog(const std::vector<std::string>& args) {
    Arguments arguments(args, {});
    arguments.requireAllConsumed();
    if (!arguments.positionals().empty()) throw CliError("unexpected argument \"" + arguments.positionals()[0] + "\"");

    const auto paintData = palette_mixer::PaintData::load();
    // Plain json objects keep their keys sorted, so each entry prints code, family, hex, lab,
    // name, pigments in that order; the array itself keeps catalogue order.
    nlohmann::json listing = nlohmann::json::array();
    for (const auto& paint : paintData.paints()) {
        const auto family = palette_mixer::PaintData::_classifyPaint(paint);
        listing.push_back({
            {"code", paint.code},
            {"name", paint.name},
            {"hex", paint.hex},
            {"lab", {{"L", paint.lab.L}, {"a", paint.lab.a}, {"b", paint.lab.b}}},
            {"pigments", paint.pigments},
            {"family", std::string(palette_mixer::colorFamilyName(family))},
        });
    }
    printJson(listing);
}

}  // namespace hueloom::cli
