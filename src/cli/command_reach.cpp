/*
 * Implements the reach subcommand. It opens the picture, generates the palette's prepared
 * mixtures, builds an index over them and measures how closely the palette can mix each colour of
 * the picture. The single reach result feeds the optional overlay and preview images as well as
 * the printed shares and median.
 */
#include <nlohmann/json.hpp>

#include "cli_palette.h"
#include "cli_support.h"
#include "commands.h"
#include "image_support.h"
#include "palette_mixer/mixture_index.h"
#include "palette_mixer/palette_reach.h"
#include "palette_mixer/shipped_mixer.h"

namespace hueloom::cli {

const char* const kReachUsage =
    "usage: hueloom-cli reach (--palette ID | --codes C1,C2,...) IN [--overlay OUT] [--preview OUT]\n"
    "                         [--tertiary] [--quaternary]\n"
    "\n"
    "How much of the picture IN the palette can mix: for every colour of the\n"
    "picture, the OkLab distance to the closest mixture the palette reaches\n"
    "(its generated mixtures, tuned where a colour is close). Prints the share\n"
    "of the picture's pixels within 0.02 and within 0.04, and the median distance.\n"
    "--overlay OUT writes the picture with what the palette cannot mix shaded,\n"
    "--preview OUT the picture as the palette would paint it, both as PNGs.\n";

void runReach(const std::vector<std::string>& args) {
    // Only the generation flags are registered here; overlay and preview are options that take a
    // path.
    Arguments arguments(args, generationFlags());
    const auto request = readGenerationArguments(arguments);
    const auto overlay = arguments.option("overlay");
    const auto preview = arguments.option("preview");
    arguments.requireAllConsumed();
    const auto& positionals = arguments.positionals();
    if (positionals.empty()) throw CliError("missing the picture IN");
    // The picture is the only positional, at index 0, unlike filter, where a kind comes first.
    if (positionals.size() > 1) throw CliError("unexpected argument \"" + positionals[1] + "\"");

    const auto picture = openImage(positionals[0]);
    const auto mixes = generatePrepared(request);
    // The index is built once from the same prepared mixes that measureReach receives beside it.
    const auto index = palette_mixer::MixtureIndex::of(mixes);
    // The shipped neural mixer is passed in as well, which lets colours near a mixture be tuned
    // beyond the generated grid.
    const auto reach = palette_mixer::measureReach(picture, mixes, index, palette_mixer::shippedMixer());
    // Both images are derived from the same reach result, so they agree with the printed numbers.
    if (overlay) saveImage(palette_mixer::shadeOutOfReach(picture, reach), *overlay);
    if (preview) saveImage(palette_mixer::palettePreview(picture, reach), *preview);

    nlohmann::ordered_json document;
    document["within02"] = reach.within02;
    document["within04"] = reach.within04;
    document["median"] = reach.median;
    printOrderedJson(document);
}

}  // namespace hueloom::cli
