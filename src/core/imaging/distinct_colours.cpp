/*
 * Gives every opaque pixel the index of its RGB colour in a list of distinct colours, treating
 * alpha only as zero versus nonzero. Colours met in the sampled pixels get the lowest indices, and
 * sampledCount records how many there are. The full pass then indexes every pixel through the same
 * ColourTable, which maps packed colours to positions in that list.
 */
#include "imaging/distinct_colours.h"

namespace hueloom::imaging {

namespace {

constexpr int kAlpha = 3;
constexpr unsigned kInitialBits = 12;
constexpr std::uint32_t kEmpty = 0;

// Open addressing with linear probing; keys are colour + 1 so 0 means empty.
class ColourTable {
public:
    ColourTable() { resize(kInitialBits); }

    // The index of the colour, adding it to `colours` when new.
    std::uint32_t indexOf(std::uint32_t colour, std::vector<std::uint32_t>& colours) {
        // Packed colours fit in 24 bits, so the + 1 never wraps and black stays distinct from an
        // empty slot.
        const std::uint32_t key = colour + 1;
        std::size_t slot = hash(key);
        while (true) {
            if (keys_[slot] == key) return values_[slot];
            if (keys_[slot] == kEmpty) break;
            slot = (slot + 1) & mask_;
        }
        const auto index = static_cast<std::uint32_t>(colours.size());
        colours.push_back(colour);
        keys_[slot] = key;
        values_[slot] = index;
        // Grow at half load so probes stay short.
        if (colours.size() * 2 > keys_.size()) rehash(colours);
        return index;
    }

private:
    // Takes the top bits_ bits of the wrapped 32-bit product, which always index inside the table.
    std::size_t hash(std::uint32_t key) const { return (key * 0x9E3779B1u) >> (32 - bits_); }

    void resize(unsigned bits) {
        bits_ = bits;
        keys_.assign(std::size_t{1} << bits, kEmpty);
        values_.assign(std::size_t{1} << bits, 0);
        mask_ = (std::size_t{1} << bits) - 1;
    }

    void rehash(const std::vector<std::uint32_t>& colours) {
        resize(bits_ + 1);
        for (std::uint32_t i = 0; i < colours.size(); ++i) {
            std::size_t slot = hash(colours[i] + 1);
            while (keys_[slot] != kEmpty) slot = (slot + 1) & mask_;
            keys_[slot] = colours[i] + 1;
            values_[slot] = i;
        }
    }

    unsigned bits_ = 0;
    std::size_t mask_ = 0;
    std::vector<std::uint32_t> keys_;
    std::vector<std::uint32_t> values_;
};

std::uint32_t packed(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

}  // namespace

DistinctColours findDistinctColours(const std::vector<std::uint8_t>& rgba, std::size_t sampleStride) {
    DistinctColours result;
    const std::size_t pixels = rgba.size() / 4;
    result.indexOfPixel.assign(pixels, DistinctColours::kTransparent);
    ColourTable table;
    // sampleStride must be at least 1, or the loop never advances.
    for (std::size_t p = 0; p < pixels; p += sampleStride) {
        const std::uint8_t* px = rgba.data() + p * 4;
        if (px[kAlpha] != 0) result.indexOfPixel[p] = table.indexOf(packed(px), result.colours);
    }
    result.sampledCount = result.colours.size();
    // Neighbouring pixels often share a colour; the last lookup is reused.
    std::uint32_t lastColour = DistinctColours::kTransparent, lastIndex = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        const std::uint8_t* px = rgba.data() + p * 4;
        if (px[kAlpha] == 0) continue;
        const std::uint32_t colour = packed(px);
        // Example, stride 2 over opaque A, B, A: the sample gives A index 0 and sampledCount 1,
        // and this pass keeps A at 0 and makes B 1.
        if (colour != lastColour) {
            lastIndex = table.indexOf(colour, result.colours);
            lastColour = colour;
        }
        result.indexOfPixel[p] = lastIndex;
    }
    return result;
}

}  // namespace hueloom::imaging
