/*
 * Implements the identify subcommand, which classifies a paint from its --name text alone. It
 * prints the category, tinting, an optional tip and two yes/no traits as one ordered JSON object.
 */
#include <nlohmann/json.hpp>

#include "cli_support.h"
#include "commands.h"
#include "palette_mixer/paint_identification.h"

namespace hueloom::cli {

const char* const kIdentifyUsage =
    "usage: hueloom-cli identify --name \"Paint Name\"\n"
    "\n"
    "Tells what kind of paint a name denotes, from the name alone:\n"
    "  category   white, black, earth, cadmium, blue, green, red, yellow, orange, violet or other\n"
    "  tinting    very strong, strong or moderate\n"
    "  tip        one sentence of mixing advice, or null\n"
    "  earth      whether it is an earth pigment\n"
    "  landscape  whether it suits landscapes\n";

void runIdentify(const std::vector<std::string>& args) {
    Arguments arguments(args, {});
    // The name is taken verbatim, spaces included, so a multi-word name needs quoting as one
    // argument.
    const std::string name = arguments.requiredOption("name");
    arguments.requireAllConsumed();
    if (!arguments.positionals().empty()) throw CliError("unexpected argument \"" + arguments.positionals()[0] + "\"");

    const auto info = palette_mixer::identifyPaint(name);
    nlohmann::ordered_json document;
    document["category"] = info.category;
    document["tinting"] = info.tinting;
    // An absent tip is written as JSON null rather than omitted, so the tip key is always present.
    document["tip"] = info.tip ? nlohmann::ordered_json(*info.tip) : nlohmann::ordered_json(nullptr);
    // The earth and landscape answers come from separate name checks, not from identifyPaint's
    // result, so they are computed independently of the category.
    document["earth"] = palette_mixer::isEarthPigment(name);
    document["landscape"] = palette_mixer::isLandscapePigment(name);
    printOrderedJson(document);
}

}  // namespace hueloom::cli
