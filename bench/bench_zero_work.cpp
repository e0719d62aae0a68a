// How much of the mixer's dense work multiplies an exact zero, on the
// mixtures a real 15-paint palette generates (13 steps, pairs, triples and
// quadruples) with the shipped weights: the work a kernel could skip without
// changing a sum. Reported per layer and for groups of consecutive mixtures
// (the kernel's lanes), where a unit can be skipped only when it is zero in
// every lane of the group. A measurement, timed only to show its cost.
#include <benchmark/benchmark.h>

#include "bench_main.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/assets.h"
#include "palette_mixer/mix_plan.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_catalog.h"

namespace pm = hueloom::palette_mixer;
namespace layout = pm::weight_layout;

namespace {

// The fifteen palette codes. Each must be found in the embedded catalogue, or paletteRequests
// throws.
const char* const kCodes[] = {"101", "119", "120", "125", "126", "121", "504", "502", "402",
                              "401", "302", "113", "603", "511", "129"};
// The number of gradient steps per pair and per shape.
constexpr int kSteps = 13;
// Every 16th run of 32 consecutive mixtures: 1/16 of the palette, enough
// for stable shares at a few seconds of scalar work.
constexpr std::size_t kRun = 32;
// first advances by kRun * kSampleEvery = 512 and takes the 32 mixtures starting there. A trailing
// stretch shorter than 32 is dropped.
constexpr std::size_t kSampleEvery = 16;
// Each width must divide kRun, so the groups tile a run exactly and run[t] stays within its 32
// entries.
constexpr std::size_t kGroupWidths[] = {1, 4, 8, 16, 32};

// Requests are listed in blocks: all pairs, then all triples, then all quadruples. Neighbours
// therefore share paints and differ mostly by step, which is what the contiguous runs measure.
// With 15 paints there are 105 pairs × 13 = 1365 pair requests.
std::vector<pm::MixRequest> paletteRequests() {
    const auto& catalogue = pm::PaintCatalog::loadEmbedded();
    std::vector<pm::PaintRgb> rgb;
    for (const char* code : kCodes) {
        const auto* paint = pm::PaintCatalog::findByCode(catalogue, code);
        if (!paint) throw std::runtime_error(std::string("no catalogue paint ") + code);
        const auto color = pm::RgbColor::fromHex(paint->hex);
        rgb.push_back({color.r, color.g, color.b});
    }
    const std::size_t n = rgb.size();
    std::vector<pm::MixRequest> requests;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (int k = 0; k < kSteps; ++k) {
                // The two weights are (100 − x)/100 and x/100, so they sum to one.
                const auto s = pm::mix_plan::pairStep(k, kSteps);
                requests.push_back({{rgb[i], rgb[j]}, {(100 - s.x) / 100, s.x / 100}});
            }
    // Each shape adds kSteps requests. Only the first members.size() ranges of the shape are
    // viewed, and step.raw[m] becomes member m's weight.
    auto addShapes = [&](const auto& shapes, std::vector<std::size_t> members) {
        for (const auto& shape : shapes) {
            for (int k = 0; k < kSteps; ++k) {
                const auto step = pm::mix_plan::gradientStep(std::span(shape.ranges.data(), members.size()), kSteps, k);
                pm::MixRequest request;
                for (std::size_t m = 0; m < members.size(); ++m) {
                    request.colors.push_back(rgb[members[m]]);
                    request.weights.push_back(step.raw[m]);
                }
                requests.push_back(std::move(request));
            }
        }
    };
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) addShapes(pm::mix_plan::kTripleShapes, {i, j, k});
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k)
                for (std::size_t l = k + 1; l < n; ++l) addShapes(pm::mix_plan::kQuadrupleShapes, {i, j, k, l});
    return requests;
}

// Slices the flat weight vector by layout::kRanges[index], so the range must lie within all.
std::span<const float> arrayOf(const std::vector<float>& all, std::size_t index) {
    const auto& range = layout::kRanges[index];
    return std::span(all).subspan(range.begin, range.length);
}

// The inputs of every dense layer for one mixture, as the scalar network computes them.
struct LayerInputs {
    // x[i] is the input of dense layer i, indexed the same way as kOutputsOf and kLayerNames. x[0]
    // is the network input; the others are taken after the steps that feed each layer.
    std::array<std::vector<float>, 7> x;
};

