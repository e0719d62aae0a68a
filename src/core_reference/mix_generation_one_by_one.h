#pragma once
// A palette's candidate mixtures built the plain way, one mixColorsNeural
// call (the mixer's scalar path) per mixture: the reference the batched
// generatePalette is held to, entry for entry.
#include <span>
#include <vector>

#include "palette_mixer/mix_generation.h"

namespace hueloom::palette_mixer {

std::vector<MixedColor> generatePaletteOneByOne(std::span<const PaintColor> paints, const GenerationOptions& options,
                                                const PaintMixer* mixer);

}  // namespace hueloom::palette_mixer
