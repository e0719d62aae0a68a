/*
 * Squeezes an image's lightness into a brand's L* range. It indexes the pixel colours, remaps the
 * index's keys with a compressing lightness map from minL..maxL, then recolours the pixel data
 * from the remapped keys.
 */
#include "color_science/paint_range.h"

#include "color_science/lightness_remap.h"
#include "imaging/color_index.h"

namespace hueloom::color_science {

std::vector<std::uint8_t> compressPaintRange(std::span<const std::uint8_t> data, double minL, double maxL) {
    const imaging::ColorIndex colors(data);
    return imaging::recolorOpaquePixels(data, colors, remapLightness(colors.keys(), LightnessRemap::compress(minL, maxL)));
}

}  // namespace hueloom::color_science
