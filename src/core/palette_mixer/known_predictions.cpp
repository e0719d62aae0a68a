/*
 * Builds and searches an open-addressing hash table of earlier predictions, keyed by the exact
 * bytes of their network inputs. The constructor sizes the table to at least twice the entry
 * count. keyOf turns each entry's paint indices into OkLab values, and the constructor inserts the
 * resulting key. Lookups hash the key's bytes and then probe linearly until they reach the key or
 * an unused slot.
 */
#include "palette_mixer/known_predictions.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace hueloom::palette_mixer {

namespace {

std::uint64_t hashOf(const MixtureInputKey& key) {
    // The key's 16 floats are read as 8 64-bit words through memcpy and mixed in one by one; equal
    // bytes always give equal hashes, matching the byte comparison of operator==.
    std::array<std::uint64_t, sizeof(key.values) / 8> words;
    std::memcpy(words.data(), key.values.data(), sizeof(key.values));
    std::uint64_t hash = 0x9E3779B97F4A7C15ull;
    for (const std::uint64_t word : words) {
        hash ^= word;
        hash *= 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
    }
    return hash;
}

// At most half full, so probes stay short.
std::size_t capacityFor(std::size_t count) { return std::bit_ceil(std::max<std::size_t>(16, 2 * count)); }

}  // namespace

bool MixtureInputKey::operator==(const MixtureInputKey& other) const {
    return std::memcmp(values.data(), other.values.data(), sizeof(values)) == 0;
}

std::optional<MixtureInputKey> MixturePredictions::keyOf(std::size_t k) const {
    const Entry& entry = entries[k];
    MixtureInputKey key;
    for (std::size_t s = 0; s < MixtureInputKey::kSlots; ++s) {
        // Unused slots are skipped, which leaves their OkLab and fraction at zero as the key
        // layout needs; an index beyond paintOkLab drops the whole entry.
        if (entry.paint[s] == kNoPaint) continue;
        if (entry.paint[s] >= paintOkLab.size()) return std::nullopt;
        const auto& lab = paintOkLab[entry.paint[s]];
        key.values[3 * s] = lab[0];
        key.values[3 * s + 1] = lab[1];
        key.values[3 * s + 2] = lab[2];
        key.values[3 * MixtureInputKey::kSlots + s] = entry.fraction[s];
    }
    return key;
}

KnownPredictions::KnownPredictions(const MixturePredictions& predictions)
    : slots_(capacityFor(predictions.entries.size())) {
    for (std::size_t k = 0; k < predictions.entries.size(); ++k) {
        if (const auto key = predictions.keyOf(k)) insert(*key, predictions.entries[k].rgb);
    }
}

void KnownPredictions::insert(const MixtureInputKey& key, PredictedRgb rgb) {
    const std::size_t mask = slots_.size() - 1;
    // The table is never full, because capacity is at least twice the entry count and at least 16
    // (10 entries: max(16, 20) = 20, rounded up to 32). The probe therefore always ends at an
    // unused slot or at the key.
    for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.used) {
            slot = {key, rgb, true};
            ++size_;
            return;
        }
        if (slot.key == key) {
            slot.rgb = rgb;
            return;
        }
    }
}

std::optional<PredictedRgb> KnownPredictions::find(const MixtureInputKey& key) const {
    // A default-constructed table has no slots, and size − 1 would then wrap to the largest value.
    if (slots_.empty()) return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.used) return std::nullopt;
        if (slot.key == key) return slot.rgb;
    }
}

}  // namespace hueloom::palette_mixer
