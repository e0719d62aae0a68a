#pragma once
// POST /recipe answered by the engine: the palette's own best recipe (the
// application's generation and matcher) against the best the palette reaches
// with each catalogue paint added (paint_additions.h), the paints that gain
// most suggested with their pigments, character and the gain in ΔE; the note
// says how close the palette gets alone and what the mix on screen lacks.
#include "mix_engine.h"
#include "recipe_advisor.h"

namespace hueloom::service {

class GridRecipeAdvisor : public RecipeAdvisor {
public:
    static constexpr std::size_t kMaxSuggestions = 3;
    // A paint that gains less than this is not worth buying for this colour.
    static constexpr double kWorthwhileGain = 0.003;

    explicit GridRecipeAdvisor(MixEngine& engine) : engine_(engine) {}
    RecipeAdvice advise(const RecipeQuery& query) override;

private:
    MixEngine& engine_;
};

}  // namespace hueloom::service
