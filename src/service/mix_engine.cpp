#include "mix_engine.h"

#include <algorithm>

#include "color_science/pigment_loader.h"
#include "common/assets.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/mix_plan.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/paint_identification.h"

namespace hueloom::service {

namespace pm = palette_mixer;

MixEngine::MixEngine() : pigments_(color_science::loadPigments()) {}

const pm::PaintMixer& MixEngine::mixer() {
    std::call_once(mixerLoaded_, [this] {
        const auto bytes = assets::find(pm::PaintMixer::kWeightsAssetPath);
        if (!bytes) throw std::runtime_error("MixEngine: the mixer's weights are not in this build");
        mixer_.loadFromBytes(*bytes);
    });
    return mixer_;
}

const std::vector<PaintColor>& MixEngine::catalog() const { return pm::PaintCatalog::loadEmbedded(); }

const PaintColor* MixEngine::paintByName(std::string_view name) const {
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
    if (!pigments_) return nullptr;
    for (const auto& pigment : *pigments_) {
        if (pigment.name == paintName) return &pigment;
    }
    return nullptr;
}

namespace {

std::string paletteKey(const std::vector<PaintColor>& paints) {
    std::string key;
    for (const auto& paint : paints) key += paint.code + ",";
    return key;
}

pm::PaintRgb rgbOf(const PaintColor& paint) {
    const auto rgb = pm::RgbColor::fromHex(paint.hex);
    return {rgb.r, rgb.g, rgb.b};
}

}  // namespace

std::shared_ptr<const pm::PreparedMixes> MixEngine::paletteMixes(const std::vector<PaintColor>& paints) {
    return paletteCache_.get(paletteKey(paints), [&] {
        auto mixes = pm::generatePalette(paints, generationOptions(), &mixer());
        pm::precomputeOkLab(mixes);
        return pm::PreparedMixes(std::make_shared<const std::vector<pm::MixedColor>>(std::move(mixes)), paints);
    });
}

std::shared_ptr<const std::vector<MixEngine::Addition>> MixEngine::additionMixes(const std::vector<PaintColor>& paints) {
    return additionCache_.get(paletteKey(paints), [&] {
        const auto& all = catalog();
        const int steps = generationOptions().steps;
        std::vector<pm::MixRequest> requests;
        std::vector<Addition> additions;
        for (std::size_t c = 0; c < all.size(); ++c) {
            const bool inPalette = std::any_of(paints.begin(), paints.end(),
                                               [&](const PaintColor& own) { return own.code == all[c].code; });
            if (inPalette) continue;
            for (std::size_t p = 0; p < paints.size(); ++p) {
                for (int k = 0; k < steps; ++k) {
                    const auto step = pm::mix_plan::pairStep(k, steps);
                    requests.push_back({{rgbOf(all[c]), rgbOf(paints[p])}, {100.0 - step.x, step.x}});
                    additions.push_back({c, p, step.partA, step.partB, {}, {}});
                }
            }
        }
        const auto predicted = mixer().mixBatch(requests);
        for (std::size_t i = 0; i < predicted.size(); ++i) {
            additions[i].rgb = {predicted[i][0], predicted[i][1], predicted[i][2]};
            additions[i].okLab = pm::labToOkLab(pm::rgbToLab(additions[i].rgb));
        }
        return additions;
    });
}

pm::MixedColor MixEngine::mixOf(const std::vector<PaintColor>& paints, const std::vector<double>& parts) {
    return pm::mixColorsNeural(paints, parts, mixer());
}

}  // namespace hueloom::service
