#include "color_science/pixel_conversions.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "color_science/conversions.h"
#include "common/color_constants.h"
#include "common/rounding.h"

namespace hueloom::color_science {

using color_constants::applyRow;
using color_constants::kSrgbToXyz;
using color_constants::kXyzToSrgb;

namespace {

constexpr int kChannelMax = 255;
// Buckets of the linear range 0..1 that give byteFromLinear its starting
// guess; the encoding rises by less than one step per bucket, so at most one
// boundary is crossed after the guess.
constexpr int kGuessBuckets = 4096;
// Within this relative distance of a boundary the literal formula decides, so
// the table stays exact even where the power function is not monotonic to
// the last bit.
constexpr double kBoundaryGuard = 1e-12;

struct EncodingTable {
    // boundary[k] is the smallest linear value that encodes to k or more (k ≥ 1).
    std::array<double, kChannelMax + 1> boundary{};
    std::array<std::uint8_t, kGuessBuckets + 1> guess{};
};

// Smallest non-negative double in [0, 1] whose literal encoding reaches k;
// non-negative doubles are ordered like their bit patterns.
double firstLinearEncodingTo(int k) {
    std::uint64_t low = 0, high = std::bit_cast<std::uint64_t>(1.0);
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (byteFromLinearLiteral(std::bit_cast<double>(middle)) >= k) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return std::bit_cast<double>(low);
}

EncodingTable makeEncodingTable() {
    EncodingTable table;
    table.boundary[0] = 0.0;
    for (int k = 1; k <= kChannelMax; ++k) table.boundary[static_cast<std::size_t>(k)] = firstLinearEncodingTo(k);
    for (int bucket = 0; bucket <= kGuessBuckets; ++bucket) {
        const double start = static_cast<double>(bucket) / kGuessBuckets;
        const auto above = std::upper_bound(table.boundary.begin() + 1, table.boundary.end(), start);
        table.guess[static_cast<std::size_t>(bucket)] = static_cast<std::uint8_t>(above - table.boundary.begin() - 1);
    }
    return table;
}

const EncodingTable& encodingTable() {
    static const EncodingTable table = makeEncodingTable();
    return table;
}

}  // namespace

const std::array<double, 256>& linearChannelTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int byte = 0; byte <= kChannelMax; ++byte) {
            values[static_cast<std::size_t>(byte)] = srgbGammaInverse(byte / 255.0);
        }
        return values;
    }();
    return table;
}

int byteFromLinearLiteral(double linear) {
    return static_cast<int>(roundHalfAwayFromZero(std::clamp(srgbGamma(linear), 0.0, 1.0) * 255));
}

int byteFromLinear(double linear) {
    if (!(linear > 0.0)) return 0;
    if (linear >= 1.0) return kChannelMax;
    const EncodingTable& table = encodingTable();
    int k = table.guess[static_cast<std::size_t>(linear * kGuessBuckets)];
    while (k < kChannelMax && linear >= table.boundary[static_cast<std::size_t>(k + 1)]) ++k;
    const bool nearLower = k > 0 && linear < table.boundary[static_cast<std::size_t>(k)] * (1 + kBoundaryGuard);
    const bool nearUpper =
        k < kChannelMax && linear >= table.boundary[static_cast<std::size_t>(k + 1)] * (1 - kBoundaryGuard);
    return nearLower || nearUpper ? byteFromLinearLiteral(linear) : k;
}

int byteFromLinearClearOf(double linear, double margin) {
    const EncodingTable& table = encodingTable();
    if (linear < table.boundary[1] - margin) return 0;
    if (linear >= table.boundary[kChannelMax] + margin) return kChannelMax;
    // Here linear lies inside (0, 1): the first boundary is far above the
    // margin and the last far below 1.
    int k = table.guess[static_cast<std::size_t>(linear * kGuessBuckets)];
    while (k < kChannelMax && linear >= table.boundary[static_cast<std::size_t>(k + 1)]) ++k;
    const bool nearLower = k > 0 && linear - table.boundary[static_cast<std::size_t>(k)] < margin;
    const bool nearUpper = k < kChannelMax && table.boundary[static_cast<std::size_t>(k + 1)] - linear < margin;
    return nearLower || nearUpper ? -1 : k;
}

double luminanceFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const auto& linear = linearChannelTable();
    return applyRow(kSrgbToXyz, 1, linear[r], linear[g], linear[b]);
}

LabColor labFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const auto& linear = linearChannelTable();
    const double R = linear[r], G = linear[g], B = linear[b];
    const double x = applyRow(kSrgbToXyz, 0, R, G, B);
    const double y = applyRow(kSrgbToXyz, 1, R, G, B);
    const double z = applyRow(kSrgbToXyz, 2, R, G, B);
    const double fx = labF(x / kWhiteX);
    const double fy = labF(y / kWhiteY);
    const double fz = labF(z / kWhiteZ);
    return LabColor{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

SrgbColor bytesFromLab(const LabColor& lab) {
    const XyzColor xyz = labToXyz(lab);
    const double x = xyz.x(), y = xyz.y(), z = xyz.z();
    const double R = applyRow(kXyzToSrgb, 0, x, y, z);
    const double G = applyRow(kXyzToSrgb, 1, x, y, z);
    const double B = applyRow(kXyzToSrgb, 2, x, y, z);
    return SrgbColor{byteFromLinear(R), byteFromLinear(G), byteFromLinear(B)};
}

}  // namespace hueloom::color_science
