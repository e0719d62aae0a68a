/*
 * Decides whether an earlier generation run can be cut down to a smaller palette with no
 * prediction, and if so picks and renumbers its records. narrowing checks sizes and options first.
 * placesInEarlier then finds each remaining paint in the earlier palette, in order, and newNumber
 * maps every earlier paint to its new number or kNoPaint. keptEntries walks the earlier entries in
 * step with a fresh BatchPlan. Any mismatch gives nothing rather than a partial result.
 */
#include "palette_mixer/generation_narrowing.h"

#include <cstring>
#include <limits>
#include <vector>

#include "palette_mixer/batch_plan.h"
#include "palette_mixer/mix_generation.h"

namespace hueloom::palette_mixer {

using namespace batch_plan;

namespace {

constexpr std::uint16_t kNoPaint = MixturePredictions::kNoPaint;

// Compares the stored bits, not the values: 0.0 and -0.0 differ and a NaN matches its own bit
// pattern, so only records made by the same arithmetic match.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameBits(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// Where each of `paints` sits in the earlier palette, matching the earliest
// place first (identical paints are interchangeable, so any match gives the
// same records); nothing when they are not an ordered part of it.
std::optional<std::vector<std::size_t>> placesInEarlier(const MixturePredictions& earlier,
                                                        std::span<const MixedColor> earlierBase,
                                                        std::span<const PaintColor> paints,
                                                        const std::vector<std::array<float, 3>>& okLab) {
    const auto& earlierOkLab = earlier.paintOkLab;
    std::vector<std::size_t> places;
    places.reserve(paints.size());
    std::size_t j = 0;
    for (std::size_t i = 0; i < paints.size(); ++i) {
        const MixedColor base = mix_plan::baseEntry(paints[i]);
        while (j < earlierOkLab.size() && !(sameBits(earlierOkLab[j], okLab[i]) && earlierBase[j] == base)) ++j;
        if (j == earlierOkLab.size()) return std::nullopt;
        // Moving past the match makes a duplicated paint take a separate earlier place each time.
        places.push_back(j++);
    }
    return places;
}

enum class Membership { Kept, Removed, Malformed };

// Kept when every used slot names a surviving paint, Removed when any names a dropped one,
// Malformed as soon as a number lies outside the earlier palette.
Membership membershipOf(const MixturePredictions::Entry& entry, const std::vector<std::uint16_t>& newNumber) {
    bool removed = false;
    for (const std::uint16_t paint : entry.paint) {
        if (paint == kNoPaint) continue;
        if (paint >= newNumber.size()) return Membership::Malformed;
        removed = removed || newNumber[paint] == kNoPaint;
    }
    return removed ? Membership::Removed : Membership::Kept;
}

// Whether the earlier entry is planned mixture p of the new palette: the same
// paints in the same slots with the same fractions, to the bit.
bool isPlanned(const MixturePredictions::Entry& entry, const BatchPlan& plan, std::size_t p,
               const std::vector<std::size_t>& places) {
    const auto slots = plan.slots(p);
    for (std::size_t s = 0; s < MixtureInputKey::kSlots; ++s) {
        // Plan slots hold new paint numbers, and places turns them into earlier ones; an empty
        // plan slot must be empty in the entry too.
        const std::size_t expected = slots[s] == kNoPaint ? kNoPaint : places[slots[s]];
        if (entry.paint[s] != expected || !sameBits(entry.fraction[s], plan.fraction(p, s))) return false;
    }
    return true;
}

// The earlier entry behind each planned mixture, in plan order; nothing when
// the earlier run was made differently (the leftovers must all be mixtures
// of removed paints).
std::optional<std::vector<std::size_t>> keptEntries(const MixturePredictions& earlier, const BatchPlan& plan,
                                                    const std::vector<std::size_t>& places,
                                                    const std::vector<std::uint16_t>& newNumber) {
    std::vector<std::size_t> kept;
    kept.reserve(plan.size());
    std::size_t k = 0;
    // The ++k in the step moves past the entry just matched, so the inner scan starts at the next
    // one.
    for (std::size_t p = 0; p < plan.size(); ++p, ++k) {
        for (;; ++k) {
            if (k == earlier.entries.size()) return std::nullopt;
            const Membership membership = membershipOf(earlier.entries[k], newNumber);
            if (membership == Membership::Malformed) return std::nullopt;
            if (membership == Membership::Kept) break;
        }
        if (!isPlanned(earlier.entries[k], plan, p, places)) return std::nullopt;
        kept.push_back(k);
    }
    // After the last planned mixture, any entry still kept would be an extra mixture the new run
    // does not make.
    for (; k < earlier.entries.size(); ++k) {
        if (membershipOf(earlier.entries[k], newNumber) != Membership::Removed) return std::nullopt;
    }
    return kept;
}

}  // namespace

std::optional<Narrowing> narrowing(const MixturePredictions& earlier, std::span<const MixedColor> earlierBase,
                                   std::span<const PaintColor> paints, const GenerationOptions& options) {
    const std::size_t n = paints.size();
    const std::size_t before = earlier.paintOkLab.size();
    // Only a strict narrowing to at least two paints qualifies, with one base entry per earlier
    // paint and steps between 2 and the uint16_t maximum.
    if (n < 2 || n >= before || earlierBase.size() != before || options.steps < 2 ||
        options.steps > std::numeric_limits<std::uint16_t>::max()) {
        return std::nullopt;
    }
    // The earlier predictions must cover that run exactly: one record per mixture besides the base
    // entries.
    if (mixtureCount(before, options) != before + earlier.entries.size()) return std::nullopt;

    const BatchPlan plan = BatchPlan::of(paints, options);
    auto okLab = plan.paintOkLab();
    const auto places = placesInEarlier(earlier, earlierBase, paints, okLab);
    if (!places) return std::nullopt;
    // With four earlier paints and places 1 and 3, newNumber becomes none, 0, none, 1.
    std::vector<std::uint16_t> newNumber(before, kNoPaint);
    for (std::size_t i = 0; i < n; ++i) newNumber[(*places)[i]] = static_cast<std::uint16_t>(i);
    const auto entries = keptEntries(earlier, plan, *places, newNumber);
    if (!entries) return std::nullopt;

    Narrowing result;
    result.kept = *places;
    result.kept.reserve(n + entries->size());
    result.predictions.paintOkLab = std::move(okLab);
    result.predictions.entries.reserve(entries->size());
    for (const std::size_t k : *entries) {
        // Earlier mixes begin with one base entry per paint, so entry k is mix before + k.
        result.kept.push_back(before + k);
        MixturePredictions::Entry entry = earlier.entries[k];
        for (auto& paint : entry.paint) {
            if (paint != kNoPaint) paint = newNumber[paint];
        }
        result.predictions.entries.push_back(entry);
    }
    return result;
}

}  // namespace hueloom::palette_mixer
