/*
 * Stores one cache file per palette in a directory, each tagged with an engine fingerprint made
 * from FNV-1a hashes of the mixer weights and the paint catalogue. load and lookup read the whole
 * file and decode it with that fingerprint. lookup returns a hit when the stored signature
 * matches. When paints were taken out it can return narrowed results. Otherwise it returns the
 * file's predictions for reuse. Both are noexcept: any failure is logged and reported as no
 * result. save writes the encoded file atomically and lets its errors propagate.
 */
#include "palette_mixer/generation_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include "common/assets.h"
#include "common/atomic_file.h"
#include "common/log.h"
#include "palette_mixer/generation_cache_format.h"
#include "palette_mixer/generation_narrowing.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_catalog.h"

namespace hueloom::palette_mixer {

namespace {

constexpr const char* kFilePrefix = "palette_cache_";
constexpr const char* kFileSuffix = ".json";

// 64-bit FNV-1a: a change detector, not a security measure.
std::uint64_t fnv1a(std::span<const std::byte> bytes) {
    constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = kOffsetBasis;
    for (std::byte byte : bytes) {
        hash ^= static_cast<std::uint64_t>(byte);
        hash *= kPrime;
    }
    return hash;
}

std::string hex64(std::uint64_t value) {
    char text[17];
    // Sixteen zero-padded lower-case hex digits plus the terminator fill the 17-byte buffer
    // exactly.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool keepsCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool isUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The whole file in one read; nothing when it does not exist.
std::optional<std::vector<std::byte>> readWholeFile(const std::filesystem::path& path) {
    // Only a missing file counts as "no cache"; any other open failure throws and is logged by the
    // callers.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw std::system_error(errno, std::generic_category(), "cannot open");
    }
    // Closes the descriptor on every path out, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw std::system_error(errno, std::generic_category(), "cannot inspect");
    // A directory or device at the cache path is treated as an error, not read.
    if (!S_ISREG(info.st_mode)) throw std::runtime_error("not a regular file");
    std::vector<std::byte> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::system_error(errno, std::generic_category(), "cannot read");
        // End of file before st_size bytes; the resize below keeps only what arrived.
        if (got == 0) break;  // shortened meanwhile: the reader finds it torn
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

// Format "w<16 hex>-c<16 hex>". Any change to either asset changes the fingerprint, so files
// written for other assets no longer decode.
std::string engineFingerprint(std::span<const std::byte> weights, std::span<const std::byte> catalogue) {
    std::string fingerprint = "w";
    fingerprint += hex64(fnv1a(weights));
    fingerprint += "-c";
    fingerprint += hex64(fnv1a(catalogue));
    return fingerprint;
}

std::string shippedEngineFingerprint() {
    const auto weights = assets::find(PaintMixer::kWeightsAssetPath);
    const auto catalogue = assets::find(PaintCatalog::kAssetPath);
    // A missing asset is hashed as zero bytes, so a fingerprint is still produced.
    return engineFingerprint(weights.value_or(std::span<const std::byte>{}),
                             catalogue.value_or(std::span<const std::byte>{}));
}

GenerationCache::GenerationCache(std::filesystem::path directory, std::string fingerprint)
    : directory_(std::move(directory)), fingerprint_(std::move(fingerprint)) {}

// Letters, digits, "_" and "-" are kept and anything else becomes "_". "Café 1" gives
// "palette_cache_Caf__1.json": "é" is two bytes but one "_".
std::string GenerationCache::fileName(std::string_view paletteId) {
    std::string name = kFilePrefix;
    for (std::size_t i = 0; i < paletteId.size(); ++i) {
        const auto c = static_cast<unsigned char>(paletteId[i]);
        if (keepsCharacter(c)) {
            name += static_cast<char>(c);
            continue;
        }
        // One "_" per character, not per byte, for letters such as "é".
        name += '_';
        // Only a lead byte (0xC0 and above) swallows the continuation bytes after it; a stray
        // continuation byte gets its own "_".
        if (c >= 0xC0) {
            while (i + 1 < paletteId.size() && isUtf8Continuation(static_cast<unsigned char>(paletteId[i + 1]))) ++i;
        }
    }
    return name + kFileSuffix;
}

std::filesystem::path GenerationCache::filePath(std::string_view paletteId) const {
    return directory_ / fileName(paletteId);
}

std::optional<GeneratedPaletteData> GenerationCache::load(std::string_view paletteId) const noexcept {
    try {
        const auto bytes = readWholeFile(filePath(paletteId));
        if (!bytes) return std::nullopt;
        // Decodes only the mixes part; a fingerprint mismatch or corrupt file throws and ends up
        // as nullopt.
        return readGenerationCache(*bytes, fingerprint_, CacheParts::Mixes).data;
    } catch (const std::exception& error) {
        try {
            // Nested try because logging can itself throw, and this function is noexcept.
            log::write("GenerationCache: ignoring " + fileName(paletteId) + ": " + error.what());
        } catch (...) {
        }
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

// Without paints or options there is nothing to narrow against, so the result is a hit or reusable
// predictions.
GenerationCache::Lookup GenerationCache::lookup(std::string_view paletteId, std::string_view signature) const noexcept {
    return lookupIn(paletteId, signature, {}, nullptr);
}

GenerationCache::Lookup GenerationCache::lookup(std::string_view paletteId, std::string_view signature,
                                                std::span<const PaintColor> paints,
                                                const GenerationOptions& options) const noexcept {
    return lookupIn(paletteId, signature, paints, &options);
}

GenerationCache::Lookup GenerationCache::lookupIn(std::string_view paletteId, std::string_view signature,
                                                  std::span<const PaintColor> paints,
                                                  const GenerationOptions* options) const noexcept {
    Lookup result;
    try {
        const auto bytes = readWholeFile(filePath(paletteId));
        if (!bytes) return result;
        const GenerationCacheReader file(*bytes, fingerprint_);
        // An exact signature match returns the stored mixes and time, and nothing else is read.
        if (file.signature() == signature) {
            result.hit = GeneratedPaletteData{std::string(file.signature()), file.generatedAt(), file.mixes()};
            return result;
        }
        const auto predictions = file.predictions();
        // Only a palette with paints taken out can be narrowed; for anything
        // else the records are not worth reading.
        const std::size_t before = predictions.paintOkLab.size();
        // Narrowing is tried only with options, fewer paints than the file was built from, and a
        // file holding one mixture per stored paint plus one per prediction entry.
        if (options && paints.size() < before && file.mixtureCount() == before + predictions.entries.size()) {
            // The first `before` mixtures are the stored paints' own, taken in order as the bases.
            std::vector<std::size_t> bases(before);
            for (std::size_t i = 0; i < before; ++i) bases[i] = i;
            // narrowing returns the indices of the mixtures to keep and their predictions; when it
            // declines, control falls through to the reusable predictions.
            if (auto kept = narrowing(predictions, file.mixes(bases), paints, *options)) {
                result.narrowed.emplace();
                result.narrowed->mixes = file.mixes(kept->kept);
                result.narrowed->predictions = std::move(kept->predictions);
                return result;
            }
        }
        result.reusable = std::make_shared<const KnownPredictions>(predictions);
    } catch (const std::exception& error) {
        try {
            log::write("GenerationCache: ignoring " + fileName(paletteId) + ": " + error.what());
        } catch (...) {
        }
        // A fresh Lookup, so nothing partly filled before the failure is returned.
        return Lookup{};
    } catch (...) {
        return Lookup{};
    }
    return result;
}

void GenerationCache::save(std::string_view paletteId, const GeneratedPaletteData& data,
                           const MixturePredictions& predictions) const {
    // The file is rewritten whole with the current fingerprint; encoding or write failures throw
    // to the caller.
    writeFileAtomically(filePath(paletteId), encodeGenerationCache(data, predictions, fingerprint_));
}

}  // namespace hueloom::palette_mixer
