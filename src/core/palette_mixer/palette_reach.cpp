/*
 * Measures how much of a picture a palette's mixtures can match, and draws overlays from that
 * measurement. measureReach bins opaque pixels by the top bits of each channel, averages each
 * occupied bin into one ReachColor and finds its nearest prepared mixture through the index. It
 * can then tune the most common near misses by a short proportion search before summarising pixel
 * shares and the median distance. The bin-to-colour table it fills (colorOf) is what
 * reachShadeLayer, shadeOutOfReach and palettePreview read per pixel. Pixels whose bin was empty
 * in the measured picture are therefore left unshaded and unchanged.
 */
#include "palette_mixer/palette_reach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numeric>

#include "common/errors.h"
#include "common/parallel.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/mix_evaluator.h"
#include "palette_mixer/proportion_search.h"
#include "palette_mixer/recipe_pick.h"

namespace hueloom::palette_mixer {

namespace {

using imaging::kBytesPerPixel;
using imaging::PixelBuffer;

// Pixels with alpha below 128 are neither counted nor shaded, and they keep their colour in every
// overlay.
constexpr std::uint8_t kOpaqueFrom = 128;
// The low bits of each channel that binning discards: every colour within one bin shares its high
// kReachBitsPerChannel bits.
constexpr int kDropBits = 8 - kReachBitsPerChannel;
// Rows per range of the pixel passes: enough to be worth a thread.
constexpr std::size_t kRowsPerThread = 64;
// Colours per range of the look-ups.
constexpr std::size_t kColorsPerThread = 256;

// The shading of colours out of reach: it starts at kReachFair and is full
// at kFullShadeAt; stripes of kStripe pixels, the dark ones denser.
constexpr double kFullShadeAt = 0.10;
// Stripe width in pixels, measured along the x+y diagonal.
constexpr int kStripe = 6;
constexpr double kDarkStripeAlpha = 0.78;
constexpr double kLightStripeAlpha = 0.42;
// The fraction of full opacity given to a colour just past kReachFair, so shading does not fade in
// from nothing.
constexpr double kMinimumShade = 0.35;

// Sums are 64-bit so a bin can hold many pixels at 255 without overflowing; only occupied bins are
// ever divided by their count.
struct BinTotals {
    std::array<std::uint64_t, 3> sum{};
    std::uint32_t count = 0;
};

// Each thread tallies its rows into private bins and merges them under the mutex only once, so the
// per-pixel loop takes no lock. Integer sums make the result independent of thread order.
std::vector<BinTotals> binPicture(const PixelBuffer& picture) {
    std::vector<BinTotals> totals(kReachBinCount);
    std::mutex merge;
    parallelFor(static_cast<std::size_t>(picture.height), kRowsPerThread, [&](std::size_t begin, std::size_t end) {
        std::vector<BinTotals> local(kReachBinCount);
        for (std::size_t y = begin; y < end; ++y) {
            const std::uint8_t* p = picture.pixel(0, static_cast<int>(y));
            for (int x = 0; x < picture.width; ++x, p += kBytesPerPixel) {
                if (p[imaging::kAlphaOffset] < kOpaqueFrom) continue;
                BinTotals& bin = local[reachBin(p[0], p[1], p[2])];
                bin.sum[0] += p[0];
                bin.sum[1] += p[1];
                bin.sum[2] += p[2];
                ++bin.count;
            }
        }
        const std::lock_guard lock(merge);
        for (std::size_t k = 0; k < kReachBinCount; ++k) {
            if (local[k].count == 0) continue;
            for (int c = 0; c < 3; ++c) totals[k].sum[c] += local[k].sum[c];
            totals[k].count += local[k].count;
        }
    });
    return totals;
}

// Rounds half up by adding count/2 first: a sum of 5 over 2 pixels gives (5+1)/2 = 3. The count
// must be nonzero, which callers ensure by skipping empty bins.
int meanChannel(std::uint64_t sum, std::uint32_t count) {
    return static_cast<int>((sum + count / 2) / count);
}

// The colours whose tuning could move them across a threshold, the most
// common first, shares of their nearest mixture searched one damped step at
// a time for all of them together.
void tuneNearColors(PaletteReach& reach, const std::vector<OkLabColor>& targets,
                    const std::vector<std::size_t>& nearestMixture, const PreparedMixes& mixes,
                    const PaintMixer& mixer, const ReachOptions& options) {
    // Only colours strictly beyond kReachClose and no farther than options.tuneBelow are tuned;
    // closer ones need no help, and farther ones are unlikely to cross a threshold.
    std::vector<std::size_t> chosen;
    for (std::size_t c = 0; c < reach.colors.size(); ++c) {
        const double d = reach.colors[c].distance;
        if (d > kReachClose && d <= options.tuneBelow) chosen.push_back(c);
    }
    // The most pixels come first; the stable sort keeps bin order among equal counts before the
    // list is cut to options.tunedColors.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](std::size_t a, std::size_t b) { return reach.colors[a].pixels > reach.colors[b].pixels; });
    if (chosen.size() > options.tunedColors) chosen.resize(options.tunedColors);

    // Per colour: the current shares, the prediction made at them, and the colour change per paint
    // measured around them.
    struct Walk {
        std::size_t color;
        Proportions at;
        Prediction here;
        std::vector<PaintMixer::Output> slopes;
    };
    std::vector<Walk> walks;
    for (const std::size_t c : chosen) {
        const auto start = proportionsOfRecipe(mixes.mixes()[nearestMixture[c]].mix, mixes.paints());
        // A mixture whose recipe does not resolve to shares, or that uses a single paint, has
        // nothing to rebalance and is dropped.
        if (start && start->paints.size() >= 2) walks.push_back({c, *start, {}, {}});
    }
    if (walks.empty()) return;
    const MixEvaluator evaluator(mixes.paints(), mixer, LabColor{}, options.threads);

    // Two damped steps: the slopes at the start, then again where the first led.
    std::vector<std::size_t> firsts;
    // Round 0 scores the start with its slope points, round 1 scores a first step with its slope
    // points, and round 2 scores only a second step. Every walk shares one batch per round so the
    // evaluator can work on all of them together.
    for (int round = 0; round < 3; ++round) {
        std::vector<Proportions> batch;
        std::vector<OkLabColor> goals;
        firsts.assign(walks.size(), 0);
        std::vector<bool> queued(walks.size(), false);
        for (std::size_t w = 0; w < walks.size(); ++w) {
            Walk& walk = walks[w];
            Proportions point = walk.at;
            if (round > 0) {
                auto step = dampedStep(walk.at, walk.here.okLab, walk.slopes, kInitialDamping, targets[walk.color]);
                // A walk whose step cannot be formed sits out this round; queued stays false, so
                // its results are not read.
                if (!step) continue;
                point = std::move(*step);
            }
            // The walk's own point sits at firsts[w], and its slope points follow it directly, one
            // per paint, which is how the subspan below reads them back.
            firsts[w] = batch.size();
            queued[w] = true;
            batch.push_back(point);
            // The last round needs no slopes.
            if (round < 2) {
                for (auto& moved : slopePoints(point)) batch.push_back(std::move(moved));
            }
            // Goals are padded to the batch length with this walk's target, so each point is
            // scored against its own colour.
            goals.resize(batch.size(), targets[walk.color]);
        }
        // Every walk stalled, so the remaining rounds would evaluate nothing.
        if (batch.empty()) break;
        const auto predictions = evaluator.predictAgainst(batch, goals);
        for (std::size_t w = 0; w < walks.size(); ++w) {
            if (!queued[w]) continue;
            Walk& walk = walks[w];
            const Prediction& reached = predictions[firsts[w]];
            // After the start, a step that does not improve closeness is rejected and the walk
            // stays where it was.
            if (round > 0 && reached.closeness >= walk.here.closeness) continue;
            walk.at = batch[firsts[w]];
            walk.here = reached;
            if (round < 2) {
                walk.slopes = slopesFrom(reached.okLab,
                                         std::span(predictions).subspan(firsts[w] + 1, walk.at.paints.size()));
            }
            ReachColor& color = reach.colors[walk.color];
            // A colour's distance only ever decreases; tuned marks that the search beat the
            // nearest generated mixture.
            if (reached.distance < color.distance) {
                color.distance = reached.distance;
                color.closest = reached.rgb;
                color.tuned = true;
            }
        }
    }
}

// Fills the pixel total, the shares within kReachClose and kReachFair, and the median distance.
// With zero pixels, the shares and the median are left as they were.
void summarise(PaletteReach& reach) {
    reach.pixels = 0;
    std::uint64_t close = 0, fair = 0;
    for (const auto& color : reach.colors) {
        reach.pixels += color.pixels;
        if (color.distance <= kReachClose) close += color.pixels;
        if (color.distance <= kReachFair) fair += color.pixels;
    }
    if (reach.pixels == 0) return;
    reach.within02 = static_cast<double>(close) / static_cast<double>(reach.pixels);
    reach.within04 = static_cast<double>(fair) / static_cast<double>(reach.pixels);
    // The median pixel: the lower middle one for an even count.
    std::vector<std::size_t> order(reach.colors.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return reach.colors[a].distance < reach.colors[b].distance; });
    // Example: 4 pixels give middle 1. Take one pixel at distance 0.01 and three at 0.05: after
    // the first colour seen is 1, which is not above 1; after the second it is 4, so the median is
    // 0.05.
    const std::uint64_t middle = (reach.pixels - 1) / 2;
    std::uint64_t seen = 0;
    for (const std::size_t c : order) {
        seen += reach.colors[c].pixels;
        if (seen > middle) {
            reach.median = reach.colors[c].distance;
            break;
        }
    }
}

// Writes a new buffer of the same size, rows in parallel. Each pixel's colour is null when the
// reach has no table, the pixel's bin was empty or the pixel is translucent.
template <class PerPixel>
PixelBuffer mapPixels(const PixelBuffer& picture, const PaletteReach& reach, PerPixel perPixel) {
    PixelBuffer out(picture.width, picture.height);
    parallelFor(static_cast<std::size_t>(picture.height), kRowsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y) {
            const std::uint8_t* in = picture.pixel(0, static_cast<int>(y));
            std::uint8_t* o = out.pixel(0, static_cast<int>(y));
            for (int x = 0; x < picture.width; ++x, in += kBytesPerPixel, o += kBytesPerPixel) {
                const std::int32_t c = reach.colorOf.empty() ? -1 : reach.colorOf[reachBin(in[0], in[1], in[2])];
                const ReachColor* color =
                    c >= 0 && in[imaging::kAlphaOffset] >= kOpaqueFrom ? &reach.colors[static_cast<std::size_t>(c)] : nullptr;
                perPixel(x, static_cast<int>(y), in, color, o);
            }
        }
    });
    return out;
}

