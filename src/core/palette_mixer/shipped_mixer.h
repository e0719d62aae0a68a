#pragma once
// The neural mixer with the shipped weights, loaded once per process for the
// callers that evaluate single recipes on demand (fine-tuning, advice, reach).
#include "palette_mixer/neural/paint_mixer.h"

namespace hueloom::palette_mixer {

// Loaded on first use (safe to race from several threads) and read-only
// afterwards. std::runtime_error when the weights are missing from the build.
const PaintMixer& shippedMixer();

}  // namespace hueloom::palette_mixer
