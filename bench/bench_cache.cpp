// The generation cache and incremental generation, each beside the version
// it replaces, measured in the same run:
//   * a cache hit (file read to mixtures) and a cache write (mixtures to a
//     file, flushed to the disk and renamed) for 355, 20,485 and 113,765
//     mixtures (4, 10 and 15 paints with triples and quadruples), in the
//     binary form against the JSON document the cache used to hold;
//   * adding a 15th paint to a 14-paint palette and removing it again, with
//     the earlier run's predictions reused, against a full regeneration;
//   * the whole generation of the 15-paint palette, names and Lab included.
#include <benchmark/benchmark.h>

#include "bench_main.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/core/support/random_mixer_weights.h"
#include "common/assets.h"
#include "common/atomic_file.h"
#include "palette_mixer/generation_cache.h"
#include "palette_mixer/generation_cache_format.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/paint_catalog.h"

namespace pm = hueloom::palette_mixer;
namespace fs = std::filesystem;

namespace {

constexpr pm::GenerationOptions kOptions{.includeTertiary = true, .includeQuaternary = true, .steps = 13};
constexpr const char* kFingerprint = "w0123456789abcdef-cfedcba9876543210";
const char* const kCodes[] = {"101", "119", "120", "125", "126", "121", "504", "502", "402",
                              "401", "302", "113", "603", "511", "129"};

std::vector<pm::PaintColor> paints(std::size_t count) {
    std::vector<pm::PaintColor> list;
    const auto& catalogue = pm::PaintCatalog::loadEmbedded();
    for (std::size_t i = 0; i < count; ++i) {
        const auto* paint = pm::PaintCatalog::findByCode(catalogue, kCodes[i]);
        if (!paint) throw std::runtime_error(std::string("no catalogue paint ") + kCodes[i]);
        list.push_back(*paint);
    }
    return list;
}

const pm::PaintMixer& mixer() {
    static const pm::PaintMixer loaded = [] {
        pm::PaintMixer m;
        if (const auto bytes = hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath)) {
            m.loadFromBytes(*bytes);
        } else {
            m.loadFromBytes(hueloom::test::toBytes(hueloom::test::randomMixerFloats(2026)));
        }
        return m;
    }();
    return loaded;
}

const pm::GenerationRun& run(std::size_t paintCount) {
    static std::map<std::size_t, pm::GenerationRun> runs;
    auto found = runs.find(paintCount);
    if (found == runs.end()) {
        found = runs.emplace(paintCount, pm::generatePaletteReusing(paints(paintCount), kOptions, &mixer(), nullptr))
                    .first;
    }
    return found->second;
}

pm::GeneratedPaletteData data(std::size_t paintCount) {
    return {"v3_bench", std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000000)),
            run(paintCount).mixes};
}

