// The web service's request bodies: any text is refused or read as the
// login, mentor or recipe request it claims to be, never past the nesting
// limit (the scan that guards the parser agrees with the parser's own depth),
// and every reader's promises hold for what it accepts.
// fuzz-links: hueloom_service_requests
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "service_requests.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::readServiceBody(fuzz_support::asText(data, size));
    return 0;
}
