// The paint mixer on the batch a generation run of a 15-paint palette asks
// for (13 steps, pairs, triples and quadruples: 113,765 mixtures):
//   * the literal scalar path (`mix`) on one thread,
//   * the batched path (`mixBatch`) on every core, per instruction set,
//   * the machine's peak double multiply-add rate on every core, per
//     instruction set, from independent multiply-add chains,
// then a summary: batched time with and without the units that are zero
// across a tile left out ("batched" and "dense"), the speed-up over the scalar
// path, and the share of the peak each reaches (counted on the dense work).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "bench_mixer.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace hueloom::bench {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Independent chains, enough to cover the multiply-add latency on every pipe.
#if HWY_TARGET <= HWY_AVX3
constexpr std::size_t kChains = 24;
#else
constexpr std::size_t kChains = 12;
#endif

// Runs `rounds` × kChains multiply-adds of full vectors; returns the lane
// count per vector so the caller can count lane operations.
std::size_t peakChains(std::uint64_t rounds, double* sink) {
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    V acc[kChains];
    for (std::size_t k = 0; k < kChains; ++k) acc[k] = hn::Set(d, 1.0 + static_cast<double>(k) * 1e-3);
    // x·m + a converges to a / (1 − m): no overflow, no denormals.
    const V m = hn::Set(d, 0.999999);
    const V a = hn::Set(d, 1e-6);
    for (std::uint64_t r = 0; r < rounds; ++r) {
#pragma GCC unroll 32
        for (std::size_t k = 0; k < kChains; ++k) acc[k] = hn::MulAdd(acc[k], m, a);
    }
    V total = acc[0];
    for (std::size_t k = 1; k < kChains; ++k) total = hn::Add(total, acc[k]);
    *sink = hn::GetLane(total);
    return hn::Lanes(d) * kChains;
}

}  // namespace HWY_NAMESPACE
}  // namespace hueloom::bench
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <benchmark/benchmark.h>

#include "common/memory_reuse.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <hwy/targets.h>

#include "common/assets.h"
#include "palette_mixer/neural/batch_kernel.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/neural/weight_layout.h"

namespace hueloom::bench {
HWY_EXPORT(peakChains);

namespace pm = palette_mixer;

constexpr std::size_t kPaints = 15;
constexpr int kSteps = 13;
// Multiply-adds of one evaluation that contribute to its result (the dense
// layers plus the normalisation).
namespace layout = pm::weight_layout;
constexpr double kMultiplyAddsPerEvaluation =
    layout::kInputs * layout::kWidth0 + layout::kWidth0 * layout::kWidth1 + 3 * layout::kWidth1 * layout::kWidth1 +
    layout::kWidth1 * layout::kWidth3 + layout::kWidth3 * layout::kOutputs + layout::kWidth1;
constexpr std::uint64_t kPeakRounds = 20'000'000;

double unitInterval(std::mt19937& rng) { return static_cast<double>(rng()) / 4294967296.0; }

// The shipped weights when they exist: how much work the kernel may skip (the
// units that are zero across a tile) depends on the trained values. Else
// fan-in-scaled random weights, whose cost without skipping is the same.
pm::PaintMixer benchMixer() {
    if (const auto shipped = hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath)) {
        pm::PaintMixer mixer;
        mixer.loadFromBytes(*shipped);
        return mixer;
    }
    std::mt19937 rng(2024);
    std::vector<float> floats(pm::weight_layout::kTotalFloats);
    for (auto& f : floats) f = static_cast<float>((2 * unitInterval(rng) - 1) * 0.1);
    for (std::size_t i = 0; i < layout::kWidth1; ++i) floats[layout::kRanges[layout::kResBn0Scale].begin + i] = 1;
    pm::PaintMixer mixer;
    mixer._loadFromFloat32List(floats);
    return mixer;
}

// One gradient of `paints` with [start, end] shares per paint, as generation walks it.
void addGradient(std::vector<pm::MixRequest>& out, const std::vector<pm::PaintRgb>& paints,
                 const std::vector<std::pair<double, double>>& ranges) {
    const double cap = 100.0 - static_cast<double>(paints.size() - 1);
    for (int i = 0; i < kSteps; ++i) {
        const double t = static_cast<double>(i) / (kSteps - 1);
        pm::MixRequest request{paints, {}};
        for (const auto& [start, end] : ranges) request.weights.push_back(std::clamp(start + (end - start) * t, 1.0, cap));
        out.push_back(std::move(request));
    }
}

