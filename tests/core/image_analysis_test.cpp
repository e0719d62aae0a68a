/*
 * Tests the analysis that proposes paints for a picture, using images built from horizontal colour
 * bands and paints whose L*a*b* is placed exactly on a band colour. Almost every analysis check
 * goes through analyse, which runs analyzeImage and analyzeImageLiteral on the same message,
 * requires their results to be equal, and then compares only the ordered paint codes. The later
 * tests cover the area-average reduction, checking it against its literal reference on sizes that
 * do not divide evenly. The last tests cover the service, which shrinks large pictures to 100
 * pixels on the longer side and delivers a result only for its newest request.
 */
#include <gtest/gtest.h>

#include <random>

#include "color_science/conversions.h"
#include "core_reference/area_reduction_literal.h"
#include "core_reference/image_analysis_literal.h"
#include "imaging/area_reduction.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/image_analysis.h"
#include "palette_mixer/image_analysis_service.h"

namespace {

using hueloom::palette_mixer::ImageAnalysisMessage;
using hueloom::imaging::PixelBuffer;
using hueloom::palette_mixer::PaintColor;
using hueloom::palette_mixer::PaintList;

// Channels are plain ints; bands casts them to uint8_t, so a value outside 0..255 would wrap
// rather than fail.
struct Rgb {
    int r, g, b;
};

// A paint whose catalogue L*a*b* equals the image-side L*a*b* of an sRGB
// colour, so a cluster of exactly that colour matches it at distance 0.
PaintColor paintAt(const std::string& code, Rgb rgb) {
    const auto lab = hueloom::color_science::xyzToLab(hueloom::color_science::srgbToXyz(rgb.r, rgb.g, rgb.b));
    PaintColor paint;
    paint.code = code;
    paint.name = "Paint " + code;
    paint.lab = {lab.L, lab.a, lab.b};
    return paint;
}

// Sets catalogue values directly, for paints that no band colour should hit at distance zero, such
// as the extremes and X below.
PaintColor paintWithLab(const std::string& code, double L, double a, double b) {
    PaintColor paint;
    paint.code = code;
    paint.name = "Paint " + code;
    paint.lab = {L, a, b};
    return paint;
}

// White "102" and black "129" as the catalogue has them, plus the given paints.
PaintList withExtremes(PaintList paints) {
    // The expected lists name these two codes, so white must be "102" and black "129".
    paints.push_back(paintWithLab("102", 96.5, -0.5, 2.0));
    paints.push_back(paintWithLab("129", 9.767, -0.0, 0.0));
    return paints;
}

// An image of horizontal bands, each a colour with a share of the rows.
PixelBuffer bands(int width, const std::vector<std::pair<Rgb, int>>& rowsOfColour) {
    // The image height is the sum of the band rows, e.g. {{a, 7}, {b, 3}} gives 10 rows.
    int height = 0;
    for (const auto& band : rowsOfColour) height += band.second;
    PixelBuffer image(width, height);
    // y carries on from one band to the next, so bands stack from top to bottom in list order.
    int y = 0;
    for (const auto& [colour, rows] : rowsOfColour) {
        for (int r = 0; r < rows; ++r, ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = image.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(colour.r);
                p[1] = static_cast<std::uint8_t>(colour.g);
                p[2] = static_cast<std::uint8_t>(colour.b);
                // Every band pixel is fully opaque; the transparent cases use an untouched
                // PixelBuffer instead.
                p[3] = 255;
            }
        }
    }
    return image;
}

ImageAnalysisMessage messageOf(const PixelBuffer& image, PaintList paints) {
    ImageAnalysisMessage message;
    message.width = image.width;
    message.height = image.height;
    message.pixelData = image.bytes;
    message.paints = std::move(paints);
    return message;
}

std::vector<std::string> codes(const hueloom::palette_mixer::ImageAnalysisResult& result) {
    std::vector<std::string> list;
    for (const auto& matched : result.matchedPaints) list.push_back(matched.paint.code);
    return list;
}

// Every test that uses this helper also checks that the fast and literal analyses agree on the
// whole result, not only on the codes.
std::vector<std::string> analyse(const PixelBuffer& image, const PaintList& paints) {
    const auto message = messageOf(image, paints);
    const auto fast = hueloom::palette_mixer::analyzeImage(message);
    // EXPECT rather than ASSERT: a disagreement is reported, but the fast codes are still returned
    // and compared.
    EXPECT_EQ(fast, hueloom::palette_mixer::analyzeImageLiteral(message));
    return codes(fast);
}

