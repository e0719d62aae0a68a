/*
 * Ranks catalogue paints by how close each brings a target colour when added to a palette. Every
 * catalogue paint starts with its own colour as its best mixture. Each engine-generated two-paint
 * mixture that pairs it with a palette paint replaces that best if it is strictly closer in OkLab
 * ΔE. Paints already in the palette are dropped before sorting.
 */
#include "paint_additions.h"

#include <algorithm>

#include "color_words.h"
#include "palette_mixer/conversions.h"

namespace hueloom::service {

namespace pm = palette_mixer;

std::vector<PaintAddition> rankPaintAdditions(MixEngine& engine, const std::vector<PaintColor>& palette,
                                              const pm::OkLabColor& target, std::size_t count) {
    const auto& catalog = engine.catalog();
    // One entry per catalogue paint, the paint alone to begin with.
    std::vector<PaintAddition> byCandidate(catalog.size());
    // Palette paints are matched by code and still get an entry, because each addition's candidate
    // index addresses the whole catalogue.
    std::vector<bool> isCandidate(catalog.size(), false);
    for (std::size_t c = 0; c < catalog.size(); ++c) {
        isCandidate[c] = std::none_of(palette.begin(), palette.end(),
                                      [&](const PaintColor& own) { return own.code == catalog[c].code; });
        auto& entry = byCandidate[c];
        entry.paint = catalog[c];
        entry.distance = pm::deltaEOkLab(okLabOfLab(catalog[c].lab), target);
        entry.bestMix.hex = catalog[c].hex;
        entry.bestMix.lab = catalog[c].lab;
        entry.bestMix.mix = {{catalog[c].code, 100}};
    }
    for (const auto& addition : *engine.additionMixes(palette)) {
        const double distance = pm::deltaEOkLab(addition.okLab, target);
        auto& best = byCandidate[addition.candidate];
        // Strictly less keeps the earlier mixture, or the paint alone, when a distance is equal.
        if (distance < best.distance) {
            best.distance = distance;
            best.bestMix.hex = addition.rgb.toHex();
            best.bestMix.lab = pm::rgbToLab(addition.rgb);
            best.bestMix.mix = {{best.paint.code, addition.candidatePart},
                                {palette[addition.partner].code, addition.partnerPart}};
        }
    }
    std::vector<PaintAddition> ranked;
    for (std::size_t c = 0; c < catalog.size(); ++c) {
        if (isCandidate[c]) ranked.push_back(std::move(byCandidate[c]));
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const PaintAddition& x, const PaintAddition& y) { return x.distance < y.distance; });
    // A count of zero yields an empty list.
    if (ranked.size() > count) ranked.resize(count);
    return ranked;
}

}  // namespace hueloom::service
