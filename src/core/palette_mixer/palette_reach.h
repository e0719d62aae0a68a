#pragma once
// How much of a picture a palette can mix: for every colour of the picture,
// the OkLab distance to the closest mixture the palette reaches (its
// generated mixtures, and for colours close to the thresholds the shares of
// the nearest mixture tuned with the neural mixer), summarised as the share
// of the picture within ΔE 0.02 and 0.04 and the median distance. From it, a
// shading of what the palette cannot mix and a preview of the picture as the
// palette would paint it.
//
// The work is per distinct colour of a reduced picture (each channel cut to
// 5 bits, each bin standing for the mean colour of its pixels), so a
// 4-megapixel photograph costs one pass over its pixels plus a few thousand
// look-ups.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/pixel_buffer.h"
#include "palette_mixer/color_records.h"
#include "palette_mixer/mixture_index.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/prepared_mixes.h"

namespace hueloom::palette_mixer {

// A colour within this distance counts as matched; within the second, as
// near enough to paint; beyond it, out of reach.
inline constexpr double kReachClose = 0.02;
inline constexpr double kReachFair = 0.04;

// Bits kept of each channel for the reduced picture.
inline constexpr int kReachBitsPerChannel = 5;
inline constexpr std::size_t kReachBinCount = std::size_t{1} << (3 * kReachBitsPerChannel);

struct ReachOptions {
    // Colours whose closest generated mixture lies between kReachClose and
    // this get their nearest mixture's shares tuned, the most common first,
    // at most `tunedColors` of them.
    double tuneBelow = 0.06;
    std::size_t tunedColors = 768;
    unsigned threads = 0;  // as in PaintMixer::forwardBatch
};

struct ReachColor {
    RgbColor color;            // the mean colour of the bin's pixels
    std::uint32_t pixels = 0;  // opaque pixels in the bin
    double distance = 0;       // OkLab, to `closest`
    RgbColor closest;          // the closest mixture's colour
    bool tuned = false;        // `closest` came from tuned shares
};

struct PaletteReach {
    std::vector<ReachColor> colors;     // one per bin holding pixels
    std::vector<std::int32_t> colorOf;  // bin → index in `colors`, −1 when empty
    std::uint64_t pixels = 0;           // opaque pixels counted
    double within02 = 0;  // share of `pixels` within kReachClose
    double within04 = 0;  // share within kReachFair
    double median = 0;    // median distance over `pixels`
};

// The bin of an 8-bit colour.
std::size_t reachBin(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Measures `picture` (pixels with alpha below 128 are not part of it)
// against the palette's prepared mixtures and their index. A picture without
// opaque pixels gives empty figures (all 0). InvalidArgumentError when there
// are no mixtures.
PaletteReach measureReach(const imaging::PixelBuffer& picture, const PreparedMixes& mixes, const MixtureIndex& index,
                          const PaintMixer& mixer, const ReachOptions& options = {});

// A layer the size of the picture: transparent where the colour is within
// kReachFair, elsewhere dark diagonal hatching, denser the further out of reach.
imaging::PixelBuffer reachShadeLayer(const imaging::PixelBuffer& picture, const PaletteReach& reach);
// The picture with that layer laid over it.
imaging::PixelBuffer shadeOutOfReach(const imaging::PixelBuffer& picture, const PaletteReach& reach);
// The picture with every colour replaced by its closest reachable mixture
// (alpha kept).
imaging::PixelBuffer palettePreview(const imaging::PixelBuffer& picture, const PaletteReach& reach);

}  // namespace hueloom::palette_mixer
