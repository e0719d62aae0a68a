#pragma once
// The network's layer widths and where each parameter array sits in the flat
// weights file (in floats), shared by the loader, the batched kernel and the
// training tools so none of them can disagree.
#include <array>
#include <cstddef>
#include <string_view>

namespace hueloom::palette_mixer::weight_layout {

// The network's widths: 48 inputs → 128 → 256 → 256 → a residual block of
// 256 → 128 → 3 outputs (OkLab L, a, b).
inline constexpr std::size_t kInputs = 48;
inline constexpr std::size_t kWidth0 = 128;
inline constexpr std::size_t kWidth1 = 256;
inline constexpr std::size_t kWidth3 = 128;
inline constexpr std::size_t kOutputs = 3;
// The widest activation, which sizes scratch space.
inline constexpr std::size_t kWidestLayer = kWidth1;

struct Range {
    std::string_view name;
    std::size_t begin;  // first float
    std::size_t length;
    constexpr std::size_t end() const { return begin + length; }
};

namespace detail {
struct Array {
    std::string_view name;
    std::size_t length;
};
// Each layer's weights (outputs × inputs, row-major) then its biases.
inline constexpr std::array<Array, 16> kArrays = {{
    {"_l0W", kWidth0 * kInputs},
    {"_l0B", kWidth0},
    {"_l1W", kWidth1 * kWidth0},
    {"_l1B", kWidth1},
    {"_l2W", kWidth1 * kWidth1},
    {"_l2B", kWidth1},
    {"_resBn0Scale", kWidth1},
    {"_resBn0Offset", kWidth1},
    {"_resLaW", kWidth1 * kWidth1},
    {"_resLaB", kWidth1},
    {"_resLbW", kWidth1 * kWidth1},
    {"_resLbB", kWidth1},
    {"_l3W", kWidth3 * kWidth1},
    {"_l3B", kWidth3},
    {"_outW", kOutputs * kWidth3},
    {"_outB", kOutputs},
}};

constexpr std::array<Range, 16> backToBack() {
    std::array<Range, 16> ranges{};
    std::size_t begin = 0;
    for (std::size_t k = 0; k < kArrays.size(); ++k) {
        ranges[k] = {kArrays[k].name, begin, kArrays[k].length};
        begin += kArrays[k].length;
    }
    return ranges;
}
}  // namespace detail

// The sixteen arrays, back to back in this order.
inline constexpr std::array<Range, 16> kRanges = detail::backToBack();

enum Index : std::size_t {
    kL0W, kL0B, kL1W, kL1B, kL2W, kL2B, kResBn0Scale, kResBn0Offset,
    kResLaW, kResLaB, kResLbW, kResLbB, kL3W, kL3B, kOutW, kOutB,
};

inline constexpr std::size_t kTotalFloats = kRanges.back().end();

// The shipped weights file holds exactly this many floats.
static_assert(kTotalFloats == 270467);

}  // namespace hueloom::palette_mixer::weight_layout