// Replays the forward pass with PaintMixer's own _linear and _reluInPlace, keeping each layer's
// input instead of the final output. The output layer itself is never evaluated, because only its
// input x[6] is counted.
LayerInputs layerInputs(const std::vector<float>& w, const pm::PaintMixer::Input& input) {
    using M = pm::PaintMixer;
    LayerInputs in;
    in.x[0].assign(input.begin(), input.begin() + layout::kInputs);
    auto h = M::_linear(arrayOf(w, layout::kL0W), arrayOf(w, layout::kL0B), in.x[0], layout::kWidth0, layout::kInputs);
    M::_reluInPlace(h);
    in.x[1] = h;
    h = M::_linear(arrayOf(w, layout::kL1W), arrayOf(w, layout::kL1B), h, layout::kWidth1, layout::kWidth0);
    M::_reluInPlace(h);
    in.x[2] = h;
    h = M::_linear(arrayOf(w, layout::kL2W), arrayOf(w, layout::kL2B), h, layout::kWidth1, layout::kWidth1);
    M::_reluInPlace(h);
    // Copied before the scale and offset, so the residual adds the activation from before
    // normalisation.
    const auto skip = h;
    const auto scale = arrayOf(w, layout::kResBn0Scale), offset = arrayOf(w, layout::kResBn0Offset);
    for (std::size_t i = 0; i < h.size(); ++i) {
        // Computed in double and rounded to float once. The ReLU below then decides which units of
        // x[3] are exactly zero.
        h[i] = static_cast<float>(static_cast<double>(h[i]) * scale[i] + static_cast<double>(offset[i]));
    }
    M::_reluInPlace(h);
    in.x[3] = h;
    h = M::_linear(arrayOf(w, layout::kResLaW), arrayOf(w, layout::kResLaB), h, layout::kWidth1, layout::kWidth1);
    M::_reluInPlace(h);
    in.x[4] = h;
    h = M::_linear(arrayOf(w, layout::kResLbW), arrayOf(w, layout::kResLbB), h, layout::kWidth1, layout::kWidth1);
    // No ReLU follows this residual sum, so a unit of x[5] is zero only where the sum comes out
    // exactly zero.
    for (std::size_t i = 0; i < h.size(); ++i) h[i] += skip[i];
    in.x[5] = h;
    h = M::_linear(arrayOf(w, layout::kL3W), arrayOf(w, layout::kL3B), h, layout::kWidth3, layout::kWidth1);
    M::_reluInPlace(h);
    in.x[6] = h;
    return in;
}

// Outputs of each dense layer, so a skipped input saves this many multiply-adds.
constexpr std::array<std::size_t, 7> kOutputsOf = {layout::kWidth0, layout::kWidth1, layout::kWidth1, layout::kWidth1,
                                                   layout::kWidth1, layout::kWidth3, layout::kOutputs};
// Used as counter-name prefixes, giving names such as "l1_w8_%".
const char* const kLayerNames[] = {"l0", "l1", "l2", "resA", "resB", "l3", "out"};

void ZeroWork(benchmark::State& state) {
    // Without the weights asset the benchmark reports an error instead of running. The asset must
    // hold at least kTotalFloats floats in native byte order for the memcpy.
    const auto bytes = hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath);
    if (!bytes) {
        state.SkipWithError("needs the shipped weights");
        return;
    }
    std::vector<float> weights(layout::kTotalFloats);
    std::memcpy(weights.data(), bytes->data(), weights.size() * sizeof(float));
    const auto requests = paletteRequests();

    // skipped[g][layer]: multiply-adds skippable at group width kGroupWidths[g].
    std::array<std::array<double, 7>, std::size(kGroupWidths)> skipped{};
    std::array<double, 7> total{};
    std::size_t sampled = 0;
    for (auto _ : state) {
        // The counts are reset on each iteration, so the counters describe a single pass over the
        // sample.
        skipped = {};
        total = {};
        sampled = 0;
        for (std::size_t first = 0; first + kRun <= requests.size(); first += kRun * kSampleEvery) {
            std::vector<LayerInputs> run;
            for (std::size_t k = first; k < first + kRun; ++k) {
                run.push_back(layerInputs(weights, pm::PaintMixer::buildInput(requests[k].colors, requests[k].weights)));
            }
            sampled += kRun;
            for (std::size_t layer = 0; layer < 7; ++layer) {
                // Every mixture has the same layer widths, so run[0] gives the unit count for the
                // whole run.
                const std::size_t units = run[0].x[layer].size();
                // This is every multiply-add the layer performs for the run. For example, 64 input
                // units × 32 mixtures × 128 outputs = 262144.
                total[layer] += static_cast<double>(units * kRun * kOutputsOf[layer]);
                for (std::size_t g = 0; g < std::size(kGroupWidths); ++g) {
                    const std::size_t width = kGroupWidths[g];
                    for (std::size_t start = 0; start < kRun; start += width) {
                        for (std::size_t u = 0; u < units; ++u) {
                            bool allZero = true;
                            // The scan stops at the first nonzero lane. A unit is skippable for
                            // the group only if it is zero in all width mixtures.
                            for (std::size_t t = start; t < start + width && allZero; ++t) {
                                allZero = run[t].x[layer][u] == 0.0f;
                            }
                            // A skippable unit saves its multiply-adds in every lane. At width 8
                            // with 128 outputs, that is 8 × 128 = 1024.
                            if (allZero) skipped[g][layer] += static_cast<double>(width * kOutputsOf[layer]);
                        }
                    }
                }
            }
        }
    }
    double all = 0;
    for (const double t : total) all += t;
    for (std::size_t g = 0; g < std::size(kGroupWidths); ++g) {
        double sum = 0;
        for (std::size_t layer = 0; layer < 7; ++layer) {
            sum += skipped[g][layer];
            // Per-layer shares are reported only for widths 1 and 8; the overall share is reported
            // for every width.
            if (g == 0 || kGroupWidths[g] == 8) {
                state.counters[std::string(kLayerNames[layer]) + "_w" + std::to_string(kGroupWidths[g]) + "_%"] =
                    100.0 * skipped[g][layer] / total[layer];
            }
        }
        state.counters["all_w" + std::to_string(kGroupWidths[g]) + "_%"] = 100.0 * sum / all;
    }
    // The number of runs sampled × 32.
    state.counters["mixtures_sampled"] = static_cast<double>(sampled);
}

}  // namespace

// A single timed iteration, because the measurement and not its speed is the result.
BENCHMARK(ZeroWork)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

HUELOOM_BENCHMARK_MAIN()
