/*
 * Fills an RGBA buffer row by row, top to bottom. Each pixel first takes a base colour from the
 * band its height falls in: sky, far hills, near hills, shore or water. Any tree ellipse covering
 * the pixel then replaces that colour, and grain is added before clamping. The engine is drawn in
 * a fixed order, first the trees and then one draw per pixel in row-major order, so changing the
 * size or the loop order changes every pixel's grain.
 */
#pragma once
// A deterministic photograph-like picture for the image benchmarks: a sky
// gradient with a sun, layered hills with wavy ridges, trees, a lake with
// ripples and film grain. Built from std::mt19937's raw output only, so every
// machine benchmarks the same pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace hueloom::bench {

// Width and height must be positive, because u and v divide by them.
inline std::vector<std::uint8_t> syntheticPhoto(int width, int height) {
    std::mt19937 engine(2024);
    struct Tree {
        double x, y, rx, ry;
        int shade;
    };
    std::vector<Tree> trees;
    for (int i = 0; i < 60; ++i) {
        // A braced initializer evaluates its engine() calls left to right. The fields therefore
        // draw in a fixed order: x in [0, 1), y in [0.45, 0.7), rx in [0.01, 0.04), ry in [0.03,
        // 0.08) and shade in 0..39.
        trees.push_back({(engine() % 10000) / 10000.0, 0.45 + (engine() % 2500) / 10000.0,
                         0.01 + (engine() % 300) / 10000.0, 0.03 + (engine() % 500) / 10000.0,
                         static_cast<int>(engine() % 40)});
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            double r, g, b;
            const double ridgeFar = 0.42 + 0.05 * std::sin(u * 9.0) + 0.02 * std::sin(u * 31.0);
            const double ridgeNear = 0.55 + 0.07 * std::sin(u * 5.0 + 1.3) + 0.015 * std::sin(u * 47.0);
            const double shore = 0.78 + 0.01 * std::sin(u * 13.0);
            // ridgeFar spans about 0.35 to 0.49 and ridgeNear about 0.465 to 0.635, so the two can
            // cross; where they do, the far-hill band is empty.
            if (v < ridgeFar) {
                r = 110 + 120 * v;
                g = 150 + 90 * v;
                b = 235 - 40 * v;
                const double sun = std::hypot(u - 0.72, v - 0.18);
                // The sun is a disc of radius 0.06 with a halo out to 0.12. At sun = 0.09, the
                // halo adds 18 to r and 12 to g.
                if (sun < 0.06) r = 255, g = 244, b = 200;
                else if (sun < 0.12) r += (0.12 - sun) * 600, g += (0.12 - sun) * 400;
            } else if (v < ridgeNear) {
                r = 70 + 40 * u;
                g = 95 + 30 * (v - ridgeFar) * 10;
                b = 120 - 30 * u;
            } else if (v < shore) {
                r = 60 + 60 * u * (1 - v);
                g = 110 + 50 * std::sin(u * 3.0);
                b = 40 + 20 * v;
            } else {
                const double ripple = std::sin(v * 400.0 + std::sin(u * 20.0) * 3.0);
                r = 40 + 25 * ripple;
                g = 80 + 30 * ripple;
                b = 130 + 40 * ripple;
            }
            // Every tree is tested, so where ellipses overlap, the later tree in the list wins.
            for (const Tree& t : trees) {
                const double du = (u - t.x) / t.rx, dv = (v - t.y) / t.ry;
                if (du * du + dv * dv < 1) {
                    r = 25 + t.shade;
                    g = 60 + t.shade * 2 - 20 * dv;
                    b = 30 + t.shade / 2;
                }
            }
            // One draw per pixel, giving grain in [-6, 6].
            const double grain = static_cast<double>(engine() % 13) - 6;
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // The value is clamped before the narrowing cast, which then truncates the fraction.
            p[0] = static_cast<std::uint8_t>(std::clamp(r + grain, 0.0, 255.0));
            p[1] = static_cast<std::uint8_t>(std::clamp(g + grain, 0.0, 255.0));
            p[2] = static_cast<std::uint8_t>(std::clamp(b + grain, 0.0, 255.0));
            p[3] = 255;
        }
    }
    return rgba;
}

}  // namespace hueloom::bench
