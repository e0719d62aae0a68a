/*
 * Turns a mixture's OkLab distance to the target into a ranking score, then orders and arranges
 * the scored mixtures. makeContext fixes the flags and bonus sizes once per target, and score
 * combines them with each mixture's MixtureFacts. before and bestInOrder sort the scores, lower
 * first, with NaN after every number. selectAndArrange takes a list already in that order, thins
 * it by the diversity rule and lays it out by hue around the best entry.
 */
#include "palette_mixer/recipe_ranking.h"

#include <algorithm>
#include <cmath>

#include "palette_mixer/conversions.h"

namespace hueloom::palette_mixer::ranking {

namespace {

// Bonuses (negative) and penalties (positive) added to the OkLab distance.
constexpr double kEarthBonusFleshFocus = -0.035;
// This is the only bonus used without any focus: a skin target still gets it for a recipe holding
// an earth pigment.
constexpr double kEarthBonus = -0.0075;
constexpr double kSecondEarthBonusFleshFocus = -0.015;
constexpr double kChromaWeightFleshFocus = 0.035;
constexpr double kLandscapeBonus = -0.03;
constexpr double kSecondLandscapeBonus = -0.01;
constexpr double kNonTraditionalPenalty = 0.025;
constexpr double kWhiteLedBonus = 0.04;  // subtracted
constexpr double kColourLedPenalty = 0.035;
constexpr double kNonNaturalPenalty = 0.02;
// A light target, where flesh is mixed from white up.
constexpr double kLightTargetL = 60;
// Below this target chroma there is no hue to match the mixture's chroma to.
constexpr double kMinTargetChroma = 1;
// A mixture chroma from 0.8 to 1.2 times the target's costs nothing. Outside that range the
// penalty is |1 − ratio| × weight: target chroma 20 and mixture chroma 30 give ratio 1.5, adding
// 0.5 × 0.035 = 0.0175.
constexpr double kLowChromaRatio = 0.8;
constexpr double kHighChromaRatio = 1.2;

constexpr double kHalfTurn = 180;
constexpr double kFullTurn = 360;

// A number comes before NaN and two NaNs tie, which keeps this a strict weak order that the
// standard sorts accept.
bool scoreBefore(double x, double y) { return !std::isnan(x) && (std::isnan(y) || x < y); }

}  // namespace

// Works out everything that depends only on the target and the focus settings, so score does no
// colour conversion per mixture.
TargetContext makeContext(const LabColor& target, bool fleshFocus, bool landscapeFocus) {
    TargetContext context;
    context.target = target;
    context.targetOkLab = labToOkLab(target);
    context.skin = isSkinTone(target);
    context.landscape = isLandscapeColor(target);
    context.light = target.L > kLightTargetL;
    context.chroma = std::sqrt(target.a * target.a + target.b * target.b);
    context.fleshFocus = fleshFocus;
    context.landscapeFocus = landscapeFocus;
    context.firstEarthBonus = fleshFocus ? kEarthBonusFleshFocus : kEarthBonus;
    context.secondEarthBonus = fleshFocus ? kSecondEarthBonusFleshFocus : 0;
    context.chromaWeight = fleshFocus ? kChromaWeightFleshFocus : 0;
    context.firstLandscapeBonus = landscapeFocus ? kLandscapeBonus : 0;
    context.secondLandscapeBonus = landscapeFocus ? kSecondLandscapeBonus : 0;
    return context;
}

// The adjustments are independent and add up. Example: distance 0.05, a skin target, flesh focus
// and two earth pigments give 0.05 − 0.035 − 0.015 = 0.0.
double score(const TargetContext& context, const MixtureFacts& facts, double distance) {
    double score = distance;
    if (context.skin && facts.earthCount >= 1) {
        score += context.firstEarthBonus;
        if (facts.earthCount >= 2) score += context.secondEarthBonus;
    }
    const bool fleshRules = context.fleshFocus && context.skin;
    if (fleshRules && facts.nonTraditional) score += kNonTraditionalPenalty;
    if (fleshRules && context.light && facts.whiteDominant) score -= kWhiteLedBonus;
    if (fleshRules && context.light && facts.nonWhiteNonEarthDominant) score += kColourLedPenalty;
    const bool landscapeRules = context.landscapeFocus && context.landscape;
    if (landscapeRules && facts.landscapeCount >= 1) {
        score += context.firstLandscapeBonus;
        if (facts.landscapeCount >= 2) score += context.secondLandscapeBonus;
    }
    if (landscapeRules && facts.nonNatural) score += kNonNaturalPenalty;
    // With flesh focus this applies to every target, skin tone or not.
    if (context.chromaWeight > 0 && context.chroma > kMinTargetChroma) {
        const double ratio = facts.chroma / context.chroma;
        if (ratio < kLowChromaRatio || ratio > kHighChromaRatio) score += std::abs(1 - ratio) * context.chromaWeight;
    }
    return score;
}

// Position decides only when neither score comes first, that is on equal numbers or two NaNs. This
// makes the order total and equal to a stable sort by score.
bool before(const Scored& x, const Scored& y) {
    if (scoreBefore(x.score, y.score)) return true;
    if (scoreBefore(y.score, x.score)) return false;
    return x.position < y.position;
}

// Only the first `count` places are sorted. A count above the size returns the whole list in
// order.
std::vector<Scored> bestInOrder(std::vector<Scored> all, std::size_t count) {
    count = std::min(count, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count), all.end(), before);
    all.resize(count);
    return all;
}