TEST(ImageAnalysis, FlatImagesGiveOnePaintPlusTheExtremeTheyNeed) {
    const Rgb grey{128, 128, 128}, paleBlue{205, 225, 250}, deepBlue{10, 12, 40}, white{252, 252, 252};
    const PaintList paints = withExtremes({paintAt("G", grey), paintAt("P", paleBlue), paintAt("D", deepBlue)});
    struct Case {
        const char* name;
        Rgb colour;
        std::vector<std::string> expected;
    };
    // Near white (252) lies closer to white paint "102" than to any other paint, so "102" is the
    // match and is not appended a second time.
    const Case cases[] = {
        {"mid grey needs neither", grey, {"G"}},
        {"very light colour gets white appended", paleBlue, {"P", "102"}},
        {"very dark colour gets black appended", deepBlue, {"D", "129"}},
        {"white matched by the white paint itself is not repeated", white, {"102"}},
    };
    // Each case is a single flat band of 20 × 15 pixels.
    for (const Case& c : cases) EXPECT_EQ(analyse(bands(20, {{c.colour, 15}}), paints), c.expected) << c.name;
}

TEST(ImageAnalysis, LightSkyAndDeepShadowsAppendWhiteThenBlackAtTheEnd) {
    const Rgb sky{215, 232, 250}, field{90, 140, 60}, shadow{20, 22, 35};
    // In the first image sky has 20 rows, field 12 and shadow 6, which sets the order; white and
    // black then follow, in that order, after every matched paint.
    const PaintList paints = withExtremes({paintAt("SKY", sky), paintAt("FIELD", field), paintAt("SHADOW", shadow)});
    // Sky and shadow have paints of their own, nearer than white and black.
    EXPECT_EQ(analyse(bands(40, {{sky, 20}, {field, 12}, {shadow, 6}}), paints),
              (std::vector<std::string>{"SKY", "FIELD", "SHADOW", "102", "129"}));
    // Larger areas come first whatever their position in the picture.
    EXPECT_EQ(analyse(bands(40, {{shadow, 6}, {field, 20}, {sky, 12}}), paints),
              (std::vector<std::string>{"FIELD", "SKY", "SHADOW", "102", "129"}));
}

TEST(ImageAnalysis, NearDuplicateClustersMergeIntoTheLargerOnesColour) {
    const Rgb a{120, 100, 100}, b{124, 100, 100};
    // This guards the premise: A and B must lie within 0.06 of each other in OkLab, or the merge
    // tested below would not apply.
    ASSERT_LT(hueloom::palette_mixer::deltaEOkLab(
                  hueloom::palette_mixer::labToOkLab(paintAt("A", a).lab),
                  hueloom::palette_mixer::labToOkLab(paintAt("B", b).lab)),
              0.06);
    const PaintList paints = {paintAt("A", a), paintAt("B", b)};
    // With 7 rows against 3 the merged cluster takes A's colour; swapping the shares gives B.
    EXPECT_EQ(analyse(bands(10, {{a, 7}, {b, 3}}), paints), (std::vector<std::string>{"A"}));
    EXPECT_EQ(analyse(bands(10, {{a, 3}, {b, 7}}), paints), (std::vector<std::string>{"B"}));
    // Clear of the merge distance both stay.
    const Rgb far{160, 100, 100};
    // A red channel of 160 against 120 puts the colours clear of the merge distance, so both
    // paints appear.
    EXPECT_EQ(analyse(bands(10, {{a, 7}, {far, 3}}), PaintList{paintAt("A", a), paintAt("F", far)}),
              (std::vector<std::string>{"A", "F"}));
}

TEST(ImageAnalysis, ClustersOnTheSamePaintCountOnceWithTheLargerCount) {
    // Orange and yellow both map to X; red has its own paint. Red's 40 rows
    // beat orange's 35 (not orange and yellow's 60 together).
    const Rgb red{200, 20, 20}, orange{230, 140, 20}, yellow{230, 220, 40};
    // X is placed by L*a*b* alone, so orange and yellow reach it only as their nearest paint and
    // never at distance zero.
    const PaintList paints = {paintAt("R", red), paintWithLab("X", 75, 20, 75)};
    EXPECT_EQ(analyse(bands(10, {{orange, 35}, {red, 40}, {yellow, 25}}), paints),
              (std::vector<std::string>{"R", "X"}));
}

