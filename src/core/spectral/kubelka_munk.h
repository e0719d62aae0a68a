#pragma once
// The two-constant Kubelka–Munk model of opaque paint films: per wavelength,
// a mixture's absorption K and scattering S are the concentration-weighted
// sums of its paints' K and S, and an opaque film reflects
//     R∞ = 1 + K/S − √((K/S)² + 2·K/S).
// Spectra are 81 samples, 380..780 nm every 5 nm (spectral/cie_tables.h).
#include <array>
#include <span>

#include "palette_mixer/color_records.h"
#include "spectral/cie_tables.h"

namespace hueloom::spectral {

using Spectrum81 = std::array<double, kSamples>;

// One paint in a mixture: its K and S spectra (not copied; they must outlive
// the call) and its concentration (any non-negative weight; only ratios matter).
struct MixComponent {
    const Spectrum81& K;
    const Spectrum81& S;
    double concentration;
};

// R∞ of one K/S ratio. K/S = 0 gives 1 (no absorption); an infinite ratio gives 0.
double reflectanceFromKOverS(double kOverS);

// The reflectance of an opaque film of the mixture. Throws InvalidArgumentError
// when a concentration is negative or not finite, or when they sum to zero.
// Where the mixture neither absorbs nor scatters at a wavelength the film is
// taken as a perfect reflector there.
Spectrum81 mixReflectance(std::span<const MixComponent> components);

// Masstone reflectance of one paint.
Spectrum81 reflectance(const Spectrum81& K, const Spectrum81& S);

// Reflectance → CIE XYZ under D65 for the 2-degree observer, on the 0..100
// scale of the paint side; a perfect reflector gives the sRGB white
// (95.047, 100, 108.883).
palette_mixer::XyzColor reflectanceToXyz(const Spectrum81& reflectance);

// Linear-light sRGB (not clamped) of an XYZ on the 0..100 scale.
struct LinearRgb {
    double r = 0, g = 0, b = 0;
};
LinearRgb xyzToLinearSrgb(const palette_mixer::XyzColor& xyz);

// 8-bit sRGB: gamma-encoded, clamped to 0..1, rounded (halves away from zero).
palette_mixer::RgbColor linearSrgbToRgb(const LinearRgb& linear);

// OkLab of a linear sRGB colour (negative cone responses raised to 0).
palette_mixer::OkLabColor linearSrgbToOkLab(const LinearRgb& linear);

// Shorthands for the whole way from a mixture.
struct MixColor {
    palette_mixer::XyzColor xyz;
    LinearRgb linear;
    palette_mixer::RgbColor rgb;
    palette_mixer::OkLabColor oklab;
};
MixColor colorOfReflectance(const Spectrum81& reflectance);
MixColor mixColor(std::span<const MixComponent> components);

}  // namespace hueloom::spectral
