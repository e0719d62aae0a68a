#pragma once
// Taking paints out of a palette needs no prediction at all: every mixture of
// the smaller palette was in the earlier run, in the same order, with the same
// name, recipe and colour. Keeping those of the earlier run gives what a full
// generation would, bit for bit, in the time it takes to read them.
#include <optional>
#include <span>
#include <vector>

#include "palette_mixer/generation_options.h"
#include "palette_mixer/known_predictions.h"
#include "palette_mixer/mixed_color.h"
#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer {

// Which mixtures of an earlier run make the run of `paints` with `options`,
// and their predictions renumbered for it.
struct Narrowing {
    // Numbers of the earlier run's mixtures (base entries first, as in its
    // mixes), in the order of the new run.
    std::vector<std::size_t> kept;
    MixturePredictions predictions;
};

// `earlier` holds the predictions of a run of a palette that held every one
// of `paints` in the same order and at least one more, `earlierBase` that
// run's base entries (its first mixes, one per paint). Nothing when that run
// cannot be narrowed to `paints`: other paints or another order, other
// options (steps, triples, quadruples), fewer than two paints left, or
// predictions that do not cover the run.
std::optional<Narrowing> narrowing(const MixturePredictions& earlier, std::span<const MixedColor> earlierBase,
                                   std::span<const PaintColor> paints, const GenerationOptions& options);

}  // namespace hueloom::palette_mixer
