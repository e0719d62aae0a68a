/*
 * Checks the geometric cutout filter and its reduction step against expected sizes, pixel values
 * worked out by hand, and the literal reference versions. The helpers build RGBA byte buffers.
 * flat fills one colour. put and at address pixel (x, y) at byte (y·width + x)·4. pictureLike
 * makes a seeded, repeatable, photo-like image. message packs the bytes, size, colour count and
 * edge simplicity into the request that geometricCutoutFilter takes, with 8 colours and edge 2 by
 * default. The tests expect an image whose long side is over 800 to be reduced to the working size
 * first, and a transparent or empty image to come back as it was (reduced if oversized).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "common/errors.h"
#include "core_reference/cutout_literal.h"
#include "imaging/cutout_reduction.h"
#include "imaging/geometric_cutout.h"

namespace {

using hueloom::imaging::GeometricCutoutMessage;
using hueloom::imaging::ImageSize;
using Bytes = std::vector<std::uint8_t>;

struct Rgba {
    std::uint8_t r, g, b, a;
};

Bytes flat(int width, int height, Rgba colour) {
    Bytes bytes;
    // Appends four bytes per pixel, so the result holds width·height·4 bytes; a zero width or
    // height gives an empty buffer.
    for (int i = 0; i < width * height; ++i) bytes.insert(bytes.end(), {colour.r, colour.g, colour.b, colour.a});
    return bytes;
}

void put(Bytes& bytes, int width, int x, int y, Rgba colour) {
    // There is no bounds check: x and y must lie inside the picture, and width must be the
    // buffer's own width. The size_t cast makes the offset arithmetic run in size_t rather than
    // int.
    std::uint8_t* p = bytes.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

Rgba at(const Bytes& bytes, int width, int x, int y) {
    const std::uint8_t* p = bytes.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A photograph-like test picture: smooth gradients, a few shapes, grain, and
// optionally a transparent corner.
Bytes pictureLike(int width, int height, unsigned seed, bool transparentCorner) {
    // A fixed seed and the fully specified mt19937 make every call with the same arguments give
    // the same bytes, which the fast-against-literal comparisons depend on.
    std::mt19937 engine(seed);
    Bytes bytes(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            // A disc of radius 0.2 (0.04 = 0.2²) centred at (0.6, 0.4) in normalised coordinates;
            // only grain varies its flat red.
            const bool disc = (u - 0.6) * (u - 0.6) + (v - 0.4) * (v - 0.4) < 0.04;
            // Grain lies in −4..4 and is added to all three channels alike.
            const int grain = static_cast<int>(engine() % 9) - 4;
            const int r = disc ? 200 : static_cast<int>(60 + 150 * u);
            const int g = disc ? 60 : static_cast<int>(90 + 100 * v);
            // (x / 37 % 2) adds 30 to blue on alternate 37-pixel-wide stripes, giving hard
            // vertical edges besides the smooth ramps.
            const int b = static_cast<int>(40 + 120 * (1 - v) * u) + (x / 37 % 2) * 30;
            // The top-left fifth in each direction gets alpha 0 but keeps its colour bytes.
            const bool hole = transparentCorner && x < width / 5 && y < height / 5;
            put(bytes, width, x, y,
                {static_cast<std::uint8_t>(std::clamp(r + grain, 0, 255)),
                 static_cast<std::uint8_t>(std::clamp(g + grain, 0, 255)),
                 static_cast<std::uint8_t>(std::clamp(b + grain, 0, 255)), static_cast<std::uint8_t>(hole ? 0 : 255)});
        }
    }
    return bytes;
}

GeometricCutoutMessage message(Bytes data, int width, int height, int colors = 8, int edge = 2) {
    GeometricCutoutMessage m;
    m.data = std::move(data);
    m.width = width;
    m.height = height;
    m.colors = colors;
    m.edgeSimplicity = edge;
    return m;
}

// The expected sizes scale the longer side to 800 and the shorter side by the same factor. For
// example, for 2048×1536 the short side is 1536·800/2048 = 600. Images already within 800 keep
// their size, and a side that would round to 0 stays at 1.
TEST(GeometricCutout, WorkingSize) {
    struct Case {
        int width, height;
        ImageSize expected;
    };
    const Case cases[] = {
        {2048, 1536, {800, 600}},
        {640, 480, {640, 480}},
        {800, 800, {800, 800}},
        {801, 400, {800, 400}},  // 399.5 rounds away from zero
        {1536, 2048, {600, 800}},
        {4000, 3, {800, 1}},    // 0.6 → 1
        {5000, 2, {800, 1}},    // 0.32 would be 0: kept at one pixel
        {1, 100000, {1, 800}},  // 0.008 likewise
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hueloom::imaging::cutoutWorkingSize(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

TEST(GeometricCutout, ReductionAlignsCornersAndInterpolates) {
    // 1599 → 800 samples every second pixel exactly.
    const Bytes noise = pictureLike(1599, 1599, 3, true);
    const Bytes even = hueloom::imaging::reduceForCutout(noise, 1599, 1599, {800, 800});
    // Output (0,0) maps to source (0,0), inside the transparent corner, so all four bytes of a
    // transparent pixel must carry over as well.
    for (const auto& [i, j] : {std::pair{0, 0}, {799, 799}, {799, 0}, {0, 799}, {123, 456}, {400, 1}}) {
        const Rgba expected = at(noise, 1599, 2 * i, 2 * j), got = at(even, 800, i, j);
        EXPECT_EQ(std::vector<int>({got.r, got.g, got.b, got.a}),
                  std::vector<int>({expected.r, expected.g, expected.b, expected.a}))
            << i << "," << j;
    }
    // A linear ramp stays linear: pixel i of 1000 → 800 lands at i·999/799.
    Bytes fine(1000 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        // Red is x mod 200, and the sampled positions stay below 200 (i = 150 reaches about
        // 187.5), so no neighbouring pair wraps around.
        for (int x = 0; x < 1000; ++x) put(fine, 1000, x, y, {static_cast<std::uint8_t>(x % 200), 0, 0, 255});
    }
    // Every source row is the same, so shrinking 4 rows to 3 leaves red as the horizontal
    // interpolation alone.
    const Bytes reduced = hueloom::imaging::reduceForCutout(fine, 1000, 4, {800, 3});
    for (const int i : {1, 2, 77, 150}) {
        // For example, i = 77 gives t = 76923/799 ≈ 96.27, between source red 96 and 97, so the
        // expected value is 96.
        const double t = i * 999.0 / 799.0;
        EXPECT_EQ(at(reduced, 800, i, 1).r, std::llround(t)) << i;
    }
    // A single output row averages the middle of a two-row input.
    Bytes twoRows = flat(1600, 2, {0, 0, 0, 255});
    for (int x = 0; x < 1600; ++x) put(twoRows, 1600, x, 1, {200, 100, 51, 255});
    // With a single output row the expected value is the even mix of the two rows: 200/2 = 100,
    // 100/2 = 50, and 51/2 = 25.5 rounds up to 26. Column 321 is arbitrary, since every column is
    // alike.
    const Bytes strip = hueloom::imaging::reduceForCutout(twoRows, 1600, 2, {800, 1});
    const Rgba middle = at(strip, 800, 321, 0);
    EXPECT_EQ(std::vector<int>({middle.r, middle.g, middle.b, middle.a}), std::vector<int>({100, 50, 26, 255}));
}

TEST(GeometricCutout, FastReductionMatchesTheLiteralOne) {
    // The three shapes reduce to 800×1 (3·800/1601 ≈ 1.5 becomes 1), 800×444 and 400×800, covering
    // a one-row, a landscape and a portrait result.
    for (const auto& [width, height] : {std::pair{1601, 3}, {2000, 1111}, {901, 1800}}) {
        const Bytes input = pictureLike(width, height, 11, true);
        const ImageSize size = hueloom::imaging::cutoutWorkingSize(width, height);
        EXPECT_EQ(hueloom::imaging::reduceForCutout(input, width, height, size),
                  hueloom::imaging::reduceForCutoutLiteral(input, width, height, size))
            << width << "x" << height;
    }
}

TEST(GeometricCutout, OutputSizeFollowsTheWorkingSize) {
    struct Case {
        int width, height;
        ImageSize expected;
    };
    const Case cases[] = {{1200, 900, {800, 600}}, {64, 48, {64, 48}}, {4000, 3, {800, 1}}, {2, 1700, {1, 800}}};
    for (const Case& c : cases) {
        // For 2×1700, 2·800/1700 ≈ 0.94 rounds to 1, giving 1×800.
        const auto result = hueloom::imaging::geometricCutoutFilter(
            message(pictureLike(c.width, c.height, 5, false), c.width, c.height));
        EXPECT_EQ(result.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(result.height, c.expected.height) << c.width << "x" << c.height;
        EXPECT_EQ(result.bytes.size(), static_cast<std::size_t>(c.expected.width) * c.expected.height * 4);
    }
}

TEST(GeometricCutout, FastMatchesLiteralByteForByte) {
    struct Case {
        int width, height, colors, edge;
        bool transparentCorner;
    };
    // The cases vary the colour count from 2 to 8 and the edge setting from 1 to 10. 1203×25 is
    // wider than 800, so it also goes through the reduction.
    const Case cases[] = {
        {97, 61, 8, 2, true}, {120, 77, 2, 1, false}, {33, 150, 5, 10, true}, {1203, 25, 8, 3, false},
    };
    for (const Case& c : cases) {
        const auto m = message(pictureLike(c.width, c.height, 17, c.transparentCorner), c.width, c.height, c.colors,
                               c.edge);
        const auto fast = hueloom::imaging::geometricCutoutFilter(m);
        const auto literal = hueloom::imaging::geometricCutoutFilterLiteral(m);
        EXPECT_EQ(fast.width, literal.width);
        EXPECT_EQ(fast.height, literal.height);
        EXPECT_TRUE(fast.bytes == literal.bytes) << c.width << "x" << c.height << " colors " << c.colors;
        // Same input, same settings, same bytes.
        EXPECT_TRUE(hueloom::imaging::geometricCutoutFilter(m).bytes == fast.bytes);
    }
}

TEST(GeometricCutout, TwoFlatAreasBecomeTwoPolygonsWithAStraightEdge) {
    const int width = 60, height = 40;
    Bytes input = flat(width, height, {20, 40, 200, 255});
    // The left 30 columns become yellow and the right 30 stay blue, with a straight vertical
    // boundary between them.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 30; ++x) put(input, width, x, y, {230, 200, 30, 255});
    }
    const auto result = hueloom::imaging::geometricCutoutFilter(message(input, width, height, 2, 2));
    std::set<std::vector<int>> colours;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba p = at(result.bytes, width, x, y);
            colours.insert({p.r, p.g, p.b, p.a});
            const Rgba original = at(input, width, x, y);
            // Every pixel keeps its side: near its own colour, nowhere near the other.
            EXPECT_LT(std::abs(p.r - original.r) + std::abs(p.g - original.g) + std::abs(p.b - original.b), 40)
                << x << "," << y;
        }
    }
    // With 2 colours requested, exactly two distinct pixel values may appear anywhere, the
    // boundary included.
    EXPECT_EQ(colours.size(), 2u);
}

TEST(GeometricCutout, SmallRegionsAndPolygons) {
    // On black: a white square of 64 pixels, a white bar of 30 pixels and a
    // white speck of 15 pixels, each far from the others; with 2 colours.
    const int width = 80, height = 60;
    Bytes input = flat(width, height, {0, 0, 0, 255});
    auto paint = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) put(input, width, x, y, {255, 255, 255, 255});
        }
    };
    paint(10, 10, 8, 8);   // 64: a polygon of its own
    paint(40, 10, 10, 3);  // 30: no polygon, covered by the black polygon around it
    paint(10, 40, 5, 3);   // 15: absorbed into the black
    const auto result = hueloom::imaging::geometricCutoutFilter(message(input, width, height, 2, 1));
    // Red above 128 counts as white, so small colour shifts from the filter do not matter.
    auto isWhite = [&](int x, int y) { return at(result.bytes, width, x, y).r > 128; };
    // (13,13) lies in the square, (44,11) in the bar, (12,41) in the speck and (70,50) in the open
    // background.
    EXPECT_TRUE(isWhite(13, 13));
    EXPECT_FALSE(isWhite(44, 11));
    EXPECT_FALSE(isWhite(12, 41));
    EXPECT_FALSE(isWhite(70, 50));
}

TEST(GeometricCutout, RegionWithoutPolygonKeepsItsFlatColour) {
    // A 30-pixel bar alone on a transparent canvas next to a large square:
    // nothing covers it, so the base layer shows it.
    const int width = 50, height = 40;
    // The canvas is fully transparent; only the two painted shapes are opaque.
    Bytes input = flat(width, height, {0, 0, 0, 0});
    for (int y = 5; y < 35; ++y) {
        for (int x = 2; x < 22; ++x) put(input, width, x, y, {250, 250, 250, 255});
    }
    for (int y = 10; y < 13; ++y) {
        for (int x = 35; x < 45; ++x) put(input, width, x, y, {10, 10, 120, 255});
    }
    const auto result = hueloom::imaging::geometricCutoutFilter(message(input, width, height, 2, 2));
    // (40,11) lies inside the 10×3 bar, which spans x 35..44 and y 10..12.
    const Rgba bar = at(result.bytes, width, 40, 11);
    EXPECT_EQ(bar.a, 255);
    // The channel differences from the bar's colour (10, 10, 120) may total at most 2.
    EXPECT_LE(std::abs(bar.r - 10) + std::abs(bar.g - 10) + std::abs(bar.b - 120), 2)
        << int(bar.r) << "," << int(bar.g) << "," << int(bar.b);
    // Transparent pixels nobody covers keep their four bytes.
    const Rgba clear = at(result.bytes, width, 30, 38);
    EXPECT_EQ(std::vector<int>({clear.r, clear.g, clear.b, clear.a}), std::vector<int>({0, 0, 0, 0}));
}

TEST(GeometricCutout, PolygonCoversTransparentHoleAndMakesItOpaque) {
    const int width = 40, height = 40;
    Bytes input = flat(width, height, {40, 160, 60, 255});
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 40; ++x) put(input, width, x, y, {200, 30, 30, 255});
    }
    // The hole has alpha 0 but nonzero colour bytes, so a pixel passed through unchanged would
    // fail both checks below.
    put(input, width, 20, 25, {1, 2, 3, 0});  // a transparent hole inside the green
    const auto result = hueloom::imaging::geometricCutoutFilter(message(input, width, height, 2, 2));
    const Rgba hole = at(result.bytes, width, 20, 25);
    const Rgba around = at(result.bytes, width, 21, 25);
    EXPECT_EQ(hole.a, 255);
    // Its neighbour (21,25) is plain green, so the hole must take the same polygon colour.
    EXPECT_EQ(std::vector<int>({hole.r, hole.g, hole.b}), std::vector<int>({around.r, around.g, around.b}));
}

TEST(GeometricCutout, TransparentImagesComeBackUnchanged) {
    Bytes clear = flat(30, 20, {9, 8, 7, 0});
    const auto same = hueloom::imaging::geometricCutoutFilter(message(clear, 30, 20));
    EXPECT_TRUE(same.bytes == clear);
    EXPECT_EQ(same.width, 30);
    // Larger than 800: reduced, still transparent.
    const auto reduced = hueloom::imaging::geometricCutoutFilter(message(flat(1000, 10, {9, 8, 7, 0}), 1000, 10));
    EXPECT_EQ(reduced.width, 800);
    EXPECT_EQ(reduced.height, 8);
    // Every source pixel is the same, so the reduction reproduces 9, 8, 7, 0 exactly.
    EXPECT_TRUE(reduced.bytes == flat(800, 8, {9, 8, 7, 0}));
    // An empty image is valid and stays empty.
    EXPECT_TRUE(hueloom::imaging::geometricCutoutFilter(message({}, 0, 0)).bytes.empty());
}

TEST(GeometricCutout, RejectsInconsistentMessages) {
    // 10 bytes is less than 2·2·4 = 16. The next lines cover zero colours, a negative size and a
    // negative edge. For the negative size, (−2)·(−2)·4 = 16 matches the byte count, so only the
    // sign check can reject it.
    EXPECT_THROW(hueloom::imaging::geometricCutoutFilter(message(Bytes(10), 2, 2)), hueloom::InvalidArgumentError);
    EXPECT_THROW(hueloom::imaging::geometricCutoutFilter(message(Bytes(16), 2, 2, 0)), hueloom::InvalidArgumentError);
    EXPECT_THROW(hueloom::imaging::geometricCutoutFilter(message(Bytes(16), -2, -2)), hueloom::InvalidArgumentError);
    EXPECT_THROW(hueloom::imaging::geometricCutoutFilter(message(Bytes(16), 2, 2, 8, -1)),
                 hueloom::InvalidArgumentError);
}

}  // namespace
