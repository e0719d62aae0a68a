/*
 * Constructs pixel buffers and checks that the byte count equals width × height × 4, throwing
 * InvalidArgumentError on a negative side or a mismatched byte vector.
 */
#include "imaging/pixel_buffer.h"

#include "common/errors.h"

namespace hueloom::imaging {

PixelBuffer::PixelBuffer(int width, int height) : width(width), height(height) {
    if (width < 0) throw InvalidArgumentError("width", width, "must be non-negative");
    if (height < 0) throw InvalidArgumentError("height", height, "must be non-negative");
    // The sides are widened to size_t before multiplying, so 50000 × 50000 × 4 does not overflow
    // int.
    bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel, 0);
}

PixelBuffer::PixelBuffer(std::vector<std::uint8_t> bytes, int width, int height)
    : bytes(std::move(bytes)), width(width), height(height) {
    if (!hasConsistentSize()) {
        // this->bytes names the member: the parameter of the same name has already been moved
        // from.
        throw InvalidArgumentError("bytes", static_cast<double>(this->bytes.size()),
                                   "must hold width x height x 4 bytes");
    }
}

bool PixelBuffer::hasConsistentSize() const noexcept {
    return width >= 0 && height >= 0 &&
           bytes.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel;
}

}  // namespace hueloom::imaging
