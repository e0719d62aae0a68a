#include "palette_mixer/conversions.h"

#include <algorithm>
#include <cmath>

namespace hueloom::palette_mixer {

namespace {
constexpr double kWhiteX = 95.047;
constexpr double kWhiteY = 100.0;
constexpr double kWhiteZ = 108.883;
constexpr double kEpsilon = 0.008856;
constexpr double kKappaSlope = 7.787;
constexpr double kOffset = 16.0 / 116.0;  // 0.13793103448275862

double linearise(int channel) {
    const double v = channel / 255.0;
    return v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92;
}

double labF(double t) { return t > kEpsilon ? std::pow(t, 1.0 / 3.0) : kKappaSlope * t + kOffset; }

double labFInverse(double f) {
    const double cube = f * f * f;
    return cube > kEpsilon ? cube : (f - kOffset) / kKappaSlope;
}
}  // namespace

XyzColor rgbToXyz(const RgbColor& rgb) {
    const double R = linearise(rgb.r) * 100;
    const double G = linearise(rgb.g) * 100;
    const double B = linearise(rgb.b) * 100;
    return XyzColor{0.4124564 * R + 0.3575761 * G + 0.1804375 * B,
                    0.2126729 * R + 0.7151522 * G + 0.072175 * B,
                    0.0193339 * R + 0.119192 * G + 0.9503041 * B};
}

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
    const double x = xyz.x / 100, y = xyz.y / 100, z = xyz.z / 100;
    const double R = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    const double G = -0.969266 * x + 1.8760108 * y + 0.041556 * z;
    const double B = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    const double l = 0.4122214708 * R + 0.5363325363 * G + 0.0514459929 * B;
    const double m = 0.2119034982 * R + 0.6806995451 * G + 0.1073969566 * B;
    const double s = 0.0883024619 * R + 0.2817188376 * G + 0.6299787005 * B;
    // Negative cone responses (far out of gamut) are raised to 0 before the root.
    const double lc = std::pow(std::max(l, 0.0), 1.0 / 3.0);
    const double mc = std::pow(std::max(m, 0.0), 1.0 / 3.0);
    const double sc = std::pow(std::max(s, 0.0), 1.0 / 3.0);
    return OkLabColor{0.2104542553 * lc + 0.793617785 * mc - 0.0040720468 * sc,
                      1.9779984951 * lc - 2.428592205 * mc + 0.4505937099 * sc,
                      0.0259040371 * lc + 0.7827717662 * mc - 0.808675766 * sc};
}

double deltaEOkLab(const OkLabColor& p, const OkLabColor& q) {
    const double dL = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

double deltaEOkLabFromLab(const LabColor& p, const LabColor& q) {
    return deltaEOkLab(labToOkLab(p), labToOkLab(q));
}

}  // namespace hueloom::palette_mixer
