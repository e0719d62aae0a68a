#include "cli_generation.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>

#include "common/log.h"
#include "palette_mixer/generated_palette_data.h"
#include "palette_mixer/generation_cache.h"
#include "palette_mixer/generation_service.h"

namespace hueloom::cli {

namespace pm = palette_mixer;

namespace {

// The part of the application's data folder that holds its caches; the same
// as the application's writable data location for its name "hueloom".
constexpr const char* kApplicationFolder = "hueloom";
constexpr const char* kCacheFolder = "generation_cache";

std::optional<pm::GenerationCache> openCache() {
    const auto folder = generationCacheFolder();
    if (!folder) {
        log::write("GenerationCache: no per-user data folder (neither XDG_DATA_HOME nor HOME is set)");
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) {
        log::write("GenerationCache: cannot create " + folder->string() + ": " + error.message());
        return std::nullopt;
    }
    return pm::GenerationCache(*folder, pm::shippedEngineFingerprint());
}

std::vector<pm::MixedColor> generate(const GenerationArguments& request,
                                     std::shared_ptr<const pm::KnownPredictions> reusable,
                                     pm::MixturePredictions* predictions) {
    pm::GenerationService service;
    auto result = service.generate(request.options, request.paints, std::move(reusable));
    if (!result) throw CliError("the generation was superseded", kExitFailure);
    if (predictions) *predictions = std::move(result->predictions);
    return std::move(result->mixes);
}

}  // namespace

std::optional<std::filesystem::path> generationCacheFolder() {
    std::filesystem::path data;
    const char* xdgData = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The XDG rule: a relative XDG_DATA_HOME is ignored.
    if (xdgData && *xdgData && std::filesystem::path(xdgData).is_absolute()) {
        data = xdgData;
    } else if (home && *home) {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        return std::nullopt;
    }
    return data / kApplicationFolder / kCacheFolder;
}

std::vector<pm::MixedColor> generatedMixes(const GenerationArguments& request) {
    if (!request.useCache) return generate(request, nullptr, nullptr);
    const auto cache = openCache();
    if (!cache) return generate(request, nullptr, nullptr);

    const std::string signature = pm::GeneratedPaletteData::createSignature(request.codes, request.options);
    // A palette id here always names the same paints (a preset, or a hash
    // of the codes), so paints are never taken out of a cached palette: the
    // file holds a hit or predictions to reuse.
    auto found = cache->lookup(request.paletteId, signature);
    if (found.hit) {
        log::write("GenerationCache: " + std::to_string(found.hit->mixes.size()) + " mixtures read from " +
                   pm::GenerationCache::fileName(request.paletteId));
        return std::move(found.hit->mixes);
    }
    pm::MixturePredictions predictions;
    auto mixes = generate(request, std::move(found.reusable), &predictions);
    try {
        cache->save(request.paletteId,
                    pm::GeneratedPaletteData{signature, std::chrono::system_clock::now(), mixes}, predictions);
    } catch (const std::exception& error) {
        // The mixtures are good; only the next call will have to generate them again.
        log::write(std::string("GenerationCache: cannot save the palette: ") + error.what());
    }
    return mixes;
}

}  // namespace hueloom::cli