const fs::path& folder() {
    static const fs::path path = [] {
        std::string pattern = (fs::temp_directory_path() / "hueloom-bench-cache-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        return fs::path(pattern);
    }();
    return path;
}

// The JSON document the cache held before: the stored data with the engine
// fingerprint beside it, parsed and read back the same way.
std::string jsonText(const pm::GeneratedPaletteData& stored) {
    auto json = stored.toJson();
    json["engineFingerprint"] = kFingerprint;
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
}

pm::GeneratedPaletteData readJson(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto json = nlohmann::ordered_json::parse(text);
    if (json.at("engineFingerprint") != kFingerprint) throw std::runtime_error("fingerprint");
    return pm::GeneratedPaletteData::fromJson(json);
}

void CacheHitBinary(benchmark::State& state) {
    const auto paintCount = static_cast<std::size_t>(state.range(0));
    const pm::GenerationCache cache(folder(), kFingerprint);
    const auto stored = data(paintCount);
    cache.save("hit", stored, run(paintCount).predictions);
    for (auto _ : state) {
        auto loaded = cache.load("hit");
        if (!loaded || loaded->mixes.size() != stored.mixes.size()) state.SkipWithError("no hit");
        benchmark::DoNotOptimize(loaded);
        // Freeing the mixtures is the caller's business, later.
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    if (cache.load("hit")->mixes != stored.mixes) state.SkipWithError("mixtures differ after a round trip");
    state.counters["mixtures"] = static_cast<double>(stored.mixes.size());
    state.counters["MB"] = static_cast<double>(fs::file_size(cache.filePath("hit"))) / 1e6;
}

void CacheHitJsonBefore(benchmark::State& state) {
    const auto paintCount = static_cast<std::size_t>(state.range(0));
    const auto path = folder() / "before.json";
    const auto stored = data(paintCount);
    hueloom::writeFileAtomically(path, jsonText(stored));
    for (auto _ : state) {
        auto loaded = readJson(path);
        benchmark::DoNotOptimize(loaded);
        state.PauseTiming();
        loaded = {};
        state.ResumeTiming();
    }
    state.counters["mixtures"] = static_cast<double>(stored.mixes.size());
    state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

void CacheWriteBinary(benchmark::State& state) {
    const auto paintCount = static_cast<std::size_t>(state.range(0));
    const pm::GenerationCache cache(folder(), kFingerprint);
    const auto stored = data(paintCount);
    for (auto _ : state) cache.save("write", stored, run(paintCount).predictions);
    state.counters["mixtures"] = static_cast<double>(stored.mixes.size());
}

void CacheWriteJsonBefore(benchmark::State& state) {
    const auto paintCount = static_cast<std::size_t>(state.range(0));
    const auto stored = data(paintCount);
    for (auto _ : state) hueloom::writeFileAtomically(folder() / "before.json", jsonText(stored));
    state.counters["mixtures"] = static_cast<double>(stored.mixes.size());
}

// A palette edit as the application meets it: the earlier run's file is read
// for what it offers the new palette (its run narrowed when paints were only
// taken out, else its predictions), then the new palette is generated
// reusing them. `narrowing` false shows the earlier way, which always
// generated reusing the predictions.
void EditReusingPredictions(benchmark::State& state, std::size_t before, std::size_t after, bool narrowing) {
    const pm::GenerationCache cache(folder(), kFingerprint);
    cache.save("edit", data(before), run(before).predictions);
    const auto palette = paints(after);
    const auto edit = [&] {
        auto lookup = narrowing ? cache.lookup("edit", "v3_other", palette, kOptions) : cache.lookup("edit", "v3_other");
        if (lookup.narrowed) return std::move(*lookup.narrowed);
        if (!lookup.reusable) throw std::runtime_error("nothing to reuse");
        return pm::generatePaletteReusing(palette, kOptions, &mixer(), lookup.reusable.get());
    };
    std::size_t predicted = 0;
    for (auto _ : state) {
        auto edited = edit();
        predicted = edited.predictedCount;
        benchmark::DoNotOptimize(edited.mixes.data());
        // Freeing the mixtures is the caller's business, later, as for a hit.
        state.PauseTiming();
        edited = {};
        state.ResumeTiming();
    }
    if (edit().mixes != run(after).mixes) state.SkipWithError("the edited result differs from a full regeneration");
    state.counters["predicted"] = static_cast<double>(predicted);
    state.counters["mixtures"] = static_cast<double>(run(after).mixes.size());
}

void AddFifteenthPaint(benchmark::State& state) { EditReusingPredictions(state, 14, 15, true); }
void RemoveFifteenthPaint(benchmark::State& state) { EditReusingPredictions(state, 15, 14, true); }
void RemoveFifteenthPaintBefore(benchmark::State& state) { EditReusingPredictions(state, 15, 14, false); }

// The full regeneration each edit used to cost.
void RegenerateFull(benchmark::State& state) {
    const auto palette = paints(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(pm::generatePalette(palette, kOptions, &mixer()));
}

}  // namespace

BENCHMARK(CacheHitBinary)->Arg(4)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CacheHitJsonBefore)->Arg(4)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CacheWriteBinary)->Arg(4)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CacheWriteJsonBefore)->Arg(4)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AddFifteenthPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RemoveFifteenthPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RemoveFifteenthPaintBefore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RegenerateFull)->Arg(14)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

HUELOOM_BENCHMARK_MAIN()
