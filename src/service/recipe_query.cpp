/*
 * Turns a /recipe request body into a RecipeQuery, and a RecipeAdvice back into JSON.
 * readRecipeQuery checks each field in turn and rejects the whole body at the first bad one. A
 * query it returns therefore has a valid target hex and a non-empty palette.
 */
#include <algorithm>
#include <cctype>

#include "mix_engine.h"
#include "recipe_advisor.h"

namespace hueloom::service {

namespace {

// Exactly seven characters: "#" followed by six hex digits in either case. The lambda takes
// unsigned char so isxdigit never sees a negative value.
bool isHexColor(const std::string& text) {
    return text.size() == 7 && text[0] == '#' &&
           std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

std::optional<RecipeQuery> readRecipeQuery(const nlohmann::json& body) {
    RecipeQuery query;
    const auto target = body.find("targetHex");
    if (target == body.end() || !target->is_string() || !isHexColor(target->get<std::string>())) return std::nullopt;
    query.targetHex = target->get<std::string>();
    // A missing or null mixHex leaves the optional empty. Any other value that is not a hex colour
    // rejects the request.
    if (const auto mix = body.find("mixHex"); mix != body.end() && !mix->is_null()) {
        if (!mix->is_string() || !isHexColor(mix->get<std::string>())) return std::nullopt;
        query.mixHex = mix->get<std::string>();
    }
    const auto palette = body.find("palette");
    if (palette == body.end() || !palette->is_array() || palette->empty() ||
        palette->size() > MixEngine::kMaxPalettePaints) {
        return std::nullopt;
    }
    // Codes are kept in palette order and are not checked here against the catalogue or for
    // duplicates.
    for (const auto& item : *palette) {
        if (!item.is_object()) return std::nullopt;
        const auto code = item.find("code");
        if (code == item.end() || !code->is_string()) return std::nullopt;
        query.paletteCodes.push_back(code->get<std::string>());
    }
    return query;
}

nlohmann::ordered_json adviceToJson(const RecipeAdvice& advice) {
    // Starts as an explicit array so that no suggestions serialise as [] rather than null.
    // ordered_json keeps "suggestions" before "note".
    nlohmann::ordered_json suggestions = nlohmann::ordered_json::array();
    for (const auto& suggestion : advice.suggestions) {
        suggestions.push_back({{"name", suggestion.name}, {"reason", suggestion.reason}});
    }
    return {{"suggestions", std::move(suggestions)}, {"note", advice.note}};
}

}  // namespace hueloom::service
