/*
 * Turns recipe parts into whole percentages that add to 100, by the largest-remainder method.
 * apportionPercentages works on bare integers. displayedPercentages pulls the parts out of a
 * RecipeParts, apportions them, and writes them back in place of the originals.
 */
#include "palette_mixer/displayed_percentages.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "common/errors.h"

namespace hueloom::palette_mixer {

namespace {

constexpr std::int64_t kWholePercent = 100;

}  // namespace

std::vector<int> apportionPercentages(std::span<const int> parts) {
    std::int64_t total = 0;
    for (const int part : parts) {
        if (part < 0) throw InvalidArgumentError("part", part, "a recipe part cannot be negative");
        total += part;
    }
    std::vector<int> shown(parts.begin(), parts.end());
    // Zero total returns the parts untouched (all zeros or empty) and avoids dividing by zero; a
    // total of 100 needs no change.
    if (total == 0 || total == kWholePercent) return shown;

    // Exact share of part i: parts[i] * 100 / total. Integer arithmetic keeps
    // the remainders exact, so equal shares compare equal.
    std::vector<std::int64_t> remainder(parts.size());
    std::int64_t assigned = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // 64-bit so that part · 100 cannot overflow int for large parts. Example {26, 75}, total
        // 101: shares 25 rem 75 and 74 rem 26, assigned 99.
        const std::int64_t scaled = static_cast<std::int64_t>(parts[i]) * kWholePercent;
        shown[i] = static_cast<int>(scaled / total);
        remainder[i] = scaled % total;
        assigned += shown[i];
    }
    std::vector<std::size_t> order(parts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Largest remainder first, and stable so ties keep mix order. {26, 75} sorts as index 0, 1;
    // the one missing point goes to index 0, giving {26, 74}. {1, 1, 1} gives {34, 33, 33}.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
    // Fewer points are missing than there are parts with a remainder.
    for (std::size_t k = 0; assigned < kWholePercent; ++k, ++assigned) ++shown[order[k]];
    return shown;
}

RecipeParts displayedPercentages(const RecipeParts& mix) {
    std::vector<int> parts;
    parts.reserve(mix.size());
    for (const auto& entry : mix) parts.push_back(entry.second);
    const std::vector<int> shown = apportionPercentages(parts);
    // The copy keeps every code and its position; only the numbers are replaced.
    RecipeParts displayed = mix;
    for (std::size_t i = 0; i < displayed.size(); ++i) displayed[i].second = shown[i];
    return displayed;
}

}  // namespace hueloom::palette_mixer
