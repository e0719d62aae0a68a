// Writes the generation cache target's binary seeds with the cache's own
// writer, so they pass its magic, version, length and checksum checks and
// reach the field checks behind them:
//     cmake --build build/fuzz --target generation_cache_seeds
//     build/fuzz/fuzz/generation_cache_seeds fuzz/corpus/generation_cache
// The same build writes the same bytes (the palette and its time are fixed).
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "fuzz_support.h"
#include "palette_mixer/generation_cache_format.h"

namespace pm = hueloom::palette_mixer;

namespace {

pm::MixedColor mixture(const char* hex, pm::LabColor lab, const char* name, const char* category, pm::RecipeParts parts) {
    pm::MixedColor mix;
    mix.hex = hex;
    mix.lab = lab;
    mix.name = name;
    mix.category = category;
    mix.mix = std::move(parts);
    return mix;
}

pm::GeneratedPaletteData threeMixes() {
    pm::GeneratedPaletteData data;
    data.signature = "401,402,403|13|false|false";
    data.generatedAt = std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000000));
    data.mixes = {
        mixture("#F4F1EA", {95.5, 0.25, 3.0}, "Titanium White", "single", {{"401", 100}}),
        mixture("#6B4F3A", {35.0, 8.5, 20.0}, "Umber + White", "pair", {{"402", 75}, {"401", 25}}),
        mixture("#334455", {28.0, -2.0, -15.0}, "Blue · Umber · White", "triple", {{"403", 50}, {"401", 25}, {"402", 25}}),
    };
    return data;
}

pm::MixturePredictions twoPredictions() {
    pm::MixturePredictions predictions;
    predictions.paintOkLab = {{0.98f, 0.0f, 0.01f}, {0.42f, 0.03f, 0.05f}, {0.35f, -0.02f, -0.12f}};
    pm::MixturePredictions::Entry pair;
    pair.paint = {0, 1, pm::MixturePredictions::kNoPaint, pm::MixturePredictions::kNoPaint};
    pair.fraction = {0.25f, 0.75f, 0.0f, 0.0f};
    pair.rgb = {107, 79, 58};
    pm::MixturePredictions::Entry triple;
    triple.paint = {0, 1, 2, pm::MixturePredictions::kNoPaint};
    triple.fraction = {0.25f, 0.25f, 0.5f, 0.0f};
    triple.rgb = {51, 68, 85};
    predictions.entries = {pair, triple};
    return predictions;
}

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeSeeds(const std::filesystem::path& folder) {
    const auto fingerprint = fuzz_support::kCacheFingerprint;
    const std::string whole = pm::encodeGenerationCache(threeMixes(), twoPredictions(), fingerprint);
    write(folder / "three_mixes.bin", whole);

    pm::GeneratedPaletteData empty = threeMixes();
    empty.mixes.clear();
    write(folder / "no_mixes_no_predictions.bin", pm::encodeGenerationCache(empty, {}, fingerprint));
    write(folder / "other_fingerprint.bin", pm::encodeGenerationCache(threeMixes(), {}, "other-weights"));
    // Cut inside the records: a file a crash left half written.
    write(folder / "torn.bin", whole.substr(0, whole.size() / 2));
    // The version right after the magic, one ahead of what this build reads.
    std::string bumped = whole;
    const std::uint32_t nextVersion = pm::kGenerationCacheFormatVersion + 1;
    std::memcpy(bumped.data() + 8, &nextVersion, sizeof nextVersion);
    write(folder / "next_version.bin", bumped);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: generation_cache_seeds FOLDER\n";
        return 2;
    }
    try {
        writeSeeds(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "generation_cache_seeds: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
