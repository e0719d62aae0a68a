#pragma once
// What POST /recipe answers: which paints to add to the painter's palette for
// a colour, each with its reason, and a note on how close the palette gets
// alone and what the mix on screen lacks.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hueloom::service {

struct RecipeQuery {
    std::string targetHex;                // "#RRGGBB"
    std::optional<std::string> mixHex;    // the mix on screen, when one is shown
    std::vector<std::string> paletteCodes;  // catalogue codes, palette order
};

struct PaintSuggestion {
    std::string name;
    std::string reason;
};

struct RecipeAdvice {
    std::vector<PaintSuggestion> suggestions;
    std::string note;
};

class RecipeAdvisor {
public:
    virtual ~RecipeAdvisor() = default;
    // Runs on a worker thread; may take a second.
    virtual RecipeAdvice advise(const RecipeQuery& query) = 0;
};

// The request body's "targetHex", "mixHex" and the palette items' "code"s;
// nothing when a hex is not "#" and six hex digits, the palette is not a
// list of objects with a text "code", or it is empty or longer than a
// palette may be (MixEngine::kMaxPalettePaints).
std::optional<RecipeQuery> readRecipeQuery(const nlohmann::json& body);

nlohmann::ordered_json adviceToJson(const RecipeAdvice& advice);

}  // namespace hueloom::service
