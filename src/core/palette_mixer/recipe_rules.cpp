/*
 * Encodes the painters' rules as tests on a target's L*a*b* values and on paint names. The name
 * tests are lifted to recipes by looking each code up in the palette, and mixtureFacts gathers
 * every recipe test into one MixtureFacts. Colour tests use fixed lightness, hue and chroma bands,
 * and name tests are substring matches on the lower-cased name. A code missing from the palette
 * matches no test.
 */
#include "palette_mixer/recipe_rules.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>

#include "palette_mixer/conversions.h"
#include "palette_mixer/paint_identification.h"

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
// Hues are degrees 0..360 and all bounds are inclusive except the exclusive chroma minimum.
// Foliage and sky read only that minimum, so their INFINITY maximum is never used. Earthy tones
// need chroma from 5 to 35 inclusive.
constexpr HueBand kFoliage{90, 160, 10, INFINITY, false, 15, 80};
constexpr HueBand kSky{200, 260, 8, INFINITY, false, 30, 90};
constexpr HueBand kEarthy{30, 80, 5, 35, true, 15, 70};

// Below this chroma a colour has no usable hue, and _hueAngle returns NaN for it.
constexpr double kNeutralChroma = 0.001;
constexpr double kFullTurn = 360;

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

bool inBand(const HueBand& band, double hue, double chroma, double L) {
    const bool chromaFits = band.inclusiveChroma ? (chroma >= band.minChroma && chroma <= band.maxChroma)
                                                 : chroma > band.minChroma;
    return hue >= band.minHue && hue <= band.maxHue && chromaFits && L >= band.minL && L <= band.maxL;
}

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

bool containsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return contains(text, word); });
}

const PaintColor* resolve(const std::string& code, std::span<const PaintColor> paints) {
    auto it = std::find_if(paints.begin(), paints.end(), [&](const PaintColor& paint) { return paint.code == code; });
    return it == paints.end() ? nullptr : &*it;
}

// Counts recipe entries, not distinct paints, and ignores the parts. An entry with part 0 still
// counts, and a code listed twice counts twice.
template <typename Test>
int countPaints(const RecipeParts& mix, std::span<const PaintColor> paints, Test test) {
    int count = 0;
    for (const auto& [code, part] : mix) {
        const PaintColor* paint = resolve(code, paints);
        if (paint && test(paint->name)) ++count;
    }
    return count;
}

// Null when no part is positive or the dominant code is not in the palette.
const PaintColor* dominantPaint(const RecipeParts& mix, std::span<const PaintColor> paints) {
    const auto dominant = dominantPart(mix);
    return dominant ? resolve(mix[*dominant].first, paints) : nullptr;
}

}  // namespace

// Every bound except lightness is strict. Example: L 65, a 15, b 20 has chroma 25 and passes, but
// a = 0 fails.
bool isSkinTone(const LabColor& lab) {
    return lab.L >= kSkinMinL && lab.L <= kSkinMaxL && lab.a > 0 && lab.a < kSkinMaxA && lab.b > kSkinMinB &&
           lab.b < kSkinMaxB && std::sqrt(lab.a * lab.a + lab.b * lab.b) < kSkinMaxChroma;
}

// Example: a −20, b 30 gives a hue of about 123.7° and a chroma of about 36, so it is foliage if L
// is from 15 to 80. A neutral colour gets hue 0, which no band covers.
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

bool isWhitePaint(std::string_view name) { return containsAny(lowerCased(name), {"white", "titanium", "cremnitz"}); }

bool isBlackPaint(std::string_view name) {
    return containsAny(lowerCased(name), {"black", "neutral tint", "paynes grey", "payne's grey"});
}

// Cadmium counts only together with yellow. Brilliant is excused when the name also says pink.
bool isNonTraditionalForSkin(std::string_view name) {
    const std::string n = lowerCased(name);
    return contains(n, "phthalo") || (contains(n, "cadmium") && contains(n, "yellow")) ||
           (contains(n, "brilliant") && !contains(n, "pink")) || contains(n, "fluorescent") ||
           contains(n, "dioxazine") || contains(n, "quinacridone violet");
}

// Here brilliant is excused for greens and blues.
bool isNonNaturalForLandscape(std::string_view name) {
    const std::string n = lowerCased(name);
    return contains(n, "fluorescent") || (contains(n, "brilliant") && !contains(n, "green") && !contains(n, "blue")) ||
           contains(n, "neon");
}

int countEarthPigments(const RecipeParts& mix, std::span<const PaintColor> paints) {
    return countPaints(mix, paints, [](std::string_view name) { return isEarthPigment(name); });
}

int countLandscapePigments(const RecipeParts& mix, std::span<const PaintColor> paints) {
    return countPaints(mix, paints, [](std::string_view name) { return isLandscapePigment(name); });
}

bool mixContainsNonTraditional(const RecipeParts& mix, std::span<const PaintColor> paints) {
    return countPaints(mix, paints, [](std::string_view name) { return isNonTraditionalForSkin(name); }) > 0;
}

bool mixContainsNonNatural(const RecipeParts& mix, std::span<const PaintColor> paints) {
    return countPaints(mix, paints, [](std::string_view name) { return isNonNaturalForLandscape(name); }) > 0;
}

// The strict comparison keeps the first of equal largest parts, so {(x, 5), (y, 5)} gives 0.
std::optional<std::size_t> dominantPart(const RecipeParts& mix) {
    std::optional<std::size_t> dominant;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        if (mix[i].second > 0 && (!dominant || mix[i].second > mix[*dominant].second)) dominant = i;
    }
    return dominant;
}

bool mixHasWhiteDominant(const RecipeParts& mix, std::span<const PaintColor> paints) {
    const PaintColor* paint = dominantPaint(mix, paints);
    return paint && isWhitePaint(paint->name);
}

// At most one of the two dominance tests holds, and both are false when the dominant code is
// unknown.
bool mixHasNonWhiteNonEarthDominant(const RecipeParts& mix, std::span<const PaintColor> paints) {
    const PaintColor* paint = dominantPaint(mix, paints);
    return paint && !isWhitePaint(paint->name) && !isEarthPigment(paint->name);
}

// Its part is not checked, so a lone black with part 0 still counts.
bool mixIsSingleBlack(const RecipeParts& mix, std::span<const PaintColor> paints) {
    if (mix.size() != 1) return false;
    const PaintColor* paint = resolve(mix.front().first, paints);
    return paint && isBlackPaint(paint->name);
}

MixtureFacts mixtureFacts(const MixedColor& mixture, std::span<const PaintColor> paints) {
    MixtureFacts facts;
    // The mixture's cached OkLab is used when present, but chroma always comes from its L*a*b*.
    facts.okLab = mixture.okLab ? *mixture.okLab : labToOkLab(mixture.lab);
    facts.chroma = std::sqrt(mixture.lab.a * mixture.lab.a + mixture.lab.b * mixture.lab.b);
    facts.earthCount = countEarthPigments(mixture.mix, paints);
    facts.landscapeCount = countLandscapePigments(mixture.mix, paints);
    facts.nonTraditional = mixContainsNonTraditional(mixture.mix, paints);
    facts.nonNatural = mixContainsNonNatural(mixture.mix, paints);
    facts.whiteDominant = mixHasWhiteDominant(mixture.mix, paints);
    facts.nonWhiteNonEarthDominant = mixHasNonWhiteNonEarthDominant(mixture.mix, paints);
    facts.singleBlack = mixIsSingleBlack(mixture.mix, paints);
    return facts;
}

}  // namespace hueloom::palette_mixer
