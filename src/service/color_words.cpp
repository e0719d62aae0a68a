/*
 * Computes painter's colour words from OkLab values. chromaOf and hueDegrees give the polar form
 * of a and b. The names, the warmth measure and the difference phrases are all built on those two
 * values, with fixed thresholds. The hex helpers convert in and out of OkLab through the
 * palette_mixer conversions, and the formatters give the numbers their text form.
 */
#include "color_words.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <numbers>

#include "palette_mixer/conversions.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/recipe_pick.h"

namespace hueloom::service {

namespace pm = palette_mixer;

namespace {

// Orange's OkLab hue angle, used as the warm pole. The cool pole is the angle opposite, at 240°.
constexpr double kWarmAxisDegrees = 60.0;
// Below this chroma a colour reads as a grey whatever its hue angle.
constexpr double kGreyChroma = 0.03;

struct HueBand {
    double upTo;  // degrees
    const char* name;
};
// OkLab hue angles of the painter's hue names, measured on the catalogue's paints.
constexpr HueBand kHueBands[] = {
    {15, "magenta"}, {45, "red"},   {75, "orange"}, {105, "yellow"}, {135, "yellow-green"}, {165, "green"},
    {210, "blue-green"}, {275, "blue"}, {320, "violet"}, {350, "magenta"}, {360, "magenta"},
};

}  // namespace

double chromaOf(const OkLabColor& color) { return std::hypot(color.a, color.b); }

double hueDegrees(const OkLabColor& color) {
    double degrees = std::atan2(color.b, color.a) * 180.0 / std::numbers::pi;
    if (degrees < 0) degrees += 360.0;
    return degrees;
}

double warmthShift(const OkLabColor& mix, const OkLabColor& target) {
    // 1 at the warm pole, 0 at the cool one, linear in the hue angle between.
    auto towardsWarm = [](const OkLabColor& color) {
        // The angular distance from 60° is folded into 0..180. Hue 300 is 240° away, folded to
        // 120, so towardsWarm is 1 − 120/180 ≈ 0.333.
        double away = std::abs(hueDegrees(color) - kWarmAxisDegrees);
        if (away > 180) away = 360 - away;
        return 1.0 - away / 180.0;
    };
    // A mix at hue 60° against a target at 240°, with chromas 0.1 and 0.2, gives (1 − 0) × 0.1 =
    // 0.1. A near-grey on either side pulls the result towards 0.
    return (towardsWarm(mix) - towardsWarm(target)) * std::min(chromaOf(mix), chromaOf(target));
}

std::string hueName(const OkLabColor& color) {
    if (chromaOf(color) < kGreyChroma) return "grey";
    const double hue = hueDegrees(color);
    // The first band whose upper bound lies above the hue wins. Hue 100 is "yellow", and 340 to
    // 360 is "magenta" again.
    for (const auto& band : kHueBands) {
        if (hue < band.upTo) return band.name;
    }
    // Reached only when no band is above the hue, as at exactly 360°.
    return "magenta";
}

std::string lightnessName(double okL) {
    // The bounds are exclusive, so 0.5 reads as "mid" and 0.35 reads as "dark".
    if (okL < 0.35) return "very dark";
    if (okL < 0.5) return "dark";
    if (okL < 0.68) return "mid";
    if (okL < 0.85) return "light";
    return "very light";
}

OkLabColor okLabOfHex(const std::string& hex) {
    // Goes through pickedColorTarget, so a hex string gets the same treatment as a colour picked
    // on screen.
    return pm::labToOkLab(pm::pickedColorTarget(pm::RgbColor::fromHex(hex)));
}

OkLabColor okLabOfLab(const pm::LabColor& lab) { return pm::labToOkLab(lab); }

std::string hexOfOkLab(const OkLabColor& color) {
    const auto rgb = pm::PaintMixer::oklabToSrgb(color.L, color.a, color.b);
    // Each sRGB channel is clamped to 0..1, scaled by 255 and rounded. 0.5 gives 127.5, which
    // rounds to 128.
    auto channel = [](double value) { return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); };
    return pm::RgbColor{channel(rgb[0]), channel(rgb[1]), channel(rgb[2])}.toHex();
}

std::string formatNumber(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string formatDeltaE(double distance) { return formatNumber(distance, 3); }

// Half a percent rounds away from zero, so 0.375 becomes "38%".
std::string formatPercent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%"; }

std::vector<std::string> differencesInWords(const OkLabColor& mix, const OkLabColor& target) {
    std::vector<std::string> words;
    const double lightness = mix.L - target.L;
    // Mix L 0.72 against target L 0.65 differ by 0.07 ≥ 0.02, which gives "too light (lightness
    // 0.72 against 0.65)".
    if (std::abs(lightness) >= kNoticeableLightness) {
        words.push_back(std::string(lightness > 0 ? "too light" : "too dark") + " (lightness " +
                        formatNumber(mix.L, 2) + " against " + formatNumber(target.L, 2) + ")");
    }
    const double warmth = warmthShift(mix, target);
    if (std::abs(warmth) >= kNoticeableWarmth) {
        words.push_back(warmth > 0 ? "too warm" : "too cool");
    }
    const double chroma = chromaOf(mix) - chromaOf(target);
    if (std::abs(chroma) >= kNoticeableChroma) {
        words.push_back(std::string(chroma < 0 ? "too dull" : "too intense") + " (chroma " +
                        formatNumber(chromaOf(mix), 3) + " against " + formatNumber(chromaOf(target), 3) + ")");
    }
    return words;
}

std::string joinWords(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The last item is joined with " and ", the others with ", ". Two words give "a and b",
        // one gives it alone, and none gives "".
        if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
        text += words[i];
    }
    return text;
}

}  // namespace hueloom::service
