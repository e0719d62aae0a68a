#pragma once
// What a pick on the reference image shows: a fast first pass over all of the
// palette's mixtures (12 results, no diversity rule), then a refinement of the
// candidates whose distance is within 3 × the first entry's distance + 0.01
// (at most 9 results, near-duplicates dropped), and the recipe to select: the
// lowest score, the earliest on ties. Shared by the application and the CLI.
#include <cstddef>
#include <span>
#include <vector>

#include "palette_mixer/prepared_mixes.h"
#include "palette_mixer/recipe_matcher.h"

namespace hueloom::palette_mixer {

struct RecipePick {
    std::vector<ColorMatch> matches;  // arranged by hue around the best
    std::size_t selectedIndex = 0;    // the lowest score, the earliest on ties; 0 when empty

    bool operator==(const RecipePick&) const = default;
};

inline constexpr int kFirstPassResults = 12;

// The target of a pick: the picked colour's L*a*b* as the image side
// computes it (10° white), carried over into the paint side's record.
LabColor pickedColorTarget(const RgbColor& picked);

// The first pass alone: findClosestMatches(target, all mixtures, palette, 12,
// flags, 0) on the prepared facts.
std::vector<ColorMatch> firstPass(const LabColor& target, const PreparedMixes& prepared, bool fleshFocus,
                                  bool landscapeFocus);

// The candidates of the refinement: the entries of the first pass whose
// distance is within the threshold, in their order.
std::vector<ColorMatch> refinementCandidates(const std::vector<ColorMatch>& firstPassMatches);

// The whole pick on the prepared facts (a few milliseconds for 100,000
// mixtures). Empty when there are no mixtures.
RecipePick pickRecipes(const LabColor& target, const PreparedMixes& prepared, bool fleshFocus, bool landscapeFocus);

// The recipe a pick selects among `matches`: the lowest score, the earliest
// on ties; 0 when there are none.
std::size_t lowestScoreIndex(const std::vector<ColorMatch>& matches);

}  // namespace hueloom::palette_mixer
