/*
 * Sorts the embedded catalogue into colour families. load borrows the list cached by
 * PaintCatalog::loadEmbedded and groups it with _groupByFamily, which classifies each paint and
 * then orders each family. _classifyPaint runs its tests in a fixed order and the first match
 * decides: the white test on lightness and chroma, earth names, other family names, the black
 * test, a colour-and-name earth test, and finally hue bands. Names are lowercased once and matched
 * by substring, so "blue" also matches inside a longer word.
 */
#include "palette_mixer/paint_data.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace hueloom::palette_mixer {

namespace {
// Whites: very light and nearly neutral.
constexpr double kWhiteMinL = 90.0;
constexpr double kWhiteMaxChroma = 15.0;
// Blacks: very dark, nearly neutral and named as such.
constexpr double kBlackMaxL = 25.0;
constexpr double kBlackMaxChroma = 5.0;
// Earths by colour: darker, muted and between red and yellow.
constexpr double kEarthMaxL = 60.0;
// The colour-based earth test needs all four limits at once, with hue taken as atan2(b, a) in
// degrees.
constexpr double kEarthMaxChroma = 40.0;
constexpr double kEarthMinHue = 0.0;
constexpr double kEarthMaxHue = 90.0;
// A muted warm colour of middle lightness might be an earth.
constexpr double kMightBeEarthMinL = 30.0;
// Used only by the colour fallback in _mightBeEarth.
constexpr double kMightBeEarthMaxL = 60.0;
constexpr double kMightBeEarthMaxChroma = 50.0;
// Hue bands in degrees, -180..180.
constexpr double kYellowMinHue = 60.0, kYellowMaxHue = 105.0;
// Each band includes its lower edge and stops before the next band's lower edge. For example, a
// hue of exactly 30 is orange, and 29.9 is red.
constexpr double kOrangeMinHue = 30.0;
constexpr double kRedMinHue = -30.0;
constexpr double kVioletMinHue = -90.0;
// Hues below −150 or at or above 105 fall to greens, so that band wraps around ±180.
constexpr double kBlueMinHue = -150.0;

// Earth names are tested before any other family's keywords, so "indian red" and "madder brown"
// become earths and never reach the red or brown-free tests.
constexpr std::array<std::string_view, 11> kEarthKeywords = {
    "ochre", "umber", "sienna", "oxide", "brown", "earth", "venetian", "indian red", "madder brown",
    "quinacridone gold", "vandyke"};
constexpr std::array<std::string_view, 6> kBlueKeywords = {"cobalt blue", "cerulean", "prussian",
                                                           "indigo", "phthalocyanine blue", "lapis"};
constexpr std::array<std::string_view, 6> kVioletKeywords = {"violet", "purple", "lavender",
                                                             "amethyst", "wisteria", "magenta"};
constexpr std::array<std::string_view, 6> kGreenKeywords = {"green", "viridian", "teal",
                                                            "turquoise", "emerald", "sap"};
constexpr std::array<std::string_view, 4> kRedKeywords = {"crimson", "alizarin", "rose madder", "scarlet"};
constexpr std::array<std::string_view, 5> kAchromaticKeywords = {"black", "grey", "gray", "neutral", "payne"};

// Case-sensitive; every caller passes a name already lowercased by lowerCase.
bool has(std::string_view name, std::string_view keyword) { return name.find(keyword) != std::string_view::npos; }

template <std::size_t N>
bool hasAny(std::string_view name, const std::array<std::string_view, N>& keywords) {
    return std::any_of(keywords.begin(), keywords.end(), [&](std::string_view k) { return has(name, k); });
}

// Lowercases byte by byte. The cast to unsigned char keeps bytes above 127 from reaching tolower
// as negative values.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Distance from the neutral axis in the a–b plane; for example, a = 3 and b = 4 give 5.
double chroma(const LabColor& lab) { return std::sqrt(lab.a * lab.a + lab.b * lab.b); }

// In -180..180; with a = -0 and b = 0 this is 180, which sends such a grey to the greens.
double hueDegrees(const LabColor& lab) { return std::atan2(lab.b, lab.a) * 180.0 / std::numbers::pi; }
}  // namespace

// The PaintData keeps a pointer to the list, which stays valid because loadEmbedded returns a
// static. A malformed catalogue throws FormatError from here.
PaintData PaintData::load() {
    const PaintList& catalogue = PaintCatalog::loadEmbedded();
    return PaintData(&catalogue, _groupByFamily(catalogue));
}

