#include "color_science/conversions.h"

#include "common/rounding.h"

#include <algorithm>
#include <cmath>

namespace hueloom::color_science {

namespace {
constexpr double kLinearThresholdEncoded = 0.04045;
constexpr double kLinearThresholdLinear = 0.0031308;

double labFInverse(double f) {
    return f > kLabInverseThreshold ? f * f * f : (116 * f - 16) / kLabKappa;
}
}  // namespace

double srgbGammaInverse(double v) {
    return v <= kLinearThresholdEncoded ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double srgbGamma(double v) {
    return v <= kLinearThresholdLinear ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

XyzColor srgbToXyz(int r, int g, int b) {
    const double R = srgbGammaInverse(r / 255.0);
    const double G = srgbGammaInverse(g / 255.0);
    const double B = srgbGammaInverse(b / 255.0);
    return XyzColor(0.4124564 * R + 0.3575761 * G + 0.1804375 * B,
                    0.2126729 * R + 0.7151522 * G + 0.072175 * B,
                    0.0193339 * R + 0.119192 * G + 0.9503041 * B);
}

double labF(double t) {
    return t > kLabEpsilon ? std::pow(t, 1.0 / 3.0) : (kLabKappa * t + 16) / 116;
}

LabColor xyzToLab(const XyzColor& xyz) {
    const double fx = labF(xyz.x() / kWhiteX);
    const double fy = labF(xyz.y() / kWhiteY);
    const double fz = labF(xyz.z() / kWhiteZ);
    return LabColor{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

XyzColor labToXyz(const LabColor& lab) {
    const double fy = (lab.L + 16) / 116;
    const double fx = lab.a / 500 + fy;
    const double fz = fy - lab.b / 200;
    const double x = labFInverse(fx) * kWhiteX;
    const double y = labFInverse(fy);
    const double z = labFInverse(fz) * kWhiteZ;
    return XyzColor(std::max(x, 0.0), std::max(y, 0.0), std::max(z, 0.0));
}

SrgbColor xyzToSrgb(const XyzColor& xyz) {
    const double x = xyz.x(), y = xyz.y(), z = xyz.z();
    const double R = 3.2404541621141054 * x - 1.5371385940306088 * y - 0.49853140955601577 * z;
    const double G = -0.9692660305051831 * x + 1.8760108454466942 * y + 0.041556017530349834 * z;
    const double B = 0.055643430959114726 * x - 0.20397695888897657 * y + 1.0572251882231791 * z;
    auto encode = [](double linear) {
        return static_cast<int>(roundHalfAwayFromZero(std::clamp(srgbGamma(linear), 0.0, 1.0) * 255));
    };
    return SrgbColor{encode(R), encode(G), encode(B)};
}

LabColor colorToLab(std::uint32_t argb) {
    const int red = static_cast<int>((argb >> 16) & 0xFF);
    const int green = static_cast<int>((argb >> 8) & 0xFF);
    const int blue = static_cast<int>(argb & 0xFF);
    return xyzToLab(srgbToXyz(red, green, blue));
}

}  // namespace hueloom::color_science
