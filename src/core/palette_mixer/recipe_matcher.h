#pragma once
// Ranks a palette's generated mixtures for a picked colour: OkLab distance
// plus small bonuses and penalties from painting practice, a diversity rule
// against near-duplicates, and an arrangement by hue around the best recipe.
//
// Equal scores keep the order of the input everywhere (generation order for
// the first pass), so a pick shows the same recipe wherever it is made.
#include <span>
#include <vector>

#include "palette_mixer/color_records.h"
#include "palette_mixer/mixed_color.h"
#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer {

struct ColorMatch {
    MixedColor mixedColor;
    double distance = 0;  // plain OkLab distance to the target
    double score = 0;     // distance plus bonuses and penalties; lower is better

    int colorCount() const { return mixedColor.colorCount(); }
    bool operator==(const ColorMatch&) const = default;
};

// Near-duplicates closer than this in OkLab are left out of a selection.
inline constexpr double kDefaultMinColorDistance = 0.015;
// How many recipes the refinement of a pick keeps at most.
inline constexpr int kRefinedResults = 9;

// Scores every mixture (in input order), sorts by score keeping equal scores
// in input order, selects up to `maxResults` (skipping lone blacks and
// near-duplicates when `minColorDistance` > 0) and arranges them by hue: the
// alternatives of lower hue, the best, then those of higher hue. With
// `maxResults` < 2 the plain first `maxResults` by score, unarranged.
// `paints` (the palette) resolves the recipes' codes to names.
std::vector<ColorMatch> findClosestMatches(const LabColor& target, std::span<const MixedColor> mixes,
                                           std::span<const PaintColor> paints, int maxResults, bool fleshFocus,
                                           bool landscapeFocus, double minColorDistance = kDefaultMinColorDistance);

// What the refinement of a pick works on, copied into its worker.
struct RefineParams {
    std::vector<ColorMatch> candidates;
    LabColor target;
    std::vector<PaintColor> paints;
    bool fleshFocus = false;
    bool landscapeFocus = false;
};

// The second pass of a pick: the candidates' mixtures ranked again with the
// diversity rule, at most 9 of them.
std::vector<ColorMatch> _refineAndSelect(const RefineParams& params);

}  // namespace hueloom::palette_mixer
