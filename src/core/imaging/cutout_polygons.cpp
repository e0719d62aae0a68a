/*
 * Turns labelled regions into filled polygons. traceContour walks a region's boundary with a
 * Moore-neighbour search. douglasPeucker uses perpDistance to thin that outline to the points that
 * deviate more than epsilon from their chords. scanlineFill paints a polygon's even–odd interior
 * into an RGBA buffer. The tracer reads the RegionMap only through isInRegion, which rejects
 * coordinates off the image.
 */
#include "imaging/cutout_polygons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace hueloom::imaging {

namespace {

// Moore neighbourhood, clockwise from east (y grows downwards): E, SE, S, SW, W, NW, N, NE.
constexpr std::array<Point, 8> kDirections = {{{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
// Starting three steps back, the first candidates from the start pixel are W, NW, N and NE. None
// can be in the region, since start is its first pixel in row-major order, so tracing effectively
// looks east first and then turns clockwise.
constexpr int kStartDirection = 7;
// The search resumes three steps back from the direction we arrived in.
constexpr int kBacktrack = 3;

}  // namespace

Polygon traceContour(const RegionMap& regions, std::int32_t region, std::int32_t start) {
    Polygon contour;
    if (start < 0) return contour;
    const Point first{start % regions.width, start / regions.width};
    const std::size_t limit = static_cast<std::size_t>(regions.width) * regions.height;
    Point current = first;
    int direction = kStartDirection;
    while (true) {
        contour.push_back(current);
        bool found = false;
        Point next;
        for (int i = 0; i < 8; ++i) {
            // Candidates run clockwise from three steps behind the last move, so the walk hugs the
            // boundary; the winning direction becomes the next reference.
            const int d = (direction - kBacktrack + 8 + i) % 8;
            const Point candidate{current.x + kDirections[d].x, current.y + kDirections[d].y};
            if (regions.isInRegion(candidate.x, candidate.y, region)) {
                next = candidate;
                direction = d;
                found = true;
                break;
            }
        }
        // Having no neighbour ends a one-pixel region. Reaching the first pixel closes the outline
        // without repeating it, and the size limit bounds the loop.
        if (!found || next == first || contour.size() > limit) return contour;
        current = next;
    }
}

double perpDistance(Point p, Point a, Point b) {
    if (a == b) {
        const double dx = p.x - a.x, dy = p.y - a.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y, px = p.x, py = p.y;
    // Twice the triangle's area divided by the chord's length: p = (1, 1), a = (0, 0), b = (2, 0)
    // gives 2 / 2 = 1.
    const double numerator = std::abs((by - ay) * px - (bx - ax) * py + bx * ay - by * ax);
    return numerator / std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
}

Polygon douglasPeucker(const Polygon& points, double epsilon) {
    const std::size_t n = points.size();
    if (n < 3) return points;
    // Marking kept points over index ranges gives the same list as the
    // recursive split-and-join, without a call per level.
    std::vector<bool> keep(n, false);
    keep[0] = keep[n - 1] = true;
    std::vector<std::pair<std::size_t, std::size_t>> stretches = {{0, n - 1}};
    while (!stretches.empty()) {
        const auto [first, last] = stretches.back();
        stretches.pop_back();
        if (last - first + 1 < 3) continue;
        std::size_t farthest = first + 1;
        double farthestDistance = -1;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d = perpDistance(points[i], points[first], points[last]);
            // The strict comparison keeps the first of several equally distant points.
            if (d > farthestDistance) {
                farthestDistance = d;
                farthest = i;
            }
        }
        // Otherwise every interior point of the stretch stays dropped. Because decisions land in
        // keep by index, the order in which stretches are popped does not change the result.
        if (farthestDistance > epsilon) {
            keep[farthest] = true;
            stretches.push_back({first, farthest});
            stretches.push_back({farthest, last});
        }
    }
    Polygon simplified;
    for (std::size_t i = 0; i < n; ++i) {
        if (keep[i]) simplified.push_back(points[i]);
    }
    return simplified;
}

void scanlineFill(std::vector<std::uint8_t>& rgba, int width, int height, const Polygon& polygon, std::uint8_t r,
                  std::uint8_t g, std::uint8_t b) {
    const std::size_t n = polygon.size();
    if (n < 3 || width <= 0 || height <= 0) return;
    int yMin = polygon[0].y, yMax = polygon[0].y;
    for (const Point& p : polygon) {
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    yMin = std::clamp(yMin, 0, height - 1);
    yMax = std::clamp(yMax, 0, height - 1);
    std::vector<double> crossings;
    for (int y = yMin; y <= yMax; ++y) {
        crossings.clear();
        for (std::size_t j = 0; j < n; ++j) {
            const Point& p0 = polygon[j];
            const Point& p1 = polygon[(j + 1) % n];
            if (p0.y == p1.y) continue;
            // Half-open edge rows make a vertex between a rising and a falling edge count once,
            // and a peak or valley count zero or two times, so crossings stay paired.
            if (y < std::min(p0.y, p1.y) || y >= std::max(p0.y, p1.y)) continue;
            const double product = static_cast<double>(y - p0.y) * static_cast<double>(p1.x - p0.x);
            // The x where the edge meets row y: (0, 0) to (4, 4) at y = 2 gives 0 + 2 · 4 / 4 = 2.
            crossings.push_back(p0.x + product / static_cast<double>(p1.y - p0.y));
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings pair up as enter and leave; a lone last crossing fills nothing.
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int left = std::clamp(static_cast<int>(std::ceil(crossings[k])), 0, width - 1);
            const int right = std::clamp(static_cast<int>(std::floor(crossings[k + 1])), 0, width - 1);
            for (int x = left; x <= right; ++x) {
                std::uint8_t* pixel = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
                pixel[0] = r;
                pixel[1] = g;
                pixel[2] = b;
                pixel[3] = 255;
            }
        }
    }
}

}  // namespace hueloom::imaging
