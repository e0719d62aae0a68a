// The pigment data file reader: any text either parses into pigments (bad
// entries left out) or raises FormatError.
// fuzz-links: hueloom_core
#include <cstddef>
#include <cstdint>

#include "color_science/pigment_loader.h"
#include "common/errors.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto pigments = hueloom::color_science::loadPigmentsFromString(fuzz_support::asText(data, size));
        for (const auto& pigment : pigments) (void)pigment.toJson();
    } catch (const hueloom::FormatError&) {
    }
    return 0;
}
