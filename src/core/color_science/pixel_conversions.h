#pragma once
// The per-pixel conversions of the image filters, bit-for-bit equal to the
// composed conversions in conversions.h but without their costly parts where
// an 8-bit channel allows it: decoding a channel is a lookup in a 256-entry
// table filled by srgbGammaInverse itself, and encoding a linear value back to
// 8 bits compares it with the 255 exact boundaries between neighbouring
// outputs (found once by bisection on the literal formula) instead of taking
// a power.
#include <array>
#include <cstdint>

#include "color_science/color_records.h"

namespace hueloom::color_science {

// srgbGammaInverse(byte / 255.0) for every byte.
const std::array<double, 256>& linearChannelTable();

inline double linearFromByte(std::uint8_t byte) { return linearChannelTable()[byte]; }

// The 8-bit channel xyzToSrgb writes for a linear value: srgbGamma, clamped
// to 0..1, times 255, rounded halves away from zero.
int byteFromLinear(double linear);
// The same through the literal formula (the reference byteFromLinear is held to).
int byteFromLinearLiteral(double linear);
// byteFromLinear for a linear value known only to within ±margin (at most
// 1e-6): the byte, or -1 when a boundary between two outputs lies within the
// margin and the exact value must decide.
int byteFromLinearClearOf(double linear, double margin);

// xyzToLab(srgbToXyz(r, g, b)).
LabColor labFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// The Y of srgbToXyz(r, g, b), which alone decides L*.
double luminanceFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// xyzToSrgb(labToXyz(lab)).
SrgbColor bytesFromLab(const LabColor& lab);

}  // namespace hueloom::color_science
