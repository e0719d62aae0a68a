/*
 * Labels 4-connected areas of equal palette index, then folds areas under kSpeckSize into
 * neighbours. findRegions fills regionOf, regionSize and regionCluster. mergeSpecks rewrites
 * regionOf and the sizes in place, leaving absorbed regions with size 0 and no pixels while other
 * region numbers stay unchanged. firstPixelOfRegions gives each region's starting pixel for
 * tracing, and gives −1 for regions left empty by merging.
 */
#include "imaging/cutout_regions.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace hueloom::imaging {

using speck_detail::countTouches;
using speck_detail::kNeighbours;
using speck_detail::TouchCounter;

RegionMap findRegions(const std::vector<std::int32_t>& clusterOf, int width, int height) {
    RegionMap regions;
    regions.width = width;
    regions.height = height;
    regions.regionOf.assign(clusterOf.size(), -1);
    std::vector<std::int32_t> queue;
    queue.reserve(clusterOf.size());
    for (std::size_t start = 0; start < clusterOf.size(); ++start) {
        // The row-major outer scan meets each region first at its first pixel, which is why
        // numbering follows that order.
        if (clusterOf[start] == -1 || regions.regionOf[start] != -1) continue;
        const auto region = static_cast<std::int32_t>(regions.regionSize.size());
        const std::int32_t cluster = clusterOf[start];
        // A queue rather than recursion: one region can span the whole image.
        queue.clear();
        queue.push_back(static_cast<std::int32_t>(start));
        // Labels are set when a pixel is queued, not when it is taken, so no pixel enters the
        // queue twice and the queue's final length is the region's size.
        regions.regionOf[start] = region;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int x = queue[head] % width;
            const int y = queue[head] / width;
            for (const auto& [dx, dy] : kNeighbours) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const std::size_t n = static_cast<std::size_t>(ny) * width + nx;
                if (regions.regionOf[n] != -1 || clusterOf[n] != cluster) continue;
                regions.regionOf[n] = region;
                queue.push_back(static_cast<std::int32_t>(n));
            }
        }
        regions.regionSize.push_back(static_cast<std::int32_t>(queue.size()));
        regions.regionCluster.push_back(cluster);
    }
    return regions;
}

void mergeSpecks(RegionMap& regions) {
    const auto regionCount = static_cast<std::int32_t>(regions.regionSize.size());
    // Pixels of every small region in row-major order (a counting sort over
    // the small regions only); a speck absorbed into a later small region
    // merges into that region's list so the list stays in row-major order.
    std::vector<std::int32_t> slot(static_cast<std::size_t>(regionCount), -1);
    std::vector<std::vector<std::int32_t>> pixelsOf;
    for (std::int32_t r = 0; r < regionCount; ++r) {
        // slot maps each small region to its pixel list; regions at or above kSpeckSize get none.
        if (regions.regionSize[r] < kSpeckSize) {
            slot[r] = static_cast<std::int32_t>(pixelsOf.size());
            pixelsOf.emplace_back();
            pixelsOf.back().reserve(static_cast<std::size_t>(regions.regionSize[r]));
        }
    }
    if (pixelsOf.empty()) return;
    // A single row-major pass fills the lists, so each one comes out sorted.
    for (std::size_t p = 0; p < regions.regionOf.size(); ++p) {
        const std::int32_t r = regions.regionOf[p];
        if (r != -1 && slot[r] != -1) pixelsOf[slot[r]].push_back(static_cast<std::int32_t>(p));
    }

    TouchCounter counter;
    std::vector<std::int32_t> merged;
    for (std::int32_t speck = 0; speck < regionCount; ++speck) {
        if (slot[speck] == -1 || regions.regionSize[speck] >= kSpeckSize) continue;
        auto& pixels = pixelsOf[slot[speck]];
        counter.clear();
        for (const std::int32_t p : pixels) countTouches(regions, p, speck, counter);
        // A speck with no labelled neighbour, such as one surrounded by cluster −1 pixels, stays
        // as it is.
        if (counter.empty()) continue;
        const std::int32_t target = counter.winner();
        for (const std::int32_t p : pixels) regions.regionOf[p] = target;
        regions.regionSize[target] += regions.regionSize[speck];
        regions.regionSize[speck] = 0;
        // Sizes only grow, so a target still under the limit was small from the start and has a
        // slot. Merging keeps its list sorted for the target's own later turn. A target with a
        // lower number has already had its turn and needs no list.
        if (target > speck && regions.regionSize[target] < kSpeckSize) {
            auto& into = pixelsOf[slot[target]];
            merged.clear();
            std::merge(into.begin(), into.end(), pixels.begin(), pixels.end(), std::back_inserter(merged));
            into.swap(merged);
        }
        pixels.clear();
    }
}

std::vector<std::int32_t> firstPixelOfRegions(const RegionMap& regions) {
    std::vector<std::int32_t> first(regions.regionSize.size(), -1);
    // The backward scan makes each region's smallest pixel index its last write; absorbed regions
    // have no pixels and keep −1.
    for (std::size_t p = regions.regionOf.size(); p-- > 0;) {
        const std::int32_t r = regions.regionOf[p];
        if (r != -1) first[r] = static_cast<std::int32_t>(p);
    }
    return first;
}

}  // namespace hueloom::imaging
