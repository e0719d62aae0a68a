#pragma once
// The picture every image algorithm works on: row-major, four bytes a pixel in
// the order R, G, B, A, eight bits each, not premultiplied, no row padding.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hueloom::imaging {

inline constexpr int kBytesPerPixel = 4;
inline constexpr int kAlphaOffset = 3;

struct PixelBuffer {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;

    PixelBuffer() = default;
    // Allocates width × height transparent black pixels.
    PixelBuffer(int width, int height);
    PixelBuffer(std::vector<std::uint8_t> bytes, int width, int height);

    bool empty() const noexcept { return bytes.empty(); }
    std::size_t pixelCount() const noexcept { return bytes.size() / kBytesPerPixel; }
    // True when bytes holds exactly width × height pixels.
    bool hasConsistentSize() const noexcept;
    std::uint8_t* pixel(int x, int y) noexcept { return bytes.data() + byteOffset(x, y); }
    const std::uint8_t* pixel(int x, int y) const noexcept { return bytes.data() + byteOffset(x, y); }
    std::size_t byteOffset(int x, int y) const noexcept {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               kBytesPerPixel;
    }

    bool operator==(const PixelBuffer&) const = default;
};

}  // namespace hueloom::imaging
