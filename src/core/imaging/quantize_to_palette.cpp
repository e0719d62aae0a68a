#include "imaging/quantize_to_palette.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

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
    std::vector<std::uint32_t> sampleColorOfImageColor;  // kNotSampled for the others
};

constexpr std::uint32_t kNotSampled = UINT32_MAX;

// A centre's assignment carried from round to round: the distance to the
// assigned centre can only have grown by that centre's drift, the distance
// to every other centre only shrunk by the largest drift. While the first
// bound stays below the second the assignment cannot change, and the
// distances need not be computed. The margin absorbs rounding in the bounds
// (distances are at most a few hundred, rounding errors below 1e-12), so a
// skipped colour never sits near a tie.
constexpr double kBoundMargin = 1e-9;

struct Assignment {
    std::vector<std::uint32_t> centre;
    std::vector<double> upper, lower;
};

// Recomputes colour c's assignment from scratch: every distance, the lowest
// index at the smallest distance, and the smallest distance to any other centre.
void assignFully(std::size_t c, const LabColor& lab, const std::vector<LabColor>& centres, Assignment& assignment) {
    std::size_t best = 0;
    double bestDistance = labDistance(lab, centres[0]);
    double second = std::numeric_limits<double>::infinity();
    for (std::size_t j = 1; j < centres.size(); ++j) {
        const double d = labDistance(lab, centres[j]);
        if (d < bestDistance) {
            second = bestDistance;
            best = j;
            bestDistance = d;
        } else {
            second = std::min(second, d);
        }
    }
    assignment.centre[c] = static_cast<std::uint32_t>(best);
    assignment.upper[c] = bestDistance;
    assignment.lower[c] = second;
}

// Moves the bounds by the centres' drifts; true when the assignment stands.
bool boundsHold(std::size_t c, const std::vector<double>& drift, double maxDrift, Assignment& assignment) {
    assignment.upper[c] += drift[assignment.centre[c]];
    assignment.lower[c] -= maxDrift;
    return assignment.upper[c] + kBoundMargin < assignment.lower[c];
}

// Sample colours are numbered in key order, and their L*a*b* copied in that
// order, so no step gathers from the large per-colour tables at random more
// than once per sample.
Samples collectSamples(std::span<const std::uint8_t> data, const ColorIndex& imageColors,
                       const std::vector<LabColor>& imageLab) {
    const std::size_t pixels = data.size() / kBytesPerPixel;
    const std::size_t slots = (pixels + kSamplePixelStride - 1) / kSamplePixelStride;
    // Looked up in parallel (transparent slots marked), then compacted in order.
    std::vector<std::uint32_t> imageColorOfSlot(slots);
    parallelFor(slots, kColorsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t slot = begin; slot < end; ++slot) {
            const std::uint8_t* pixel = data.data() + slot * kSamplePixelStride * kBytesPerPixel;
            imageColorOfSlot[slot] = pixel[kAlphaOffset] == 0 ? kNotSampled : imageColors.numberOf(colorKey(pixel));
        }
    });
    // Compacted in place: the transparent slots drop out, the order stays.
    std::vector<std::uint32_t>& imageColorOfSample = imageColorOfSlot;
    std::vector<std::uint8_t> sampled(imageColors.size(), 0);
    std::size_t kept = 0;
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const std::uint32_t imageColor = imageColorOfSlot[slot];
        if (imageColor == kNotSampled) continue;
        sampled[imageColor] = 1;
        imageColorOfSample[kept++] = imageColor;
    }
    imageColorOfSample.resize(kept);
    Samples samples;
    samples.sampleColorOfImageColor.assign(imageColors.size(), kNotSampled);
    std::size_t distinct = 0;
    for (std::uint8_t flag : sampled) distinct += flag;
    samples.colorLab.reserve(distinct);
    for (std::size_t c = 0; c < imageColors.size(); ++c) {
        if (sampled[c] == 0) continue;
        samples.sampleColorOfImageColor[c] = static_cast<std::uint32_t>(samples.colorLab.size());
        samples.colorLab.push_back(imageLab[c]);
    }
    // Image colour numbers become sample colour numbers, again in place.
    parallelFor(imageColorOfSample.size(), kColorsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            imageColorOfSample[i] = samples.sampleColorOfImageColor[imageColorOfSample[i]];
        }
    });
    samples.colorOfSample = std::move(imageColorOfSample);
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
    // The squares gathered per sample (in parallel) so the ordered sum and
    // walk read one stream.
    std::vector<double> squaredOfSample(order.size());
    while (centres.size() < static_cast<std::size_t>(k)) {
        parallelFor(order.size(), kColorsPerThread, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) squaredOfSample[i] = squared[order[i]];
        });
        double total = 0;
        for (double value : squaredOfSample) total += value;
        double target = random.nextDouble() * total;
        for (std::size_t i = 0; i < order.size(); ++i) {
            target -= squaredOfSample[i];
            if (target <= 0) {
                centres.push_back(samples.colorLab[order[i]]);
                lowerDistances(centres.back(), false);
                break;
            }
        }
    }
    return centres;
}

