/*
 * Turns the loosely typed context object of a mentor request into a MentorContext, keeping only
 * what can be checked against the engine's catalogue. That means a well-formed picked colour,
 * palette paints the catalogue knows, and a recipe whose every paint is known with a positive
 * share. Bad parts are dropped one at a time rather than failing the whole read, except that one
 * bad paint entry drops the whole recipe. A context that is not an object yields an empty
 * MentorContext.
 */
#include <algorithm>
#include <cctype>

#include "engine_answers.h"

namespace hueloom::service {

namespace {

// Exactly "#" plus six hex digits in either case: "#1a2B3c" passes, while "#abc" and "1a2b3c"
// fail. The cast to unsigned char keeps isxdigit defined for bytes above 127.
bool isHexColor(const std::string& text) {
    return text.size() == 7 && text[0] == '#' &&
           std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Only a JSON true counts; "true" as text or the number 1 leaves the switch off.
bool flagSet(const nlohmann::json& context, const char* key) {
    const auto found = context.find(key);
    return found != context.end() && found->is_boolean() && found->get<bool>();
}

std::optional<MentorContext::ShownRecipe> readRecipe(const nlohmann::json& recipe, const MixEngine& engine) {
    if (!recipe.is_object()) return std::nullopt;
    const auto paints = recipe.find("paints");
    if (paints == recipe.end() || !paints->is_array() || paints->empty()) return std::nullopt;
    MentorContext::ShownRecipe shown;
    for (const auto& item : *paints) {
        if (!item.is_object()) return std::nullopt;
        const auto name = item.find("name");
        const auto percent = item.find("percent");
        if (name == item.end() || percent == item.end() || !name->is_string() || !percent->is_number()) {
            return std::nullopt;
        }
        const auto* paint = engine.paintByName(name->get<std::string>());
        // A paint the catalogue does not know makes the mix unpredictable.
        if (paint == nullptr || percent->get<double>() <= 0) return std::nullopt;
        shown.paints.push_back(*paint);
        shown.parts.push_back(percent->get<double>());
    }
    // "dE" is read only when it is sent as text. stod takes a leading number, so "3.2x" gives 3.2,
    // while text with no leading number leaves the distance unset without failing the recipe.
    if (const auto distance = recipe.find("dE"); distance != recipe.end() && distance->is_string()) {
        try {
            shown.distance = std::stod(distance->get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return shown;
}

}  // namespace

MentorContext readMentorContext(const nlohmann::json& context, const MixEngine& engine) {
    MentorContext read;
    if (!context.is_object()) return read;
    if (const auto hex = context.find("hex"); hex != context.end() && hex->is_string() && isHexColor(hex->get<std::string>())) {
        read.pickedHex = hex->get<std::string>();
    }
    if (const auto palette = context.find("palette"); palette != context.end() && palette->is_array()) {
        for (const auto& name : *palette) {
            if (!name.is_string()) continue;
            const auto* paint = engine.paintByName(name.get<std::string>());
            // Unknown names are all kept for reporting, even past the cap. Known paints are added
            // in order, skipping duplicates, up to kMaxPalettePaints.
            if (paint == nullptr) {
                read.unknownPaints.push_back(name.get<std::string>());
            } else if (read.palette.size() < MixEngine::kMaxPalettePaints &&
                       std::find(read.palette.begin(), read.palette.end(), *paint) == read.palette.end()) {
                read.palette.push_back(*paint);
            }
        }
    }
    // A "recipe" key that is present but malformed leaves the recipe empty rather than failing the
    // whole context.
    if (const auto recipe = context.find("recipe"); recipe != context.end()) read.recipe = readRecipe(*recipe, engine);
    read.fleshFocus = flagSet(context, "fleshFocus");
    read.landscapeFocus = flagSet(context, "landscapeFocus");
    return read;
}

}  // namespace hueloom::service
