// The generation cache's reader: any file content counts as a cached palette
// or as absent, never an exception or a crash.
// fuzz-links: hueloom_core
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "palette_mixer/generation_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const hueloom::palette_mixer::GenerationCache cache(fuzz_support::scratchFolder(), "fuzz-fingerprint");
    fuzz_support::writeInputTo(cache.filePath("fuzz"), data, size);
    const auto loaded = cache.load("fuzz");
    if (loaded) {
        for (const auto& mix : loaded->mixes) (void)mix.toJson();
    }
    return 0;
}