std::vector<pm::MixRequest> generationBatch() {
    std::mt19937 rng(15);
    std::vector<pm::PaintRgb> palette(kPaints);
    for (auto& c : palette) c = {static_cast<int>(rng() % 256), static_cast<int>(rng() % 256), static_cast<int>(rng() % 256)};
    using Ranges = std::vector<std::pair<double, double>>;
    const Ranges triples[] = {{{80, 20}, {15, 45}, {5, 35}}, {{15, 40}, {80, 20}, {5, 40}},
                              {{10, 35}, {10, 35}, {80, 30}}, {{50, 20}, {30, 45}, {20, 35}}};
    const Ranges quads[] = {{{70, 25}, {15, 30}, {10, 25}, {5, 20}}, {{15, 25}, {70, 25}, {10, 30}, {5, 20}},
                            {{10, 25}, {15, 25}, {70, 30}, {5, 20}}, {{10, 25}, {10, 25}, {10, 25}, {70, 25}},
                            {{40, 20}, {30, 25}, {20, 30}, {10, 25}}};
    std::vector<pm::MixRequest> batch;
    for (const auto& c : palette) batch.push_back({{c}, {1}});
    for (std::size_t i = 0; i < kPaints; ++i)
        for (std::size_t j = i + 1; j < kPaints; ++j) addGradient(batch, {palette[i], palette[j]}, {{99, 1}, {1, 99}});
    for (std::size_t i = 0; i < kPaints; ++i)
        for (std::size_t j = i + 1; j < kPaints; ++j)
            for (std::size_t k = j + 1; k < kPaints; ++k)
                for (const auto& r : triples) addGradient(batch, {palette[i], palette[j], palette[k]}, r);
    for (std::size_t i = 0; i < kPaints; ++i)
        for (std::size_t j = i + 1; j < kPaints; ++j)
            for (std::size_t k = j + 1; k < kPaints; ++k)
                for (std::size_t l = k + 1; l < kPaints; ++l)
                    for (const auto& r : quads) addGradient(batch, {palette[i], palette[j], palette[k], palette[l]}, r);
    return batch;
}

struct Shared {
    pm::PaintMixer mixer = benchMixer();
    std::vector<pm::MixRequest> batch = generationBatch();
};
Shared& shared() {
    static Shared s;
    return s;
}

// Seconds per run of each measurement, for the summary.
std::map<std::string, double> g_seconds;
// The same in processor time summed over threads: on a machine shared with
// other work, wall time measures the neighbours as much as the code.
std::map<std::string, double> g_cpuSeconds;

double processCpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void BM_ScalarMixOneThread(benchmark::State& state) {
    const auto& s = shared();
    const auto& mixer = s.mixer;
    for (auto _ : state) {
        const double cpuStart = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (const auto& request : s.batch) benchmark::DoNotOptimize(mixer.mix(request.colors, request.weights));
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        g_seconds["scalar"] = elapsed.count();
        g_cpuSeconds["scalar"] = processCpuSeconds() - cpuStart;
    }
    state.counters["mixtures"] = static_cast<double>(s.batch.size());
}

// `skipping`: units zero across a tile left out (the kernel's default);
// without it every unit is visited, as the kernel did before.
void BM_BatchedMixAllCores(benchmark::State& state, std::int64_t target, bool skipping) {
    auto& s = shared();
    s.mixer._setZeroSkipping(skipping);
    const std::string label = std::string(skipping ? "batched " : "dense ") + hwy::TargetName(target);
    hwy::SetSupportedTargetsForTest(target);
    double best = 1e300, bestCpu = 1e300;
    for (auto _ : state) {
        const double cpuStart = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(s.mixer.mixBatch(s.batch));
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        best = std::min(best, elapsed.count());
        bestCpu = std::min(bestCpu, processCpuSeconds() - cpuStart);
    }
    hwy::SetSupportedTargetsForTest(0);
    s.mixer._setZeroSkipping(true);
    g_seconds[label] = best;
    g_cpuSeconds[label] = bestCpu;
    state.counters["mixtures"] = static_cast<double>(s.batch.size());
}

