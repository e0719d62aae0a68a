/*
 * Turns --palette or --codes into a palette id, its codes and their catalogue paints, then adds
 * the generation settings. Before any generation starts, it refuses a palette whose mixture count
 * would pass a fixed ceiling. generatePrepared hands the finished arguments to the cached
 * generation and pairs the mixtures with the paints for picking. These readers only consume
 * options; rejecting names nobody asked for is left to requireAllConsumed.
 */
#include "cli_palette.h"

#include "cli_generation.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/log.h"
#include "palette_mixer/generation_service.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/palette.h"

namespace hueloom::cli {

namespace {

// Far above any real palette (15 paints with every option make 113,765), low
// enough that a mistyped list of 100 codes is refused instead of filling memory.
constexpr std::uint64_t kMaxMixtures = 2'000'000;

// Searches the presets one by one by id. An unknown id throws CliError with the default bad-input
// exit code.
std::vector<std::string> presetCodes(const std::string& id) {
    for (const auto& preset : palette_mixer::palettePresets()) {
        if (preset.id == id) return preset.codes;
    }
    throw CliError("unknown palette \"" + id + "\"");
}

// The cache file of a --codes palette: one per list, the order included (it
// orders the mixtures), short whatever the list's length.
std::string codesPaletteId(const std::vector<std::string>& codes) {
    // Mixes every byte of each code, followed by a comma, into a 64-bit value: xor, then multiply
    // with unsigned wrap-around. The comma keeps ["ab", "c"] and ["a", "bc"] apart, and reordering
    // the same codes gives a different id.
    std::uint64_t hash = 14695981039346656037ull;
    for (const auto& code : codes) {
        for (const char c : code + ",") {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    }
    // Sixteen hex digits plus the terminator. %016llx pads with zeros, so every id has the same
    // length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("cli_codes_") + text;
}

}  // namespace

std::vector<std::string> generationFlags() { return {"tertiary", "quaternary", "no-cache", "verbose"}; }

palette_mixer::PreparedMixes generatePrepared(const GenerationArguments& request) {
    // Through the per-user generation cache, as generate and match do.
    return palette_mixer::PreparedMixes(
        std::make_shared<const std::vector<palette_mixer::MixedColor>>(generatedMixes(request)), request.paints);
}

PaletteArguments readPaletteArguments(Arguments& arguments) {
    PaletteArguments result;
    const auto palette = arguments.option("palette");
    const auto codes = arguments.option("codes");
    // Both options present or both absent compare equal, so this one test rejects either case.
    if (palette.has_value() == codes.has_value()) throw CliError("give exactly one of --palette and --codes");
    if (palette) {
        result.codes = presetCodes(*palette);
        result.paletteId = *palette;
    } else {
        // split keeps empty fields, so "a,,b" or a trailing comma yields an empty code, which then
        // fails the catalogue lookup below.
        result.codes = split(*codes, ',');
        result.paletteId = codesPaletteId(result.codes);
    }
    const auto& catalogue = palette_mixer::PaintCatalog::loadEmbedded();
    // Paints follow the codes' order, and a code listed twice adds its paint twice.
    for (const auto& code : result.codes) {
        const auto* paint = palette_mixer::PaintCatalog::findByCode(catalogue, code);
        if (!paint) throw CliError("unknown paint code \"" + code + "\"");
        result.paints.push_back(*paint);
    }
    return result;
}

GenerationArguments readGenerationArguments(Arguments& arguments) {
    auto palette = readPaletteArguments(arguments);
    GenerationArguments result;
    result.paletteId = std::move(palette.paletteId);
    result.codes = std::move(palette.codes);
    result.paints = std::move(palette.paints);

    if (const auto steps = arguments.option("steps")) {
        const auto value = parseInteger(*steps);
        // parseInteger already refuses text such as "5x" or an empty value; the range check then
        // bounds the number to 1–1000.
        if (!value || *value < 1 || *value > 1000) throw CliError("--steps must be an integer from 1 to 1000");
        result.options.steps = static_cast<int>(*value);
    }
    result.options.includeTertiary = arguments.flag("tertiary");
    result.options.includeQuaternary = arguments.flag("quaternary");
    result.useCache = !arguments.flag("no-cache");
    if (arguments.flag("verbose")) log::setSink({});

    // The size check uses the steps clamped to the generation service's bounds, as the generation
    // itself will clamp them. The returned options still keep the value as given.
    auto clamped = result.options;
    clamped.steps = std::clamp(clamped.steps, palette_mixer::GenerationService::kMinSteps,
                               palette_mixer::GenerationService::kMaxSteps);
    const auto count = palette_mixer::mixtureCount(result.paints.size(), clamped);
    // With 2,000,000 as the ceiling, a long mistyped code list is refused here with bad input
    // before any memory is spent on mixtures.
    if (count > kMaxMixtures) {
        throw CliError("that palette would make " + std::to_string(count) + " mixtures; at most " +
                       std::to_string(kMaxMixtures) + " are allowed");
    }
    return result;
}

}  // namespace hueloom::cli
