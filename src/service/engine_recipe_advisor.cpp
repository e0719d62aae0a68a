/*
 * Answers a recipe query from the core's advice: the palette's codes are resolved against the
 * catalogue, the picked hex becomes the target, and the advice for that target and palette is
 * taken from the shared LRU cache or computed into it. Suggestions are written while they beat the
 * palette's own reach by the worthwhile gain, and the note gives the reach alone, how the shown
 * mix differs from the target, and whether no added paint helps.
 */
#include "engine_recipe_advisor.h"

#include "color_words.h"
#include "paint_advice_words.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/recipe_pick.h"

namespace hueloom::service {

namespace pm = palette_mixer;

RecipeAdvice EngineRecipeAdvisor::advise(const RecipeQuery& query) {
    const auto palette = engine_.paintsByCode(query.paletteCodes);
    const auto target = pm::pickedColorTarget(pm::RgbColor::fromHex(query.targetHex));
    RecipeAdvice answer;
    if (palette.empty()) {
        answer.note = "None of the palette's paints is in the catalogue, so I could not mix from it.";
        return answer;
    }
    // The key is the target hex followed by each found paint's code in the order paintsByCode
    // returned them, e.g. "#a0b0c0,c1,c2"; the same paints in another order make another entry.
    std::string key = query.targetHex;
    for (const auto& paint : palette) key += "," + paint.code;
    const auto cached = adviceCache_.get(key, [&] { return adviceFor(engine_, palette, target, kMaxSuggestions); });
    const auto& advice = *cached;
    for (const auto& suggestion : advice.suggestions) {
        // With a reach of 0.050 and a gain of 0.003, a suggestion at 0.048 gives 0.051 > 0.050 and
        // ends the list.
        if (suggestion.distance + kWorthwhileGain > advice.reach) break;
        const std::string pigments = suggestion.paint.pigments.empty() ? "" : joinWords(suggestion.paint.pigments) + "; ";
        answer.suggestions.push_back(
            {suggestion.paint.name,
             pigments + characterOf(suggestion.paint, engine_) + ". With it the palette reaches this colour at ΔE " +
                 formatDeltaE(suggestion.distance) + " instead of " + formatDeltaE(advice.reach) + " (" +
                 partsText(suggestion.recipe.percent, withPaint(palette, suggestion.paint)) + ")."});
    }
    answer.note = "Your palette alone gets within ΔE " + formatDeltaE(advice.reach) + " (" +
                  partsText(advice.paletteRecipe.percent, palette) + ")" +
                  (advice.reach <= 0.02 ? ", close enough that the eye hardly tells them apart." : ".");
    if (query.mixHex) {
        const auto differences = differencesInWords(okLabOfHex(*query.mixHex), pm::labToOkLab(target));
        answer.note += differences.empty()
                           ? " The mix shown is neither too light nor too dark, too warm nor too cool, nor too dull."
                           : " The mix shown is " + joinWords(differences) + ".";
    }
    if (answer.suggestions.empty()) answer.note += " No catalogue paint added to it brings this colour noticeably closer.";
    return answer;
}

}  // namespace hueloom::service
