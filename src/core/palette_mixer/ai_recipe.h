#pragma once
// The AI recipe: advice from the web service for a picked colour that the
// palette mixes badly, which paints to add and why, and a short note. This
// file holds the records and both JSON forms: the request body sent to the
// service and the reading of its answer. The HTTP exchange lives in the
// application's AiService.
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer {

struct AiSuggestion {
    std::string name;    // empty when the answer has none
    std::string reason;  // empty when the answer has none
    bool operator==(const AiSuggestion&) const = default;
};

struct AiRecipe {
    std::vector<AiSuggestion> suggestions;  // in the order received
    std::string note;                       // empty when the answer has none
    bool operator==(const AiRecipe&) const = default;
};

// An answer that is not the recipe's JSON form: not an object, or a key with
// a value of the wrong type.
class AiRecipeFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The palette item sent for one paint: code, name, pigments, hex, lab and
// the tinting and category that identifyPaint gives for the paint's name
// (the catalogue's own fields say nothing for its paints), keys in that order.
nlohmann::ordered_json aiPaletteItem(const PaintColor& paint);

// {"targetHex", "mixHex" (only when given), "palette"}, keys in that order,
// the palette items in palette order.
nlohmann::ordered_json aiRecipeRequestBody(const std::string& targetHex, std::span<const PaintColor> palette,
                                           const std::optional<std::string>& mixHex);

// Reads a successful answer. Every key is optional and a missing or null one
// gives the empty value; any other type than the expected one throws
// AiRecipeFormatError naming the key.
AiRecipe aiRecipeFromJson(const nlohmann::json& answer);

}  // namespace hueloom::palette_mixer