FamilyMap PaintData::_groupByFamily(const PaintList& paints) {
    FamilyMap families;
    // Indexing each family first creates an empty list for it, so every family appears in the map
    // even when no paint lands in it.
    for (ColorFamily family : kColorFamilies) families[family];
    for (const auto& paint : paints) families[_classifyPaint(paint)].push_back(paint);
    // stable_sort keeps catalogue order among paints with equal lightness and chroma.
    for (auto& [family, list] : families) std::stable_sort(list.begin(), list.end(), _sortPaintsInFamily);
    return families;
}

ColorFamily PaintData::_classifyPaint(const PaintColor& paint) {
    const std::string name = lowerCase(paint.name);
    const LabColor& lab = paint.lab;
    const double C = chroma(lab);
    if (lab.L > kWhiteMinL && C < kWhiteMaxChroma) return ColorFamily::whites;
    if (_isEarthByName(name)) return ColorFamily::earths;
    if (auto family = _classifyByName(name)) return *family;
    // A dark, nearly neutral paint without a black or grey word in its name falls through to the
    // hue tests.
    if (lab.L < kBlackMaxL && C < kBlackMaxChroma && _isAchromaticName(name)) return ColorFamily::blacks;

    const double h = hueDegrees(lab);
    if (lab.L < kEarthMaxL && C < kEarthMaxChroma && h >= kEarthMinHue && h <= kEarthMaxHue &&
        _mightBeEarth(name, lab)) {
        return ColorFamily::earths;
    }
    if (h >= kYellowMinHue && h < kYellowMaxHue) return ColorFamily::yellows;
    if (h >= kOrangeMinHue && h < kYellowMinHue) return ColorFamily::oranges;
    if (h >= kRedMinHue && h < kOrangeMinHue) return ColorFamily::reds;
    if (h >= kVioletMinHue && h < kRedMinHue) return ColorFamily::violets;
    if (h >= kBlueMinHue && h < kVioletMinHue) return ColorFamily::blues;
    if (h >= kYellowMaxHue || h < kBlueMinHue) return ColorFamily::greens;
    // Reached only when the hue is NaN, which fails every comparison above.
    return ColorFamily::earths;  // the hue is not a number
}

std::optional<ColorFamily> PaintData::_classifyByName(std::string_view name) {
    // Ultramarine violet and pink are left to the violet keyword or the hue bands.
    if (has(name, "ultramarine") && !has(name, "violet") && !has(name, "pink")) return ColorFamily::blues;
    if (hasAny(name, kBlueKeywords)) return ColorFamily::blues;
    // Teal and turquoise blues are left for the green keywords below.
    if (has(name, "blue") && !has(name, "teal") && !has(name, "turquoise")) return ColorFamily::blues;
    if (hasAny(name, kVioletKeywords)) return ColorFamily::violets;
    // Quinacridone rose is made a violet here, before the red keywords get a chance at it.
    if (has(name, "quinacridone") && has(name, "rose")) return ColorFamily::violets;
    if (hasAny(name, kGreenKeywords)) return ColorFamily::greens;
    if (hasAny(name, kRedKeywords)) return ColorFamily::reds;
    return std::nullopt;
}

bool PaintData::_isEarthByName(std::string_view name) { return hasAny(name, kEarthKeywords); }

bool PaintData::_isAchromaticName(std::string_view name) { return hasAny(name, kAchromaticKeywords); }

bool PaintData::_mightBeEarth(std::string_view name, const LabColor& lab) {
    // "gold" counts as earth unless the name also says cadmium.
    if (has(name, "gold") && !has(name, "cadmium")) return true;
    if (has(name, "italian") && has(name, "ochre")) return true;
    // Otherwise a warm colour (a and b both positive) of middle lightness and modest chroma counts
    // as a possible earth.
    return lab.L >= kMightBeEarthMinL && lab.L <= kMightBeEarthMaxL && lab.a > 0 && lab.b > 0 &&
           chroma(lab) < kMightBeEarthMaxChroma;
}

// Lightest first; between paints of equal lightness, the more chromatic one comes first.
bool PaintData::_sortPaintsInFamily(const PaintColor& p, const PaintColor& q) {
    if (p.lab.L != q.lab.L) return p.lab.L > q.lab.L;
    return chroma(p.lab) > chroma(q.lab);
}

}  // namespace hueloom::palette_mixer
