/*
 * Implements the generate subcommand. It reads a generation request (a palette or codes, plus
 * gradient options) through the shared generation flags and produces the mixtures. It prints them
 * with the cache signature as one ordered JSON document.
 */
#include <nlohmann/json.hpp>

#include "cli_generation.h"
#include "cli_palette.h"
#include "cli_support.h"
#include "commands.h"
#include "palette_mixer/generated_palette_data.h"

namespace hueloom::cli {

const char* const kGenerateUsage =
    "usage: hueloom-cli generate (--palette ID | --codes C1,C2,...) [--steps N] [--tertiary] [--quaternary]\n"
    "                            [--no-cache] [--verbose]\n"
    "\n"
    "Generates the candidate mixtures of a palette with the neural mixer, as the\n"
    "application does: every paint alone, every pair along a gradient of N steps\n"
    "(default 13, used within 3..13), and with --tertiary / --quaternary every\n"
    "triple / quadruple along its proportion gradients. Prints the cache signature\n"
    "and the mixtures in generation order.\n"
    "\n"
    "The mixtures are kept in the application's generation cache (in\n"
    "$XDG_DATA_HOME/hueloom/generation_cache, else ~/.local/share/...): a repeated\n"
    "call reads them back, and a palette with a paint added or a setting changed\n"
    "predicts only the mixtures that are new. --no-cache neither reads nor writes\n"
    "the cache; --verbose writes the engine's log lines to stderr.\n";

void runGenerate(const std::vector<std::string>& args) {
    // generationFlags names the switches, such as --tertiary, that Arguments must parse as flags
    // rather than as options taking a value.
    Arguments arguments(args, generationFlags());
    const auto request = readGenerationArguments(arguments);
    arguments.requireAllConsumed();
    if (!arguments.positionals().empty()) throw CliError("unexpected argument \"" + arguments.positionals()[0] + "\"");

    // ordered_json keeps keys in insertion order, so signature is printed before mixes, and the
    // array keeps the order in which generatedMixes returns the mixtures.
    nlohmann::ordered_json mixes = nlohmann::ordered_json::array();
    for (const auto& mix : generatedMixes(request)) mixes.push_back(mix.toJson());
    nlohmann::ordered_json document;
    // The signature is computed from the requested codes and options alone, so the same request
    // prints the same signature whether the mixtures were read from the cache or predicted.
    document["signature"] = palette_mixer::GeneratedPaletteData::createSignature(request.codes, request.options);
    document["mixes"] = std::move(mixes);
    printOrderedJson(document);
}

}  // namespace hueloom::cli
