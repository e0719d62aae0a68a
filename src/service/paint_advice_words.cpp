/*
 * Turns the engine's paint data and the core's advice into sentences. characterOf and partsText
 * build the pieces. withPaint supplies the paint list that partsText needs to name an advised
 * recipe. paintToAddSentence joins them for the top suggestion when it gains enough.
 */
#include "paint_advice_words.h"

#include "color_words.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/paint_identification.h"

namespace hueloom::service {

namespace pm = palette_mixer;

std::string characterOf(const PaintColor& paint, const MixEngine& engine) {
    std::vector<std::string> facts;
    // When the maker's facts are found they replace the name-based tinting guess, and either
    // opacity or tinting strength may be missing from them.
    if (const auto* pigment = engine.pigmentFacts(paint.name)) {
        if (pigment->opacity) facts.push_back(*pigment->opacity);
        if (pigment->tintingStrength) facts.push_back(*pigment->tintingStrength + " tinting strength");
    } else {
        facts.push_back(pm::identifyPaint(paint.name).tinting + " tinting strength");
    }
    // Earth takes precedence, so a paint that matches both gets only the earth phrase.
    if (pm::isEarthPigment(paint.name)) {
        facts.push_back("an earth pigment, natural in skin and landscape");
    } else if (pm::isLandscapePigment(paint.name)) {
        facts.push_back("a natural landscape pigment");
    }
    return joinWords(facts);
}

std::string partsText(const pm::RecipeParts& parts, const std::vector<PaintColor>& paints) {
    std::string text;
    for (const auto& [code, percent] : parts) {
        if (!text.empty()) text += ", ";
        // Only the given paints are searched, not the whole catalogue.
        const auto* paint = pm::PaintCatalog::findByCode(paints, code);
        text += (paint != nullptr ? paint->name : code) + " " + std::to_string(percent) + "%";
    }
    return text;
}

std::vector<PaintColor> withPaint(std::vector<PaintColor> palette, const PaintColor& paint) {
    palette.push_back(paint);
    return palette;
}

pm::PaintAdvice adviceFor(MixEngine& engine, const std::vector<PaintColor>& palette, const pm::LabColor& target,
                          std::size_t count) {
    pm::AdviceOptions options;
    options.count = count;
    // One request's advice runs on one worker: the pool serves the other requests meanwhile.
    options.threads = 1;
    return pm::advise(target, palette, engine.catalog(), engine.mixer(), options);
}

std::optional<std::string> paintToAddSentence(const pm::PaintAdvice& advice, const std::vector<PaintColor>& palette,
                                              const MixEngine& engine, double minimumGain) {
    if (advice.suggestions.empty()) return std::nullopt;
    const auto& best = advice.suggestions.front();
    // Only the first suggestion is judged. With reach 0.041, distance 0.006 and gain 0.003, the
    // sum 0.009 is at most 0.041, so a sentence is given; with a reach of 0.008 there would be
    // none.
    if (best.distance + minimumGain > advice.reach) return std::nullopt;
    // The pigment list is bracketed only when it is non-empty.
    const std::string pigments = best.paint.pigments.empty() ? "" : " (" + joinWords(best.paint.pigments) + ")";
    return best.paint.name + pigments + ", " + characterOf(best.paint, engine) +
           ". With it the palette reaches this colour at ΔE " + formatDeltaE(best.distance) + " instead of " +
           formatDeltaE(advice.reach) + " (" + partsText(best.recipe.percent, withPaint(palette, best.paint)) + ").";
}

}  // namespace hueloom::service
