#pragma once
// Where each parameter array sits in the flat weights file (in floats), shared
// by the loader and the batched kernel so the two can never disagree.
#include <array>
#include <cstddef>
#include <string_view>

namespace hueloom::palette_mixer::weight_layout {

struct Range {
    std::string_view name;
    std::size_t begin;  // first float
    std::size_t length;
    constexpr std::size_t end() const { return begin + length; }
};

// The sixteen arrays, back to back in this order.
inline constexpr std::array<Range, 16> kRanges = {{
    {"_l0W", 0, 6144},
    {"_l0B", 6144, 128},
    {"_l1W", 6272, 32768},
    {"_l1B", 39040, 256},
    {"_l2W", 39296, 65536},
    {"_l2B", 104832, 256},
    {"_resBn0Scale", 105088, 256},
    {"_resBn0Offset", 105344, 256},
    {"_resLaW", 105600, 65536},
    {"_resLaB", 171136, 256},
    {"_resLbW", 171392, 65536},
    {"_resLbB", 236928, 256},
    {"_l3W", 237184, 32768},
    {"_l3B", 269952, 128},
    {"_outW", 270080, 384},
    {"_outB", 270464, 3},
}};

enum Index : std::size_t {
    kL0W, kL0B, kL1W, kL1B, kL2W, kL2B, kResBn0Scale, kResBn0Offset,
    kResLaW, kResLaB, kResLbW, kResLbB, kL3W, kL3B, kOutW, kOutB,
};

inline constexpr std::size_t kTotalFloats = kRanges.back().end();

constexpr bool contiguous() {
    for (std::size_t k = 1; k < kRanges.size(); ++k) {
        if (kRanges[k].begin != kRanges[k - 1].end()) return false;
    }
    return kRanges.front().begin == 0;
}
static_assert(contiguous(), "the arrays are stored back to back");
static_assert(kTotalFloats == 270467);

}  // namespace hueloom::palette_mixer::weight_layout
