/*
 * Builds the /recipe answer by comparing the palette's own best recipe, picked from the engine's
 * mixes of that palette, with rankPaintAdditions's ranking of catalogue paints added to it. The
 * target is used in Lab for picking and in OkLab for ranking and for describing the shown mix.
 * Each addition is kept while it beats the palette alone by kWorthwhileGain, and characterOf words
 * the paint's opacity, tinting strength and pigment family for its suggestion.
 */
#include "grid_recipe_advisor.h"

#include "color_words.h"
#include "paint_additions.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/paint_identification.h"
#include "palette_mixer/recipe_pick.h"
#include "palette_reach.h"

namespace hueloom::service {

namespace pm = palette_mixer;

namespace {

std::string characterOf(const PaintColor& paint, const MixEngine& engine) {
    std::vector<std::string> facts;
    // Pigment facts the engine knows take precedence; only without them is the tinting strength
    // taken from identifying the paint by name.
    if (const auto* pigment = engine.pigmentFacts(paint.name)) {
        if (pigment->opacity) facts.push_back(*pigment->opacity);
        if (pigment->tintingStrength) facts.push_back(*pigment->tintingStrength + " tinting strength");
    } else {
        facts.push_back(pm::identifyPaint(paint.name).tinting + " tinting strength");
    }
    // Earth is tested first, so a pigment that is both is described only as an earth pigment.
    if (pm::isEarthPigment(paint.name)) facts.push_back("an earth pigment, natural in skin and landscape");
    else if (pm::isLandscapePigment(paint.name)) facts.push_back("a natural landscape pigment");
    return joinWords(facts);
}

}  // namespace

RecipeAdvice GridRecipeAdvisor::advise(const RecipeQuery& query) {
    const auto palette = engine_.paintsByCode(query.paletteCodes);
    const auto targetLab = pm::pickedColorTarget(pm::RgbColor::fromHex(query.targetHex));
    const auto target = pm::labToOkLab(targetLab);
    RecipeAdvice advice;

    // Stays 1.0 when the palette cannot mix the colour, so any addition closer than 0.997 then
    // counts as a gain.
    double aloneDistance = 1.0;
    std::string aloneRecipe;
    if (!palette.empty()) {
        const auto mixes = engine_.paletteMixes(palette);
        const auto pick = pm::pickRecipes(targetLab, *mixes, false, false);
        if (!pick.matches.empty()) {
            const auto& best = pick.matches[pick.selectedIndex];
            aloneDistance = best.distance;
            aloneRecipe = recipeText(best.mixedColor, mixes->paints());
        }
    }

    for (const auto& addition : rankPaintAdditions(engine_, palette, target, kMaxSuggestions)) {
        // With the palette alone at 0.030, an addition at 0.028 gives 0.031 > 0.030 and ends the
        // suggestions.
        if (addition.distance + kWorthwhileGain > aloneDistance) break;
        // The recipe text needs the palette with the new paint appended, in the order the added
        // paint's mix refers to.
        auto withPaint = palette;
        withPaint.push_back(addition.paint);
        const std::string pigments = addition.paint.pigments.empty() ? "" : joinWords(addition.paint.pigments) + "; ";
        advice.suggestions.push_back(
            {addition.paint.name, pigments + characterOf(addition.paint, engine_) +
                                      ". With it the palette reaches this colour at ΔE " +
                                      formatDeltaE(addition.distance) + " instead of " + formatDeltaE(aloneDistance) +
                                      " (" + recipeText(addition.bestMix, withPaint) + ")."});
    }

    std::string note;
    if (palette.empty()) {
        note = "None of the palette's paints is in the catalogue, so I could not mix from it.";
    } else {
        note = "Your palette alone gets within ΔE " + formatDeltaE(aloneDistance) + " (" + aloneRecipe + ")" +
               (aloneDistance <= 0.02 ? ", close enough that the eye hardly tells them apart." : ".");
    }
    if (query.mixHex) {
        const auto differences = differencesInWords(okLabOfHex(*query.mixHex), target);
        note += differences.empty() ? " The mix shown is neither too light nor too dark, too warm nor too cool, nor too dull."
                                    : " The mix shown is " + joinWords(differences) + ".";
    }
    // With an empty palette the note already says why nothing was mixed, so the no-gain sentence
    // is left out.
    if (advice.suggestions.empty() && !palette.empty()) {
        note += " No catalogue paint added to it brings this colour noticeably closer.";
    }
    advice.note = note;
    return advice;
}

}  // namespace hueloom::service
