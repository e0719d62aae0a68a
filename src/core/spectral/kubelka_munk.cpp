/*
 * Implements Kubelka–Munk mixing and the colour conversions that follow it. Concentrations weight
 * each paint's K and S per wavelength, the resulting K/S gives an opaque-film reflectance, and
 * that spectrum is summed against D65-weighted matching functions into XYZ. XYZ is then turned
 * into linear sRGB, 8-bit sRGB and OkLab. The XYZ weights are built once in a function-local
 * static, so every conversion shares one normalised table; mixColor chains mixReflectance and
 * colorOfReflectance, and reflectance is the one-paint case of mixReflectance.
 */
#include "spectral/kubelka_munk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/color_constants.h"
#include "common/errors.h"
#include "common/rounding.h"

namespace hueloom::spectral {

namespace {
// The sRGB white the conversions of the paint side assume.
constexpr double kWhiteX = color_constants::kWhiteD65Percent[0];
constexpr double kWhiteY = color_constants::kWhiteD65Percent[1];
constexpr double kWhiteZ = color_constants::kWhiteD65Percent[2];
using color_constants::applyRow;
using color_constants::kLmsRootToOkLab;
using color_constants::kSrgbToLms;
using color_constants::kXyzToSrgbSevenDigits;

struct XyzWeights {
    Spectrum81 x, y, z;
};

// Weights w(λ) with XYZ = Σ R(λ)·w(λ). Each row is the illuminant times the
// matching function; the rows are scaled so that a perfect reflector lands
// exactly on the sRGB white (the interpolated tables alone give 95.02 and
// 108.73 for X and Z), which keeps a white paint white through sRGB.
const XyzWeights& weights() {
    // The lambda runs once, on first use; the language guarantees that even when several threads
    // arrive together.
    static const XyzWeights table = [] {
        XyzWeights w{};
        double sumX = 0, sumY = 0, sumZ = 0;
        for (std::size_t i = 0; i < kSamples; ++i) {
            w.x[i] = kD65[i] * kCieXBar[i];
            w.y[i] = kD65[i] * kCieYBar[i];
            w.z[i] = kD65[i] * kCieZBar[i];
            sumX += w.x[i];
            sumY += w.y[i];
            sumZ += w.z[i];
        }
        // Each row is scaled by its white value over its own sum, so a reflectance of 1 at every
        // sample sums to exactly kWhiteX, kWhiteY and kWhiteZ.
        for (std::size_t i = 0; i < kSamples; ++i) {
            w.x[i] *= kWhiteX / sumX;
            w.y[i] *= kWhiteY / sumY;
            w.z[i] *= kWhiteZ / sumZ;
        }
        return w;
    }();
    return table;
}

// The sRGB transfer curve: linear below the threshold, a power curve above it. For example, v =
// 0.5 gives 1.055·0.5^(1/2.4) − 0.055 ≈ 0.735.
double gammaEncode(double v) { return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

int toByte(double linear) {
    // Clamping after encoding turns negative or above-1 linear values into 0 or 255. For example,
    // 0.735·255 ≈ 187.5 rounds to 188.
    const double encoded = std::clamp(gammaEncode(linear), 0.0, 1.0);
    return static_cast<int>(roundHalfAwayFromZero(encoded * 255));
}
}  // namespace

double reflectanceFromKOverS(double kOverS) {
    // An infinite ratio would give inf − inf (NaN) in the formula, so it returns 0 first. For
    // example, K/S = 1 gives 1 + 1 − √3 ≈ 0.268.
    if (std::isinf(kOverS)) return 0.0;
    return 1 + kOverS - std::sqrt(kOverS * kOverS + 2 * kOverS);
}

Spectrum81 mixReflectance(std::span<const MixComponent> components) {
    double total = 0;
    for (const auto& component : components) {
        // Every component is validated before any mixing, so a bad one throws with no partial
        // result; NaN and infinities fail isfinite.
        if (!std::isfinite(component.concentration) || component.concentration < 0) {
            throw InvalidArgumentError("concentration", component.concentration,
                                       "must be a finite, non-negative number");
        }
        total += component.concentration;
    }
    // An empty span sums to 0 and throws here too.
    if (!(total > 0)) throw InvalidArgumentError("concentrations", total, "must not all be zero");

    Spectrum81 result{};
    for (std::size_t i = 0; i < kSamples; ++i) {
        // The weighted sums are not divided by the total concentration because only K/S is used,
        // so the scale cancels. Doubling every concentration gives the same spectrum.
        double K = 0, S = 0;
        for (const auto& component : components) {
            K += component.concentration * component.K[i];
            S += component.concentration * component.S[i];
        }
        // S = 0 would divide by zero. With any absorption the sample is taken as black; with none
        // it is a perfect reflector.
        if (S > 0) {
            result[i] = reflectanceFromKOverS(K / S);
        } else {
            result[i] = K > 0 ? 0.0 : 1.0;
        }
    }
    return result;
}

Spectrum81 reflectance(const Spectrum81& K, const Spectrum81& S) {
    // A single component at concentration 1 reuses the validation and the S = 0 handling of
    // mixReflectance.
    const MixComponent alone[] = {{K, S, 1.0}};
    return mixReflectance(alone);
}

palette_mixer::XyzColor reflectanceToXyz(const Spectrum81& reflectance) {
    const auto& w = weights();
    double x = 0, y = 0, z = 0;
    for (std::size_t i = 0; i < kSamples; ++i) {
        x += reflectance[i] * w.x[i];
        y += reflectance[i] * w.y[i];
        z += reflectance[i] * w.z[i];
    }
    return {x, y, z};
}

LinearRgb xyzToLinearSrgb(const palette_mixer::XyzColor& xyz) {
    // The 0..100 XYZ is brought to the 0..1 scale before the matrix rows are applied.
    const double x = xyz.x / 100, y = xyz.y / 100, z = xyz.z / 100;
    return {applyRow(kXyzToSrgbSevenDigits, 0, x, y, z), applyRow(kXyzToSrgbSevenDigits, 1, x, y, z),
            applyRow(kXyzToSrgbSevenDigits, 2, x, y, z)};
}

palette_mixer::RgbColor linearSrgbToRgb(const LinearRgb& linear) {
    return {toByte(linear.r), toByte(linear.g), toByte(linear.b)};
}

palette_mixer::OkLabColor linearSrgbToOkLab(const LinearRgb& c) {
    const double l = applyRow(kSrgbToLms, 0, c.r, c.g, c.b);
    const double m = applyRow(kSrgbToLms, 1, c.r, c.g, c.b);
    const double s = applyRow(kSrgbToLms, 2, c.r, c.g, c.b);
    // Clamping before the cube root makes a negative cone response contribute 0 rather than a
    // negative root.
    const double lc = std::cbrt(std::max(l, 0.0));
    const double mc = std::cbrt(std::max(m, 0.0));
    const double sc = std::cbrt(std::max(s, 0.0));
    return {applyRow(kLmsRootToOkLab, 0, lc, mc, sc), applyRow(kLmsRootToOkLab, 1, lc, mc, sc),
            applyRow(kLmsRootToOkLab, 2, lc, mc, sc)};
}

// rgb and oklab are both derived from the same unclamped linear values; only the byte form is
// clamped, so oklab can lie outside the sRGB gamut.
MixColor colorOfReflectance(const Spectrum81& reflectance) {
    MixColor color;
    color.xyz = reflectanceToXyz(reflectance);
    color.linear = xyzToLinearSrgb(color.xyz);
    color.rgb = linearSrgbToRgb(color.linear);
    color.oklab = linearSrgbToOkLab(color.linear);
    return color;
}

MixColor mixColor(std::span<const MixComponent> components) {
    return colorOfReflectance(mixReflectance(components));
}

}  // namespace hueloom::spectral
