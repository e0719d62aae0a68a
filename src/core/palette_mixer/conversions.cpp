/*
 * Converts colours along RGB → linear RGB → XYZ → L*a*b*, and from L*a*b* back to XYZ and on to
 * OkLab. OkLab distance is computed in that last space. Matrices and the D65 white come from
 * color_constants. XYZ is kept on the 0..100 scale throughout, so the white point is in percent.
 */
#include "palette_mixer/conversions.h"

#include <algorithm>
#include <cmath>

#include "common/color_constants.h"

namespace hueloom::palette_mixer {

namespace {
using color_constants::applyRow;
using color_constants::kLmsRootToOkLab;
using color_constants::kSrgbToLms;
using color_constants::kSrgbToXyz;
using color_constants::kXyzToSrgbSevenDigits;
constexpr double kWhiteX = color_constants::kWhiteD65Percent[0];
constexpr double kWhiteY = color_constants::kWhiteD65Percent[1];
constexpr double kWhiteZ = color_constants::kWhiteD65Percent[2];
constexpr double kEpsilon = 0.008856;
constexpr double kKappaSlope = 7.787;
constexpr double kOffset = 16.0 / 116.0;  // 0.13793103448275862

// The sRGB transfer curve: a linear segment for dark values and a 2.4 power above 0.04045. Channel
// 255 gives 1.0 and 0 gives 0.0.
double linearise(int channel) {
    const double v = channel / 255.0;
    return v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92;
}

// Cube root above kEpsilon, and a straight line below it so that very dark values do not take a
// steep root. labFInverse undoes it.
double labF(double t) { return t > kEpsilon ? std::pow(t, 1.0 / 3.0) : kKappaSlope * t + kOffset; }

// The branch is chosen by the cube of f, tested against the same threshold, so the two functions
// pair up on both segments.
double labFInverse(double f) {
    const double cube = f * f * f;
    return cube > kEpsilon ? cube : (f - kOffset) / kKappaSlope;
}
}  // namespace

XyzColor rgbToXyz(const RgbColor& rgb) {
    // Scaled by 100 so that the XYZ result matches the 0..100 scale of the white point used in
    // xyzToLab.
    const double R = linearise(rgb.r) * 100;
    const double G = linearise(rgb.g) * 100;
    const double B = linearise(rgb.b) * 100;
    return XyzColor{applyRow(kSrgbToXyz, 0, R, G, B), applyRow(kSrgbToXyz, 1, R, G, B),
                    applyRow(kSrgbToXyz, 2, R, G, B)};
}

// XYZ equal to the white point gives ratios of 1, so fx = fy = fz = 1 and Lab(100, 0, 0).
LabColor xyzToLab(const XyzColor& xyz) {
    const double fx = labF(xyz.x / kWhiteX);
    const double fy = labF(xyz.y / kWhiteY);
    const double fz = labF(xyz.z / kWhiteZ);
    return LabColor{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

LabColor rgbToLab(const RgbColor& rgb) { return xyzToLab(rgbToXyz(rgb)); }

XyzColor labToXyz(const LabColor& lab) {
    const double fy = (lab.L + 16) / 116;
    const double fx = lab.a / 500 + fy;
    const double fz = fy - lab.b / 200;
    return XyzColor{labFInverse(fx) * kWhiteX, labFInverse(fy) * kWhiteY, labFInverse(fz) * kWhiteZ};
}

OkLabColor labToOkLab(const LabColor& lab) {
    const XyzColor xyz = labToXyz(lab);
    // Back to 0..1, the scale the OkLab matrices are applied at. The result is in L*a*b* units
    // regardless of the matrices' output gamut.
    const double x = xyz.x / 100, y = xyz.y / 100, z = xyz.z / 100;
    const double R = applyRow(kXyzToSrgbSevenDigits, 0, x, y, z);
    const double G = applyRow(kXyzToSrgbSevenDigits, 1, x, y, z);
    const double B = applyRow(kXyzToSrgbSevenDigits, 2, x, y, z);
    const double l = applyRow(kSrgbToLms, 0, R, G, B);
    const double m = applyRow(kSrgbToLms, 1, R, G, B);
    const double s = applyRow(kSrgbToLms, 2, R, G, B);
    // Negative cone responses (far out of gamut) are raised to 0 before the root.
    const double lc = std::pow(std::max(l, 0.0), 1.0 / 3.0);
    const double mc = std::pow(std::max(m, 0.0), 1.0 / 3.0);
    const double sc = std::pow(std::max(s, 0.0), 1.0 / 3.0);
    return OkLabColor{applyRow(kLmsRootToOkLab, 0, lc, mc, sc), applyRow(kLmsRootToOkLab, 1, lc, mc, sc),
                      applyRow(kLmsRootToOkLab, 2, lc, mc, sc)};
}

double deltaEOkLab(const OkLabColor& p, const OkLabColor& q) {
    const double dL = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

// Converts both colours on every call; a caller comparing one colour against many can convert it
// once and use deltaEOkLab.
double deltaEOkLabFromLab(const LabColor& p, const LabColor& q) {
    return deltaEOkLab(labToOkLab(p), labToOkLab(q));
}

}  // namespace hueloom::palette_mixer
