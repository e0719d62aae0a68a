/*
 * Implements the refine subcommand. For each picked colour it runs the same recipe pick as match,
 * takes the selected recipe and hands it to tuneRecipe with the shipped neural mixer to search
 * finer shares. Each answer pairs the grid recipe with the refined one, each with hex, whole
 * percentages and distance, and the refined one also with parts. Tuning options, focus switches
 * and colours are all checked before the mixtures are generated once and shared across colours.
 */
#include <nlohmann/json.hpp>

#include "cli_palette.h"
#include "cli_support.h"
#include "color_list.h"
#include "commands.h"
#include "palette_mixer/displayed_percentages.h"
#include "palette_mixer/recipe_pick.h"
#include "palette_mixer/recipe_tuning.h"
#include "palette_mixer/shipped_mixer.h"

namespace hueloom::cli {

const char* const kRefineUsage =
    "usage: hueloom-cli refine (--palette ID | --codes C1,C2,...) (--color #RRGGBB | --colors FILE)\n"
    "                          [--flesh] [--landscape] [--tertiary] [--quaternary] [--max-paints N]\n"
    "\n"
    "Fine-tunes the recipe of a picked colour: the pick's best generated recipe\n"
    "(\"grid\") and, beside it, the shares of the palette's closest paint sets\n"
    "searched continuously with the neural mixer and rounded to whole percentages\n"
    "and to parts (at most 20 in all), predicted again after rounding (\"refined\").\n"
    "The refined distance is never larger than the grid's. --max-paints (1 to 4)\n"
    "caps the paints of a refined recipe; by default it is the largest mixture\n"
    "generated (2, 3 with --tertiary, 4 with --quaternary).\n"
    "--colors FILE reads one #RRGGBB a line (\"# \" comments, - for standard input)\n"
    "and prints an array of answers in the list's order.\n";

namespace {

// Serialises a code-to-count map; it is used for displayed percentages, tuned percentages and
// parts alike.
nlohmann::ordered_json partsJson(const palette_mixer::RecipeParts& parts) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [code, count] : parts) json[code] = count;
    return json;
}

nlohmann::ordered_json refineJson(const palette_mixer::RgbColor& color, const palette_mixer::PreparedMixes& prepared,
                                  bool flesh, bool landscape, const palette_mixer::TuningOptions& options) {
    const auto target = palette_mixer::pickedColorTarget(color);
    const auto pick = palette_mixer::pickRecipes(target, prepared, flesh, landscape);
    // An empty pick leaves no selected recipe to tune, so it stops with kExitFailure before
    // selectedIndex is used.
    if (pick.matches.empty()) throw CliError("the palette has no mixtures", kExitFailure);
    // best refers into pick, which lives until the end of this function, so it stays valid while
    // tuning and serialising read it.
    const auto& best = pick.matches[pick.selectedIndex];
    const auto tuned = palette_mixer::tuneRecipe(target, prepared, best, palette_mixer::shippedMixer(), options);

    nlohmann::ordered_json grid;
    grid["hex"] = best.mixedColor.hex;
    // The grid recipe is shown as displayed percentages, so both grid and refined mixes read as
    // whole numbers.
    grid["mix"] = partsJson(palette_mixer::displayedPercentages(best.mixedColor.mix));
    grid["distance"] = best.distance;
    nlohmann::ordered_json refined;
    refined["hex"] = tuned.hex;
    refined["mix"] = partsJson(tuned.percent);
    refined["parts"] = partsJson(tuned.parts);
    refined["distance"] = tuned.distance;
    nlohmann::ordered_json document;
    document["target"] = nlohmann::ordered_json{{"L", target.L}, {"a", target.a}, {"b", target.b}};
    document["grid"] = std::move(grid);
    document["refined"] = std::move(refined);
    return document;
}

}  // namespace

void runRefine(const std::vector<std::string>& args) {
    auto flags = generationFlags();
    flags.insert(flags.end(), {"flesh", "landscape"});
    Arguments arguments(args, flags);
    const auto request = readGenerationArguments(arguments);
    palette_mixer::TuningOptions options;
    // As large as the largest generated mixture, unless asked otherwise.
    options.maxPaints = request.options.includeQuaternary ? 4 : request.options.includeTertiary ? 3 : 2;
    // --max-paints overrides the default. For example, with --tertiary alone maxPaints stays 3,
    // while --max-paints 1 caps every refined recipe at one paint.
    if (const auto text = arguments.option("max-paints")) {
        const auto value = parseInteger(*text);
        if (!value || *value < 1 || *value > palette_mixer::kMaxTunedPaints) {
            throw CliError("--max-paints must be an integer from 1 to 4");
        }
        options.maxPaints = static_cast<int>(*value);
    }
    const bool flesh = arguments.flag("flesh");
    const bool landscape = arguments.flag("landscape");
    // The focus clash is checked before the colours are read, so this error comes first.
    if (flesh && landscape) throw CliError("--flesh and --landscape cannot be used together");
    const auto picked = readPickedColors(arguments);
    arguments.requireAllConsumed();
    if (!arguments.positionals().empty()) throw CliError("unexpected argument \"" + arguments.positionals()[0] + "\"");

    // Generation runs once, after all validation, and its result is shared by every picked colour.
    const auto prepared = generatePrepared(request);
    nlohmann::ordered_json answers = nlohmann::ordered_json::array();
    for (const auto& color : picked.colors) answers.push_back(refineJson(color, prepared, flesh, landscape, options));
    // A single --color prints its one answer bare; a --colors list prints the array.
    printOrderedJson(picked.many ? answers : answers.front());
}

}  // namespace hueloom::cli
