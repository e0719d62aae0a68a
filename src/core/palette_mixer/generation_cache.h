#pragma once
// The generated mixtures of each palette, kept on disk so that reopening the
// application or switching back to a palette needs no new generation run.
// One JSON file per palette in a folder the caller chooses.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "palette_mixer/generated_palette_data.h"

namespace hueloom::palette_mixer {

// Identifies what the predictions were made with (the network weights and the
// paint catalogue). A cached palette made with other weights or another
// catalogue would show stale colours although its signature still matches.
std::string engineFingerprint(std::span<const std::byte> weights, std::span<const std::byte> catalogue);
// The fingerprint of the weights and catalogue this build ships.
std::string shippedEngineFingerprint();

class GenerationCache {
public:
    // `directory` must exist; `fingerprint` is stored in every file written and
    // a file with another one counts as absent.
    GenerationCache(std::filesystem::path directory, std::string fingerprint);

    // Nothing when the file is missing, unreadable, not valid JSON, not a
    // generated palette, or made with another fingerprint. Never throws.
    std::optional<GeneratedPaletteData> load(std::string_view paletteId) const noexcept;

    // Replaces the palette's file atomically; errors (std::system_error) reach
    // the caller and leave any previous file intact.
    void save(std::string_view paletteId, const GeneratedPaletteData& data) const;

    std::filesystem::path filePath(std::string_view paletteId) const;

    // "palette_cache_" + the id with every character other than an ASCII
    // letter, digit, "_" or "-" replaced by "_" + ".json".
    static std::string fileName(std::string_view paletteId);

private:
    std::filesystem::path directory_;
    std::string fingerprint_;
};

}  // namespace hueloom::palette_mixer
