#pragma once
// Connected areas of one palette colour in the geometric cutout, and the
// absorption of specks into the neighbour they touch most.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace hueloom::imaging {

// Areas smaller than this are absorbed into a neighbouring area.
inline constexpr int kSpeckSize = 20;

struct RegionMap {
    int width = 0;
    int height = 0;
    std::vector<std::int32_t> regionOf;       // per pixel, row-major; −1 for none
    std::vector<std::int32_t> regionSize;     // per region
    std::vector<std::int32_t> regionCluster;  // palette index per region

    bool isInRegion(int x, int y, std::int32_t region) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               regionOf[static_cast<std::size_t>(y) * width + x] == region;
    }
};

// 4-connected components of equal cluster; pixels of cluster −1 belong to
// none. Regions are numbered in the row-major order of their first pixel.
RegionMap findRegions(const std::vector<std::int32_t>& clusterOf, int width, int height);

// Every region below kSpeckSize, in increasing number, moves into the region
// that shares the most pixel edges with it (the first met in a row-major scan
// of its pixels on equal counts); a region no other touches stays. A region
// that grew to kSpeckSize or more by absorbing is left alone on its turn.
// mergeSpecks keeps each small region's pixels in a list; its literal
// reference (core_reference/cutout_literal.h) scans the whole image for each
// small region.
void mergeSpecks(RegionMap& regions);

// The touch counting mergeSpecks and its literal reference share.
namespace speck_detail {

// Neighbour order matters for which touching region is met first: up, down, left, right.
inline constexpr std::array<std::array<int, 2>, 4> kNeighbours = {{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};

// Touch counts of the regions around one speck, in the order first met.
class TouchCounter {
public:
    void add(std::int32_t region) {
        for (auto& [r, count] : counts_) {
            if (r == region) {
                ++count;
                return;
            }
        }
        counts_.push_back({region, 1});
    }
    bool empty() const { return counts_.empty(); }
    // The largest count; on equal counts the region met first.
    std::int32_t winner() const {
        auto best = counts_.begin();
        for (auto it = counts_.begin(); it != counts_.end(); ++it) {
            if (it->second > best->second) best = it;
        }
        return best->first;
    }
    void clear() { counts_.clear(); }

private:
    std::vector<std::pair<std::int32_t, int>> counts_;
};

inline void countTouches(const RegionMap& regions, std::int32_t pixel, std::int32_t speck, TouchCounter& counter) {
    const int x = pixel % regions.width;
    const int y = pixel / regions.width;
    for (const auto& [dx, dy] : kNeighbours) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= regions.width || ny >= regions.height) continue;
        const std::int32_t other = regions.regionOf[static_cast<std::size_t>(ny) * regions.width + nx];
        if (other != -1 && other != speck) counter.add(other);
    }
}

}  // namespace speck_detail

// The first pixel of each region in row-major order, −1 for an empty region.
std::vector<std::int32_t> firstPixelOfRegions(const RegionMap& regions);

}  // namespace hueloom::imaging
