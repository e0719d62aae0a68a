#pragma once
// What the network answered for the mixtures of a generation run, kept so
// that a later run of an edited palette predicts only the mixtures whose
// network inputs it has not seen. A mixture is known by the exact bits of
// those inputs (each paint's OkLab as the network sees it, in slot order, and
// its fraction): equal bits give equal predictions, so reusing one changes
// nothing in the result.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hueloom::palette_mixer {

// The inputs of a mixture of at most four paints: the OkLab of slots 0..3,
// then the fractions of slots 0..3; unused slots are zero. Generation never
// fills the network's further slots, which therefore stay zero too.
struct MixtureInputKey {
    static constexpr std::size_t kSlots = 4;
    std::array<float, 4 * kSlots> values{};

    // Bit patterns, not float equality: −0 and NaN inputs are told apart as
    // the network tells them apart.
    bool operator==(const MixtureInputKey& other) const;
};

// A predicted 8-bit colour, as the recipes are built from it.
using PredictedRgb = std::array<std::uint8_t, 3>;

// The predictions of one run, in the order of its predicted mixtures, with
// the palette's paints written once: what a cache file keeps.
struct MixturePredictions {
    static constexpr std::uint16_t kNoPaint = 0xFFFF;
    struct Entry {
        std::array<std::uint16_t, MixtureInputKey::kSlots> paint{kNoPaint, kNoPaint, kNoPaint, kNoPaint};
        std::array<float, MixtureInputKey::kSlots> fraction{};
        PredictedRgb rgb{};
        bool operator==(const Entry&) const = default;
    };
    std::vector<std::array<float, 3>> paintOkLab;  // the palette's paints, palette order
    std::vector<Entry> entries;

    // The key of entry k; nothing when it names a paint that is not listed.
    std::optional<MixtureInputKey> keyOf(std::size_t k) const;
    bool operator==(const MixturePredictions&) const = default;
};

// A lookup of earlier predictions by their inputs. Built once, read-only
// afterwards (any number of threads may look up at once).
class KnownPredictions {
public:
    KnownPredictions() = default;
    // Every well-formed entry of `predictions`; later entries with the same
    // key replace earlier ones (they can only agree).
    explicit KnownPredictions(const MixturePredictions& predictions);

    std::optional<PredictedRgb> find(const MixtureInputKey& key) const;
    std::size_t size() const { return size_; }

private:
    struct Slot {
        MixtureInputKey key;
        PredictedRgb rgb{};
        bool used = false;
    };
    void insert(const MixtureInputKey& key, PredictedRgb rgb);
    std::vector<Slot> slots_;  // open addressing, a power of two long
    std::size_t size_ = 0;
};

}  // namespace hueloom::palette_mixer
