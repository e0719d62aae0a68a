#pragma once
// A deterministic pseudo-random source whose draws are the same on every
// machine and standard library: std::mt19937's raw 32-bit output is fixed by
// the standard, and the conversions to reals and indices are our own (the
// std::uniform_*_distribution classes differ between implementations).
#include <cstddef>
#include <cstdint>
#include <random>

namespace hueloom::imaging {

class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

    // Uniform in [0, 1) with 53 random bits (two 32-bit draws).
    double nextUnit();
    // Uniform integer in [0, count); count must be at least 1.
    std::size_t nextIndex(std::size_t count);

private:
    std::mt19937 engine_;
};

}  // namespace hueloom::imaging
