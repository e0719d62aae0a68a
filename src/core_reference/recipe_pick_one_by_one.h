#pragma once
// The pick made the plain way (findClosestMatches, then _refineAndSelect),
// working out every mixture's facts from the paint names again: the
// reference pickRecipes on the prepared facts must equal, score for score.
#include <span>

#include "palette_mixer/recipe_pick.h"

namespace hueloom::palette_mixer {

RecipePick pickRecipesOneByOne(const LabColor& target, std::span<const MixedColor> mixes,
                               std::span<const PaintColor> paints, bool fleshFocus, bool landscapeFocus);

}  // namespace hueloom::palette_mixer
