/*
 * Reference pixel filters over RGBA byte buffers, each worked out pixel by pixel from its formula.
 * The lightness filters convert a pixel to Lab, then either change L alone or threshold it, and
 * convert back. quantizeToPalette samples opaque pixels, seeds k centres by weighted random draws
 * and refines them with Lloyd rounds, then maps every opaque pixel to its nearest centre.
 * cutoutFilter runs boxBlurOpaque and then quantizeToPalette. Every filter starts from a copy of
 * its input, so any byte it skips comes through unchanged.
 */
#include "core_reference/literal_filters.h"

#include <algorithm>
#include <cstring>

#include "color_science/conversions.h"
#include "common/portable_random.h"
#include "common/rounding.h"
#include "imaging/artistic_filters.h"
#include "imaging/drawn_effects.h"
#include "imaging/lab_distance.h"
#include "imaging/pixel_buffer.h"
#include "imaging/quantize_to_palette.h"

namespace hueloom::imaging::literal {

using namespace color_science;

namespace {

LabColor labOf(const std::uint8_t* pixel) { return xyzToLab(srgbToXyz(pixel[0], pixel[1], pixel[2])); }

// Converts Lab back through XYZ to sRGB and writes only the three colour bytes, so the alpha byte
// already in out is kept.
void writeLab(std::uint8_t* out, const LabColor& lab) {
    const SrgbColor srgb = xyzToSrgb(labToXyz(lab));
    out[0] = static_cast<std::uint8_t>(srgb.r);
    out[1] = static_cast<std::uint8_t>(srgb.g);
    out[2] = static_cast<std::uint8_t>(srgb.b);
}

// Keeps each opaque pixel's a and b and puts newLightness(L) in place of L; trailing bytes short
// of a whole pixel are never visited.
template <class NewLightness>
std::vector<std::uint8_t> replaceLightness(std::span<const std::uint8_t> data, NewLightness newLightness) {
    std::vector<std::uint8_t> out(data.begin(), data.end());
    for (std::size_t i = 0; i + kBytesPerPixel <= data.size(); i += kBytesPerPixel) {
        if (data[i + kAlphaOffset] == 0) continue;
        const LabColor lab = labOf(&data[i]);
        writeLab(&out[i], LabColor{newLightness(lab.L), lab.a, lab.b});
    }
    return out;
}

// The strict comparison sends ties to the lowest index; centres must not be empty, because
// centres[0] is read first.
std::size_t nearest(const LabColor& lab, const std::vector<LabColor>& centres) {
    std::size_t best = 0;
    double bestDistance = labDistance(lab, centres[0]);
    for (std::size_t j = 1; j < centres.size(); ++j) {
        const double d = labDistance(lab, centres[j]);
        if (d < bestDistance) {
            best = j;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

std::vector<std::uint8_t> posterizeLuminosity(std::span<const std::uint8_t> data, int levels) {
    return replaceLightness(data, [levels](double L) {
        const double step = 100.0 / (levels - 1);
        // With levels 5 the step is 25: L 62 gives 2.48, rounds to 2 and snaps to 50; L 37.5 gives
        // exactly 1.5, which rounds away from zero to 2, so it also becomes 50.
        const double snapped = static_cast<double>(roundHalfAwayFromZero(L / step)) * step;
        return std::clamp(snapped, 0.0, 100.0);
    });
}

std::vector<std::uint8_t> compressPaintRange(std::span<const std::uint8_t> data, double minL, double maxL) {
    // Maps 0..100 linearly onto minL..maxL: with minL 20 and maxL 80, L 0 becomes 20, L 50 becomes
    // 50 and L 100 becomes 80.
    return replaceLightness(data, [minL, maxL](double L) { return minL + (L / 100) * (maxL - minL); });
}

std::vector<std::uint8_t> notanFilter(std::span<const std::uint8_t> data, double threshold) {
    std::vector<std::uint8_t> out(data.begin(), data.end());
    for (std::size_t i = 0; i + kBytesPerPixel <= data.size(); i += kBytesPerPixel) {
        if (data[i + kAlphaOffset] == 0) continue;
        // A lightness equal to threshold counts as light; alpha stays as copied.
        const std::uint8_t value = labOf(&data[i]).L >= threshold ? 255 : 0;
        out[i] = out[i + 1] = out[i + 2] = value;
    }
    return out;
}

std::vector<std::uint8_t> quantizeToPalette(std::span<const std::uint8_t> data, int k) {
    // Sampling.
    std::vector<LabColor> samples;
    // Only every kSamplePixelStride-th pixel is sampled, and only if its alpha is not 0; the
    // palette is fitted to these samples alone.
    for (std::size_t i = 0; i + kBytesPerPixel <= data.size(); i += kSamplePixelStride * kBytesPerPixel) {
        if (data[i + kAlphaOffset] != 0) samples.push_back(labOf(&data[i]));
    }
    if (samples.empty()) return std::vector<std::uint8_t>(data.begin(), data.end());

    // Seeding.
    PortableRandom random(kQuantizationSeed);
    // The fixed seed gives the same palette on every run for the same input; the first centre is a
    // sample picked uniformly.
    std::vector<LabColor> centres{samples[random.nextBelow(static_cast<std::uint32_t>(samples.size()))]};
    // Each further centre is drawn with probability proportional to its squared distance from the
    // nearest centre chosen so far, so chosen samples, at distance 0, carry no weight.
    while (centres.size() < static_cast<std::size_t>(k)) {
        std::vector<double> squared(samples.size());
        double total = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            double d = labDistance(samples[i], centres[0]);
            for (std::size_t j = 1; j < centres.size(); ++j) d = std::min(d, labDistance(samples[i], centres[j]));
            squared[i] = d * d;
            total += squared[i];
        }
        // With squared weights 1, 4, 0, 5 (total 10) and a draw of 0.3, target starts at 3, falls
        // to 2 and then to -2, so sample 1 becomes the centre.
        double target = random.nextDouble() * total;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            target -= squared[i];
            if (target <= 0) {
                centres.push_back(samples[i]);
                break;
            }
        }
    }

    // Refinement.
    for (int round = 0; round < kMaxLloydRounds; ++round) {
        std::vector<double> sumL(centres.size()), sumA(centres.size()), sumB(centres.size());
        std::vector<std::size_t> count(centres.size());
        for (const LabColor& sample : samples) {
            const std::size_t j = nearest(sample, centres);
            sumL[j] += sample.L;
            sumA[j] += sample.a;
            sumB[j] += sample.b;
            ++count[j];
        }
        bool moved = false;
        for (std::size_t j = 0; j < centres.size(); ++j) {
            // A centre that drew no samples keeps its place instead of dividing by zero.
            if (count[j] == 0) continue;
            const LabColor mean{sumL[j] / static_cast<double>(count[j]), sumA[j] / static_cast<double>(count[j]),
                                sumB[j] / static_cast<double>(count[j])};
            // The rounds stop once no centre moves farther than kCentreMovementLimit, or after
            // kMaxLloydRounds.
            if (labDistance(centres[j], mean) > kCentreMovementLimit) moved = true;
            centres[j] = mean;
        }
        if (!moved) break;
    }

    // Mapping.
    std::vector<std::uint8_t> out(data.begin(), data.end());
    for (std::size_t i = 0; i + kBytesPerPixel <= data.size(); i += kBytesPerPixel) {
        if (data[i + kAlphaOffset] == 0) continue;
        writeLab(&out[i], centres[nearest(labOf(&data[i]), centres)]);
    }
    return out;
}

// A separable box blur: a row pass, then a column pass over its output. Transparent pixels are
// neither changed nor counted, and alpha is never averaged.
std::vector<std::uint8_t> boxBlurOpaque(std::span<const std::uint8_t> data, int width, int height, int radius) {
    auto pass = [&](std::span<const std::uint8_t> in, bool alongRows) {
        std::vector<std::uint8_t> out(in.begin(), in.end());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t own = (static_cast<std::size_t>(y) * width + x) * kBytesPerPixel;
                if (in[own + kAlphaOffset] == 0) continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int d = -radius; d <= radius; ++d) {
                    // Offsets past the edge clamp to the edge pixel, so it counts more than once:
                    // at x 0 with radius 2, offsets -2, -1 and 0 all read pixel 0.
                    const int nx = alongRows ? std::clamp(x + d, 0, width - 1) : x;
                    const int ny = alongRows ? y : std::clamp(y + d, 0, height - 1);
                    const std::size_t at = (static_cast<std::size_t>(ny) * width + nx) * kBytesPerPixel;
                    if (in[at + kAlphaOffset] == 0) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += in[at + c];
                    ++count;
                }
                // count is at least 1, because offset 0 is the pixel itself and it is opaque;
                // integer division truncates, so 10 and 11 average to 10.
                for (int c = 0; c < 3; ++c) out[own + c] = static_cast<std::uint8_t>(sum[c] / count);
            }
        }
        return out;
    };
    const auto horizontal = pass(data, true);
    return pass(horizontal, false);
}

