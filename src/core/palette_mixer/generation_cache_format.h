#pragma once
// The bytes of a generation cache file: a binary form of GeneratedPaletteData
// made to be read back in a few milliseconds even for a hundred thousand
// mixtures, with the predictions a later run of an edited palette may reuse.
//
// Layout (little-endian, as written by this build only):
//   header       "HLGCACHE", u32 format version, u32 byte-order mark
//                0x01020304, u64 length and u64 checksum of the main part
//   main part    fingerprint, signature (u32 length + bytes each), i64
//                generatedAt in milliseconds; u32 category count, the
//                categories (u16 length + bytes); u32 mixture count, one u32
//                offset per mixture into the records, u64 records length,
//                the records
//   record       hex (u8 length + bytes), name (u16 length + bytes), u32
//                category number, L, a, b (f64), u8 part count, each part a
//                code (u8 length + bytes) and an i32 percent
//   predictions  u64 length, u64 checksum, then u32 paint count, three f32
//                per paint, u32 entry count, each entry four u16 paint
//                numbers (0xFFFF: no paint), four f32 fractions, three u8
//                channels
// The per-mixture offsets let the records be decoded on several cores; the
// predictions come last, with their own checksum, so that a cache hit never
// reads them.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "palette_mixer/generated_palette_data.h"
#include "palette_mixer/known_predictions.h"

namespace hueloom::palette_mixer {

// Raised by the reader for bytes that are not a whole cache file of this
// format version made with the expected engine fingerprint.
class CacheFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::uint32_t kGenerationCacheFormatVersion = 1;

// The file's bytes. FormatError for text that cannot be written (a string
// that is not valid UTF-8 or is longer than its length field).
std::string encodeGenerationCache(const GeneratedPaletteData& data, const MixturePredictions& predictions,
                                  std::string_view fingerprint);

// What a file holds, as far as it was asked for.
struct StoredGeneration {
    GeneratedPaletteData data;  // mixes left empty unless asked for
    MixturePredictions predictions;  // empty unless asked for
};

enum class CacheParts {
    Header,             // signature and time only
    Mixes,              // and the mixtures
    Predictions,        // the signature, the time and the predictions
};

// A cache file checked once, then read in parts as they are needed. The
// constructor checks the magic, the version, the lengths, the checksum and
// the fingerprint and throws CacheFormatError on the first thing that is
// wrong; every read bounds-checks what it reads and never reads outside the
// bytes, which must outlive the reader. Safe on any input.
class GenerationCacheReader {
public:
    GenerationCacheReader(std::span<const std::byte> bytes, std::string_view fingerprint);

    std::string_view signature() const { return signature_; }
    std::chrono::system_clock::time_point generatedAt() const { return generatedAt_; }
    std::size_t mixtureCount() const { return mixtureCount_; }

    // Every mixture, in the file's order.
    std::vector<MixedColor> mixes() const;
    // The mixtures numbered in `which` (from 0, in the file's order), in the
    // order of `which`; CacheFormatError for a number the file does not hold.
    std::vector<MixedColor> mixes(std::span<const std::size_t> which) const;
    // The run's predictions, after checking their own checksum.
    MixturePredictions predictions() const;

private:
    std::string_view signature_;
    std::chrono::system_clock::time_point generatedAt_;
    std::vector<std::string_view> categories_;
    std::size_t mixtureCount_ = 0;
    const std::byte* offsets_ = nullptr;
    std::span<const std::byte> records_;
    std::span<const std::byte> predictionBytes_;
    std::uint64_t predictionsChecksum_ = 0;
};

// Reads `bytes` as a cache file. Checks the magic, the version, the length,
// the checksum and the fingerprint first, then bounds-checks every field it
// reads and refuses what the writer would not store (text that is not UTF-8)
// and colour components that are not finite numbers; throws CacheFormatError
// on the first thing that is wrong and never reads outside `bytes`. Safe on
// any input.
StoredGeneration readGenerationCache(std::span<const std::byte> bytes, std::string_view fingerprint,
                                     CacheParts parts = CacheParts::Mixes);

// The checksum the header holds for a payload (a fast 64-bit mixing hash; it
// detects damage, not tampering).
std::uint64_t generationCacheChecksum(std::span<const std::byte> payload);

}  // namespace hueloom::palette_mixer
