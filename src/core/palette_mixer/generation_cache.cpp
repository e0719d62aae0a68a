#include "palette_mixer/generation_cache.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "common/assets.h"
#include "common/atomic_file.h"
#include "common/log.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_catalog.h"

namespace hueloom::palette_mixer {

namespace {

constexpr const char* kFilePrefix = "palette_cache_";
constexpr const char* kFileSuffix = ".json";
// Beside the three keys of the stored data; older files without it are stale.
constexpr const char* kFingerprintKey = "engineFingerprint";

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
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool keepsCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool isUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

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
    return engineFingerprint(weights.value_or(std::span<const std::byte>{}),
                             catalogue.value_or(std::span<const std::byte>{}));
}

GenerationCache::GenerationCache(std::filesystem::path directory, std::string fingerprint)
    : directory_(std::move(directory)), fingerprint_(std::move(fingerprint)) {}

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
        const auto path = filePath(paletteId);
        std::ifstream file(path, std::ios::binary);
        if (!file) return std::nullopt;
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (file.bad()) throw std::runtime_error("read error");
        const auto json = nlohmann::ordered_json::parse(text);
        if (!json.is_object()) throw std::runtime_error("not an object");
        auto fingerprint = json.find(kFingerprintKey);
        if (fingerprint == json.end() || !fingerprint->is_string() || *fingerprint != fingerprint_) {
            log::write("GenerationCache: " + path.filename().string() + " was made with other weights or paints");
            return std::nullopt;
        }
        return GeneratedPaletteData::fromJson(json);
    } catch (const std::exception& error) {
        try {
            log::write("GenerationCache: ignoring " + fileName(paletteId) + ": " + error.what());
        } catch (...) {
        }
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

void GenerationCache::save(std::string_view paletteId, const GeneratedPaletteData& data) const {
    auto json = data.toJson();
    json[kFingerprintKey] = fingerprint_;
    // Strict: a name that is not valid UTF-8 must fail here, not write a file
    // that can never be read back.
    writeFileAtomically(filePath(paletteId), json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict));
}

}  // namespace hueloom::palette_mixer
