/*
 * Builds the JSON request for an AI recipe and reads the service's answer back into an AiRecipe.
 * Each palette item joins catalogue fields with the tinting and category that identifyPaint gives.
 * absent and optionalText treat missing and null keys alike. Any non-text value throws
 * AiRecipeFormatError, and the message's `where` prefix names the object it came from.
 */
#include "palette_mixer/ai_recipe.h"

#include "palette_mixer/paint_identification.h"

namespace hueloom::palette_mixer {

namespace {

// A key holding an explicit null reads the same as a missing one, so {"note": null} gives an empty
// note.
bool absent(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null();
}

// The text under `key`, empty when absent; `where` names the object in the error.
std::string optionalText(const nlohmann::json& object, const char* key, const std::string& where) {
    // Error messages read like: suggestion 2: "reason" is number, not text. At the top level
    // `where` is empty.
    if (absent(object, key)) return {};
    const nlohmann::json& value = object.at(key);
    if (!value.is_string()) {
        throw AiRecipeFormatError(where + "\"" + key + "\" is " + value.type_name() + ", not text");
    }
    return value.get<std::string>();
}

}  // namespace

// ordered_json keeps insertion order, so the keys go out in the order written here.
nlohmann::ordered_json aiPaletteItem(const PaintColor& paint) {
    const PaintInfo info = identifyPaint(paint.name);
    return nlohmann::ordered_json{{"code", paint.code},
                                  {"name", paint.name},
                                  {"pigments", paint.pigments},
                                  {"hex", paint.hex},
                                  {"lab", nlohmann::ordered_json{{"L", paint.lab.L}, {"a", paint.lab.a}, {"b", paint.lab.b}}},
                                  {"tinting", info.tinting},
                                  {"category", info.category}};
}

nlohmann::ordered_json aiRecipeRequestBody(const std::string& targetHex, std::span<const PaintColor> palette,
                                           const std::optional<std::string>& mixHex) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["targetHex"] = targetHex;
    // The key is left out entirely when there is no mix, rather than sent as null.
    if (mixHex) body["mixHex"] = *mixHex;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const PaintColor& paint : palette) items.push_back(aiPaletteItem(paint));
    body["palette"] = std::move(items);
    return body;
}

AiRecipe aiRecipeFromJson(const nlohmann::json& answer) {
    if (!answer.is_object()) {
        throw AiRecipeFormatError(std::string("the answer is ") + answer.type_name() + ", not an object");
    }
    AiRecipe recipe;
    recipe.note = optionalText(answer, "note", "");
    // With no suggestions, the recipe holds only the note read above.
    if (absent(answer, "suggestions")) return recipe;
    const nlohmann::json& suggestions = answer.at("suggestions");
    if (!suggestions.is_array()) {
        throw AiRecipeFormatError(std::string("\"suggestions\" is ") + suggestions.type_name() + ", not a list");
    }
    // The first bad item throws and no partial recipe is returned. Items are numbered from 1 in
    // the message.
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
        const nlohmann::json& item = suggestions[i];
        const std::string where = "suggestion " + std::to_string(i + 1) + ": ";
        if (!item.is_object()) {
            throw AiRecipeFormatError(where + "is " + item.type_name() + ", not an object");
        }
        recipe.suggestions.push_back(AiSuggestion{optionalText(item, "name", where), optionalText(item, "reason", where)});
    }
    return recipe;
}

}  // namespace hueloom::palette_mixer
