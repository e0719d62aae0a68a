#pragma once
// Internal to the matcher and the pick flow: how one mixture is scored against
// a target, and how scored mixtures are selected and arranged by hue. Both the
// plain matcher and the prepared pick run through these, so their scores are
// the same by construction.
#include <cstddef>
#include <functional>
#include <vector>

#include "palette_mixer/color_records.h"
#include "palette_mixer/recipe_rules.h"

namespace hueloom::palette_mixer::ranking {

// What the target and the focus settings fix for a whole pass.
struct TargetContext {
    LabColor target;
    OkLabColor targetOkLab;
    bool skin = false;
    bool landscape = false;
    bool light = false;
    double chroma = 0;
    bool fleshFocus = false;
    bool landscapeFocus = false;
    double firstEarthBonus = 0;
    double secondEarthBonus = 0;
    double chromaWeight = 0;
    double firstLandscapeBonus = 0;
    double secondLandscapeBonus = 0;
};

TargetContext makeContext(const LabColor& target, bool fleshFocus, bool landscapeFocus);

// `distance` plus the painters' bonuses and penalties, in their fixed order.
double score(const TargetContext& context, const MixtureFacts& facts, double distance);

// One scored entry; `position` is its place in the pass's input list, which
// decides between equal scores.
struct Scored {
    double score;
    double distance;
    std::size_t position;
};

// Ascending score, NaN after every number, equal scores by position: the
// order a stable sort by score gives.
bool before(const Scored& x, const Scored& y);

// The `count` best entries in that order, in one scan (count ≥ 0).
std::vector<Scored> bestInOrder(std::vector<Scored> all, std::size_t count);

// Steps after the sort: selection (with the diversity rule when
// `minColorDistance` > 0) and the hue arrangement. `sorted` is the whole list
// in order or, without the diversity rule, at least its first `maxResults`.
// `factsAt(position)` gives an entry's facts, `labAt(position)` its L*a*b*.
std::vector<Scored> selectAndArrange(const TargetContext& context, const std::vector<Scored>& sorted,
                                     int maxResults, double minColorDistance,
                                     const std::function<const MixtureFacts&(std::size_t)>& factsAt,
                                     const std::function<const LabColor&(std::size_t)>& labAt);

}  // namespace hueloom::palette_mixer::ranking
