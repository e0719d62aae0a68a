/*
 * Builds the ColorIndex of a picture and repaints pixels through it. The constructor marks each
 * sampled opaque pixel's colour in a presence set of 2^24 bits addressed by Morton code, merges
 * the per-thread sets, then pairs each 64-bit word with the count of set bits before it and lists
 * the keys in Morton order. recolorOpaquePixels maps every opaque pixel through numberOf into the
 * caller's table of new keys.
 */
#include "imaging/color_index.h"

#include <cstring>
#include <mutex>

#include "common/parallel.h"
#include "imaging/pixel_buffer.h"

namespace hueloom::imaging {

namespace {
constexpr std::size_t kKeyCount = std::size_t{1} << 24;
constexpr std::size_t kWordCount = kKeyCount / 64;
// Below this many pixels a second thread costs more than it saves.
constexpr std::size_t kPixelsPerThread = 1 << 16;
}  // namespace

ColorIndex::ColorIndex(std::span<const std::uint8_t> rgba, std::size_t pixelStride) {
    // Rounded up so a partial last stride counts: 10 pixels with stride 4 give 3 visits, pixels 0,
    // 4 and 8.
    const std::size_t visits = (rgba.size() / kBytesPerPixel + pixelStride - 1) / pixelStride;
    // Each thread marks its own bit set; the sets are merged afterwards.
    std::vector<std::uint64_t> firstSet(kWordCount, 0);
    std::vector<std::vector<std::uint64_t>> extraSets;
    std::mutex setsMutex;
    parallelFor(visits, kPixelsPerThread, [&](std::size_t begin, std::size_t end) {
        std::vector<std::uint64_t> own;
        std::uint64_t* bits = firstSet.data();
        // Only the chunk starting at 0 writes straight into firstSet; every other chunk fills a
        // set of its own, so no two threads write the same words, and hands it over under the
        // mutex.
        if (begin != 0) {
            own.assign(kWordCount, 0);
            bits = own.data();
        }
        for (std::size_t visit = begin; visit < end; ++visit) {
            const std::uint8_t* pixel = rgba.data() + visit * pixelStride * kBytesPerPixel;
            if (pixel[kAlphaOffset] == 0) continue;
            const std::uint32_t morton = mortonOfKey(colorKey(pixel));
            bits[morton >> 6] |= std::uint64_t{1} << (morton & 63);
        }
        if (begin != 0) {
            const std::lock_guard lock(setsMutex);
            extraSets.push_back(std::move(own));
        }
    });
    for (const auto& set : extraSets) {
        for (std::size_t w = 0; w < kWordCount; ++w) firstSet[w] |= set[w];
    }
    blocks_.resize(kWordCount);
    std::uint32_t running = 0;
    // rank counts the colours in all earlier words, so numberOf only adds the set bits below a key
    // in its own word: words holding 3 and 2 bits get ranks 0 and 3.
    for (std::size_t w = 0; w < kWordCount; ++w) {
        blocks_[w] = {firstSet[w], running};
        running += bitCount(firstSet[w]);
    }
    keys_.reserve(running);
    for (std::size_t w = 0; w < kWordCount; ++w) {
        // word &= word - 1 clears the lowest set bit, so keys come out in ascending Morton order
        // and each key's position equals what numberOf returns for it.
        for (std::uint64_t word = firstSet[w]; word != 0; word &= word - 1) {
            const auto morton = static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(word)));
            keys_.push_back(keyOfMorton(morton));
        }
    }
}

std::vector<std::uint8_t> recolorOpaquePixels(std::span<const std::uint8_t> rgba, const ColorIndex& index,
                                              const std::vector<std::uint32_t>& newKeyOfColor) {
    std::vector<std::uint8_t> out(rgba.size());
    const std::size_t pixels = rgba.size() / kBytesPerPixel;
    parallelFor(pixels, kPixelsPerThread, [&](std::size_t begin, std::size_t end) {
        // Neighbouring pixels often share their colour (flat areas, filter
        // outputs); the previous lookup is reused then.
        std::uint32_t previousKey = UINT32_MAX, previousNewKey = 0;
        for (std::size_t p = begin; p < end; ++p) {
            const std::uint8_t* in = rgba.data() + p * kBytesPerPixel;
            std::uint8_t* o = out.data() + p * kBytesPerPixel;
            if (in[kAlphaOffset] == 0) {
                std::memcpy(o, in, kBytesPerPixel);
                continue;
            }
            const std::uint32_t oldKey = colorKey(in);
            if (oldKey != previousKey) {
                previousKey = oldKey;
                // newKeyOfColor is indexed by colour number, so it needs an entry for every colour
                // in the index, and each opaque pixel's colour must be one the index collected.
                previousNewKey = newKeyOfColor[index.numberOf(oldKey)];
            }
            const std::uint32_t key = previousNewKey;
            o[0] = keyRed(key);
            o[1] = keyGreen(key);
            o[2] = keyBlue(key);
            o[3] = in[kAlphaOffset];
        }
    });
    // A trailing partial pixel (not a whole RGBA quadruple) is carried over as is.
    for (std::size_t i = pixels * kBytesPerPixel; i < rgba.size(); ++i) out[i] = rgba[i];
    return out;
}

}  // namespace hueloom::imaging
