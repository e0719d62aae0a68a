/*
 * Implements the mix subcommand, which predicts one mixed colour with the neural PaintMixer.
 * Paints come either as catalogue codes, turned into their hex display colours, or as literal
 * r,g,b triples separated by semicolons. The weights are parsed and checked against the number of
 * paints. The mixer loaded from the embedded weights asset then mixes them, and the prediction is
 * printed as rgb and hex.
 */
#include <cmath>
#include <string>
#include <vector>

#include "cli_support.h"
#include "commands.h"
#include "common/assets.h"
#include "palette_mixer/color_records.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_catalog.h"

namespace hueloom::cli {

const char* const kMixUsage =
    "usage: hueloom-cli mix --codes C1,C2[,...] --weights w1,w2[,...]\n"
    "       hueloom-cli mix --rgb \"r,g,b;r,g,b[;...]\" --weights w1,w2[,...]\n"
    "\n"
    "Predicts the colour of a mixture with the neural paint mixer and its shipped\n"
    "weights. Paints are catalogue codes (mixed by their display colours) or 8-bit\n"
    "RGB colours; weights are non-negative proportions in any scale, one per paint,\n"
    "not all zero. Only the first twelve paints enter the network; the weights of\n"
    "any further ones still dilute the others.\n"
    "\n"
    "Prints {\"rgb\": [r, g, b], \"hex\": \"#RRGGBB\"}.\n";

namespace {
using palette_mixer::PaintRgb;

// colour is the whole r,g,b text, so the error names the full triple rather than just the bad
// channel.
int parseChannel(const std::string& text, const std::string& colour) {
    const auto value = parseInteger(text);
    if (!value || *value < 0 || *value > 255) {
        throw CliError("--rgb colour \"" + colour + "\" needs three integers from 0 to 255");
    }
    return static_cast<int>(*value);
}

// Semicolons separate colours and commas separate channels, so "255,0,0;0,0,255" yields two
// entries. A triple without exactly three parts fails before its channels are checked.
std::vector<PaintRgb> parseRgbList(const std::string& text) {
    std::vector<PaintRgb> colors;
    for (const auto& colour : split(text, ';')) {
        const auto parts = split(colour, ',');
        if (parts.size() != 3) throw CliError("--rgb colour \"" + colour + "\" is not r,g,b");
        colors.push_back({parseChannel(parts[0], colour), parseChannel(parts[1], colour), parseChannel(parts[2], colour)});
    }
    return colors;
}

std::vector<PaintRgb> colorsOfCodes(const std::string& text) {
    // The catalogue is loaded from embedded data, then each code is looked up in it, and the first
    // unknown code stops the whole command.
    const auto& catalog = palette_mixer::PaintCatalog::loadEmbedded();
    std::vector<PaintRgb> colors;
    for (const auto& code : split(text, ',')) {
        const auto* paint = palette_mixer::PaintCatalog::findByCode(catalog, code);
        if (paint == nullptr) throw CliError("unknown paint code \"" + code + "\"");
        // A code is mixed by the catalogue's hex display colour, converted to 8-bit channels.
        const auto rgb = palette_mixer::RgbColor::fromHex(paint->hex);
        colors.push_back({rgb.r, rgb.g, rgb.b});
    }
    return colors;
}

// Each value must parse as a non-negative real, and the count must equal paints. For example,
// "1,3" for two paints gives weights 1 and 3 with total 4, which are proportions of 1:3.
std::vector<double> parseWeights(const std::string& text, std::size_t paints) {
    std::vector<double> weights;
    double total = 0;
    for (const auto& part : split(text, ',')) {
        const auto value = parseReal(part);
        if (!value || *value < 0) throw CliError("--weights value \"" + part + "\" is not a non-negative number");
        weights.push_back(*value);
        total += *value;
    }
    // The count check runs only after every value has parsed, so a malformed value is reported
    // before a wrong count.
    if (weights.size() != paints) {
        throw CliError("--weights has " + std::to_string(weights.size()) + " values for " + std::to_string(paints) +
                       " paints");
    }
    // A zero total has no proportions to mix; an overflowing one would turn every fraction into 0.
    if (!(total > 0) || !std::isfinite(total)) throw CliError("--weights must not all be zero");
    return weights;
}

palette_mixer::PaintMixer shippedMixer() {
    // The weights are looked up among the built-in assets; when they are absent, the CliError
    // carries kExitFailure.
    const auto bytes = assets::find(palette_mixer::PaintMixer::kWeightsAssetPath);
    if (!bytes) throw CliError("the paint mixer weights are missing from this build", kExitFailure);
    palette_mixer::PaintMixer mixer;
    mixer.loadFromBytes(*bytes);
    return mixer;
}
}  // namespace

void runMix(const std::vector<std::string>& args) {
    Arguments arguments(args, {});
    const auto codes = arguments.option("codes");
    const auto rgb = arguments.option("rgb");
    const auto weightText = arguments.requiredOption("weights");
    arguments.requireAllConsumed();
    if (!arguments.positionals().empty()) throw CliError("unexpected argument \"" + arguments.positionals()[0] + "\"");
    // Exactly one of --codes and --rgb must be given; both present and both absent fail alike.
    if (codes.has_value() == rgb.has_value()) throw CliError("give the paints either as --codes or as --rgb");

    const auto colors = codes ? colorsOfCodes(*codes) : parseRgbList(*rgb);
    // The weight count is checked against the paints actually produced, so codes and rgb lists are
    // held to the same rule.
    const auto weights = parseWeights(weightText, colors.size());
    const auto mixed = shippedMixer().mix(colors, weights);
    // The first three entries of the mixer's result are taken as r, g and b.
    const palette_mixer::RgbColor color{mixed[0], mixed[1], mixed[2]};
    printJson({{"rgb", {color.r, color.g, color.b}}, {"hex", color.toHex()}});
}

}  // namespace hueloom::cli
