#include "palette_mixer/recipe_matcher.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "palette_mixer/conversions.h"
#include "palette_mixer/recipe_ranking.h"
#include "palette_mixer/recipe_rules.h"

namespace hueloom::palette_mixer {

namespace {

// Skin tones: a band of lightness, warm and moderately saturated.
constexpr double kSkinMinL = 35, kSkinMaxL = 85;
constexpr double kSkinMaxA = 25;
constexpr double kSkinMinB = 5, kSkinMaxB = 40;
constexpr double kSkinMaxChroma = 45;

// Landscape colours: foliage greens, sky blues and earthy tones.
struct HueBand {
    double minHue, maxHue;
    double minChroma, maxChroma;  // exclusive lower bound unless inclusiveChroma
    bool inclusiveChroma;
    double minL, maxL;
};
constexpr HueBand kFoliage{90, 160, 10, INFINITY, false, 15, 80};
constexpr HueBand kSky{200, 260, 8, INFINITY, false, 30, 90};
constexpr HueBand kEarthy{30, 80, 5, 35, true, 15, 70};

constexpr double kNeutralChroma = 0.001;
constexpr double kFullTurn = 360;

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

bool inBand(const HueBand& band, double hue, double chroma, double L) {
    const bool chromaFits = band.inclusiveChroma ? (chroma >= band.minChroma && chroma <= band.maxChroma)
                                                 : chroma > band.minChroma;
    return hue >= band.minHue && hue <= band.maxHue && chromaFits && L >= band.minL && L <= band.maxL;
}

bool scoreBefore(const ranking::Scored& x, const ranking::Scored& y) {
    return !std::isnan(x.score) && (std::isnan(y.score) || x.score < y.score);
}

}  // namespace

bool isSkinTone(const LabColor& lab) {
    return lab.L >= kSkinMinL && lab.L <= kSkinMaxL && lab.a > 0 && lab.a < kSkinMaxA && lab.b > kSkinMinB &&
           lab.b < kSkinMaxB && std::sqrt(lab.a * lab.a + lab.b * lab.b) < kSkinMaxChroma;
}

bool isLandscapeColor(const LabColor& lab) {
    double hue = degrees(std::atan2(lab.b, lab.a));
    if (hue < 0) hue += kFullTurn;
    const double chroma = std::sqrt(lab.a * lab.a + lab.b * lab.b);
    return inBand(kFoliage, hue, chroma, lab.L) || inBand(kSky, hue, chroma, lab.L) ||
           inBand(kEarthy, hue, chroma, lab.L);
}

double _hueAngle(double a, double b) {
    if (std::sqrt(a * a + b * b) < kNeutralChroma) return std::nan("");
    double hue = degrees(std::atan2(b, a));
    if (hue < 0) hue += kFullTurn;
    return hue;
}

std::vector<ColorMatch> findClosestMatches(const LabColor& target, std::span<const MixedColor> mixes,
                                           std::span<const PaintColor> paints, int maxResults, bool fleshFocus,
                                           bool landscapeFocus, double minColorDistance) {
    const auto context = ranking::makeContext(target, fleshFocus, landscapeFocus);
    std::vector<MixtureFacts> facts;
    facts.reserve(mixes.size());
    std::vector<ranking::Scored> scored;
    scored.reserve(mixes.size());
    for (std::size_t i = 0; i < mixes.size(); ++i) {
        facts.push_back(mixtureFacts(mixes[i], paints));
        const double distance = deltaEOkLab(context.targetOkLab, facts.back().okLab);
        scored.push_back({ranking::score(context, facts.back(), distance), distance, i});
    }
    // Stable: many mixtures predict the same 8-bit colour, and the recipe
    // shown must not depend on how the sort library orders ties.
    std::stable_sort(scored.begin(), scored.end(), scoreBefore);

    const auto arranged = ranking::selectAndArrange(
        context, scored, maxResults, minColorDistance,
        [&](std::size_t i) -> const MixtureFacts& { return facts[i]; },
        [&](std::size_t i) -> const LabColor& { return mixes[i].lab; });
    std::vector<ColorMatch> matches;
    matches.reserve(arranged.size());
    for (const auto& entry : arranged) matches.push_back({mixes[entry.position], entry.distance, entry.score});
    return matches;
}

std::vector<ColorMatch> _refineAndSelect(const RefineParams& params) {
    std::vector<MixedColor> mixes;
    mixes.reserve(params.candidates.size());
    for (const auto& match : params.candidates) mixes.push_back(match.mixedColor);
    return findClosestMatches(params.target, mixes, params.paints, kRefinedResults, params.fleshFocus,
                              params.landscapeFocus, kDefaultMinColorDistance);
}

}  // namespace hueloom::palette_mixer
