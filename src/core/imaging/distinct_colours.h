#pragma once
// The distinct opaque colours of an RGBA image, so per-colour work (L*a*b*
// conversion, nearest palette entry) runs once per colour instead of once
// per pixel. A blurred photograph of 640 000 pixels has some 30 000.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hueloom::imaging {

struct DistinctColours {
    static constexpr std::uint32_t kTransparent = 0xFFFFFFFFu;

    // Packed 0xRRGGBB. The colours of the sampled pixels come first, so the
    // first `sampledCount` entries are exactly the colours the samples use.
    std::vector<std::uint32_t> colours;
    std::size_t sampledCount = 0;
    // Per pixel, the index of its colour, or kTransparent when alpha is 0.
    std::vector<std::uint32_t> indexOfPixel;
};

// Pixels whose index is a multiple of sampleStride are the samples.
DistinctColours findDistinctColours(const std::vector<std::uint8_t>& rgba, std::size_t sampleStride);

}  // namespace hueloom::imaging
