#pragma once
// The paint to add: for a colour the palette reaches poorly, which catalogue
// paints not yet in the palette would, added to it, let a fine-tuned recipe
// come closest, best first, each with the distance it reaches.
#include <cstddef>
#include <span>
#include <vector>

#include "palette_mixer/color_records.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_color.h"
#include "palette_mixer/recipe_tuning.h"

namespace hueloom::palette_mixer {

struct PaintSuggestion {
    PaintColor paint;
    // The fine-tuned best distance of the palette with this paint added; never
    // more than the palette's own reach.
    double distance = 0;
    // The recipe that reaches it (with the added paint, or the palette's own
    // when the paint does not help).
    TunedRecipe recipe;
};

struct PaintAdvice {
    double reach = 0;          // the palette's own fine-tuned best distance
    TunedRecipe paletteRecipe; // that recipe
    std::vector<PaintSuggestion> suggestions;  // closest first; ties in catalogue order
};

struct AdviceOptions {
    std::size_t count = 5;            // suggestions wanted
    int maxPaints = kMaxTunedPaints;  // paints per recipe, 1..4
    unsigned threads = 0;             // as in PaintMixer::forwardBatch
};

// Every catalogue paint whose code is not in `palette` is considered; all of
// them are screened with a few predictions each, and the most promising are
// tuned in full. InvalidArgumentError for an empty palette. A catalogue with
// nothing new gives no suggestions.
PaintAdvice advise(const LabColor& target, std::span<const PaintColor> palette, std::span<const PaintColor> catalogue,
                   const PaintMixer& mixer, const AdviceOptions& options = {});

}  // namespace hueloom::palette_mixer