// The shade's opacity at a pixel, 0 within reach.
double shadeAlpha(int x, int y, const ReachColor* color) {
    // Example: just past kReachFair, depth is 0 and opacity is 0.35 × 0.78 ≈ 0.27 on a dark
    // stripe. At kFullShadeAt or beyond, it is 0.78 on a dark stripe and 0.42 on a light one.
    if (!color || color->distance <= kReachFair) return 0;
    const double depth = std::clamp((color->distance - kReachFair) / (kFullShadeAt - kReachFair), 0.0, 1.0);
    // Diagonal bands: x+y from 0 to 5 is dark, 6 to 11 light, and so on.
    const bool dark = ((x + y) / kStripe) % 2 == 0;
    return (kMinimumShade + (1 - kMinimumShade) * depth) * (dark ? kDarkStripeAlpha : kLightStripeAlpha);
}

// Rounds to the nearest integer, then clamps to 0..255 so an out-of-range value cannot wrap.
std::uint8_t byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// Red takes the highest bits of the index, then green, then blue. For instance, with 5 bits per
// channel, (200, 100, 50) packs 25, 12 and 6.
std::size_t reachBin(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (static_cast<std::size_t>(r >> kDropBits) << (2 * kReachBitsPerChannel)) |
           (static_cast<std::size_t>(g >> kDropBits) << kReachBitsPerChannel) | static_cast<std::size_t>(b >> kDropBits);
}

