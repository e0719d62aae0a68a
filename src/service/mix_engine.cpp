/*
 * Serves catalogue lookups, pigment facts, single mixes and whole-palette mixture sets from one
 * engine object. Lookups scan the embedded catalogue linearly. A palette's mixture set is
 * generated through the shipped mixer, given OkLab values, wrapped with its paints and kept in a
 * least-recently-used cache keyed by the palette's codes.
 */
#include "mix_engine.h"

#include <algorithm>

#include "color_science/pigment_loader.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/shipped_mixer.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/paint_identification.h"

namespace hueloom::service {

namespace pm = palette_mixer;

// If loading yields a null pointer, pigmentFacts answers nullptr for every name.
MixEngine::MixEngine() : pigments_(color_science::loadPigments()) {}

const pm::PaintMixer& MixEngine::mixer() { return pm::shippedMixer(); }

const std::vector<PaintColor>& MixEngine::catalog() const { return pm::PaintCatalog::loadEmbedded(); }

const PaintColor* MixEngine::paintByName(std::string_view name) const {
    // Both sides are lower-cased, so "viridian" finds "Viridian"; the first catalogue match wins,
    // and the pointer refers into the catalogue.
    const auto wanted = pm::lowerCased(name);
    for (const auto& paint : catalog()) {
        if (pm::lowerCased(paint.name) == wanted) return &paint;
    }
    return nullptr;
}

std::vector<PaintColor> MixEngine::paintsByName(const std::vector<std::string>& names) const {
    std::vector<PaintColor> paints;
    for (const auto& name : names) {
        const auto* paint = paintByName(name);
        // Duplicates are detected by PaintColor equality, and each keeps the position of its first
        // occurrence.
        if (paint != nullptr && std::find(paints.begin(), paints.end(), *paint) == paints.end()) paints.push_back(*paint);
    }
    return paints;
}

std::vector<PaintColor> MixEngine::paintsByCode(const std::vector<std::string>& codes) const {
    std::vector<PaintColor> paints;
    for (const auto& code : codes) {
        const auto* paint = pm::PaintCatalog::findByCode(catalog(), code);
        if (paint != nullptr && std::find(paints.begin(), paints.end(), *paint) == paints.end()) paints.push_back(*paint);
    }
    return paints;
}

const color_science::Pigment* MixEngine::pigmentFacts(const std::string& paintName) const {
    // Matching here is exact and case-sensitive, unlike paintByName.
    if (!pigments_) return nullptr;
    for (const auto& pigment : *pigments_) {
        if (pigment.name == paintName) return &pigment;
    }
    return nullptr;
}

namespace {

std::string paletteKey(const std::vector<PaintColor>& paints) {
    std::string key;
    // Codes are joined in the given order with a trailing comma, so codes W and Y give "W,Y,"; the
    // same paints in another order get a separate cache entry.
    for (const auto& paint : paints) key += paint.code + ",";
    return key;
}

}  // namespace

std::shared_ptr<const pm::PreparedMixes> MixEngine::paletteMixes(const std::vector<PaintColor>& paints) {
    return paletteCache_.get(paletteKey(paints), [&] {
        auto mixes = pm::generatePalette(paints, generationOptions(), &mixer());
        pm::precomputeOkLab(mixes);
        return pm::PreparedMixes(std::make_shared<const std::vector<pm::MixedColor>>(std::move(mixes)), paints);
    });
}

pm::MixedColor MixEngine::mixOf(const std::vector<PaintColor>& paints, const std::vector<double>& parts) {
    return pm::mixColorsNeural(paints, parts, mixer());
}

}  // namespace hueloom::service
