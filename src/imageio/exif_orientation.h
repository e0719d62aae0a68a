#pragma once
// Reads the orientation tag out of raw EXIF data (a TIFF structure, as a PNG's
// eXIf chunk holds it): 1 to 8, or 1 (upright) when it is absent or damaged.
#include <cstddef>
#include <cstdint>

namespace hueloom::imageio {

int exifOrientation(const std::uint8_t* data, std::size_t size) noexcept;

}  // namespace hueloom::imageio
