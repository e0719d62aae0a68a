#pragma once
// How well a palette's mixtures reach a set of colours: for each colour the
// nearest mixture and its ΔE (OkLab).
#include <cstddef>
#include <vector>

#include "palette_mixer/prepared_mixes.h"
#include "reference_colors.h"

namespace hueloom::service {

struct ColorReach {
    NamedColor color;
    palette_mixer::OkLabColor okLab;
    double distance = 0;        // to the nearest mixture
    std::size_t nearestMix = 0; // index into the palette's mixtures
};

// One entry per colour, in the given order. Every mixture must have its
// OkLab set (the engine's prepared mixtures have).
std::vector<ColorReach> reachOver(const palette_mixer::PreparedMixes& mixes, const std::vector<NamedColor>& colors);

// The share (0..1) of the colours reached within `distance`.
double shareWithin(const std::vector<ColorReach>& reach, double distance);

// A painter's name for a recipe: "Titanium White 60%, Yellow Ochre 40%",
// percentages summing to 100.
std::string recipeText(const palette_mixer::MixedColor& mix, const std::vector<palette_mixer::PaintColor>& paints);

}  // namespace hueloom::service
