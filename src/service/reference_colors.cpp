/*
 * Holds the colour lists that the palette answers measure against. The two hand-picked sets are
 * static tables returned by reference. The probe grid is built once, on first use, by sweeping
 * OkLab hue, lightness and chroma and keeping only the points that survive a round trip through
 * 8-bit hex.
 */
#include "reference_colors.h"

#include <cmath>
#include <numbers>

#include "color_words.h"
#include "palette_mixer/conversions.h"

namespace hueloom::service {

// A function-local static is built on the first call (thread-safely, by the language rules) and
// lives until exit, so callers may keep the reference.
const std::vector<NamedColor>& paintedReferenceColors() {
    static const std::vector<NamedColor> colors = {
        // landscape
        {"clear sky", "#7FA7D6"},      {"deep sky at the zenith", "#3D62A8"}, {"distant hills", "#8C95A8"},
        {"cloud shadow", "#9A9AA6"},   {"sunlit grass", "#8DAA3C"},          {"deep foliage", "#2F4A25"},
        {"olive foliage", "#6B7037"},  {"dry grass", "#C2A463"},             {"sand", "#D8C29A"},
        {"wet earth", "#5A4030"},      {"tree bark", "#4E3B2C"},             {"sea green", "#2E7D7A"},
        {"deep water", "#1E3F55"},     {"sunset orange", "#E8873A"},         {"sunset pink", "#E5A3A0"},
        {"dusk violet", "#6C5A8A"},    {"snow in shade", "#C9D2E3"},         {"warm stone", "#B5A089"},
        // still life and interiors
        {"lemon", "#F2D43A"},          {"orange peel", "#E67E22"},           {"ripe tomato", "#C8321F"},
        {"red wine", "#6E1E2E"},       {"aubergine", "#3E2740"},             {"copper", "#A85A32"},
        {"brass", "#B59A45"},          {"linen", "#E8DFCC"},                 {"pewter", "#7D8082"},
        {"charcoal", "#2B2B2E"},       {"rose petal", "#D9738A"},            {"lavender", "#A79AC9"},
        {"teal glaze", "#2C7F86"},     {"cobalt jug", "#2B4FA0"},            {"leaf green", "#4F8A3A"},
        {"ivory", "#F0EAD6"},
    };
    return colors;
}

const std::vector<NamedColor>& skinToneColors() {
    static const std::vector<NamedColor> colors = {
        {"porcelain skin in light", "#F3D9CB"}, {"fair skin in light", "#EBC7B0"},
        {"fair skin in shadow", "#C29A86"},     {"light warm skin", "#E2B48F"},
        {"rosy cheek", "#D99A8A"},              {"lips", "#B86B66"},
        {"medium skin in light", "#C98F6A"},    {"medium skin in shadow", "#9A6A4E"},
        {"olive skin", "#B8916A"},              {"tanned skin", "#A8744F"},
        {"brown skin in light", "#8A5A3C"},     {"brown skin in shadow", "#65412C"},
        {"deep skin in light", "#5C3A28"},      {"deep skin in shadow", "#3D2619"},
    };
    return colors;
}

namespace {

constexpr double kProbeLightness[] = {0.42, 0.62, 0.82};
constexpr double kProbeChroma[] = {0.05, 0.10, 0.15};
constexpr const char* kChromaWords[] = {"soft", "moderate", "intense"};
constexpr double kGreyLightness[] = {0.2, 0.4, 0.6, 0.8, 0.95};
// A probe whose 8-bit colour lands this far from where it was aimed lies
// outside sRGB (the conversion clamped it) and is left out.
constexpr double kGamutTolerance = 0.01;

// Gives at most 12 hues × 3 lightnesses × 3 chromas = 108 coloured probes, fewer once out-of-gamut
// ones are dropped, followed by the five greys.
std::vector<NamedColor> makeProbes() {
    std::vector<NamedColor> probes;
    for (int hueStep = 0; hueStep < 12; ++hueStep) {
        // Hue step 3 gives 90°, so a probe at chroma 0.10 is aimed at a ≈ 0, b = 0.10.
        const double radians = hueStep * 30.0 * std::numbers::pi / 180.0;
        for (const double L : kProbeLightness) {
            for (std::size_t c = 0; c < std::size(kProbeChroma); ++c) {
                const OkLabColor aimed{L, kProbeChroma[c] * std::cos(radians), kProbeChroma[c] * std::sin(radians)};
                // The aimed colour goes to hex and back. If the conversion clamped a channel, the
                // landed colour moves away by more than the tolerance and the probe is skipped.
                const auto hex = hexOfOkLab(aimed);
                const auto landed = okLabOfHex(hex);
                if (palette_mixer::deltaEOkLab(aimed, landed) > kGamutTolerance) continue;
                // The name comes from the aimed colour, not the landed one.
                probes.push_back({lightnessName(L) + " " + kChromaWords[c] + " " + hueName(aimed), hex});
            }
        }
    }
    // The greys are added without the gamut check.
    for (const double L : kGreyLightness) {
        probes.push_back({lightnessName(L) + " neutral grey", hexOfOkLab(OkLabColor{L, 0, 0})});
    }
    return probes;
}

}  // namespace

// makeProbes runs only on the first call.
const std::vector<NamedColor>& gapProbeColors() {
    static const std::vector<NamedColor> probes = makeProbes();
    return probes;
}

}  // namespace hueloom::service