std::vector<Scored> selectAndArrange(const TargetContext& context, const std::vector<Scored>& sorted,
                                     int maxResults, double minColorDistance,
                                     const std::function<const MixtureFacts&(std::size_t)>& factsAt,
                                     const std::function<const LabColor&(std::size_t)>& labAt) {
    const std::size_t wanted = maxResults > 0 ? static_cast<std::size_t>(maxResults) : 0;
    // With fewer than two results there is nothing to arrange around. The leading entries come
    // back as sorted, without the diversity rule or the single-black check.
    if (maxResults < 2) return {sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(std::min(wanted, sorted.size()))};

    std::vector<Scored> chosen;
    if (minColorDistance <= 0) {
        chosen.assign(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(std::min(wanted, sorted.size())));
    } else if (!sorted.empty()) {
        // The top entry is always kept. Each later one is skipped if it is a lone black or lies
        // within minColorDistance (OkLab ΔE) of an entry already chosen. The scan can run to the
        // end of `sorted`, which is why it needs the whole list.
        chosen.push_back(sorted.front());
        for (std::size_t k = 1; k < sorted.size() && chosen.size() < wanted; ++k) {
            const MixtureFacts& facts = factsAt(sorted[k].position);
            if (facts.singleBlack) continue;
            const bool nearDuplicate = std::any_of(chosen.begin(), chosen.end(), [&](const Scored& c) {
                return deltaEOkLab(facts.okLab, factsAt(c.position).okLab) < minColorDistance;
            });
            if (!nearDuplicate) chosen.push_back(sorted[k]);
        }
    }
    if (chosen.size() < 2) return chosen;

    const double targetHue = _hueAngle(context.target.a, context.target.b);
    std::size_t best = 0;
    for (std::size_t k = 1; k < chosen.size(); ++k) {
        if (scoreBefore(chosen[k].score, chosen[best].score)) best = k;
    }

    struct Placed {
        Scored entry;
        double rel;
    };
    std::vector<Placed> lower, higher;
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        if (k == best) continue;
        const LabColor& lab = labAt(chosen[k].position);
        const double hue = _hueAngle(lab.a, lab.b);
        // An entry with no hue, or any entry when the target has none, goes to the higher side
        // with a NaN offset, so it sorts last.
        if (std::isnan(hue) || std::isnan(targetHue)) {
            higher.push_back({chosen[k], std::nan("")});
            continue;
        }
        double rel = hue - targetHue;
        if (rel > kHalfTurn) rel -= kFullTurn;
        if (rel < -kHalfTurn) rel += kFullTurn;
        (rel < 0 ? lower : higher).push_back({chosen[k], rel});
    }

    // Each side keeps at most half of the rest, and at least one. Five chosen give 2 per side, so
    // all five can stay. Four chosen give 1 per side, so at most three come back.
    const std::size_t keep = std::max<std::size_t>(1, (chosen.size() - 1) / 2);
    // Keeps the best-scored `keep` entries of the side, then orders them by hue offset, from most
    // negative up to the largest, with NaN last.
    auto arrangeSide = [&](std::vector<Placed>& side) {
        std::stable_sort(side.begin(), side.end(),
                         [](const Placed& x, const Placed& y) { return scoreBefore(x.entry.score, y.entry.score); });
        if (side.size() > keep) side.resize(keep);
        std::stable_sort(side.begin(), side.end(), [](const Placed& x, const Placed& y) { return scoreBefore(x.rel, y.rel); });
    };
    arrangeSide(lower);
    arrangeSide(higher);

    // The output runs from hues below the target, through the best entry, to hues above it.
    std::vector<Scored> arranged;
    arranged.reserve(lower.size() + 1 + higher.size());
    for (const auto& placed : lower) arranged.push_back(placed.entry);
    arranged.push_back(chosen[best]);
    for (const auto& placed : higher) arranged.push_back(placed.entry);
    return arranged;
}

}  // namespace hueloom::palette_mixer::ranking