TEST(ImageAnalysis, LargePicturesAreSampledOnANearestNeighbourGrid) {
    // 300 × 10 → s = 1/3: a 100 × 3 grid reading every third pixel of rows 0, 3, 6.
    const Rgb onGrid{30, 60, 200}, offGrid{200, 40, 40};
    // The picture starts wholly offGrid; the loops below overwrite only the pixels with x and y
    // divisible by 3.
    PixelBuffer image = bands(300, {{offGrid, 10}});
    for (int y = 0; y < 10; y += 3) {
        for (int x = 0; x < 300; x += 3) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = 30, p[1] = 60, p[2] = 200;
        }
    }
    // OFF covers two thirds of the pixels yet never appears, so the analysis reads only grid
    // pixels and takes no area average.
    EXPECT_EQ(analyse(image, {paintAt("ON", onGrid), paintAt("OFF", offGrid)}), (std::vector<std::string>{"ON"}));
}

TEST(ImageAnalysis, NothingToProposeGivesAnEmptyList) {
    const PaintList paints = withExtremes({});
    // A zero-filled buffer is fully transparent, so there are no pixels to cluster.
    PixelBuffer clear(30, 20);  // transparent black
    EXPECT_TRUE(analyse(clear, paints).empty());
    EXPECT_TRUE(analyse(bands(5, {{{90, 90, 90}, 5}}), {}).empty());
    // A buffer shorter than its size claims: the missing pixels are skipped.
    auto message = messageOf(bands(10, {{{200, 30, 30}, 10}}), {paintAt("R", {200, 30, 30})});
    // 10 × 4 × 4 + 2 = 162 bytes keep four full rows (40 pixels) plus two bytes of a fifth row's
    // first pixel; that partial pixel is skipped together with the rest.
    message.pixelData.resize(10 * 4 * 4 + 2);
    EXPECT_EQ(codes(hueloom::palette_mixer::analyzeImage(message)), (std::vector<std::string>{"R"}));
    message.pixelData.clear();
    // With no pixel data at all the result is empty rather than an error.
    EXPECT_TRUE(hueloom::palette_mixer::analyzeImage(message).matchedPaints.empty());
}

TEST(ImageAnalysis, FastMatchesLiteralOnVariedPictures) {
    PaintList paints;
    // Codes "0" to "39" run in L from 0 to 97.5 in steps of 2.5, with a and b cycling through
    // steps of 10 and 15 around -30.
    for (int i = 0; i < 40; ++i) paints.push_back(paintWithLab(std::to_string(i), i * 2.5, (i % 7) * 10 - 30, (i % 5) * 15 - 30));
    paints = withExtremes(paints);
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 engine(seed);
        // The sizes grow from 48 × 30 for seed 1 to 103 × 65 for seed 6, none of them a round
        // number.
        const int width = 37 + static_cast<int>(seed) * 11, height = 23 + static_cast<int>(seed) * 7;
        PixelBuffer image(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = image.pixel(x, y);
                p[0] = static_cast<std::uint8_t>((x * 5 + engine() % 30) % 256);
                p[1] = static_cast<std::uint8_t>((y * 7 + engine() % 30) % 256);
                p[2] = static_cast<std::uint8_t>(engine() % 256);
                // About one pixel in ten is fully transparent, so both analyses must skip pixels
                // in the same way.
                p[3] = engine() % 10 == 0 ? 0 : 255;
            }
        }
        const auto message = messageOf(image, paints);
        EXPECT_EQ(hueloom::palette_mixer::analyzeImage(message), hueloom::palette_mixer::analyzeImageLiteral(message))
            << "seed " << seed;
    }
}

