/*
 * Implements the image subcommand, with two actions chosen by the first positional. info opens the
 * picture and prints its loaded size. sample opens the picture, hands its pixels to an ImageLoader
 * and prints the averaged colour at one point. Both actions check their options before the file is
 * opened.
 */
#include <nlohmann/json.hpp>

#include "cli_support.h"
#include "commands.h"
#include "image_support.h"
#include "imaging/image_loader.h"

namespace hueloom::cli {

const char* const kImageUsage =
    "usage: hueloom-cli image info IN\n"
    "       hueloom-cli image sample IN --at X,Y [--radius R]\n"
    "\n"
    "info    the picture's size as the application loads it (longest side at most 2048):\n"
    "        {\"width\", \"height\"}\n"
    "sample  the colour a pick at pixel X,Y reads, averaged in linear light over a disc of\n"
    "        radius R (default 1: the single pixel, alpha kept): {\"rgba\": [r, g, b, a]},\n"
    "        or {\"rgba\": null} outside the picture or where every pixel is transparent\n";

namespace {

constexpr int kDefaultRadius = 1;
// The radius ceiling matches the loaded picture's longest side.
constexpr int kMaxRadius = 2048;

std::pair<int, int> parsePoint(const std::string& text) {
    const auto parts = split(text, ',');
    // With anything other than two parts, both coordinates stay empty and the single error below
    // covers every malformed case.
    const auto x = parts.size() == 2 ? parseInteger(parts[0]) : std::nullopt;
    const auto y = parts.size() == 2 ? parseInteger(parts[1]) : std::nullopt;
    // Coordinates are bounded to plus or minus 2^30 so the narrowing to int cannot overflow.
    // Points outside the picture still pass and later yield a null colour.
    constexpr long long kLimit = 1LL << 30;
    if (!x || !y || *x < -kLimit || *x > kLimit || *y < -kLimit || *y > kLimit) {
        throw CliError("--at must be two integers X,Y, got \"" + text + "\"");
    }
    return {static_cast<int>(*x), static_cast<int>(*y)};
}

// The first positional is the action word, so the input picture is the second one; exactly two
// positionals are accepted.
std::string onlyInput(const Arguments& arguments, const std::string& action) {
    const auto& positionals = arguments.positionals();
    if (positionals.size() < 2) throw CliError("image " + action + " needs an input picture (see image --help)");
    if (positionals.size() > 2) throw CliError("unexpected argument \"" + positionals[2] + "\"");
    return positionals[1];
}

}  // namespace

void runImage(const std::vector<std::string>& args) {
    Arguments arguments(args, {});
    if (arguments.positionals().empty()) throw CliError("image needs an action: info or sample (see image --help)");
    const std::string action = arguments.positionals()[0];
    if (action == "info") {
        // info reads no options, so any option given to it fails here.
        arguments.requireAllConsumed();
        const auto image = openImage(onlyInput(arguments, action));
        printJson({{"width", image.width}, {"height", image.height}});
        return;
    }
    if (action == "sample") {
        const auto [x, y] = parsePoint(arguments.requiredOption("at"));
        // The radius defaults to 1, the single pixel, and is bounded to 1..2048 before any
        // decoding.
        const int radius = integerOption(arguments, "radius", kDefaultRadius, 1, kMaxRadius);
        arguments.requireAllConsumed();
        imaging::ImageLoader loader;
        // The loader must hold the decoded pixels before getAveragedColor can read from it.
        loader.cacheByteData(openImage(onlyInput(arguments, action)));
        const auto color = loader.getAveragedColor(x, y, radius, false, false, false);
        // An empty optional becomes a default-constructed json, which serialises as null.
        printJson({{"rgba", color ? nlohmann::json{color->r, color->g, color->b, color->a} : nlohmann::json()}});
        return;
    }
    throw CliError("unknown image action \"" + action + "\" (info or sample)");
}

}  // namespace hueloom::cli
