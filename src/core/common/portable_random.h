#pragma once
// A seeded generator that yields the same numbers on every machine and
// standard library: std::mt19937 is fully specified, and the conversions to
// integers in a range and to reals in [0, 1) are our own (the standard
// distributions differ between libraries).
#include <cstdint>
#include <random>

namespace hueloom {

class PortableRandom {
public:
    explicit PortableRandom(std::uint32_t seed) : engine_(seed) {}

    std::uint32_t nextUint32() { return static_cast<std::uint32_t>(engine_()); }
    // Uniform in 0 .. bound − 1 without modulo bias; bound must be at least 1.
    std::uint32_t nextBelow(std::uint32_t bound);
    // Uniform in [0, 1) with 53 random bits, from two draws.
    double nextDouble();

private:
    std::mt19937 engine_;
};

}  // namespace hueloom
