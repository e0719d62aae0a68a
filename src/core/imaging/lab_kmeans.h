#pragma once
// k-means clustering of L*a*b* samples with k-means++ seeding from a fixed
// seed, as the palette-building filters and the image analysis use it.
//
// kMeansFast gives the results of the literal algorithm to the bit
// (kMeansLiteral in core_reference/lab_kmeans_literal.h walks every sample
// with the plain distance, a square root, for every centre). It compares
// squared distances, keeps each sample's nearest distance while seeding,
// works on distinct colours instead of samples and splits the assignment
// across cores. Everything that sums (the seeding weights, the cluster
// means) still runs in sample order, so the floating point results are the
// same.
//
// P is any record with public double members L, a and b.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/parallel.h"
#include "common/portable_random.h"

namespace hueloom::imaging {

// The generator seed every palette uses, so an image always gives the same colours.
inline constexpr std::uint32_t kPaletteSeed = 42;
// A centre that moved no further than this ends the refinement.
inline constexpr double kCentreMovementTolerance = 0.1;
// Colours each worker thread takes at least: a colour costs one distance per
// centre, so fewer would spend more on starting threads than they save.
inline constexpr std::size_t kKMeansColoursPerThread = 2048;

enum class SeedingRule {
    // Weight d·d with d the plain distance to the nearest centre; seeding goes
    // on until k centres exist, so coinciding samples give duplicate centres.
    DistanceSquaredUntilK,
    // Weight the squared distance; seeding stops once every sample coincides
    // with a centre or there are as many centres as samples.
    SquaredStopWhenCovered,
};

struct KMeansOptions {
    std::size_t k = 8;
    int maxRounds = 10;
    SeedingRule seeding = SeedingRule::DistanceSquaredUntilK;
};

template <typename P>
struct KMeansResult {
    std::vector<P> centres;
    // Samples per centre in the last assignment.
    std::vector<std::size_t> sizes;
};

namespace kmeans_detail {

template <typename P>
double squaredDistance(const P& p, const P& q) {
    const double dL = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return dL * dL + da * da + db * db;
}

template <typename P>
double distance(const P& p, const P& q) {
    return std::sqrt(squaredDistance(p, q));
}

// Index of the nearest centre by plain distance, the lower index on equal
// distances, found from squared distances: the square root can map two
// different squares to one value, so near-equal squares ahead of the
// minimum are compared again through the root.
template <typename P>
std::size_t nearestCentre(const P& p, const std::vector<P>& centres) {
    constexpr double kNearTie = 1e-15;
    std::size_t best = 0;
    double bestSquared = squaredDistance(p, centres[0]);
    for (std::size_t c = 1; c < centres.size(); ++c) {
        const double d = squaredDistance(p, centres[c]);
        if (d < bestSquared) {
            bestSquared = d;
            best = c;
        }
    }
    if (best > 0) {
        const double root = std::sqrt(bestSquared);
        for (std::size_t c = 0; c < best; ++c) {
            const double d = squaredDistance(p, centres[c]);
            if (d - bestSquared <= bestSquared * kNearTie && std::sqrt(d) == root) return c;
        }
    }
    return best;
}

// Walks the weights in order subtracting them from t; the first index at
// which t reaches 0 or below, or nothing when rounding leaves t above 0.
template <typename Weight>
std::ptrdiff_t pickByWeight(double t, std::size_t count, Weight&& weightOf) {
    for (std::size_t i = 0; i < count; ++i) {
        t -= weightOf(i);
        if (t <= 0) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// Moves every non-empty centre to the mean of its members; true when any centre
// moved by more than the tolerance. Shared by the literal and the fast rounds,
// which differ only in how they find each sample's centre.
template <typename P>
bool moveCentresToMeans(std::vector<P>& centres, const std::vector<double>& sumL, const std::vector<double>& sumA,
                        const std::vector<double>& sumB, const std::vector<std::size_t>& sizes) {
    bool moved = false;
    for (std::size_t c = 0; c < centres.size(); ++c) {
        if (sizes[c] == 0) continue;
        const double count = static_cast<double>(sizes[c]);
        P updated = centres[c];
        updated.L = sumL[c] / count;
        updated.a = sumA[c] / count;
        updated.b = sumB[c] / count;
        if (distance(centres[c], updated) > kCentreMovementTolerance) moved = true;
        centres[c] = updated;
    }
    return moved;
}

}  // namespace kmeans_detail

// points: the distinct colours; sampleOf: for each sample in order, the index
// of its colour in points. Same result as kMeansLiteral on the expanded samples.
template <typename P>
KMeansResult<P> kMeansFast(const std::vector<P>& points, const std::vector<std::uint32_t>& sampleOf,
                           const KMeansOptions& options) {
    KMeansResult<P> result;
    const std::size_t n = sampleOf.size();
    if (n == 0 || options.k == 0) return result;
    PortableRandom random(kPaletteSeed);
    auto& centres = result.centres;
    centres.push_back(points[sampleOf[random.nextBelow(static_cast<std::uint32_t>(n))]]);
    const bool untilK = options.seeding == SeedingRule::DistanceSquaredUntilK;

    // Nearest squared distance of every colour, updated with each new centre only.
    std::vector<double> nearestSquared(points.size());
    std::vector<double> weightOfPoint(points.size());
    auto updateNearest = [&](const P& centre, bool first) {
        parallelFor(points.size(), kKMeansColoursPerThread, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const double d = kmeans_detail::squaredDistance(points[i], centre);
                if (first || d < nearestSquared[i]) nearestSquared[i] = d;
                if (untilK) {
                    const double root = std::sqrt(nearestSquared[i]);
                    weightOfPoint[i] = root * root;
                } else {
                    weightOfPoint[i] = nearestSquared[i];
                }
            }
        });
    };
    updateNearest(centres[0], true);
    while (centres.size() < options.k && (untilK || centres.size() < n)) {
        double sum = 0;
        for (std::size_t s = 0; s < n; ++s) sum += weightOfPoint[sampleOf[s]];
        if (!untilK && sum <= 0) break;
        const double t = random.nextDouble() * sum;
        const auto picked = kmeans_detail::pickByWeight(t, n, [&](std::size_t s) { return weightOfPoint[sampleOf[s]]; });
        if (picked < 0) continue;
        centres.push_back(points[sampleOf[static_cast<std::size_t>(picked)]]);
        if (centres.size() < options.k) updateNearest(centres.back(), false);
    }

    std::vector<std::uint32_t> labelOfPoint(points.size());
    result.sizes.assign(centres.size(), 0);
    for (int round = 0; round < options.maxRounds; ++round) {
        parallelFor(points.size(), kKMeansColoursPerThread, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                labelOfPoint[i] = static_cast<std::uint32_t>(kmeans_detail::nearestCentre(points[i], centres));
            }
        });
        std::vector<double> sumL(centres.size(), 0), sumA(centres.size(), 0), sumB(centres.size(), 0);
        std::fill(result.sizes.begin(), result.sizes.end(), 0);
        for (std::size_t s = 0; s < n; ++s) {
            const std::uint32_t point = sampleOf[s];
            const std::uint32_t c = labelOfPoint[point];
            sumL[c] += points[point].L;
            sumA[c] += points[point].a;
            sumB[c] += points[point].b;
            ++result.sizes[c];
        }
        if (!kmeans_detail::moveCentresToMeans(centres, sumL, sumA, sumB, result.sizes)) break;
    }
    return result;
}

}  // namespace hueloom::imaging
