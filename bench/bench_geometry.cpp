// The geometric cutout and the image analysis on a 2048 × 2048 photograph-like
// picture (the largest image the loader keeps). Each benchmark first runs the
// literal one-pixel-at-a-time reference once, checks that the fast result is
// byte-identical, and reports the reference's time and the speed-up.
#include <benchmark/benchmark.h>

#include "bench_main.h"
#include "literal_comparison.h"

#include "core_reference/area_reduction_literal.h"
#include "core_reference/cutout_literal.h"
#include "core_reference/image_analysis_literal.h"
#include "imaging/area_reduction.h"
#include "imaging/geometric_cutout.h"
#include "palette_mixer/image_analysis.h"
#include "palette_mixer/image_analysis_service.h"
#include "synthetic_picture.h"

namespace {

constexpr int kSide = 2048;

const std::vector<std::uint8_t>& photo() {
    static const std::vector<std::uint8_t> pixels = hueloom::testing::syntheticPhotograph(kSide, kSide).bytes;
    return pixels;
}

using hueloom::bench::compareWithLiteral;

hueloom::imaging::GeometricCutoutMessage cutoutMessage() {
    hueloom::imaging::GeometricCutoutMessage message;
    message.data = photo();
    message.width = kSide;
    message.height = kSide;
    return message;  // default settings: 8 colours, edge simplicity 2
}

void BM_GeometricCutout(benchmark::State& state) {
    const auto message = cutoutMessage();
    compareWithLiteral(
        state, [&] { return hueloom::imaging::geometricCutoutFilter(message).bytes; },
        [&] { return hueloom::imaging::geometricCutoutFilterLiteral(message).bytes; });
}
BENCHMARK(BM_GeometricCutout)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole proposal as the screen runs it: reduction of the picture to 100
// pixels on its longer side, then k-means, merging and matching.
void BM_ImageAnalysis(benchmark::State& state) {
    hueloom::imaging::PixelBuffer image;
    image.width = kSide;
    image.height = kSide;
    image.bytes = photo();
    hueloom::palette_mixer::ImageAnalysisService service;
    const auto paints = hueloom::palette_mixer::PaintCatalog::loadEmbedded();
    compareWithLiteral(
        state, [&] { return *service.analyze(image); },
        [&] {
            const auto target = hueloom::imaging::fitLongerSide({kSide, kSide}, hueloom::palette_mixer::kAnalysisMaxSide);
            hueloom::palette_mixer::ImageAnalysisMessage message;
            message.pixelData = hueloom::imaging::reduceByAreaAverageLiteral(image, target).bytes;
            message.width = target.width;
            message.height = target.height;
            message.paints = paints;
            return hueloom::palette_mixer::analyzeImageLiteral(message);
        });
}
BENCHMARK(BM_ImageAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

HUELOOM_BENCHMARK_MAIN()
