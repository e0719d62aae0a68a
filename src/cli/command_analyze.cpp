/*
 * Runs the analyze command. It takes exactly one image path, opens it, runs the image analysis
 * service once, and prints the matched paints' codes and names as a JSON array.
 */
#include <nlohmann/json.hpp>

#include "cli_support.h"
#include "commands.h"
#include "image_support.h"
#include "palette_mixer/image_analysis_service.h"

namespace hueloom::cli {

const char* const kAnalyzeUsage =
    "usage: hueloom-cli analyze IN\n"
    "\n"
    "Proposes a palette for the picture IN (opened as the application opens it): its\n"
    "dominant colours, each matched to the nearest catalogue paint, the largest areas\n"
    "first, with Titanium White and Ivory Black added when very light or very dark\n"
    "areas have no paint of their own. Prints an array of {\"code\", \"name\"}; an empty\n"
    "array when the picture has no opaque pixel.\n";

void runAnalyze(const std::vector<std::string>& args) {
    Arguments arguments(args, {});
    // Checked before the positionals; with no flags declared, any "--name" word must carry a value
    // and then counts as unknown.
    arguments.requireAllConsumed();
    const auto& positionals = arguments.positionals();
    if (positionals.empty()) throw CliError("analyze needs an image file IN (see analyze --help)");
    if (positionals.size() > 1) throw CliError("unexpected argument \"" + positionals[1] + "\"");
    const imaging::PixelBuffer image = openImage(positionals[0]);
    palette_mixer::ImageAnalysisService service;
    const auto result = service.analyze(image);
    // Created as an array so the output is [] both when there is no result and when no paint was
    // matched.
    nlohmann::json paints = nlohmann::json::array();
    // A single request is always the newest, so the result is always there.
    if (result) {
        for (const auto& matched : result->matchedPaints) {
            paints.push_back({{"code", matched.paint.code}, {"name", matched.paint.name}});
        }
    }
    printJson(paints);
}

}  // namespace hueloom::cli
