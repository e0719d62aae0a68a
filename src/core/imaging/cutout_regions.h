#pragma once
// Connected areas of one palette colour in the geometric cutout, and the
// absorption of specks into the neighbour they touch most.
#include <cstdint>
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
// mergeSpecksLiteral scans the whole image for each small region;
// mergeSpecks keeps each small region's pixels in a list instead.
void mergeSpecks(RegionMap& regions);
void mergeSpecksLiteral(RegionMap& regions);

// The first pixel of each region in row-major order, −1 for an empty region.
std::vector<std::int32_t> firstPixelOfRegions(const RegionMap& regions);

}  // namespace hueloom::imaging
