#pragma once
// Colour facts in a painter's words: lightness, chroma (how intense), hue
// names, warm and cool, and how one colour differs from another. All on
// OkLab, where distances are the ΔE the application shows.
#include <string>
#include <vector>

#include "palette_mixer/color_records.h"

namespace hueloom::service {

using palette_mixer::OkLabColor;

double chromaOf(const OkLabColor& color);
// Hue angle in degrees, 0..360.
double hueDegrees(const OkLabColor& color);
// How much warmer `mix` is than `target` (negative: cooler), from hue alone:
// how much nearer its hue has moved to orange (60°, the warm pole; 240°,
// blue, the cool one; linear in the angle between), scaled by the smaller chroma, since a near-grey has little
// temperature to speak of. Lightness and intensity do not enter.
double warmthShift(const OkLabColor& mix, const OkLabColor& target);

// "red", "orange", "yellow", "yellow-green", "green", "blue-green", "blue",
// "violet", "magenta"; "grey" for colours with hardly any chroma.
std::string hueName(const OkLabColor& color);
// "very dark", "dark", "mid", "light", "very light".
std::string lightnessName(double okL);

// The colour of a "#RRGGBB" text in OkLab, as a pick reads it.
OkLabColor okLabOfHex(const std::string& hex);
OkLabColor okLabOfLab(const palette_mixer::LabColor& lab);
// The 8-bit colour nearest to an OkLab colour (clamped into sRGB), as "#RRGGBB".
std::string hexOfOkLab(const OkLabColor& color);

// ΔE with three decimals, as the recipe cards show it: "0.041".
std::string formatDeltaE(double distance);
// A plain number with the given decimals.
std::string formatNumber(double value, int decimals);
// A share 0..1 as a whole percentage: "37%".
std::string formatPercent(double share);

// Thresholds of the differences worth naming, in OkLab units.
inline constexpr double kNoticeableLightness = 0.02;
inline constexpr double kNoticeableChroma = 0.015;
inline constexpr double kNoticeableWarmth = 0.006;

// How `mix` differs from `target`, each difference worth naming as a phrase:
// "too light (L 0.72 against 0.65)", "too cool", "too dull (chroma 0.071
// against 0.112)". Empty when none is noticeable.
std::vector<std::string> differencesInWords(const OkLabColor& mix, const OkLabColor& target);

// "a, b and c".
std::string joinWords(const std::vector<std::string>& words);

}  // namespace hueloom::service
