#pragma once
// Outlines of the geometric cutout's regions: Moore-neighbour contour tracing,
// Douglas–Peucker simplification and the even–odd scanline fill.
#include <cstdint>
#include <vector>

#include "imaging/cutout_regions.h"

namespace hueloom::imaging {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

using Polygon = std::vector<Point>;

// The region's outline, starting at its first pixel in row-major order
// (`start`, −1 when the region is empty) and turning clockwise; open (the
// start is not repeated). A one-pixel region gives just that pixel. Tracing
// gives up after width × height points, so it always ends.
Polygon traceContour(const RegionMap& regions, std::int32_t region, std::int32_t start);

// Distance from p to the infinite line through a and b (to a when a = b).
double perpDistance(Point p, Point a, Point b);

// Keeps the points that lie further than epsilon from the chord of their
// stretch, recursively; fewer than three points come back unchanged. Runs on
// an explicit stack, so an outline of any length is safe.
Polygon douglasPeucker(const Polygon& points, double epsilon);

// Fills the even–odd interior of the polygon, row by row, with (r, g, b, 255).
// An edge counts for the rows min(y0, y1) ≤ y < max(y0, y1); crossings are
// paired left to right and each span runs from ceil(left) to floor(right).
void scanlineFill(std::vector<std::uint8_t>& rgba, int width, int height, const Polygon& polygon, std::uint8_t r,
                  std::uint8_t g, std::uint8_t b);

}  // namespace hueloom::imaging