void BM_PeakMultiplyAddAllCores(benchmark::State& state, std::int64_t target) {
    hwy::SetSupportedTargetsForTest(target);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    double best = 0, bestCpu = 0;
    for (auto _ : state) {
        const double cpuStart = processCpuSeconds();
        std::vector<double> sinks(threads);
        std::vector<std::size_t> lanes(threads);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] { lanes[t] = HWY_DYNAMIC_DISPATCH(peakChains)(kPeakRounds, &sinks[t]); });
        }
        for (auto& w : workers) w.join();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        benchmark::DoNotOptimize(sinks);
        const double work = static_cast<double>(kPeakRounds) * static_cast<double>(lanes[0]) * threads;
        best = std::max(best, work / elapsed.count());
        bestCpu = std::max(bestCpu, work / (processCpuSeconds() - cpuStart));
    }
    hwy::SetSupportedTargetsForTest(0);
    state.counters["GFMA/s"] = best / 1e9;
    g_seconds[std::string("peak ") + hwy::TargetName(target)] = 1.0 / best;  // seconds per lane multiply-add
    g_cpuSeconds[std::string("peak ") + hwy::TargetName(target)] = 1.0 / bestCpu;
}

void printSummary() {
    const double mixtures = static_cast<double>(shared().batch.size());
    std::printf("\nSummary (%.0f mixtures, %u threads)\n", mixtures, std::max(1u, std::thread::hardware_concurrency()));
    const auto scalar = g_seconds.find("scalar");
    if (scalar != g_seconds.end()) std::printf("  scalar mix, one thread: %.3f s\n", scalar->second);
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        const std::string name = hwy::TargetName(target);
        for (const char* kind : {"dense", "batched"}) {
            const auto batched = g_seconds.find(kind + (" " + name));
            if (batched == g_seconds.end()) continue;
            std::printf("  %-7s %-7s all cores: %.3f s", name.c_str(), kind, batched->second);
            if (scalar != g_seconds.end()) std::printf(", %.1fx the scalar path", scalar->second / batched->second);
            const auto peak = g_seconds.find("peak " + name);
            if (peak != g_seconds.end()) {
                // Counted as the dense work: with units skipped this is the
                // rate a kernel visiting every unit would need to match.
                const double achieved = mixtures * kMultiplyAddsPerEvaluation / batched->second;
                std::printf(", %.1f GFMA/s = %.0f%% of the measured peak %.1f GFMA/s", achieved / 1e9,
                            100.0 * achieved * peak->second, 1e-9 / peak->second);
            }
            std::printf("\n");
            const auto scalarCpu = g_cpuSeconds.find("scalar");
            const auto batchedCpu = g_cpuSeconds.find(kind + (" " + name));
            const auto peakCpu = g_cpuSeconds.find("peak " + name);
            if (batchedCpu == g_cpuSeconds.end()) continue;
            std::printf("                  processor time: %.3f core-s", batchedCpu->second);
            if (scalarCpu != g_cpuSeconds.end()) {
                std::printf(", scalar %.3f core-s (%.1fx per core)", scalarCpu->second,
                            scalarCpu->second / batchedCpu->second);
            }
            if (peakCpu != g_cpuSeconds.end()) {
                std::printf(", %.0f%% of the peak per core-second",
                            100.0 * mixtures * kMultiplyAddsPerEvaluation / batchedCpu->second * peakCpu->second);
            }
            std::printf("\n");
        }
    }
}

}  // namespace hueloom::bench

int main(int argc, char** argv) {
    hueloom::keepFreedMemoryForReuse();
    using namespace hueloom::bench;
    benchmark::RegisterBenchmark("ScalarMix/OneThread", BM_ScalarMixOneThread)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        const std::string name = hwy::TargetName(target);
        benchmark::RegisterBenchmark(("PeakMultiplyAdd/AllCores/" + name).c_str(), BM_PeakMultiplyAddAllCores, target)
            ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DenseMix/AllCores/" + name).c_str(), BM_BatchedMixAllCores, target, false)
            ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BatchedMix/AllCores/" + name).c_str(), BM_BatchedMixAllCores, target, true)
            ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
#endif  // HWY_ONCE
