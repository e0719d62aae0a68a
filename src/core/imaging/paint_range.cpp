/*
 * Indexes the distinct colours of the pixels, remaps each one's L* into minL..maxL once, and
 * writes the results back to the opaque pixels.
 */
#include "imaging/paint_range.h"

#include "imaging/color_index.h"
#include "imaging/lightness_remap.h"

namespace hueloom::imaging {

std::vector<std::uint8_t> compressPaintRange(std::span<const std::uint8_t> data, double minL, double maxL) {
    const ColorIndex colors(data);
    return recolorOpaquePixels(data, colors, remapLightness(colors.keys(), LightnessRemap::compress(minL, maxL)));
}

}  // namespace hueloom::imaging