// Lloyd rounds. Returns the assignment of every sampled colour with bounds
// valid for the final centres.
Assignment refineCentres(const Samples& samples, std::vector<LabColor>& centres) {
    const std::size_t colors = samples.colorLab.size();
    Assignment assignment{std::vector<std::uint32_t>(colors), std::vector<double>(colors),
                          std::vector<double>(colors)};
    std::vector<double> drift(centres.size(), 0.0);
    double maxDrift = 0;
    bool boundsKnown = false;
    auto reassign = [&] {
        parallelFor(colors, kColorsPerThread, [&](std::size_t begin, std::size_t end) {
            for (std::size_t c = begin; c < end; ++c) {
                if (boundsKnown && boundsHold(c, drift, maxDrift, assignment)) continue;
                assignFully(c, samples.colorLab[c], centres, assignment);
            }
        });
        boundsKnown = true;
    };
    // The sums below must follow buffer order; they read the samples' colours
    // and centres as two streams rather than gathering from per-colour tables.
    const std::size_t sampleCount = samples.colorOfSample.size();
    std::vector<LabColor> sampleLab(sampleCount);
    std::vector<std::uint16_t> sampleCentre(sampleCount);
    parallelFor(sampleCount, kColorsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) sampleLab[i] = samples.colorLab[samples.colorOfSample[i]];
    });
    for (int round = 0; round < kMaxLloydRounds; ++round) {
        reassign();
        parallelFor(sampleCount, kColorsPerThread, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                sampleCentre[i] = static_cast<std::uint16_t>(assignment.centre[samples.colorOfSample[i]]);
            }
        });
        std::vector<double> sumL(centres.size()), sumA(centres.size()), sumB(centres.size());
        std::vector<std::size_t> count(centres.size());
        for (std::size_t i = 0; i < sampleCount; ++i) {
            const std::uint16_t centre = sampleCentre[i];
            const LabColor& lab = sampleLab[i];
            sumL[centre] += lab.L;
            sumA[centre] += lab.a;
            sumB[centre] += lab.b;
            ++count[centre];
        }
        bool moved = false;
        maxDrift = 0;
        for (std::size_t j = 0; j < centres.size(); ++j) {
            drift[j] = 0;
            if (count[j] == 0) continue;
            const double n = static_cast<double>(count[j]);
            const LabColor mean{sumL[j] / n, sumA[j] / n, sumB[j] / n};
            drift[j] = labDistance(centres[j], mean);
            if (drift[j] > kCentreMovementLimit) moved = true;
            maxDrift = std::max(maxDrift, drift[j]);
            centres[j] = mean;
        }
        if (!moved) break;
    }
    // Bring the bounds up to the final centres.
    parallelFor(colors, kColorsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t c = begin; c < end; ++c) {
            if (!boundsHold(c, drift, maxDrift, assignment)) assignFully(c, samples.colorLab[c], centres, assignment);
        }
    });
    return assignment;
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
    if (k < 1 || k > kMaxPaletteColors) throw InvalidArgumentError("colors", k, "must be from 1 to 256");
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
    const Assignment finalAssignment = refineCentres(samples, centres);
    std::vector<std::uint32_t> centreKeys;
    for (const LabColor& centre : centres) {
        const auto srgb = color_science::bytesFromLab(centre);
        centreKeys.push_back(static_cast<std::uint32_t>(srgb.r | srgb.g << 8 | srgb.b << 16));
    }
    std::vector<std::uint32_t> newKeys(imageColors.size());
    parallelFor(imageColors.size(), kColorsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t c = begin; c < end; ++c) {
            const std::uint32_t sampled = samples.sampleColorOfImageColor[c];
            const std::size_t centre =
                sampled != kNotSampled ? finalAssignment.centre[sampled] : nearestCentre(imageLab[c], centres);
            newKeys[c] = centreKeys[centre];
        }
    });
    return recolorOpaquePixels(data, imageColors, newKeys);
}

}  // namespace hueloom::imaging
