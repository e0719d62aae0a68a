// The AI recipe answer as the application reads it from the web service:
// any body either reads as a recipe or is refused with AiRecipeFormatError
// (or is not JSON at all), and a recipe that reads, written back in the
// answer's form, reads the same.
// fuzz-links: hueloom_core
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "palette_mixer/ai_recipe.h"

namespace {

nlohmann::json answerForm(const hueloom::palette_mixer::AiRecipe& recipe) {
    nlohmann::json suggestions = nlohmann::json::array();
    for (const auto& suggestion : recipe.suggestions) {
        suggestions.push_back({{"name", suggestion.name}, {"reason", suggestion.reason}});
    }
    return {{"suggestions", std::move(suggestions)}, {"note", recipe.note}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer = nlohmann::json::parse(fuzz_support::asText(data, size), nullptr, /*allow_exceptions=*/false);
    if (answer.is_discarded()) return 0;
    hueloom::palette_mixer::AiRecipe recipe;
    try {
        recipe = hueloom::palette_mixer::aiRecipeFromJson(answer);
    } catch (const hueloom::palette_mixer::AiRecipeFormatError&) {
        return 0;
    }
    if (hueloom::palette_mixer::aiRecipeFromJson(answerForm(recipe)) != recipe) std::abort();
    return 0;
}