std::vector<std::uint8_t> cutoutFilter(std::span<const std::uint8_t> data, int width, int height, int colors,
                                       int edgeSimplicity) {
    const auto blurred = boxBlurOpaque(data, width, height, edgeSimplicity);
    bool anySample = false;
    for (std::size_t i = 0; i + kBytesPerPixel <= blurred.size(); i += kSamplePixelStride * kBytesPerPixel) {
        anySample = anySample || blurred[i + kAlphaOffset] != 0;
    }
    // When no sampled pixel is opaque, the unblurred input is returned, not the blurred copy.
    if (!anySample) return std::vector<std::uint8_t>(data.begin(), data.end());
    return quantizeToPalette(blurred, colors);
}

namespace {

// All four bytes are blurred, alpha included, and transparent pixels are weighed like any other.
constexpr int kBlurChannels = 4;

std::uint8_t roundedByte(double value) {
    return static_cast<std::uint8_t>(std::clamp<long long>(roundHalfAwayFromZero(value), 0, 255));
}

// One pass along lines of `length` pixels; `step` is the distance in pixels
// between neighbours on a line and `lineStep` between the starts of lines.
void blurPass(const std::uint8_t* in, std::uint8_t* out, int lines, int length, std::size_t step,
              std::size_t lineStep, const std::vector<double>& kernel) {
    // A kernel of 5 taps gives reach 2, so offsets -2 to 2 read kernel[0] to kernel[4].
    const int reach = static_cast<int>(kernel.size() / 2);
    for (int line = 0; line < lines; ++line) {
        const std::uint8_t* source = in + static_cast<std::size_t>(line) * lineStep * kBlurChannels;
        std::uint8_t* target = out + static_cast<std::size_t>(line) * lineStep * kBlurChannels;
        for (int i = 0; i < length; ++i) {
            double sums[kBlurChannels] = {0, 0, 0, 0};
            for (int k = -reach; k <= reach; ++k) {
                const int j = std::clamp(i + k, 0, length - 1);
                const std::uint8_t* pixel = source + static_cast<std::size_t>(j) * step * kBlurChannels;
                const double weight = kernel[static_cast<std::size_t>(k + reach)];
                for (int c = 0; c < kBlurChannels; ++c) sums[c] += weight * pixel[c];
            }
            std::uint8_t* pixel = target + static_cast<std::size_t>(i) * step * kBlurChannels;
            for (int c = 0; c < kBlurChannels; ++c) pixel[c] = roundedByte(sums[c]);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> gaussianBlurRgba(std::span<const std::uint8_t> data, int width, int height, double sigma) {
    std::vector<std::uint8_t> result(data.begin(), data.end());
    // A sigma that is not positive, NaN included, or an empty size returns the input unchanged.
    if (!(sigma > 0) || width <= 0 || height <= 0) return result;
    const std::vector<double> kernel = gaussianKernel(sigma);
    std::vector<std::uint8_t> rows(data.size());
    blurPass(data.data(), rows.data(), height, width, 1, static_cast<std::size_t>(width), kernel);
    // Columns: width lines of height pixels, with neighbours width pixels apart and lines starting
    // 1 pixel apart, read from the row-pass scratch buffer.
    blurPass(rows.data(), result.data(), width, height, static_cast<std::size_t>(width), 1, kernel);
    return result;
}

}  // namespace hueloom::imaging::literal
