#pragma once
#include <cmath>

namespace hueloom {

// Rounds to the nearest integer with halves away from zero (2.5 → 3, −2.5 → −3),
// never to even: percentages and 8-bit channels are defined this way.
inline long long roundHalfAwayFromZero(double value) { return std::llround(value); }

}  // namespace hueloom
