#pragma once
// The palette a generate or match command works on: --palette ID (a preset)
// or --codes C1,C2,… resolved in the catalogue, plus the generation settings.
#include <string>
#include <vector>

#include "cli_support.h"
#include "palette_mixer/generation_options.h"
#include "palette_mixer/paint_color.h"
#include "palette_mixer/prepared_mixes.h"

namespace hueloom::cli {

struct PaletteArguments {
    // The preset's id, or for --codes an id made from the list, in its order.
    std::string paletteId;
    std::vector<std::string> codes;  // as given or as the preset lists them
    std::vector<palette_mixer::PaintColor> paints;
};

// Reads --palette / --codes alone. CliError (bad input) for an unknown
// preset or code.
PaletteArguments readPaletteArguments(Arguments& arguments);

struct GenerationArguments {
    // The preset's id (the application's cache file of that palette), or
    // for --codes an id made from the list, in its order.
    std::string paletteId;
    std::vector<std::string> codes;  // as given or as the preset lists them
    std::vector<palette_mixer::PaintColor> paints;
    // Steps as given (the generation clamps them); triples and quadruples
    // only when their flags are given.
    palette_mixer::GenerationOptions options{.includeTertiary = false, .includeQuaternary = false};
    bool useCache = true;  // off with --no-cache
};

// Reads --palette / --codes, --steps, --tertiary, --quaternary, --no-cache
// and --verbose (which sends the engine's log lines to stderr). CliError
// (bad input) for an unknown preset or code, a bad step count, or a palette
// whose generation would be unreasonably large.
GenerationArguments readGenerationArguments(Arguments& arguments);

// The palette's mixtures generated (as the application generates them) and
// prepared for picks. CliError (failure) when the generation was superseded.
palette_mixer::PreparedMixes generatePrepared(const GenerationArguments& request);

// Flags the generation commands accept (for Arguments' constructor).
std::vector<std::string> generationFlags();

}  // namespace hueloom::cli
