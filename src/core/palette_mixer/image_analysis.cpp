#include "palette_mixer/image_analysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "color_science/conversions.h"
#include "common/rounding.h"
#include "imaging/lab_kmeans.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/image_analysis_steps.h"

namespace hueloom::palette_mixer {

namespace {

// Analysis works on at most this many pixels along the longer side.
constexpr double kSampleSide = 100.0;
constexpr std::size_t kMaxClusters = 8;
constexpr int kMaxRounds = 20;
// Clusters closer than this in OkLab are one colour.
constexpr double kMergeDistance = 0.06;
// A cluster lighter than this asks for white, darker than kDarkL for black.
constexpr double kLightL = 85.0;
constexpr double kDarkL = 15.0;
constexpr const char* kWhiteCode = "102";  // Titanium White No.2 (Linseed Oil)
constexpr const char* kBlackCode = "129";  // Ivory Black

using Lab = color_science::LabColor;

struct RgbPixel {
    int r, g, b;
};

struct PaintMatch {
    const PaintColor* paint;
    double distance;
    std::size_t pixelCount;
};

// The opaque pixels to cluster: every pixel of a small picture, a
// nearest-neighbour grid of about 100 on the longer side of a larger one.
std::vector<RgbPixel> samplePixels(const ImageAnalysisMessage& message) {
    std::vector<RgbPixel> pixels;
    const int width = message.width, height = message.height;
    if (width <= 0 || height <= 0) return pixels;
    const std::vector<std::uint8_t>& data = message.pixelData;
    auto take = [&](int x, int y) {
        const std::size_t offset = (static_cast<std::size_t>(y) * width + x) * 4;
        if (offset + 3 >= data.size() || data[offset + 3] == 0) return;
        pixels.push_back({data[offset], data[offset + 1], data[offset + 2]});
    };
    const double s = kSampleSide / std::max(width, height);
    if (s >= 1) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) take(x, y);
        }
        return pixels;
    }
    const auto gridWidth = std::clamp<long long>(roundHalfAwayFromZero(width * s), 1, width);
    const auto gridHeight = std::clamp<long long>(roundHalfAwayFromZero(height * s), 1, height);
    for (long long i = 0; i < gridHeight; ++i) {
        for (long long j = 0; j < gridWidth; ++j) {
            const int x = std::clamp(static_cast<int>(std::floor(static_cast<double>(j) / s)), 0, width - 1);
            const int y = std::clamp(static_cast<int>(std::floor(static_cast<double>(i) / s)), 0, height - 1);
            take(x, y);
        }
    }
    return pixels;
}

// The image-side L*a*b* copied unchanged into the paint-side record, then OkLab.
OkLabColor toOkLab(const Lab& lab) {
    return labToOkLab(LabColor{lab.L, lab.a, lab.b});
}

// Folds every cluster into an earlier one within kMergeDistance; the larger
// cluster's colour survives (the earlier on equal sizes).
void mergeNearDuplicates(std::vector<Lab>& centres, std::vector<std::size_t>& sizes) {
    for (std::size_t j = 0; j < centres.size(); ++j) {
        if (sizes[j] == 0) continue;
        for (std::size_t k = j + 1; k < centres.size(); ++k) {
            if (sizes[k] == 0) continue;
            if (deltaEOkLab(toOkLab(centres[j]), toOkLab(centres[k])) >= kMergeDistance) continue;
            if (sizes[j] < sizes[k]) centres[j] = centres[k];
            sizes[j] += sizes[k];
            sizes[k] = 0;
        }
    }
}

// The nearest paint in OkLab (the first on equal distances), or nothing.
std::optional<PaintMatch> nearestPaint(const Lab& centre, std::size_t count, const PaintList& paints,
                                       const std::vector<OkLabColor>& paintOkLabs) {
    if (paints.empty()) return std::nullopt;
    const OkLabColor target = toOkLab(centre);
    PaintMatch best{&paints[0], deltaEOkLab(target, paintOkLabs[0]), count};
    for (std::size_t p = 1; p < paints.size(); ++p) {
        const double d = deltaEOkLab(target, paintOkLabs[p]);
        if (d < best.distance) best = {&paints[p], d, count};
    }
    return best;
}

// One entry per paint code, at the position the code was first met, holding
// the match with the most pixels.
std::vector<PaintMatch> onePerPaint(const std::vector<PaintMatch>& matches) {
    std::vector<PaintMatch> kept;
    for (const PaintMatch& match : matches) {
        auto same = std::find_if(kept.begin(), kept.end(),
                                 [&](const PaintMatch& k) { return k.paint->code == match.paint->code; });
        if (same == kept.end()) {
            kept.push_back(match);
        } else if (match.pixelCount > same->pixelCount) {
            *same = match;
        }
    }
    return kept;
}

void appendExtreme(std::vector<PaintMatch>& matches, const PaintList& paints, const char* code) {
    const bool present = std::any_of(matches.begin(), matches.end(),
                                     [&](const PaintMatch& m) { return m.paint->code == code; });
    if (present) return;
    if (const auto* paint = PaintCatalog::findByCode(paints, code)) matches.push_back({paint, 0, 0});
}

imaging::KMeansResult<Lab> clusterFast(const std::vector<Lab>& samples, const imaging::KMeansOptions& options) {
    std::vector<std::uint32_t> sampleOf(samples.size());
    std::iota(sampleOf.begin(), sampleOf.end(), 0u);
    return imaging::kMeansFast(samples, sampleOf, options);
}

}  // namespace

ImageAnalysisResult analyzeImageWith(const ImageAnalysisMessage& message, ClusterColours cluster) {
    const std::vector<RgbPixel> pixels = samplePixels(message);
    if (pixels.empty()) return {};
    std::vector<Lab> samples;
    samples.reserve(pixels.size());
    for (const RgbPixel& p : pixels) samples.push_back(color_science::xyzToLab(color_science::srgbToXyz(p.r, p.g, p.b)));

    const imaging::KMeansOptions options{kMaxClusters, kMaxRounds, imaging::SeedingRule::SquaredStopWhenCovered};
    imaging::KMeansResult<Lab> clusters = cluster(samples, options);
    mergeNearDuplicates(clusters.centres, clusters.sizes);

    const PaintList& paints = message.paints;
    std::vector<OkLabColor> paintOkLabs;
    paintOkLabs.reserve(paints.size());
    for (const auto& paint : paints) paintOkLabs.push_back(labToOkLab(paint.lab));

    std::vector<PaintMatch> matches;
    bool light = false, dark = false;
    for (std::size_t c = 0; c < clusters.centres.size(); ++c) {
        if (clusters.sizes[c] == 0) continue;
        light = light || clusters.centres[c].L > kLightL;
        dark = dark || clusters.centres[c].L < kDarkL;
        if (auto match = nearestPaint(clusters.centres[c], clusters.sizes[c], paints, paintOkLabs)) {
            matches.push_back(*match);
        }
    }
    matches = onePerPaint(matches);
    if (light) appendExtreme(matches, paints, kWhiteCode);
    if (dark) appendExtreme(matches, paints, kBlackCode);
    std::stable_sort(matches.begin(), matches.end(),
                     [](const PaintMatch& a, const PaintMatch& b) { return a.pixelCount > b.pixelCount; });

    ImageAnalysisResult result;
    for (const PaintMatch& match : matches) result.matchedPaints.push_back({*match.paint});
    return result;
}

ImageAnalysisResult analyzeImage(const ImageAnalysisMessage& message) { return analyzeImageWith(message, clusterFast); }

}  // namespace hueloom::palette_mixer
