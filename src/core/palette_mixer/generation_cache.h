#pragma once
// The generated mixtures of each palette, kept on disk so that reopening the
// application or switching back to a palette needs no new generation run.
// One file per palette in a folder the caller chooses, in the binary form of
// generation_cache_format.h (the name keeps its ".json" ending, so a file
// written by an older version, which held JSON text, is read as not a cache
// file and replaced by the next save).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "palette_mixer/generated_palette_data.h"
#include "palette_mixer/generation_options.h"
#include "palette_mixer/known_predictions.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/paint_color.h"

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

    // Nothing when the file is missing, unreadable, torn, not a cache file
    // of this format version, or made with another fingerprint. Never throws.
    std::optional<GeneratedPaletteData> load(std::string_view paletteId) const noexcept;

    // What the palette's file offers a run with `signature`.
    struct Lookup {
        // The stored data when the file was made with this very signature.
        std::optional<GeneratedPaletteData> hit;
        // Otherwise the predictions of the file's own run (made with this
        // engine, for another signature), which an incremental run may reuse;
        // null when there is no usable file.
        std::shared_ptr<const KnownPredictions> reusable;
        // Instead of `reusable`, when asked for a palette the file's palette
        // held with more paints: the file's run narrowed to it, which
        // predicts nothing. It is not saved under the new signature yet.
        std::optional<GenerationRun> narrowed;
    };
    // One read of the file; unusable files count as absent. Never throws.
    Lookup lookup(std::string_view paletteId, std::string_view signature) const noexcept;
    // The same for a run of `paints` with `options` (signature `signature`):
    // when they are the file's palette with paints taken out, the answer is
    // `narrowed`, else as above.
    Lookup lookup(std::string_view paletteId, std::string_view signature, std::span<const PaintColor> paints,
                  const GenerationOptions& options) const noexcept;

    // Replaces the palette's file atomically, with the run's predictions
    // beside the data; errors (std::system_error, FormatError for text that
    // cannot be stored) reach the caller and leave any previous file intact.
    void save(std::string_view paletteId, const GeneratedPaletteData& data,
              const MixturePredictions& predictions = {}) const;

    std::filesystem::path filePath(std::string_view paletteId) const;

    // "palette_cache_" + the id with every character other than an ASCII
    // letter, digit, "_" or "-" replaced by "_" + ".json".
    static std::string fileName(std::string_view paletteId);

private:
    Lookup lookupIn(std::string_view paletteId, std::string_view signature, std::span<const PaintColor> paints,
                    const GenerationOptions* options) const noexcept;

    std::filesystem::path directory_;
    std::string fingerprint_;
};

}  // namespace hueloom::palette_mixer
