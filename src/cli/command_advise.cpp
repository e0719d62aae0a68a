/*
 * Runs the advise command. It reads the palette, one target colour and an optional count, and
 * turns the colour into a pick target. The advice routine then gets the embedded catalogue and the
 * shipped mixer, and its reach and suggested paints are printed as one ordered JSON document.
 */
#include <nlohmann/json.hpp>

#include "cli_palette.h"
#include "cli_support.h"
#include "color_list.h"
#include "commands.h"
#include "palette_mixer/paint_advice.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/recipe_pick.h"
#include "palette_mixer/shipped_mixer.h"

namespace hueloom::cli {

const char* const kAdviseUsage =
    "usage: hueloom-cli advise (--palette ID | --codes C1,C2,...) --color #RRGGBB [--count N]\n"
    "\n"
    "Which catalogue paints not in the palette would, added to it, bring the\n"
    "fine-tuned recipe of the colour closest. Prints the palette's own reach\n"
    "(its fine-tuned best distance) and the best N suggestions (default 5), each\n"
    "with the distance the palette reaches once the paint is added.\n";

namespace {
constexpr long long kMaxCount = 100;
}

void runAdvise(const std::vector<std::string>& args) {
    // No flag names are declared, so every "--name" word here must carry a value.
    Arguments arguments(args, {});
    const auto palette = readPaletteArguments(arguments);
    const auto color = parseHexColor(arguments.requiredOption("color"));
    palette_mixer::AdviceOptions options;
    if (const auto text = arguments.option("count")) {
        const auto value = parseInteger(*text);
        if (!value || *value < 1 || *value > kMaxCount) throw CliError("--count must be an integer from 1 to 100");
        options.count = static_cast<std::size_t>(*value);
    }
    // Called only after every option the command knows has been read, so a misspelt option is
    // reported rather than ignored.
    arguments.requireAllConsumed();
    if (!arguments.positionals().empty()) throw CliError("unexpected argument \"" + arguments.positionals()[0] + "\"");

    const auto target = palette_mixer::pickedColorTarget(color);
    const auto advice = palette_mixer::advise(target, palette.paints, palette_mixer::PaintCatalog::loadEmbedded(),
                                              palette_mixer::shippedMixer(), options);
    // Starts as an explicit empty array, so no suggestions prints [] rather than null.
    nlohmann::ordered_json suggestions = nlohmann::ordered_json::array();
    for (const auto& suggestion : advice.suggestions) {
        nlohmann::ordered_json entry;
        entry["code"] = suggestion.paint.code;
        entry["name"] = suggestion.paint.name;
        entry["distance"] = suggestion.distance;
        suggestions.push_back(std::move(entry));
    }
    // ordered_json keeps "reach" before "suggestions", and code, name, distance inside each entry,
    // in the order they are written.
    nlohmann::ordered_json document;
    document["reach"] = advice.reach;
    document["suggestions"] = std::move(suggestions);
    printOrderedJson(document);
}

}  // namespace hueloom::cli
