#include "imaging/quantize_to_palette.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "color_science/pixel_conversions.h"
#include "common/errors.h"
#include "common/parallel.h"
#include "common/portable_random.h"
#include "imaging/artistic_filters.h"
#include "imaging/color_index.h"
#include "imaging/lab_distance.h"
#include "imaging/pixel_buffer.h"

namespace hueloom::imaging {

using color_science::LabColor;

namespace {

constexpr std::size_t kColorsPerThread = 8192;

// The samples, by colour: every distinct sampled colour once, and for each
// sample (in buffer order) the number of its colour. Work that depends only
// on the colour is then done once per colour; sums that must follow the
// buffer order walk the samples.
struct Samples {
    std::vector<LabColor> colorLab;
    std::vector<std::uint32_t> colorOfSample;
};

Samples collectSamples(std::span<const std::uint8_t> data, const ColorIndex& imageColors,
                       const std::vector<LabColor>& imageLab) {
    const std::size_t pixels = data.size() / kBytesPerPixel;
    constexpr std::uint32_t kUnseen = UINT32_MAX;
    std::vector<std::uint32_t> sampleNumberOfImageColor(imageColors.size(), kUnseen);
    Samples samples;
    samples.colorOfSample.reserve(pixels / kSamplePixelStride + 1);
    for (std::size_t p = 0; p < pixels; p += kSamplePixelStride) {
        const std::uint8_t* pixel = data.data() + p * kBytesPerPixel;
        if (pixel[kAlphaOffset] == 0) continue;
        const std::uint32_t imageColor = imageColors.numberOf(colorKey(pixel));
        std::uint32_t& number = sampleNumberOfImageColor[imageColor];
        if (number == kUnseen) {
            number = static_cast<std::uint32_t>(samples.colorLab.size());
            samples.colorLab.push_back(imageLab[imageColor]);
        }
        samples.colorOfSample.push_back(number);
    }
    return samples;
}

// k-means++ with the fixed seed. distanceToNearest is kept per colour and
// only lowered by each new centre (a minimum does not depend on order); the
// sum of squares and the weighted pick walk the samples in buffer order.
std::vector<LabColor> seedCentres(const Samples& samples, int k) {
    PortableRandom random(kQuantizationSeed);
    const auto& order = samples.colorOfSample;
    std::vector<LabColor> centres;
    centres.push_back(samples.colorLab[order[random.nextBelow(static_cast<std::uint32_t>(order.size()))]]);
    const std::size_t colors = samples.colorLab.size();
    std::vector<double> distanceToNearest(colors), squared(colors);
    auto lowerDistances = [&](const LabColor& centre, bool first) {
        parallelFor(colors, kColorsPerThread, [&](std::size_t begin, std::size_t end) {
            for (std::size_t c = begin; c < end; ++c) {
                const double d = labDistance(samples.colorLab[c], centre);
                distanceToNearest[c] = first ? d : std::min(distanceToNearest[c], d);
                squared[c] = distanceToNearest[c] * distanceToNearest[c];
            }
        });
    };
    lowerDistances(centres.front(), true);
    while (centres.size() < static_cast<std::size_t>(k)) {
        double total = 0;
        for (std::uint32_t color : order) total += squared[color];
        double target = random.nextDouble() * total;
        for (std::uint32_t color : order) {
            target -= squared[color];
            if (target <= 0) {
                centres.push_back(samples.colorLab[color]);
                lowerDistances(centres.back(), false);
                break;
            }
        }
    }
    return centres;
}

void refineCentres(const Samples& samples, std::vector<LabColor>& centres) {
    const std::size_t colors = samples.colorLab.size();
    std::vector<std::uint32_t> centreOfColor(colors);
    for (int round = 0; round < kMaxLloydRounds; ++round) {
        parallelFor(colors, kColorsPerThread, [&](std::size_t begin, std::size_t end) {
            for (std::size_t c = begin; c < end; ++c) {
                centreOfColor[c] = static_cast<std::uint32_t>(nearestCentre(samples.colorLab[c], centres));
            }
        });
        // Sums in buffer order, as the means are defined.
        std::vector<double> sumL(centres.size()), sumA(centres.size()), sumB(centres.size());
        std::vector<std::size_t> count(centres.size());
        for (std::uint32_t color : samples.colorOfSample) {
            const std::uint32_t centre = centreOfColor[color];
            const LabColor& lab = samples.colorLab[color];
            sumL[centre] += lab.L;
            sumA[centre] += lab.a;
            sumB[centre] += lab.b;
            ++count[centre];
        }
        bool moved = false;
        for (std::size_t j = 0; j < centres.size(); ++j) {
            if (count[j] == 0) continue;
            const double n = static_cast<double>(count[j]);
            const LabColor mean{sumL[j] / n, sumA[j] / n, sumB[j] / n};
            if (labDistance(centres[j], mean) > kCentreMovementLimit) moved = true;
            centres[j] = mean;
        }
        if (!moved) break;
    }
}

}  // namespace

std::size_t nearestCentre(const LabColor& lab, const std::vector<LabColor>& centres) {
    // Squared distances order the centres the same way as distances, except
    // that two squares a rounding step apart can share one square root; the
    // lowest index among centres at the smallest rounded distance wins.
    constexpr std::size_t kMaxInline = 64;
    double squared[kMaxInline];
    const std::size_t n = std::min(centres.size(), kMaxInline);
    double smallest = DBL_MAX;
    for (std::size_t j = 0; j < n; ++j) {
        squared[j] = labDistanceSquared(lab, centres[j]);
        smallest = std::min(smallest, squared[j]);
    }
    if (centres.size() > kMaxInline) {
        // Not reached by the filters (at most 14 colours); plain distances.
        std::size_t best = 0;
        double bestDistance = labDistance(lab, centres[0]);
        for (std::size_t j = 1; j < centres.size(); ++j) {
            const double d = labDistance(lab, centres[j]);
            if (d < bestDistance) best = j, bestDistance = d;
        }
        return best;
    }
    const double smallestDistance = std::sqrt(smallest);
    const double closeEnough = smallest * (1 + 8 * DBL_EPSILON);
    for (std::size_t j = 0; j < n; ++j) {
        if (squared[j] <= closeEnough && std::sqrt(squared[j]) == smallestDistance) return j;
    }
    return 0;  // unreachable: the smallest square itself matches
}

std::optional<std::vector<std::uint8_t>> quantizeSampledPixels(std::span<const std::uint8_t> data, int k) {
    if (k < 1) throw InvalidArgumentError("colors", k, "must be at least 1");
    const ColorIndex imageColors(data);
    std::vector<LabColor> imageLab(imageColors.size());
    parallelFor(imageColors.size(), kColorsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t c = begin; c < end; ++c) {
            const std::uint32_t key = imageColors.keys()[c];
            imageLab[c] = color_science::labFromBytes(keyRed(key), keyGreen(key), keyBlue(key));
        }
    });
    const Samples samples = collectSamples(data, imageColors, imageLab);
    if (samples.colorOfSample.empty()) return std::nullopt;

    std::vector<LabColor> centres = seedCentres(samples, k);
    refineCentres(samples, centres);
    std::vector<std::uint32_t> centreKeys;
    for (const LabColor& centre : centres) {
        const auto srgb = color_science::bytesFromLab(centre);
        centreKeys.push_back(static_cast<std::uint32_t>(srgb.r | srgb.g << 8 | srgb.b << 16));
    }
    std::vector<std::uint32_t> newKeys(imageColors.size());
    parallelFor(imageColors.size(), kColorsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t c = begin; c < end; ++c) newKeys[c] = centreKeys[nearestCentre(imageLab[c], centres)];
    });
    return recolorOpaquePixels(data, imageColors, newKeys);
}

}  // namespace hueloom::imaging
