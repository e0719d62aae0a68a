/*
 * Picks recipes for a target Lab colour: findClosestMatches gives the first pass, its refinement
 * candidates go to _refineAndSelect along with the target, paints and focus flags, and the
 * lowest-scoring match is selected.
 */
#include "core_reference/recipe_pick_one_by_one.h"

#include "palette_mixer/recipe_matcher.h"

namespace hueloom::palette_mixer {

RecipePick pickRecipesOneByOne(const LabColor& target, std::span<const MixedColor> mixes,
                               std::span<const PaintColor> paints, bool fleshFocus, bool landscapeFocus) {
    const auto first = findClosestMatches(target, mixes, paints, kFirstPassResults, fleshFocus, landscapeFocus, 0.0);
    // No first-pass match gives an empty pick.
    if (first.empty()) return {};
    RefineParams params;
    params.candidates = refinementCandidates(first);
    params.target = target;
    params.paints.assign(paints.begin(), paints.end());
    params.fleshFocus = fleshFocus;
    params.landscapeFocus = landscapeFocus;
    RecipePick pick;
    pick.matches = _refineAndSelect(params);
    pick.selectedIndex = lowestScoreIndex(pick.matches);
    return pick;
}

}  // namespace hueloom::palette_mixer
