#pragma once
// The nearest generated mixture to any colour, by OkLab distance, from a k-d
// tree over the palette's mixtures (nanoflann). Built once per palette (tens
// of milliseconds for 100,000 mixtures); a query costs microseconds.
#include <cstddef>
#include <memory>
#include <vector>

#include "palette_mixer/color_records.h"
#include "palette_mixer/prepared_mixes.h"

namespace hueloom::palette_mixer {

class MixtureIndex {
public:
    // Indexes `points` (OkLab), e.g. a palette's mixtures in generation order.
    explicit MixtureIndex(std::vector<OkLabColor> points);
    // The prepared mixtures' OkLab, in their order.
    static MixtureIndex of(const PreparedMixes& mixes);
    ~MixtureIndex();
    MixtureIndex(MixtureIndex&&) noexcept;
    MixtureIndex& operator=(MixtureIndex&&) noexcept;

    struct Nearest {
        std::size_t index = 0;  // into the points
        double distance = 0;    // OkLab
    };
    // The nearest point; among equally near ones, any. Safe from several
    // threads at once. InvalidArgumentError when the index is empty.
    Nearest nearest(const OkLabColor& color) const;

    std::size_t size() const;

private:
    struct Tree;
    std::unique_ptr<Tree> tree_;
};

}  // namespace hueloom::palette_mixer
