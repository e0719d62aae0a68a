#pragma once
// Image-side conversions between 8-bit sRGB, XYZ (0..1) and CIE L*a*b*.
// The matrix is the 2° sRGB one while L*a*b* is relative to the 10° D65
// white, so pure white comes out near (100.0, 0.41, -0.98) — on purpose:
// every image filter and stored threshold was tuned against these values.
#include <cstdint>

#include "color_science/color_records.h"
#include "common/color_constants.h"

namespace hueloom::color_science {

// One gamma-encoded channel (0..1) to linear light.
double srgbGammaInverse(double v);
// One linear channel to gamma encoding; no clamping.
double srgbGamma(double v);

XyzColor srgbToXyz(int r, int g, int b);
double labF(double t);
LabColor xyzToLab(const XyzColor& xyz);
// Components are clamped below at 0 so the record is always valid.
XyzColor labToXyz(const LabColor& lab);
// Encoded channels are clamped to 0..1, scaled and rounded half away from zero.
SrgbColor xyzToSrgb(const XyzColor& xyz);
// A 32-bit ARGB value; alpha is ignored.
LabColor colorToLab(std::uint32_t argb);

// The white point of the 10° observer that xyzToLab divides by.
inline constexpr double kWhiteX = color_constants::kWhiteD65TenDegree[0];
inline constexpr double kWhiteY = color_constants::kWhiteD65TenDegree[1];
inline constexpr double kWhiteZ = color_constants::kWhiteD65TenDegree[2];

// L*'s cube-root segment starts above kLabEpsilon (of X/Xn, Y/Yn, Z/Zn);
// below it the linear segment of slope kLabKappa / 116 takes over. Going
// back, f values above kLabInverseThreshold are cubed.
inline constexpr double kLabEpsilon = 216.0 / 24389.0;     // 0.008856451679035631
inline constexpr double kLabKappa = 903.2962962962963;     // 24389 / 27
inline constexpr double kLabInverseThreshold = 6.0 / 29.0;  // 0.20689655172413793

}  // namespace hueloom::color_science
