#include "color_science/paint_range.h"

#include "color_science/pixel_conversions.h"
#include "imaging/color_index.h"

namespace hueloom::color_science {

std::vector<std::uint8_t> compressPaintRange(std::span<const std::uint8_t> data, double minL, double maxL) {
    const imaging::ColorIndex colors(data);
    const auto recolored = imaging::recolorEachColor(colors, [minL, maxL](std::uint32_t key) {
        const LabColor lab = labFromBytes(imaging::keyRed(key), imaging::keyGreen(key), imaging::keyBlue(key));
        const SrgbColor out = bytesFromLab({compressedLightness(lab.L, minL, maxL), lab.a, lab.b});
        return static_cast<std::uint32_t>(out.r | out.g << 8 | out.b << 16);
    });
    return imaging::recolorOpaquePixels(data, colors, recolored);
}

}  // namespace hueloom::color_science
