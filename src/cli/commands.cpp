/*
 * Holds the registry of subcommands. Each entry pairs a name with its one-line summary, its usage
 * text and the run function declared in commands.h.
 */
#include "commands.h"

namespace hueloom::cli {

const std::vector<Command>& commands() {
    // Adding a subcommand takes a run function and usage declaration in commands.h plus one entry
    // here; where the entry sits sets its place in the help listing.
    static const std::vector<Command> list = {
        {"convert", "convert an sRGB colour with both colour families", kConvertUsage, runConvert},
        {"catalog", "list the paint catalogue with each paint's colour family", kCatalogUsage, runCatalog},
        {"image", "a picture's loaded size, or the colour a pick reads", kImageUsage, runImage},
        {"filter", "run a filter on a picture and write a PNG", kFilterUsage, runFilter},
        {"analyze", "propose a palette of catalogue paints for a picture", kAnalyzeUsage, runAnalyze},
        {"mix", "predict the colour of a mixture of paints with the neural mixer", kMixUsage, runMix},
        {"identify", "what kind of paint a name denotes", kIdentifyUsage, runIdentify},
        {"generate", "the candidate mixtures of a palette", kGenerateUsage, runGenerate},
        {"match", "recipes for a picked colour, as a pick in the application", kMatchUsage, runMatch},
        {"refine", "a picked colour's best recipe fine-tuned beyond the generated mixtures", kRefineUsage, runRefine},
        {"advise", "the catalogue paints that would bring a colour closest if added", kAdviseUsage, runAdvise},
        {"reach", "how much of a picture a palette can mix, with shading and preview", kReachUsage, runReach},
    };
    // Returns a reference to the one static vector, so every caller shares it without rebuilding
    // it.
    return list;
}

}  // namespace hueloom::cli
