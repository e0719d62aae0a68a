#pragma once
// Which catalogue paint, added to a palette, brings a colour within reach:
// every paint not in the palette is tried alone and in two-paint mixtures
// with each palette paint along the application's 13-step pair gradient
// (MixEngine::additionMixes, made once per palette). A quick search on the
// generation's own rules; the best recipe with the new paint may use more
// paints and come closer still.
#include <vector>

#include "mix_engine.h"

namespace hueloom::service {

struct PaintAddition {
    PaintColor paint;
    double distance = 0;               // best ΔE reached with the paint
    palette_mixer::MixedColor bestMix;  // the mixture that reaches it (its "mix" has the codes and parts)
};

// The `count` best additions, closest first (catalogue order on ties).
std::vector<PaintAddition> rankPaintAdditions(MixEngine& engine, const std::vector<PaintColor>& palette,
                                              const palette_mixer::OkLabColor& target, std::size_t count);

}  // namespace hueloom::service
