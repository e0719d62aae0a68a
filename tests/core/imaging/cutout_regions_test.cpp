#include <gtest/gtest.h>

#include <random>

#include "core_reference/cutout_literal.h"
#include "imaging/cutout_regions.h"

namespace {

using hueloom::imaging::RegionMap;

// Cluster labels from text rows: digits are clusters, '.' is transparent.
std::vector<std::int32_t> clustersFrom(const std::vector<std::string>& rows) {
    std::vector<std::int32_t> clusters;
    for (const auto& row : rows) {
        for (char c : row) clusters.push_back(c == '.' ? -1 : c - '0');
    }
    return clusters;
}

RegionMap regionsFrom(const std::vector<std::string>& rows) {
    return hueloom::imaging::findRegions(clustersFrom(rows), static_cast<int>(rows[0].size()),
                                         static_cast<int>(rows.size()));
}

// The cluster every pixel shows after the speck pass, as text rows.
std::vector<std::string> shownClusters(const RegionMap& map) {
    std::vector<std::string> rows;
    for (int y = 0; y < map.height; ++y) {
        std::string row;
        for (int x = 0; x < map.width; ++x) {
            const std::int32_t r = map.regionOf[static_cast<std::size_t>(y) * map.width + x];
            row += r == -1 ? '.' : static_cast<char>('0' + map.regionCluster[r]);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(CutoutRegions, FourConnectedComponentsNumberedInScanOrder) {
    const RegionMap map = regionsFrom({
        "0011",
        "0.10",
        "1100",
    });
    // The diagonal 1s at (2,1) and (1,2) do not touch: four-connectivity only.
    EXPECT_EQ(map.regionOf, (std::vector<std::int32_t>{0, 0, 1, 1, 0, -1, 1, 2, 3, 3, 2, 2}));
    EXPECT_EQ(map.regionSize, (std::vector<std::int32_t>{3, 3, 3, 2}));
    EXPECT_EQ(map.regionCluster, (std::vector<std::int32_t>{0, 1, 0, 1}));
}

TEST(CutoutRegions, SpecksMoveIntoTheNeighbourTheyTouchMost) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a speck inside one region disappears into it",
         {"000000000000000000000000", "000000000000000000000000", "000001111100000000000000",
          "000001111100000000000000", "000001111100000000000000", "000000000000000000000000"},
         {"000000000000000000000000", "000000000000000000000000", "000000000000000000000000",
          "000000000000000000000000", "000000000000000000000000", "000000000000000000000000"}},
        // The 2s meet the 0s once (met first) and the 1s five times.
        {"the most shared edges win",
         {"0000000000", "0000000000", "0000000000", "1111211111", "1111211111", "1111111111"},
         {"0000000000", "0000000000", "0000000000", "1111111111", "1111111111", "1111111111"}},
        // The 2 touches the 0s on its left and the 1s on its right once each;
        // the 0s are met first although the 1s have the lower region number.
        {"equal counts go to the region met first",
         {"......111111", "000002111111", "00000.111111", "000000111111", "000000111111", "000000111111"},
         {"......111111", "000000111111", "00000.111111", "000000111111", "000000111111", "000000111111"}},
        // Surrounded by transparency: nothing to join, the speck stays.
        {"a speck no region touches stays",
         {"...........", ".222.......", "...........", "00000000000", "00000000000"},
         {"...........", ".222.......", "...........", "00000000000", "00000000000"}},
    };
    for (const Case& c : cases) {
        for (const bool literal : {false, true}) {
            RegionMap map = regionsFrom(c.rows);
            literal ? hueloom::imaging::mergeSpecksLiteral(map) : hueloom::imaging::mergeSpecks(map);
            EXPECT_EQ(shownClusters(map), c.expected) << c.name << (literal ? " (literal)" : " (fast)");
        }
    }
}

TEST(CutoutRegions, SizesFollowTheMerges) {
    // 15 pixels inside a larger region join it; 30 pixels stay a region of their own.
    std::vector<std::string> rows(12, std::string(20, '0'));
    for (int y = 1; y < 4; ++y) rows[y].replace(1, 5, "11111");    // 15 pixels
    for (int y = 6; y < 11; ++y) rows[y].replace(8, 6, "222222");  // 30 pixels
    RegionMap map = regionsFrom(rows);
    ASSERT_EQ(map.regionSize, (std::vector<std::int32_t>{240 - 45, 15, 30}));
    hueloom::imaging::mergeSpecks(map);
    EXPECT_EQ(map.regionSize, (std::vector<std::int32_t>{240 - 30, 0, 30}));
    EXPECT_EQ(map.regionOf[static_cast<std::size_t>(2 * 20 + 3)], 0);
    EXPECT_EQ(map.regionOf[static_cast<std::size_t>(8 * 20 + 10)], 2);
}

TEST(CutoutRegions, ChainedSpecksMatchTheWholeImageScan) {
    // Noise with a few clusters gives many small regions, specks swallowed by
    // later specks, and regions that grow past the limit before their turn.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 engine(seed);
        const int width = 17 + static_cast<int>(seed % 5) * 7, height = 13 + static_cast<int>(seed % 3) * 9;
        std::vector<std::int32_t> clusters(static_cast<std::size_t>(width) * height);
        for (auto& c : clusters) c = static_cast<std::int32_t>(engine() % 5) - 1;  // -1 is transparent
        // Smooth half the image so large regions exist next to the noise.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width / 2; ++x) clusters[static_cast<std::size_t>(y) * width + x] = (y / 4) % 3;
        }
        RegionMap fast = hueloom::imaging::findRegions(clusters, width, height);
        RegionMap literal = fast;
        hueloom::imaging::mergeSpecks(fast);
        hueloom::imaging::mergeSpecksLiteral(literal);
        EXPECT_EQ(fast.regionOf, literal.regionOf) << "seed " << seed;
        EXPECT_EQ(fast.regionSize, literal.regionSize) << "seed " << seed;
    }
}

}  // namespace
