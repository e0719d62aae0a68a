#pragma once
// The distinct colours of a picture's opaque pixels, numbered, so that work
// which depends only on a pixel's colour is done once per colour instead of
// once per pixel. A photograph of 4 million pixels has a few hundred thousand
// colours at most. Memory: a 2 MiB bit set and a 1 MiB rank table, plus four
// bytes per distinct colour.
#include <cstdint>
#include <span>
#include <vector>

namespace hueloom::imaging {

// A colour's key: R | G << 8 | B << 16.
inline std::uint32_t colorKey(const std::uint8_t* pixel) {
    return static_cast<std::uint32_t>(pixel[0]) | static_cast<std::uint32_t>(pixel[1]) << 8 |
           static_cast<std::uint32_t>(pixel[2]) << 16;
}
inline std::uint8_t keyRed(std::uint32_t key) { return static_cast<std::uint8_t>(key); }
inline std::uint8_t keyGreen(std::uint32_t key) { return static_cast<std::uint8_t>(key >> 8); }
inline std::uint8_t keyBlue(std::uint32_t key) { return static_cast<std::uint8_t>(key >> 16); }

// Set bits of a word, without the library call the compiler emits for its
// builtin when the baseline instruction set lacks a population count.
inline std::uint32_t bitCount(std::uint64_t word) {
    word -= (word >> 1) & 0x5555555555555555ULL;
    word = (word & 0x3333333333333333ULL) + ((word >> 2) & 0x3333333333333333ULL);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<std::uint32_t>((word * 0x0101010101010101ULL) >> 56);
}

class ColorIndex {
public:
    // Collects the colours of pixels whose alpha byte is not 0, visiting every
    // pixelStride-th pixel of the RGBA bytes (in parallel for large pictures).
    explicit ColorIndex(std::span<const std::uint8_t> rgba, std::size_t pixelStride = 1);

    // Keys in ascending order; a colour's number is its position here.
    const std::vector<std::uint32_t>& keys() const noexcept { return keys_; }
    std::size_t size() const noexcept { return keys_.size(); }
    // The number of a collected colour (undefined for other keys).
    std::uint32_t numberOf(std::uint32_t key) const noexcept {
        const std::uint64_t word = bits_[key >> 6];
        const std::uint64_t below = word & ((std::uint64_t{1} << (key & 63)) - 1);
        return rank_[key >> 6] + bitCount(below);
    }

private:
    std::vector<std::uint64_t> bits_;
    std::vector<std::uint32_t> rank_;
    std::vector<std::uint32_t> keys_;
};

// Writes every opaque pixel's colour from its colour's entry (R | G << 8 |
// B << 16) and keeps its alpha; transparent pixels are copied unchanged.
std::vector<std::uint8_t> recolorOpaquePixels(std::span<const std::uint8_t> rgba, const ColorIndex& index,
                                              const std::vector<std::uint32_t>& newKeyOfColor);

}  // namespace hueloom::imaging

#include <functional>

namespace hueloom::imaging {

// newKeyOfColor for recolorOpaquePixels: recolor(key) for every collected
// colour, computed in parallel.
std::vector<std::uint32_t> recolorEachColor(const ColorIndex& index,
                                            const std::function<std::uint32_t(std::uint32_t key)>& recolor);

}  // namespace hueloom::imaging
