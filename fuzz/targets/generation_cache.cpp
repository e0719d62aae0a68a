// The generation cache's reader: any file content counts as a cached palette
// or as absent, never an exception or a crash. Each input is read twice: as
// it is (the magic, version, length and checksum checks), and with its
// lengths and checksums made right, so that mutations reach the checks of
// every field behind them; what reads then writes and reads back the same.
// fuzz-links: hueloom_core
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "common/errors.h"
#include "fuzz_support.h"
#include "palette_mixer/generation_cache.h"
#include "palette_mixer/generation_cache_format.h"

namespace pm = hueloom::palette_mixer;

namespace {

// Header: magic (8), version (4), byte-order mark (4), main length (8) at 16,
// main checksum (8) at 24; after the main part the predictions' length and
// checksum (8 each) and the predictions.
constexpr std::size_t kHeaderSize = 32;

template <typename T>
T readAt(const std::string& bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

template <typename T>
void writeAt(std::string& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

std::span<const std::byte> bytesOf(const std::string& text, std::size_t from = 0) {
    return std::as_bytes(std::span(text)).subspan(from);
}

std::string withChecksumsMadeRight(std::string bytes) {
    if (bytes.size() < kHeaderSize + 16) return bytes;
    const auto mainLength = readAt<std::uint64_t>(bytes, 16);
    if (mainLength > bytes.size() - kHeaderSize - 16) return bytes;
    const std::size_t mainEnd = kHeaderSize + static_cast<std::size_t>(mainLength);
    writeAt(bytes, 24, pm::generationCacheChecksum(bytesOf(bytes, kHeaderSize).first(mainEnd - kHeaderSize)));
    writeAt(bytes, mainEnd, static_cast<std::uint64_t>(bytes.size() - mainEnd - 16));
    writeAt(bytes, mainEnd + 8, pm::generationCacheChecksum(bytesOf(bytes, mainEnd + 16)));
    return bytes;
}

bool sameData(const pm::GeneratedPaletteData& a, const pm::GeneratedPaletteData& b) {
    return a.signature == b.signature && a.generatedAt == b.generatedAt && a.mixes == b.mixes;
}

void readEveryPart(const std::string& bytes) {
    pm::StoredGeneration mixes;
    pm::StoredGeneration predictions;
    try {
        (void)pm::readGenerationCache(bytesOf(bytes), fuzz_support::kCacheFingerprint, pm::CacheParts::Header);
        mixes = pm::readGenerationCache(bytesOf(bytes), fuzz_support::kCacheFingerprint, pm::CacheParts::Mixes);
        predictions = pm::readGenerationCache(bytesOf(bytes), fuzz_support::kCacheFingerprint, pm::CacheParts::Predictions);
    } catch (const pm::CacheFormatError&) {
        return;
    }
    // A palette that loads is saved again as it is when the painter edits nothing.
    const std::string again = pm::encodeGenerationCache(mixes.data, predictions.predictions, fuzz_support::kCacheFingerprint);
    const auto reread = pm::readGenerationCache(bytesOf(again), fuzz_support::kCacheFingerprint, pm::CacheParts::Mixes);
    const auto rereadPredictions =
        pm::readGenerationCache(bytesOf(again), fuzz_support::kCacheFingerprint, pm::CacheParts::Predictions);
    if (!sameData(reread.data, mixes.data)) std::abort();
    // Predictions are kept by their bits (a NaN among them included): written
    // once more, they give the same bytes.
    if (pm::encodeGenerationCache(reread.data, rereadPredictions.predictions, fuzz_support::kCacheFingerprint) != again) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const pm::GenerationCache cache(fuzz_support::scratchFolder(), std::string(fuzz_support::kCacheFingerprint));
    fuzz_support::writeInputTo(cache.filePath("fuzz"), data, size);
    const auto loaded = cache.load("fuzz");
    if (loaded) {
        for (const auto& mix : loaded->mixes) (void)mix.toJson();
    }
    (void)cache.lookup("fuzz", "401,402,403|13|false|false");
    readEveryPart(withChecksumsMadeRight(std::string(reinterpret_cast<const char*>(data), size)));
    return 0;
}
