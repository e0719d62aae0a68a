// The whole-picture filters on a 2048 × 2048 photograph-like picture: each
// fast filter next to its literal one-pixel-at-a-time formula, in the same
// run. The "ratio" counter on a literal run is its time divided by the fast
// run's time (how many times faster the fast filter is).
#include <benchmark/benchmark.h>

#include "common/memory_reuse.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "core_reference/literal_filters.h"
#include "imaging/artistic_filters.h"
#include "imaging/color_index.h"
#include "imaging/paint_range.h"
#include "imaging/posterization.h"
#include "synthetic_picture.h"

namespace {

namespace im = hueloom::imaging;
using Bytes = std::vector<std::uint8_t>;

// Side of the square test picture, also handed to the cutout filters as their width and height.
constexpr int kSide = 2048;

// Built on first use and then shared by every benchmark and by the colour count in main, so each
// filter reads the same pixels.
const im::PixelBuffer& photograph() {
    static const im::PixelBuffer picture = hueloom::testing::syntheticPhotograph(kSide, kSide);
    return picture;
}

// Seconds per run of each fast filter, filled when its benchmark runs first.
std::map<std::string, double>& fastSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

// The fast filters' outputs, kept to check the literal versions against.
std::map<std::string, Bytes>& fastOutputs() {
    static std::map<std::string, Bytes> outputs;
    return outputs;
}

// Times each call to the filter itself, so loop bookkeeping stays out of the total. A literal run
// gets "identical" and "ratio" only if the fast run of the same name has already stored its output
// and time; otherwise those counters are left out.
void runFilter(benchmark::State& state, const std::string& name, bool literal,
               const std::function<Bytes(const Bytes&)>& filter) {
    const Bytes& input = photograph().bytes;
    double total = 0;
    Bytes out;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        out = filter(input);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.data());
    }
    // Only the last iteration's output is kept, since every iteration filters the same input.
    if (!literal) {
        fastOutputs()[name] = std::move(out);
    } else if (fastOutputs().count(name) != 0) {
        // 1 when the fast filter gave the literal bytes.
        state.counters["identical"] = out == fastOutputs()[name] ? 1 : 0;
    }
    // Example: 0.5 s over 10 runs gives 0.05 s, shown as 50 ms; a literal run of 2.0 s then has a
    // ratio of 2.0 / 0.05 = 40.
    const double perRun = total / static_cast<double>(state.iterations());
    state.counters["ms"] = perRun * 1000;
    if (!literal) {
        fastSeconds()[name] = perRun;
    } else if (fastSeconds().count(name) != 0) {
        state.counters["ratio"] = perRun / fastSeconds()[name];
    }
    // The input is RGBA, four bytes per pixel, so each run counts 2048 × 2048 = 4,194,304 items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.size() / 4));
}

// The fast benchmark is registered before the literal one so that, in the default order, it runs
// first and leaves the output and time the literal run compares against. The name is captured by
// value because the lambdas outlive this call.
void registerPair(const std::string& name, std::function<Bytes(const Bytes&)> fast,
                  std::function<Bytes(const Bytes&)> literal) {
    benchmark::RegisterBenchmark(("Fast/" + name).c_str(), [name, fast](benchmark::State& state) {
        runFilter(state, name, false, fast);
    })->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);
    benchmark::RegisterBenchmark(("Literal/" + name).c_str(), [name, literal](benchmark::State& state) {
        runFilter(state, name, true, literal);
    })->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
}

void registerAll() {
    // The cutout filters need the picture size, which the byte-only filter signature cannot carry,
    // so the lambdas capture it.
    const int w = kSide, h = kSide;
    registerPair(
        "Posterize8", [](const Bytes& in) { return im::posterizeLuminosity(in, 8); },
        [](const Bytes& in) { return im::literal::posterizeLuminosity(in, 8); });
    registerPair(
        "PaintRange", [](const Bytes& in) { return im::compressPaintRange(in, 6.0, 97.0); },
        [](const Bytes& in) { return im::literal::compressPaintRange(in, 6.0, 97.0); });
    registerPair(
        "Notan50", [](const Bytes& in) { return im::notanFilter(in, 50.0); },
        [](const Bytes& in) { return im::literal::notanFilter(in, 50.0); });
    registerPair(
        "Quantize8", [](const Bytes& in) { return im::quantizationFilter(in, 8); },
        [](const Bytes& in) { return im::literal::quantizeToPalette(in, 8); });
    registerPair(
        "Cutout4Colors4Edge", [w, h](const Bytes& in) { return im::cutoutFilter(in, w, h, 4, 4); },
        [w, h](const Bytes& in) { return im::literal::cutoutFilter(in, w, h, 4, 4); });
    registerPair(
        "Cutout14Colors10Edge", [w, h](const Bytes& in) { return im::cutoutFilter(in, w, h, 14, 10); },
        [w, h](const Bytes& in) { return im::literal::cutoutFilter(in, w, h, 14, 10); });
}

}  // namespace

int main(int argc, char** argv) {
    hueloom::keepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    registerAll();
    // This builds the shared picture before any benchmark runs, so its construction is never timed
    // inside the first fast run.
    const im::ColorIndex colors(photograph().bytes);
    benchmark::AddCustomContext("picture", std::to_string(kSide) + " x " + std::to_string(kSide) + ", " +
                                               std::to_string(colors.size()) + " distinct colours");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
