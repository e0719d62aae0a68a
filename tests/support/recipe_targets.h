#pragma once
// The fixed set of picked colours the recipe measurements and benchmarks run
// on: an even grid through OkLab (in-gamut points only) and colours painters
// pick from photographs, skin from light to deep, skies, foliage, earths and
// shadows. Authored here; the hand-picked values are typical of each subject.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "palette_mixer/neural/paint_mixer.h"

namespace hueloom::testing {

struct RecipeTarget {
    std::string group;
    std::string hex;  // "#RRGGBB" as picked
};

inline std::string hexOf(int r, int g, int b) {
    static const char* digits = "0123456789ABCDEF";
    std::string text = "#";
    for (const int v : {r, g, b}) {
        text += digits[v >> 4];
        text += digits[v & 15];
    }
    return text;
}

// OkLab L 0.3 … 0.9 in five steps, a and b −0.12 … 0.12 in five; a point
// whose sRGB would need clamping by more than a hair is left out.
inline std::vector<RecipeTarget> okLabGridTargets() {
    std::vector<RecipeTarget> targets;
    for (int l = 0; l < 5; ++l)
        for (int ia = 0; ia < 5; ++ia)
            for (int ib = 0; ib < 5; ++ib) {
                const double L = 0.3 + 0.15 * l, a = -0.12 + 0.06 * ia, b = -0.12 + 0.06 * ib;
                const auto rgb = palette_mixer::PaintMixer::oklabToSrgb(L, a, b);
                const auto back = palette_mixer::PaintMixer::srgbToOklab(rgb[0], rgb[1], rgb[2]);
                if (std::hypot(back[0] - L, back[1] - a, back[2] - b) > 0.002) continue;
                targets.push_back({"OkLab grid", hexOf(static_cast<int>(std::lround(rgb[0] * 255)),
                                                       static_cast<int>(std::lround(rgb[1] * 255)),
                                                       static_cast<int>(std::lround(rgb[2] * 255)))});
            }
    return targets;
}

inline std::vector<RecipeTarget> recipeTargets() {
    auto targets = okLabGridTargets();
    const std::array<std::pair<const char*, std::vector<const char*>>, 5> picked = {{
        {"skin", {"#F6DCCB", "#F1C8B0", "#E8B79A", "#DDA584", "#C68E6E", "#B07356", "#945C45", "#7A4A38",
                  "#6B4232", "#4E3026", "#3A241D", "#EFC3A8"}},
        {"sky", {"#8DB6DA", "#A9C8E4", "#C9DDEE", "#6F9CC9", "#B7C7D6", "#E3D6C6", "#5E7FA6", "#D8E4EC"}},
        {"foliage", {"#4F6B2F", "#6E8B3D", "#2F4A24", "#8FA35A", "#3D5A3A", "#A6B07A", "#1F3320", "#5C7048"}},
        {"earth", {"#8A6A4A", "#A5845E", "#6E4F36", "#B89B72", "#7A5C3E", "#C2A27E", "#5A4433", "#9C7B5B"}},
        {"shadow", {"#3A3330", "#2B2A2F", "#45403A", "#232629", "#514842", "#2E3440", "#3C3A36", "#1C1B1A"}},
    }};
    for (const auto& [group, hexes] : picked)
        for (const char* hex : hexes) targets.push_back({group, hex});
    return targets;
}

// A fifteen-paint palette for the timings: the union of the presets' paints
// in the order they first appear, cut at fifteen.
inline const std::vector<std::string>& fifteenPaintCodes() {
    static const std::vector<std::string> codes = {"101", "119", "504", "129", "103", "218", "502", "302",
                                                   "113", "506", "511", "121", "102", "402", "401"};
    return codes;
}

}  // namespace hueloom::testing
