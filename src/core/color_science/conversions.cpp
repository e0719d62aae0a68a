/*
 * Implements the image-side colour pipeline. Forward, sRGB bytes are gamma-decoded to linear
 * light, multiplied by the sRGB-to-XYZ matrix, divided by the 10° white and passed through labF to
 * give L*a*b*. Backward, labF is inverted, XYZ is clamped at 0, the inverse matrix is applied and
 * each channel is re-encoded with gamma, clamping and rounding. colorToLab feeds packed ARGB into
 * the forward path.
 */
#include "color_science/conversions.h"

#include <algorithm>
#include <cmath>

#include "common/color_constants.h"
#include "common/rounding.h"

namespace hueloom::color_science {

using color_constants::applyRow;
using color_constants::kSrgbToXyz;
using color_constants::kXyzToSrgb;

namespace {
// These are the two sides of the sRGB piecewise curve's break: 0.0031308 × 12.92 ≈ 0.04045.
constexpr double kLinearThresholdEncoded = 0.04045;
constexpr double kLinearThresholdLinear = 0.0031308;

double labFInverse(double f) {
    // f above 6/29 is cubed; below it the linear segment of labF is undone.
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
    return XyzColor(applyRow(kSrgbToXyz, 0, R, G, B), applyRow(kSrgbToXyz, 1, R, G, B),
                    applyRow(kSrgbToXyz, 2, R, G, B));
}

double labF(double t) {
    // For t = 1, the cube root is 1, so the white's Y gives L* = 116 − 16 = 100.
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
    // A large a* or b* can push fx or fz below 16/116, where labFInverse goes negative. XyzColor
    // would reject that, so each component is clamped to 0 first.
    return XyzColor(std::max(x, 0.0), std::max(y, 0.0), std::max(z, 0.0));
}

SrgbColor xyzToSrgb(const XyzColor& xyz) {
    const double x = xyz.x(), y = xyz.y(), z = xyz.z();
    const double R = applyRow(kXyzToSrgb, 0, x, y, z);
    const double G = applyRow(kXyzToSrgb, 1, x, y, z);
    const double B = applyRow(kXyzToSrgb, 2, x, y, z);
    auto encode = [](double linear) {
        // Example: linear 0.5 encodes to about 0.7354, which times 255 is about 187.5 and rounds
        // to 188.
        return static_cast<int>(roundHalfAwayFromZero(std::clamp(srgbGamma(linear), 0.0, 1.0) * 255));
    };
    return SrgbColor{encode(R), encode(G), encode(B)};
}

LabColor colorToLab(std::uint32_t argb) {
    // Alpha sits in the top byte and is dropped by these shifts and masks.
    const int red = static_cast<int>((argb >> 16) & 0xFF);
    const int green = static_cast<int>((argb >> 8) & 0xFF);
    const int blue = static_cast<int>(argb & 0xFF);
    return xyzToLab(srgbToXyz(red, green, blue));
}

}  // namespace hueloom::color_science
