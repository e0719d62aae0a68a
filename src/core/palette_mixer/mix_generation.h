#pragma once
// The candidate mixtures of a palette: every paint alone, every pair along a
// two-paint gradient, and optionally every triple and quadruple along fixed
// proportion gradients, each with the colour the neural mixer predicts.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "palette_mixer/generation_options.h"
#include "palette_mixer/known_predictions.h"
#include "palette_mixer/mixed_color.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer {

// A paint's share along a gradient, in percent, from its first step to its last.
struct ShareRange {
    double start;
    double end;
};

// The predicted colour of `paints` mixed in proportion to `weights` (any
// scale): hex and lab set, name, category and mix empty. FormatError for a
// paint whose hex is not "#" plus six hexadecimal digits.
MixedColor mixColorsNeural(std::span<const PaintColor> paints, std::span<const double> weights,
                           const PaintMixer& mixer);

// One gradient of `steps` mixtures of all `paints` (one range per paint),
// named label + " 1" … label + " <steps>"; each mixture predicted on its own.
std::vector<MixedColor> _generateGradient(std::span<const PaintColor> paints, std::span<const ShareRange> ranges,
                                          int steps, const std::string& label, const PaintMixer* mixer);

// All candidate mixtures of `paints` (palette order): base entries, pairs,
// then triples and quadruples when `options` asks for them. `options.steps`
// ≥ 2 is the number of mixtures per gradient, used as given
// (InvalidArgumentError below 2); `mixer` may be null only for fewer than two
// paints (InvalidArgumentError otherwise).
//
// All predictions of the run go through the mixer's batched path at once,
// spread over the cores; the result equals, entry for entry, the plain
// generation of core_reference/mix_generation_one_by_one.h.
std::vector<MixedColor> generatePalette(std::span<const PaintColor> paints, const GenerationOptions& options,
                                        const PaintMixer* mixer);

// A generation run with what it predicted.
struct GenerationRun {
    std::vector<MixedColor> mixes;
    // The network's inputs and answers for every mixture after the base
    // entries, in the order of `mixes`: what a later run may reuse.
    MixturePredictions predictions;
    // How many of them went through the network in this run.
    std::size_t predictedCount = 0;
};

// generatePalette, taking each prediction whose inputs `known` holds from
// there instead of the network. The mixes equal generatePalette's bit for
// bit whatever `known` holds, as long as it holds this mixer's answers.
// `known` may be null (everything is predicted).
GenerationRun generatePaletteReusing(std::span<const PaintColor> paints, const GenerationOptions& options,
                                     const PaintMixer* mixer, const KnownPredictions* known);

// How many mixtures generatePalette returns for `paintCount` paints.
std::uint64_t mixtureCount(std::size_t paintCount, const GenerationOptions& options);

}  // namespace hueloom::palette_mixer
