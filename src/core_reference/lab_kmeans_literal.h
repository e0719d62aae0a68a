/*
 * Clusters points by seeding centres through weighted random draws from a fixed seed. It then
 * alternates between assigning every sample to its nearest centre and moving the centres to their
 * members' means. Seeding starts from one uniformly drawn sample and adds samples chosen by a
 * distance weight whose form depends on the seeding rule. Because a fresh random stream starts
 * from kPaletteSeed on every call, equal inputs give equal centres and sizes.
 */
#pragma once
// k-means exactly as the algorithm reads: every sample against every centre
// with the plain distance (a square root), one thread. The reference
// kMeansFast (imaging/lab_kmeans.h) is held to, result for result.
#include <cstddef>
#include <vector>

#include "common/portable_random.h"
#include "imaging/lab_kmeans.h"

namespace hueloom::imaging {

namespace kmeans_detail {

template <typename P>
std::size_t nearestCentreLiteral(const P& p, const std::vector<P>& centres) {
    // centres must not be empty. On a tie the lower index is kept, because only a strictly smaller
    // distance replaces the best.
    std::size_t best = 0;
    double bestDistance = distance(p, centres[0]);
    for (std::size_t c = 1; c < centres.size(); ++c) {
        const double d = distance(p, centres[c]);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

}  // namespace kmeans_detail

template <typename P>
KMeansResult<P> kMeansLiteral(const std::vector<P>& samples, const KMeansOptions& options) {
    KMeansResult<P> result;
    // Empty samples or k = 0 return empty centres and sizes.
    if (samples.empty() || options.k == 0) return result;
    PortableRandom random(kPaletteSeed);
    auto& centres = result.centres;
    centres.push_back(samples[random.nextBelow(static_cast<std::uint32_t>(samples.size()))]);
    const bool untilK = options.seeding == SeedingRule::DistanceSquaredUntilK;
    // DistanceSquaredUntilK keeps drawing until there are k centres, whatever the sample count.
    // The other rule also stops once centres reach the number of samples.
    while (centres.size() < options.k && (untilK || centres.size() < samples.size())) {
        std::vector<double> weights(samples.size());
        double sum = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (untilK) {
                double nearest = kmeans_detail::distance(samples[i], centres[0]);
                for (std::size_t c = 1; c < centres.size(); ++c) {
                    const double d = kmeans_detail::distance(samples[i], centres[c]);
                    if (d < nearest) nearest = d;
                }
                // Under DistanceSquaredUntilK, the weight is the square of the nearest plain
                // distance. Under the other rule, it is the nearest squaredDistance as returned.
                weights[i] = nearest * nearest;
            } else {
                double nearest = kmeans_detail::squaredDistance(samples[i], centres[0]);
                for (std::size_t c = 1; c < centres.size(); ++c) {
                    const double d = kmeans_detail::squaredDistance(samples[i], centres[c]);
                    if (d < nearest) nearest = d;
                }
                weights[i] = nearest;
            }
            sum += weights[i];
        }
        // For the other rule, a zero sum means every sample already coincides with a centre, so
        // seeding ends with fewer than k centres.
        if (!untilK && sum <= 0) break;
        // t lies in [0, sum). A negative pick adds no centre, and the loop draws again with fresh
        // weights.
        const double t = random.nextDouble() * sum;
        const auto picked = kmeans_detail::pickByWeight(t, samples.size(), [&](std::size_t i) { return weights[i]; });
        if (picked >= 0) centres.push_back(samples[static_cast<std::size_t>(picked)]);
    }

    // sizes has one entry per centre, which may be fewer than k.
    result.sizes.assign(centres.size(), 0);
    // Each round reassigns all samples from scratch, so sums and sizes are reset. The loop ends
    // after maxRounds or as soon as moveCentresToMeans returns false.
    for (int round = 0; round < options.maxRounds; ++round) {
        std::vector<double> sumL(centres.size(), 0), sumA(centres.size(), 0), sumB(centres.size(), 0);
        std::fill(result.sizes.begin(), result.sizes.end(), 0);
        for (const P& sample : samples) {
            const std::size_t c = kmeans_detail::nearestCentreLiteral(sample, centres);
            sumL[c] += sample.L;
            sumA[c] += sample.a;
            sumB[c] += sample.b;
            ++result.sizes[c];
        }
        if (!kmeans_detail::moveCentresToMeans(centres, sumL, sumA, sumB, result.sizes)) break;
    }
    return result;
}

}  // namespace hueloom::imaging
