/*
 * Loads the mixer weights from the embedded assets on the first shippedMixer call and gives every
 * caller that one read-only instance afterwards.
 */
#include "palette_mixer/shipped_mixer.h"

#include <stdexcept>
#include <string>

#include "common/assets.h"

namespace hueloom::palette_mixer {

namespace {

PaintMixer loadShipped() {
    const auto bytes = assets::find(PaintMixer::kWeightsAssetPath);
    if (!bytes) throw std::runtime_error("Unable to load asset: " + std::string(PaintMixer::kWeightsAssetPath));
    PaintMixer mixer;
    mixer.loadFromBytes(*bytes);
    return mixer;
}

}  // namespace

const PaintMixer& shippedMixer() {
    // If loadShipped throws, the static stays uninitialised and the next call tries the load
    // again.
    static const PaintMixer mixer = loadShipped();
    return mixer;
}

}  // namespace hueloom::palette_mixer
