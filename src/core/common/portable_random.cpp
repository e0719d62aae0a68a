#include "common/portable_random.h"

#include "common/errors.h"

namespace hueloom {

std::uint32_t PortableRandom::nextBelow(std::uint32_t bound) {
    if (bound == 0) throw InvalidArgumentError("bound", 0, "must be at least 1");
    // Draws above the largest multiple of bound are rejected so every value is
    // equally likely.
    const std::uint32_t rejectFrom = static_cast<std::uint32_t>(-bound) % bound;  // 2^32 mod bound
    for (;;) {
        const std::uint32_t draw = nextUint32();
        if (draw >= rejectFrom) return draw % bound;
    }
}

double PortableRandom::nextDouble() {
    constexpr double kTwoTo53 = 9007199254740992.0;
    const std::uint64_t high = nextUint32() >> 5;  // 27 bits
    const std::uint64_t low = nextUint32() >> 6;   // 26 bits
    return static_cast<double>((high << 26) | low) / kTwoTo53;
}

}  // namespace hueloom
