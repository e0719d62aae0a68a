#pragma once
// Replaces the L* of many colours at once, keeping a* and b*: the per-colour
// step of posterization and paint-range compression. The result for every
// colour equals, byte for byte, the scalar conversions of pixel_conversions.h
// (labFromBytes, the new lightness, bytesFromLab).
//
// The colours are converted in vectors, with the cube root taken as
// exp(log(t) / 3) polished by one Newton step. That differs from the
// library's power function by a few units in the last place, which moves a
// linear channel by less than 1e-12. Wherever a result could depend on a
// difference that small — a channel within kRemapMargin of a boundary
// between two 8-bit outputs, a lightness within kRemapMargin of a rounding
// half between two posterization levels — the colour is redone with the
// scalar conversions. On a photograph that is a handful of colours.
#include <cstdint>
#include <span>
#include <vector>

namespace hueloom::imaging {

// Far above the vector path's error (below 1e-12 on linear channels and on
// L* / step), far below the spacing of the decisions (3e-4 between the two
// lowest 8-bit outputs, 1 between posterization levels in units of a step).
inline constexpr double kRemapMargin = 1e-9;

struct LightnessRemap {
    enum class Kind { Posterize, Compress };
    Kind kind = Kind::Posterize;
    int levels = 2;      // Posterize: 2 or more
    double minL = 0.0;   // Compress
    double maxL = 100.0; // Compress

    static LightnessRemap posterize(int levels) { return {Kind::Posterize, levels, 0.0, 100.0}; }
    static LightnessRemap compress(double minL, double maxL) { return {Kind::Compress, 2, minL, maxL}; }
    // The new L* for an old one, as the scalar path computes it.
    double apply(double lightness) const;
};

// For each colour key (R | G << 8 | B << 16), the key of the colour whose L*
// is remapped. Runs on every core for many colours.
std::vector<std::uint32_t> remapLightness(std::span<const std::uint32_t> keys, const LightnessRemap& remap);

// The scalar path for one colour: the reference remapLightness is held to.
std::uint32_t remapLightnessOfColor(std::uint32_t key, const LightnessRemap& remap);

}  // namespace hueloom::imaging
