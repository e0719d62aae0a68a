#pragma once
// Fine-tuned recipes: the generated mixtures sit on fixed gradients, so a
// palette can often mix a picked colour more closely than its best generated
// recipe. Starting from the best generated mixtures (and from each of them
// with one more palette paint), the shares of every candidate paint set are
// searched continuously with the neural mixer, rounded to whole percentages
// and to a small parts form, and predicted again after rounding. A tuned
// recipe is never further from the target than the generated one it
// started from: when no tuning beats it, that recipe is given back.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "palette_mixer/mix_evaluator.h"
#include "palette_mixer/mixed_color.h"
#include "palette_mixer/prepared_mixes.h"
#include "palette_mixer/recipe_matcher.h"
#include "palette_mixer/proportion_search.h"
#include "palette_mixer/recipe_rounding.h"

namespace hueloom::palette_mixer {

// The most paints a tuned recipe mixes.
inline constexpr int kMaxTunedPaints = 4;

struct TuningOptions {
    int maxPaints = kMaxTunedPaints;  // 1..4; clamped
    unsigned threads = 0;             // as in PaintMixer::forwardBatch
};

struct TunedRecipe {
    // Paints in palette order, the order the mixer was given them (its slots
    // are not interchangeable, so this order reproduces the colour).
    RecipeParts percent;   // code → whole percent, summing to 100
    RecipeParts parts;     // the same paints as small whole parts, at most 20 in all
    std::string hex;       // the predicted colour of `percent`, "#RRGGBB"
    LabColor lab;          // of `hex`
    double distance = 0;   // OkLab distance of `hex` to the target
    std::string partsHex;  // the predicted colour of `parts`
    double partsDistance = 0;
    bool fromGrid = false;  // no tuning beat the generated recipe; this is it

    bool operator==(const TunedRecipe&) const = default;
};

// Tunes the pick of a generated palette. `gridBest` is the recipe the pick
// shows first (its distance is the bar to beat); `grid` holds the palette's
// mixtures and paints. Never throws for a target the paints cannot reach:
// the closest recipe comes back with its distance.
TunedRecipe tuneRecipe(const LabColor& target, const PreparedMixes& grid, const ColorMatch& gridBest,
                       const PaintMixer& mixer, const TuningOptions& options = {});

// The same without generated mixtures: the search starts from every paint
// alone and every pair at three ratios. InvalidArgumentError for an empty palette.
TunedRecipe tunePalette(const LabColor& target, std::span<const PaintColor> palette, const PaintMixer& mixer,
                        const TuningOptions& options = {});

// ---- Steps, shared with the paint advice -------------------------------

// Starts for a palette without generated mixtures: each paint alone and
// each pair at 1:4, 1:1 and 4:1 (when `maxPaints` allows pairs), predicted,
// and the `count` closest with distinct paint sets kept.
std::vector<Proportions> openStarts(const MixEvaluator& evaluator, std::size_t count, int maxPaints);

// The starts plus, for the `extended` best of them with room for another
// paint, that set with each of `extraPaints` added at a small share.
std::vector<Proportions> withOneMorePaint(std::span<const SearchResult> leaders, std::size_t extended,
                                          std::span<const std::size_t> extraPaints, int maxPaints);

// Searches, extends, searches again, rounds the closest few to whole
// percentages; the rounded recipes come back closest first.
std::vector<WholeRecipe> tuneFromStarts(const MixEvaluator& evaluator, const std::vector<Proportions>& starts,
                                        std::span<const std::size_t> extraPaints, int maxPaints);

// A whole-percent recipe as a tuned recipe of the evaluator's palette, with its parts form.
TunedRecipe tunedFromWhole(const MixEvaluator& evaluator, const WholeRecipe& recipe);

}  // namespace hueloom::palette_mixer
