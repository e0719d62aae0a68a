#include <gtest/gtest.h>

#include <cmath>

#include "imaging/cutout_polygons.h"

namespace {

using hueloom::imaging::Point;
using hueloom::imaging::Polygon;
using hueloom::imaging::RegionMap;

// A region map from text rows: digits are regions, '.' is none.
RegionMap mapFrom(const std::vector<std::string>& rows) {
    RegionMap map;
    map.height = static_cast<int>(rows.size());
    map.width = static_cast<int>(rows[0].size());
    for (const auto& row : rows) {
        for (char c : row) map.regionOf.push_back(c == '.' ? -1 : c - '0');
    }
    return map;
}

std::int32_t firstPixel(const RegionMap& map, std::int32_t region) {
    for (std::size_t p = 0; p < map.regionOf.size(); ++p) {
        if (map.regionOf[p] == region) return static_cast<std::int32_t>(p);
    }
    return -1;
}

TEST(CutoutPolygons, TraceContourWalksTheOutlineClockwiseFromTheTopLeft) {
    const RegionMap map = mapFrom({
        "0000000",
        "0111110",
        "0111110",
        "0111110",
        "0000000",
    });
    const Polygon contour = hueloom::imaging::traceContour(map, 1, firstPixel(map, 1));
    const Polygon expected = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3},
                              {4, 3}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
    EXPECT_EQ(contour, expected);
}

TEST(CutoutPolygons, TraceContourDegenerateRegions) {
    const RegionMap map = mapFrom({
        "0001",
        "0200",
        "0020",
    });
    // A lone pixel has no neighbour in its region.
    EXPECT_EQ(hueloom::imaging::traceContour(map, 1, firstPixel(map, 1)), (Polygon{{3, 0}}));
    // Two diagonal pixels: out along the diagonal and back is the whole outline.
    EXPECT_EQ(hueloom::imaging::traceContour(map, 2, firstPixel(map, 2)), (Polygon{{1, 1}, {2, 2}}));
    // A region without pixels.
    EXPECT_TRUE(hueloom::imaging::traceContour(map, 7, -1).empty());
}

TEST(CutoutPolygons, PerpDistance) {
    using hueloom::imaging::perpDistance;
    EXPECT_DOUBLE_EQ(perpDistance({3, 4}, {0, 0}, {0, 0}), 5.0);      // a = b: distance to the point
    EXPECT_DOUBLE_EQ(perpDistance({5, 7}, {0, 2}, {10, 2}), 5.0);     // horizontal line
    EXPECT_DOUBLE_EQ(perpDistance({20, 7}, {0, 2}, {10, 2}), 5.0);    // beyond the segment: the infinite line
    EXPECT_DOUBLE_EQ(perpDistance({0, 2}, {0, 0}, {2, 2}), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(perpDistance({1, 1}, {0, 0}, {2, 2}), 0.0);
}

TEST(CutoutPolygons, DouglasPeucker) {
    using hueloom::imaging::douglasPeucker;
    const Polygon outline = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3},
                             {4, 3}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
    struct Case {
        const char* name;
        Polygon points;
        double epsilon;
        Polygon expected;
    };
    const Case cases[] = {
        {"two points stay", {{0, 0}, {9, 9}}, 0.5, {{0, 0}, {9, 9}}},
        {"collinear points reduce to the ends", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0.1, {{0, 0}, {3, 3}}},
        {"rectangle outline keeps its corners", outline, 0.5, {{1, 1}, {5, 1}, {5, 3}, {1, 3}, {1, 2}}},
        // The bottom-right corner lies 1.94 from the chord back to the start.
        {"coarse tolerance cuts the corner", outline, 2.0, {{1, 1}, {5, 1}, {1, 2}}},
        // Both bumps are 1 away; splitting at the first leaves the second within tolerance.
        {"first farthest point wins", {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}, 0.9, {{0, 0}, {1, 1}, {4, 0}}},
        {"distance equal to the tolerance is dropped", {{0, 0}, {2, 1}, {4, 0}}, 1.0, {{0, 0}, {4, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(douglasPeucker(c.points, c.epsilon), c.expected) << c.name;
}

TEST(CutoutPolygons, LargerToleranceGivesFewerVertices) {
    // A disc of radius 30: its traced outline simplified at the tolerances of
    // edge simplicity 1, 3 and 10.
    RegionMap map;
    map.width = map.height = 70;
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 70; ++x) map.regionOf.push_back((x - 35) * (x - 35) + (y - 35) * (y - 35) <= 900 ? 0 : -1);
    }
    const Polygon contour = hueloom::imaging::traceContour(map, 0, firstPixel(map, 0));
    ASSERT_GT(contour.size(), 100u);
    const auto fine = hueloom::imaging::douglasPeucker(contour, 2.0).size();
    const auto medium = hueloom::imaging::douglasPeucker(contour, 6.0).size();
    const auto coarse = hueloom::imaging::douglasPeucker(contour, 20.0).size();
    EXPECT_GT(fine, medium);
    EXPECT_GT(medium, coarse);
    EXPECT_GE(coarse, 3u);
}

std::vector<std::string> filledRows(const Polygon& polygon, int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    hueloom::imaging::scanlineFill(rgba, width, height, polygon, 10, 20, 30);
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            if (p[3] == 255) {
                EXPECT_EQ(p[0], 10);
                EXPECT_EQ(p[1], 20);
                EXPECT_EQ(p[2], 30);
            }
            row += p[3] == 255 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(CutoutPolygons, ScanlineFill) {
    struct Case {
        const char* name;
        Polygon polygon;
        int width, height;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Rows min(y0, y1) <= y < max(y0, y1): the bottom row has no crossing.
        {"rectangle", {{1, 1}, {4, 1}, {4, 3}, {1, 3}}, 6, 5, {"......", ".####.", ".####.", "......", "......"}},
        // Crossings are real: spans run from ceil(left) to floor(right).
        {"triangle", {{0, 0}, {6, 4}, {0, 4}}, 7, 5, {"#......", "##.....", "####...", "#####..", "......."}},
        // Crossings pair up left to right whichever edge they come from.
        {"bow tie", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, 5, 5, {"#...#", "##.##", "#####", "##.##", "....."}},
        // Vertices outside the image are clamped to it, never written past it.
        {"beyond the edges", {{-5, -5}, {20, -5}, {20, 20}, {-5, 20}}, 4, 3, {"####", "####", "####"}},
        {"two points draw nothing", {{0, 0}, {3, 3}}, 4, 4, {"....", "....", "....", "...."}},
    };
    for (const Case& c : cases) EXPECT_EQ(filledRows(c.polygon, c.width, c.height), c.expected) << c.name;
}

}  // namespace
