#pragma once
// Paint-side conversions and the OkLab colour difference that ranks recipes.
#include "palette_mixer/color_records.h"

namespace hueloom::palette_mixer {

XyzColor rgbToXyz(const RgbColor& rgb);
LabColor xyzToLab(const XyzColor& xyz);
LabColor rgbToLab(const RgbColor& rgb);
// No clamping: out-of-gamut L*a*b* gives out-of-range XYZ.
XyzColor labToXyz(const LabColor& lab);
OkLabColor labToOkLab(const LabColor& lab);

// Euclidean distance in OkLab.
double deltaEOkLab(const OkLabColor& p, const OkLabColor& q);
double deltaEOkLabFromLab(const LabColor& p, const LabColor& q);

}  // namespace hueloom::palette_mixer
