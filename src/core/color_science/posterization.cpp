/*
 * Posterizes a picture's luminosity: each distinct colour from the colour index is converted to
 * L*a*b*, its L snapped to one of `levels` evenly spaced values from 0 to 100 with a and b kept,
 * and converted back. Each colour is converted once, and recolorOpaquePixels writes the new
 * colours back into the pixels.
 */
#include "color_science/posterization.h"

#include <algorithm>

#include "color_science/pixel_conversions.h"
#include "common/errors.h"
#include "common/rounding.h"
#include "imaging/color_index.h"

namespace hueloom::color_science {

namespace {
constexpr double kMaxLightness = 100.0;
}

double posterizedLightness(double lightness, int levels) {
    // With 5 levels the step is 25, so L = 40 gives 40 / 25 = 1.6, which rounds to 2, giving 50.
    const double step = kMaxLightness / (levels - 1);
    const double snapped = static_cast<double>(roundHalfAwayFromZero(lightness / step)) * step;
    return std::clamp(snapped, 0.0, kMaxLightness);
}

std::vector<std::uint8_t> posterizeLuminosity(std::span<const std::uint8_t> data, int levels) {
    if (levels < 2) throw InvalidArgumentError("levels", levels, "must be at least 2");
    const imaging::ColorIndex colors(data);
    const auto recolored = imaging::recolorEachColor(colors, [levels](std::uint32_t key) {
        const LabColor lab = labFromBytes(imaging::keyRed(key), imaging::keyGreen(key), imaging::keyBlue(key));
        const SrgbColor out = bytesFromLab({posterizedLightness(lab.L, levels), lab.a, lab.b});
        // Packs red into the low byte, then green and blue.
        return static_cast<std::uint32_t>(out.r | out.g << 8 | out.b << 16);
    });
    return imaging::recolorOpaquePixels(data, colors, recolored);
}

}  // namespace hueloom::color_science
