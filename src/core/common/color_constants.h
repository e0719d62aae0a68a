#pragma once
// The numbers the colour conversions of the whole core are written with: the
// sRGB primaries' matrices to and from CIE XYZ, the reference whites and
// OkLab's matrices. One copy, so the image side, the paint side, the cut-out,
// the spectral model and the mixer network cannot drift apart. Each
// conversion keeps the precision and the white it was written with (two
// printings of the XYZ → sRGB inverse and three whites are in use); the
// values are theirs digit for digit, and changing one changes results.
#include <array>
#include <cstddef>

namespace hueloom::color_constants {

using Matrix3 = std::array<std::array<double, 3>, 3>;
using Triple = std::array<double, 3>;

// Row `row` of m times (x, y, z), added left to right: the same operations in
// the same order, and so the same bits, as the row written out by hand
// (a·x − b·y is a·x + (−b)·y exactly).
constexpr double applyRow(const Matrix3& m, std::size_t row, double x, double y, double z) {
    return m[row][0] * x + m[row][1] * y + m[row][2] * z;
}

// Linear sRGB (0..1) → CIE XYZ for D65; rows X, Y, Z. Row Y is the luminance.
inline constexpr Matrix3 kSrgbToXyz{{{0.4124564, 0.3575761, 0.1804375},
                                     {0.2126729, 0.7151522, 0.072175},
                                     {0.0193339, 0.119192, 0.9503041}}};

// CIE XYZ → linear sRGB to double precision: the inverse for the sRGB
// primaries themselves, which kSrgbToXyz rounds to seven digits (so the two
// undo each other only to some 4e-5). The image side's conversions.
inline constexpr Matrix3 kXyzToSrgb{{{3.2404541621141054, -1.5371385940306088, -0.49853140955601577},
                                     {-0.9692660305051831, 1.8760108454466942, 0.041556017530349834},
                                     {0.055643430959114726, -0.20397695888897657, 1.0572251882231791}}};

// The inverse as commonly printed, to seven digits (it undoes kSrgbToXyz to
// some 2e-7): the paint side, the geometric cut-out and the spectral model.
inline constexpr Matrix3 kXyzToSrgbSevenDigits{{{3.2404542, -1.5371385, -0.4985314},
                                                {-0.969266, 1.8760108, 0.041556},
                                                {0.0556434, -0.2040259, 1.0572252}}};

// D65 seen by the 2° observer, Y = 1: the white of the sRGB primaries (the
// geometric cut-out's L*a*b*).
inline constexpr Triple kWhiteD65{0.95047, 1.0, 1.08883};
// The same white with Y = 100, the scale of the paint side's XYZ and of the
// spectral model. Written out, not computed: 0.95047 × 100 is not 95.047.
inline constexpr Triple kWhiteD65Percent{95.047, 100.0, 108.883};
// D65 seen by the 10° observer, Y = 1: the white the image side's L*a*b*
// divides by, so pure white comes out near (100.0, 0.41, −0.98).
inline constexpr Triple kWhiteD65TenDegree{0.94811, 1.0, 1.07304};

// OkLab: linear sRGB → cone responses (l, m, s), and the cube roots of
// those → L, a, b.
inline constexpr Matrix3 kSrgbToLms{{{0.4122214708, 0.5363325363, 0.0514459929},
                                     {0.2119034982, 0.6806995451, 0.1073969566},
                                     {0.0883024619, 0.2817188376, 0.6299787005}}};
inline constexpr Matrix3 kLmsRootToOkLab{{{0.2104542553, 0.793617785, -0.0040720468},
                                          {1.9779984951, -2.428592205, 0.4505937099},
                                          {0.0259040371, 0.7827717662, -0.808675766}}};
// And back: L, a, b → the cube roots of l, m, s, and l, m, s → linear sRGB.
inline constexpr Matrix3 kOkLabToLmsRoot{{{1.0, 0.3963377774, 0.2158037573},
                                          {1.0, -0.1055613458, -0.0638541728},
                                          {1.0, -0.0894841775, -1.291485548}}};
inline constexpr Matrix3 kLmsToSrgb{{{4.0767416621, -3.3077115913, 0.2309699292},
                                     {-1.2684380046, 2.6097574011, -0.3413193965},
                                     {-0.0041960863, -0.7034186147, 1.707614701}}};

}  // namespace hueloom::color_constants
