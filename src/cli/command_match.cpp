/*
 * Implements the match subcommand. It reads a generation request, one or more picked colours and
 * the focus switches. It generates the prepared mixtures once, then runs the recipe pick for every
 * colour. Each pick turns the colour into a target L*a*b*, ranks the shared mixtures against it
 * and is serialised by pickJson and matchJson. A single --color prints one document; a --colors
 * list prints an array in list order.
 */
#include <nlohmann/json.hpp>

#include "cli_palette.h"
#include "color_list.h"
#include "cli_support.h"
#include "commands.h"
#include "palette_mixer/displayed_percentages.h"
#include "palette_mixer/recipe_pick.h"

namespace hueloom::cli {

const char* const kMatchUsage =
    "usage: hueloom-cli match (--palette ID | --codes C1,C2,...) (--color #RRGGBB | --colors FILE)\n"
    "                         [--flesh] [--landscape] [--steps N] [--tertiary] [--quaternary]\n"
    "                         [--no-cache] [--verbose]\n"
    "\n"
    "Finds recipes for a picked colour the way a pick in the application does:\n"
    "generates the palette's mixtures, ranks them all (12 arranged by hue), then\n"
    "refines those within 3 x the first distance + 0.01 (at most 9, near-duplicates\n"
    "dropped). --flesh and --landscape turn on the focus rules (not both).\n"
    "Prints the target L*a*b*, the recipes in hue order and the index of the best.\n"
    "Each recipe has its stored parts (\"mix\") and the whole percentages to read\n"
    "(\"percent\"), apportioned to sum to exactly 100.\n"
    "The mixtures come from the application's generation cache as for generate;\n"
    "--no-cache neither reads nor writes it, --verbose logs to stderr.\n"
    "--colors FILE reads one #RRGGBB a line (blank lines and lines starting with\n"
    "\"# \" skipped; - reads standard input) and prints an array of answers in\n"
    "the list's order; a bad line fails the whole call with its line number.\n";

namespace {

// Writes each recipe's shares twice: mix holds the stored values as they are, and percent holds
// displayedPercentages' whole numbers.
nlohmann::ordered_json matchJson(const palette_mixer::ColorMatch& match) {
    nlohmann::ordered_json parts = nlohmann::ordered_json::object();
    for (const auto& [code, percent] : match.mixedColor.mix) parts[code] = percent;
    // "mix" is the stored recipe; "percent" is what a painter reads, summing to 100.
    nlohmann::ordered_json shown = nlohmann::ordered_json::object();
    for (const auto& [code, percent] : palette_mixer::displayedPercentages(match.mixedColor.mix)) shown[code] = percent;
    nlohmann::ordered_json json;
    json["hex"] = match.mixedColor.hex;
    json["name"] = match.mixedColor.name;
    json["category"] = match.mixedColor.category;
    json["mix"] = std::move(parts);
    json["percent"] = std::move(shown);
    json["distance"] = match.distance;
    json["score"] = match.score;
    return json;
}

nlohmann::ordered_json pickJson(const palette_mixer::RgbColor& color, const palette_mixer::PreparedMixes& prepared,
                                bool flesh, bool landscape) {
    // The target is computed once and used both for ranking and for printing, so the printed
    // L*a*b* is exactly the one the recipes were compared with.
    const auto target = palette_mixer::pickedColorTarget(color);
    const auto pick = palette_mixer::pickRecipes(target, prepared, flesh, landscape);
    nlohmann::ordered_json matches = nlohmann::ordered_json::array();
    for (const auto& match : pick.matches) matches.push_back(matchJson(match));
    nlohmann::ordered_json document;
    document["target"] = nlohmann::ordered_json{{"L", target.L}, {"a", target.a}, {"b", target.b}};
    document["matches"] = std::move(matches);
    // selected is an index into the matches array in the order pickRecipes returned them.
    document["selected"] = pick.selectedIndex;
    return document;
}

}  // namespace

void runMatch(const std::vector<std::string>& args) {
    auto flags = generationFlags();
    // match adds its two focus switches to the shared generation flags, so Arguments parses them
    // as flags.
    flags.insert(flags.end(), {"flesh", "landscape"});
    Arguments arguments(args, flags);
    const auto request = readGenerationArguments(arguments);
    // Colours are read before requireAllConsumed so that their options count as used, and a bad
    // list line throws here, before any generation.
    const auto picked = readPickedColors(arguments);
    const bool flesh = arguments.flag("flesh");
    const bool landscape = arguments.flag("landscape");
    arguments.requireAllConsumed();
    if (!arguments.positionals().empty()) throw CliError("unexpected argument \"" + arguments.positionals()[0] + "\"");
    // The application switches one focus off when the other goes on.
    if (flesh && landscape) throw CliError("--flesh and --landscape cannot be used together");

    // Generation runs once, after all validation, and its result is shared by every picked colour.
    const auto prepared = generatePrepared(request);
    nlohmann::ordered_json answers = nlohmann::ordered_json::array();
    for (const auto& color : picked.colors) answers.push_back(pickJson(color, prepared, flesh, landscape));
    // For a single --color, many is false and the one answer is printed bare instead of inside an
    // array.
    printOrderedJson(picked.many ? answers : answers.front());
}

}  // namespace hueloom::cli
