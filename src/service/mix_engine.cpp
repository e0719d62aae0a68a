#include "mix_engine.h"

#include <algorithm>

#include "color_science/pigment_loader.h"
#include "common/assets.h"
#include "palette_mixer/mix_generation.h"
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

std::shared_ptr<const pm::PreparedMixes> MixEngine::paletteMixes(const std::vector<PaintColor>& paints) {
    std::string key;
    for (const auto& paint : paints) key += paint.code + ",";
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto found = std::find_if(cache_.begin(), cache_.end(), [&](const Entry& entry) { return entry.key == key; });
        if (found == cache_.end()) break;
        if (found->mixes) {
            cache_.splice(cache_.begin(), cache_, found);
            return found->mixes;
        }
        if (found->failed) {
            cache_.erase(found);
            break;
        }
        // Someone is generating this palette already: wait for theirs.
        generated_.wait(lock);
    }
    cache_.push_front(Entry{key, nullptr, false});
    lock.unlock();

    std::shared_ptr<const pm::PreparedMixes> prepared;
    try {
        auto mixes = pm::generatePalette(paints, generationOptions(), &mixer());
        pm::precomputeOkLab(mixes);
        prepared = std::make_shared<const pm::PreparedMixes>(
            std::make_shared<const std::vector<pm::MixedColor>>(std::move(mixes)), paints);
    } catch (...) {
        lock.lock();
        for (auto& entry : cache_) {
            if (entry.key == key && !entry.mixes) entry.failed = true;
        }
        generated_.notify_all();
        throw;
    }

    lock.lock();
    for (auto& entry : cache_) {
        if (entry.key == key && !entry.mixes) entry.mixes = prepared;
    }
    // Drop the least recently used finished palettes beyond the limit.
    std::size_t kept = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->mixes && ++kept > kCachedPalettes) {
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    generated_.notify_all();
    return prepared;
}

pm::MixedColor MixEngine::mixOf(const std::vector<PaintColor>& paints, const std::vector<double>& parts) {
    return pm::mixColorsNeural(paints, parts, mixer());
}

}  // namespace hueloom::service
