#include "imaging/seeded_random.h"

#include <algorithm>

namespace hueloom::imaging {

namespace {
constexpr double kTwoPow26 = 67108864.0;
constexpr double kTwoPow53 = 9007199254740992.0;
}  // namespace

double SeededRandom::nextUnit() {
    const std::uint32_t high = engine_() >> 5;  // 27 bits
    const std::uint32_t low = engine_() >> 6;   // 26 bits
    return (high * kTwoPow26 + low) / kTwoPow53;
}

std::size_t SeededRandom::nextIndex(std::size_t count) {
    // Scaling a 53-bit real keeps the draw free of modulo bias for any count
    // an image can produce; the clamp only guards the arithmetic.
    const auto index = static_cast<std::size_t>(nextUnit() * static_cast<double>(count));
    return std::min(index, count - 1);
}

}  // namespace hueloom::imaging
