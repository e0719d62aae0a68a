#pragma once
// POST /recipe answered by the engine: the core's `advise` (the catalogue
// paints that, added to the palette, bring the colour's fine-tuned recipe
// closest), each suggestion with its pigments, its character and the gain in
// ΔE; the note says how close the palette gets alone and what the mix on
// screen lacks.
#include "mix_engine.h"
#include "palette_mixer/paint_advice.h"
#include "recipe_advisor.h"
#include "shared_lru_cache.h"

namespace hueloom::service {

class EngineRecipeAdvisor : public RecipeAdvisor {
public:
    static constexpr std::size_t kMaxSuggestions = 3;
    // The application asks again for the same colour (a second attempt after
    // a time-out, the same pick later): the advice for a colour and palette
    // is kept for that many of them.
    static constexpr std::size_t kCachedAdvice = 256;

    explicit EngineRecipeAdvisor(MixEngine& engine) : engine_(engine) {}
    RecipeAdvice advise(const RecipeQuery& query) override;

private:
    MixEngine& engine_;
    SharedLruCache<palette_mixer::PaintAdvice> adviceCache_{kCachedAdvice};
};

}  // namespace hueloom::service