PaletteReach measureReach(const PixelBuffer& picture, const PreparedMixes& mixes, const MixtureIndex& index,
                          const PaintMixer& mixer, const ReachOptions& options) {
    // Without mixtures or an index, there would be no nearest mixture to measure against.
    if (mixes.size() == 0 || index.size() == 0) {
        throw InvalidArgumentError("mixtures", 0, "a palette's reach needs its mixtures");
    }
    PaletteReach reach;
    // Every bin starts at -1; occupied bins get colour numbers in bin order, so colours are listed
    // by ascending bin index.
    reach.colorOf.assign(kReachBinCount, -1);
    const auto totals = binPicture(picture);
    for (std::size_t k = 0; k < kReachBinCount; ++k) {
        if (totals[k].count == 0) continue;
        reach.colorOf[k] = static_cast<std::int32_t>(reach.colors.size());
        ReachColor color;
        color.color = {meanChannel(totals[k].sum[0], totals[k].count), meanChannel(totals[k].sum[1], totals[k].count),
                       meanChannel(totals[k].sum[2], totals[k].count)};
        color.pixels = totals[k].count;
        reach.colors.push_back(color);
    }

    // Each colour as a pick would target it, and its nearest generated mixture.
    std::vector<OkLabColor> targets(reach.colors.size());
    std::vector<std::size_t> nearestMixture(reach.colors.size());
    parallelFor(reach.colors.size(), kColorsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t c = begin; c < end; ++c) {
            ReachColor& color = reach.colors[c];
            // Each colour is targeted as a pick would target it, then converted to OkLab for the
            // index search. closest starts as the nearest mixture's own colour.
            targets[c] = labToOkLab(pickedColorTarget(color.color));
            const auto nearest = index.nearest(targets[c]);
            nearestMixture[c] = nearest.index;
            color.distance = nearest.distance;
            color.closest = RgbColor::fromHex(mixes.mixes()[nearest.index].hex);
        }
    });
    // Tuning runs only when options.tunedColors is positive; otherwise distances stay those of the
    // nearest generated mixture.
    if (options.tunedColors > 0) tuneNearColors(reach, targets, nearestMixture, mixes, mixer, options);
    summarise(reach);
    return reach;
}

