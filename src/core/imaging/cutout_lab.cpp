/*
 * Converts between 8-bit sRGB and L*a*b* and measures colour distance, going through linear RGB
 * and XYZ with the white point's X and Z as divisors. rgbToLab and CutoutLabConverter share
 * linearToLab. They differ only in whether the sRGB decoding is computed on each call or read from
 * a 256-entry table built once. labToRgb runs the steps backwards and rounds.
 */
#include "imaging/cutout_lab.h"

#include <algorithm>
#include <cmath>

#include "common/color_constants.h"
#include "common/rounding.h"

namespace hueloom::imaging {

namespace {
constexpr double kLinearThresholdEncoded = 0.04045;
constexpr double kLinearThresholdLinear = 0.0031308;
using color_constants::applyRow;
using color_constants::kSrgbToXyz;
using color_constants::kXyzToSrgbSevenDigits;
constexpr double kWhiteX = color_constants::kWhiteD65[0];
constexpr double kWhiteZ = color_constants::kWhiteD65[2];
constexpr double kLabEpsilon = 0.008856;
constexpr double kLabKappa = 903.3;
constexpr double kLabInverseThreshold = 0.206897;

double linearise(int channel) {
    const double c = channel / 255.0;
    // Piecewise sRGB decoding: channel 10 gives c ≈ 0.0392, at or below the threshold, so the
    // linear branch returns about 0.00304.
    return c <= kLinearThresholdEncoded ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double labF(double t) { return t > kLabEpsilon ? std::pow(t, 1.0 / 3.0) : (kLabKappa * t + 16) / 116; }

double labFInverse(double t) { return t > kLabInverseThreshold ? t * t * t : (116 * t - 16) / kLabKappa; }

std::uint8_t encode(double v) {
    // Out-of-gamut values reach 0..255 only through the clamp. A negative v takes the linear
    // branch and goes below 0, and a v above 1 gives more than 255.
    const double gamma = v <= kLinearThresholdLinear ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    const long long rounded = roundHalfAwayFromZero(gamma * 255);
    return static_cast<std::uint8_t>(std::clamp<long long>(rounded, 0, 255));
}

CutoutLab linearToLab(double R, double G, double B) {
    const double X = applyRow(kSrgbToXyz, 0, R, G, B) / kWhiteX;
    const double Y = applyRow(kSrgbToXyz, 1, R, G, B);
    const double Z = applyRow(kSrgbToXyz, 2, R, G, B) / kWhiteZ;
    const double fx = labF(X), fy = labF(Y), fz = labF(Z);
    return CutoutLab{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}
}  // namespace

CutoutLab rgbToLab(int r, int g, int b) { return linearToLab(linearise(r), linearise(g), linearise(b)); }

Rgb8 labToRgb(const CutoutLab& lab) {
    const double fy = (lab.L + 16) / 116;
    const double fx = lab.a / 500 + fy;
    const double fz = fy - lab.b / 200;
    const double X = kWhiteX * labFInverse(fx);
    const double Y = labFInverse(fy);
    const double Z = kWhiteZ * labFInverse(fz);
    const double R = applyRow(kXyzToSrgbSevenDigits, 0, X, Y, Z);
    const double G = applyRow(kXyzToSrgbSevenDigits, 1, X, Y, Z);
    const double B = applyRow(kXyzToSrgbSevenDigits, 2, X, Y, Z);
    return Rgb8{encode(R), encode(G), encode(B)};
}

double labDist(const CutoutLab& p, const CutoutLab& q) {
    const double dL = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    // Plain Euclidean distance in L*a*b*, with no weighting of the three axes.
    return std::sqrt(dL * dL + da * da + db * db);
}

CutoutLabConverter::CutoutLabConverter() {
    for (int c = 0; c < 256; ++c) linear_[static_cast<std::size_t>(c)] = linearise(c);
}

CutoutLab CutoutLabConverter::operator()(int r, int g, int b) const {
    // r, g and b index the table unchecked, so they must lie in 0..255.
    return linearToLab(linear_[static_cast<std::size_t>(r)], linear_[static_cast<std::size_t>(g)],
                       linear_[static_cast<std::size_t>(b)]);
}

}  // namespace hueloom::imaging
