#pragma once
// The colours the engine mentor measures a palette against. The two named
// sets are ours, chosen as a painter would: what landscapes, still lifes and
// interiors keep asking for, and skin from the lightest to the deepest, each
// in light and in shadow. The probe grid covers the colour space evenly to
// find regions a palette cannot reach.
#include <string>
#include <vector>

#include "palette_mixer/color_records.h"

namespace hueloom::service {

struct NamedColor {
    std::string name;
    std::string hex;  // "#RRGGBB"
};

const std::vector<NamedColor>& paintedReferenceColors();
const std::vector<NamedColor>& skinToneColors();

// Hue every 30° in OkLab, three lightness levels and three chroma levels,
// those inside sRGB only, plus a row of greys; each named in words
// ("light soft blue").
const std::vector<NamedColor>& gapProbeColors();

}  // namespace hueloom::service
