#pragma once
// The distinct colours of a picture's opaque pixels, numbered, so that work
// which depends only on a pixel's colour is done once per colour instead of
// once per pixel. A photograph of 4 million pixels has a few hundred thousand
// to a million colours. Memory: a 4 MiB table of presence bits and ranks,
// plus four bytes per distinct colour.
#include <array>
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

// Colours are laid out in the index by their bits of R, G and B interleaved
// (Morton order): colours a few steps apart sit close together, so the
// lookups of a picture's neighbouring pixels mostly hit the same cache lines
// (about three times fewer misses than plain key order on a photograph).
struct MortonTables {
    std::array<std::uint32_t, 256> spread[3]{};  // channel value → its bits at stride 3
    std::array<std::uint32_t, 256> decode[3]{};  // byte j of a Morton code → key bits
};

constexpr MortonTables makeMortonTables() {
    MortonTables tables;
    for (std::uint32_t value = 0; value < 256; ++value) {
        for (std::uint32_t channel = 0; channel < 3; ++channel) {
            std::uint32_t spread = 0;
            for (std::uint32_t bit = 0; bit < 8; ++bit) spread |= ((value >> bit) & 1u) << (3 * bit + channel);
            tables.spread[channel][value] = spread;
        }
        for (std::uint32_t byte = 0; byte < 3; ++byte) {
            std::uint32_t key = 0;
            for (std::uint32_t bit = 0; bit < 8; ++bit) {
                const std::uint32_t position = 8 * byte + bit;
                key |= ((value >> bit) & 1u) << (8 * (position % 3) + position / 3);
            }
            tables.decode[byte][value] = key;
        }
    }
    return tables;
}

inline constexpr MortonTables kMortonTables = makeMortonTables();

inline std::uint32_t mortonOfKey(std::uint32_t key) {
    return kMortonTables.spread[0][key & 0xFF] | kMortonTables.spread[1][(key >> 8) & 0xFF] |
           kMortonTables.spread[2][(key >> 16) & 0xFF];
}

inline std::uint32_t keyOfMorton(std::uint32_t morton) {
    return kMortonTables.decode[0][morton & 0xFF] | kMortonTables.decode[1][(morton >> 8) & 0xFF] |
           kMortonTables.decode[2][(morton >> 16) & 0xFF];
}

class ColorIndex {
public:
    // Collects the colours of pixels whose alpha byte is not 0, visiting every
    // pixelStride-th pixel of the RGBA bytes (in parallel for large pictures).
    explicit ColorIndex(std::span<const std::uint8_t> rgba, std::size_t pixelStride = 1);

    // Keys in Morton order; a colour's number is its position here.
    const std::vector<std::uint32_t>& keys() const noexcept { return keys_; }
    std::size_t size() const noexcept { return keys_.size(); }
    // The number of a collected colour (undefined for other keys).
    std::uint32_t numberOf(std::uint32_t key) const noexcept {
        const std::uint32_t morton = mortonOfKey(key);
        const Block& block = blocks_[morton >> 6];
        const std::uint64_t below = block.bits & ((std::uint64_t{1} << (morton & 63)) - 1);
        return block.rank + bitCount(below);
    }

private:
    // 64 keys' presence bits beside the number of present keys before them:
    // a lookup touches one cache line.
    struct Block {
        std::uint64_t bits = 0;
        std::uint64_t rank = 0;
    };
    std::vector<Block> blocks_;
    std::vector<std::uint32_t> keys_;
};

// Writes every opaque pixel's colour from its colour's entry (R | G << 8 |
// B << 16) and keeps its alpha; transparent pixels are copied unchanged.
std::vector<std::uint8_t> recolorOpaquePixels(std::span<const std::uint8_t> rgba, const ColorIndex& index,
                                              const std::vector<std::uint32_t>& newKeyOfColor);

}  // namespace hueloom::imaging