TEST(AreaReduction, SizesAndAverages) {
    using hueloom::imaging::ImageSize;
    EXPECT_EQ(hueloom::imaging::fitLongerSide({4000, 3000}, 100), (ImageSize{100, 75}));
    EXPECT_EQ(hueloom::imaging::fitLongerSide({3000, 4000}, 100), (ImageSize{75, 100}));
    EXPECT_EQ(hueloom::imaging::fitLongerSide({500, 500}, 100), (ImageSize{100, 100}));
    // The shorter side scales to 0.2 here and still comes out as 1 pixel.
    EXPECT_EQ(hueloom::imaging::fitLongerSide({5000, 10}, 100), (ImageSize{100, 1}));
    EXPECT_EQ(hueloom::imaging::fitLongerSide({100, 40}, 100), (ImageSize{100, 40}));

    // Each result pixel averages its 2 × 2 block; a transparent pixel adds no colour.
    PixelBuffer source(4, 2);
    const std::uint8_t pixels[8][4] = {{10, 20, 30, 255}, {20, 30, 40, 255}, {200, 0, 0, 255}, {99, 99, 99, 0},
                                       {30, 40, 50, 255}, {41, 50, 60, 255}, {100, 0, 0, 255}, {7, 7, 7, 0}};
    for (int i = 0; i < 8; ++i) std::copy(pixels[i], pixels[i] + 4, source.bytes.begin() + i * 4);
    const PixelBuffer reduced = hueloom::imaging::reduceByAreaAverage(source, {2, 1});
    // Left block: red (10+20+30+41)/4 = 25.25 → 25, green 35, blue 45, alpha 255. Right block: the
    // two opaque reds average to 150 while the transparent pixels are left out of the colour;
    // alpha (255+0+255+0)/4 = 127.5 → 128.
    EXPECT_EQ(reduced.bytes, (std::vector<std::uint8_t>{25, 35, 45, 255, 150, 0, 0, 128}));
}

TEST(AreaReduction, FastMatchesLiteralOnOddSizes) {
    std::mt19937 engine(3);
    // Each pair has a ratio that does not divide evenly (997/100, 1003/100, 250/100), so blocks
    // straddle source pixels.
    for (const auto& [width, height, tw, th] : {std::tuple{997, 31, 100, 3}, {101, 1003, 10, 100}, {250, 250, 100, 100}}) {
        PixelBuffer source(width, height);
        // Every byte is random, alpha included, so the weighting by transparency is exercised as
        // well.
        for (auto& byte : source.bytes) byte = static_cast<std::uint8_t>(engine() % 256);
        EXPECT_EQ(hueloom::imaging::reduceByAreaAverage(source, {tw, th}),
                  hueloom::imaging::reduceByAreaAverageLiteral(source, {tw, th}))
            << width << "x" << height;
    }
}

TEST(ImageAnalysisService, LargePicturesAreAnalysedAtAHundredPixels) {
    hueloom::palette_mixer::ImageAnalysisService service(withExtremes({}));
    // 1000 × 750 shrinks to 100 × 75, which keeps the 4:3 shape.
    const auto request = service.beginAnalysis(bands(1000, {{{50, 60, 70}, 750}}));
    EXPECT_EQ(request.message.width, 100);
    EXPECT_EQ(request.message.height, 75);
    EXPECT_EQ(request.message.pixelData.size(), 100u * 75 * 4);
    // The message carries the service's own paint list, here only the two extremes.
    EXPECT_EQ(request.message.paints.size(), 2u);
    // Small pictures go as they are.
    const PixelBuffer small = bands(60, {{{1, 2, 3}, 40}});
    // A 60 × 40 picture is under the limit, so its bytes go into the message unchanged.
    EXPECT_EQ(service.beginAnalysis(small).message.pixelData, small.bytes);
}

TEST(ImageAnalysisService, OnlyTheNewestRequestDelivers) {
    const Rgb grey{128, 128, 128};
    hueloom::palette_mixer::ImageAnalysisService service(PaintList{paintAt("G", grey)});
    EXPECT_EQ(service.requestCounter(), 0u);
    const auto first = service.beginAnalysis(bands(8, {{grey, 8}}));
    const auto second = service.beginAnalysis(bands(8, {{grey, 8}}));
    EXPECT_EQ(service.requestCounter(), 2u);
    // The second request began after the first, so the first result is dropped even though it
    // finished.
    EXPECT_FALSE(service.finishAnalysis(first, hueloom::palette_mixer::analyzeImage(first.message)).has_value());
    const auto delivered = service.finishAnalysis(second, hueloom::palette_mixer::analyzeImage(second.message));
    ASSERT_TRUE(delivered.has_value());
    EXPECT_EQ(codes(*delivered), (std::vector<std::string>{"G"}));
    // The one-call form counts too.
    ASSERT_TRUE(service.analyze(bands(8, {{grey, 8}})).has_value());
    EXPECT_EQ(service.requestCounter(), 3u);
}

}  // namespace