// A black layer whose alpha is the shade; drawn over the picture, it darkens only out-of-reach
// colours.
PixelBuffer reachShadeLayer(const PixelBuffer& picture, const PaletteReach& reach) {
    return mapPixels(picture, reach, [](int x, int y, const std::uint8_t*, const ReachColor* color, std::uint8_t* o) {
        o[0] = o[1] = o[2] = 0;
        o[imaging::kAlphaOffset] = byte(255 * shadeAlpha(x, y, color));
    });
}

// Scales RGB by one minus the shade and keeps alpha. On a fully deep dark stripe, keep is 0.22, so
// a channel of 200 becomes 44.
PixelBuffer shadeOutOfReach(const PixelBuffer& picture, const PaletteReach& reach) {
    return mapPixels(picture, reach, [](int x, int y, const std::uint8_t* in, const ReachColor* color, std::uint8_t* o) {
        const double keep = 1 - shadeAlpha(x, y, color);
        for (int c = 0; c < 3; ++c) o[c] = byte(in[c] * keep);
        o[imaging::kAlphaOffset] = in[imaging::kAlphaOffset];
    });
}

// Each counted pixel is replaced by its colour's closest mixture, tuned if tuning found a closer
// one; other pixels are copied unchanged.
PixelBuffer palettePreview(const PixelBuffer& picture, const PaletteReach& reach) {
    return mapPixels(picture, reach, [](int, int, const std::uint8_t* in, const ReachColor* color, std::uint8_t* o) {
        if (color) {
            o[0] = static_cast<std::uint8_t>(color->closest.r);
            o[1] = static_cast<std::uint8_t>(color->closest.g);
            o[2] = static_cast<std::uint8_t>(color->closest.b);
        } else {
            o[0] = in[0];
            o[1] = in[1];
            o[2] = in[2];
        }
        o[imaging::kAlphaOffset] = in[imaging::kAlphaOffset];
    });
}

}  // namespace hueloom::palette_mixer
