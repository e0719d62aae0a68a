/*
 * Measures how close a palette's prepared mixes come to a list of named colours, and turns a mix
 * into a recipe line. reachOver searches every mix for each colour by straight OkLab distance, and
 * shareWithin summarises its result. recipeText names a mix's paints with their displayed
 * percentages.
 */
#include "palette_reach.h"

#include <limits>

#include "color_words.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/displayed_percentages.h"
#include "palette_mixer/paint_catalog.h"

namespace hueloom::service {

namespace pm = palette_mixer;

std::vector<ColorReach> reachOver(const pm::PreparedMixes& prepared, const std::vector<NamedColor>& colors) {
    std::vector<ColorReach> reach;
    reach.reserve(colors.size());
    const auto& mixes = prepared.mixes();
    for (const auto& color : colors) {
        // The distance starts at infinity. With no mixes it stays infinite and nearestMix stays 0.
        ColorReach entry{color, okLabOfHex(color.hex), std::numeric_limits<double>::infinity(), 0};
        for (std::size_t i = 0; i < mixes.size(); ++i) {
            const auto& ok = *mixes[i].okLab;
            const double dL = ok.L - entry.okLab.L, da = ok.a - entry.okLab.a, db = ok.b - entry.okLab.b;
            const double squared = dL * dL + da * da + db * db;
            // Squared distances are compared, with one square root per colour afterwards. The
            // strict < keeps the first mix on ties.
            if (squared < entry.distance) {
                entry.distance = squared;
                entry.nearestMix = i;
            }
        }
        entry.distance = std::sqrt(entry.distance);
        reach.push_back(std::move(entry));
    }
    return reach;
}

double shareWithin(const std::vector<ColorReach>& reach, double distance) {
    // An empty list gives 0 rather than dividing by zero. For example, 10 of 14 colours within
    // gives about 0.714.
    if (reach.empty()) return 0;
    std::size_t within = 0;
    for (const auto& entry : reach) within += entry.distance <= distance ? 1 : 0;
    return static_cast<double>(within) / static_cast<double>(reach.size());
}

std::string recipeText(const pm::MixedColor& mix, const std::vector<pm::PaintColor>& paints) {
    std::string text;
    for (const auto& [code, percent] : pm::displayedPercentages(mix.mix)) {
        if (!text.empty()) text += ", ";
        // A code not found among the palette's paints is shown as the code itself.
        const auto* paint = pm::PaintCatalog::findByCode(paints, code);
        text += (paint != nullptr ? paint->name : code) + " " + std::to_string(percent) + "%";
    }
    return text;
}

}  // namespace hueloom::service
