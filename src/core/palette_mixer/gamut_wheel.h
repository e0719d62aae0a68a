#pragma once
// What a palette reaches at one lightness, on a hue–chroma wheel: the OkLab
// plane through the picked colour's lightness cut into cells by hue and
// chroma, each with the distance to the palette's closest generated mixture,
// plus the palette's paints and the picked colour as points on the wheel.
#include <string>
#include <vector>

#include "palette_mixer/color_records.h"
#include "palette_mixer/mixture_index.h"
#include "palette_mixer/prepared_mixes.h"

namespace hueloom::palette_mixer {

struct WheelPoint {
    double hue = 0;     // degrees, 0..360, OkLab's hue angle (atan2(b, a))
    double chroma = 0;  // OkLab chroma
    double lightness = 0;
};

struct WheelPaint {
    std::string code;
    std::string hex;
    WheelPoint point;
};

struct GamutWheel {
    int hueSteps = 0;
    int chromaSteps = 0;
    double maxChroma = 0;  // the wheel's rim
    WheelPoint picked;     // the wheel is cut at its lightness
    // hueSteps × chromaSteps distances, hue-major: cell (h, c) is centred on
    // hue (h + 0.5) · 360 / hueSteps and chroma (c + 0.5) · maxChroma / chromaSteps.
    std::vector<float> distance;
    std::vector<WheelPaint> paints;  // in palette order

    float at(int hue, int chroma) const { return distance[static_cast<std::size_t>(hue * chromaSteps + chroma)]; }
};

struct WheelOptions {
    int hueSteps = 72;
    int chromaSteps = 24;
    double maxChroma = 0.32;  // a little beyond the most saturated paints
};

// Hue and chroma of an OkLab colour.
WheelPoint wheelPoint(const OkLabColor& color);

// The wheel at `picked`'s lightness. InvalidArgumentError for steps below 1
// or a rim that is not positive.
GamutWheel gamutWheel(const OkLabColor& picked, const PreparedMixes& mixes, const MixtureIndex& index,
                      const WheelOptions& options = {});

}  // namespace hueloom::palette_mixer
