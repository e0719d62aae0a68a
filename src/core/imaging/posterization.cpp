/*
 * Computes the level spacing and the scalar snapped L*, and posterizes a picture by remapping each
 * distinct colour's L* once and writing the results to opaque pixels. Levels below 2 are rejected
 * before any work.
 */
#include "imaging/posterization.h"

#include <algorithm>

#include "common/errors.h"
#include "common/rounding.h"
#include "imaging/color_index.h"
#include "imaging/lightness_remap.h"

namespace hueloom::imaging {

namespace {
constexpr double kMaxLightness = 100.0;
}

double posterizationStep(int levels) { return kMaxLightness / (levels - 1); }

double posterizedLightness(double lightness, int levels) {
    const double step = posterizationStep(levels);
    // With 5 levels the step is 25: L* 62.5 gives 2.5, rounded to 3, so 75.
    const double snapped = static_cast<double>(roundHalfAwayFromZero(lightness / step)) * step;
    return std::clamp(snapped, 0.0, kMaxLightness);
}

std::vector<std::uint8_t> posterizeLuminosity(std::span<const std::uint8_t> data, int levels) {
    if (levels < 2) throw InvalidArgumentError("levels", levels, "must be at least 2");
    const ColorIndex colors(data);
    return recolorOpaquePixels(data, colors, remapLightness(colors.keys(), LightnessRemap::posterize(levels)));
}

}  // namespace hueloom::imaging
