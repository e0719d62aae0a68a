#pragma once
// The mixtures of the palette a generate or match command works on, through
// the per-user generation cache the application keeps: a stored run of the
// same paints and settings is read back instead of generated, and a run of
// an edited palette predicts only what the stored one lacks.
#include <filesystem>
#include <optional>
#include <vector>

#include "cli_palette.h"
#include "palette_mixer/mixed_color.h"

namespace hueloom::cli {

// The application's cache folder: "hueloom/generation_cache" in the per-user
// data folder ($XDG_DATA_HOME, else ~/.local/share), where the application
// keeps it; nothing when neither variable is set.
std::optional<std::filesystem::path> generationCacheFolder();

// The palette's mixtures in generation order. Without --no-cache the cache is
// read first and written after a generation; a cache that cannot be read
// counts as absent and one that cannot be written is logged and skipped.
std::vector<palette_mixer::MixedColor> generatedMixes(const GenerationArguments& request);

}  // namespace hueloom::cli
