/*
 * Answers nearest-mixture queries with a three-dimensional nanoflann k-d tree over OkLab points.
 * The points live beside the tree in one heap block. The constructor stores them before building
 * the tree, because the tree reads them through PointCloud as it is built.
 */
#include "palette_mixer/mixture_index.h"

#include <cmath>
#include <nanoflann.hpp>

#include "common/errors.h"

namespace hueloom::palette_mixer {

namespace {

// The tree's view of the points, as nanoflann asks for it.
struct PointCloud {
    std::vector<OkLabColor> points;
    std::size_t kdtree_get_point_count() const { return points.size(); }
    double kdtree_get_pt(std::size_t i, std::size_t dim) const {
        const auto& p = points[i];
        return dim == 0 ? p.L : dim == 1 ? p.a : p.b;
    }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        // False makes nanoflann compute the bounding box from the points itself.
        return false;
    }
};

using KdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, PointCloud>, PointCloud, 3,
                                                   std::size_t>;
// Points per leaf: small leaves suit a three-dimensional tree queried many times.
constexpr std::size_t kLeafSize = 12;

}  // namespace

// Kept behind a pointer because the tree refers to `cloud`; moving a MixtureIndex moves only the
// pointer, so that reference stays valid.
struct MixtureIndex::Tree {
    PointCloud cloud;
    std::unique_ptr<KdTree> tree;
};

MixtureIndex::MixtureIndex(std::vector<OkLabColor> points) : tree_(std::make_unique<Tree>()) {
    tree_->cloud.points = std::move(points);
    tree_->tree =
        std::make_unique<KdTree>(3, tree_->cloud, nanoflann::KDTreeSingleIndexAdaptorParams(kLeafSize));
}

MixtureIndex MixtureIndex::of(const PreparedMixes& mixes) {
    std::vector<OkLabColor> points;
    points.reserve(mixes.size());
    for (const auto& facts : mixes.facts()) points.push_back(facts.okLab);
    return MixtureIndex(std::move(points));
}

MixtureIndex::~MixtureIndex() = default;
MixtureIndex::MixtureIndex(MixtureIndex&&) noexcept = default;
MixtureIndex& MixtureIndex::operator=(MixtureIndex&&) noexcept = default;

// A moved-from index has no Tree and reports 0.
std::size_t MixtureIndex::size() const { return tree_ ? tree_->cloud.points.size() : 0; }

MixtureIndex::Nearest MixtureIndex::nearest(const OkLabColor& color) const {
    if (size() == 0) throw InvalidArgumentError("mixtures", 0, "the index holds no mixture");
    const double query[3] = {color.L, color.a, color.b};
    std::size_t index = 0;
    double squared = 0;
    // L2_Simple_Adaptor yields squared distances, hence the square root: a squared 0.0004 is an
    // OkLab distance of 0.02.
    tree_->tree->knnSearch(query, 1, &index, &squared);
    return {index, std::sqrt(squared)};
}

}  // namespace hueloom::palette_mixer
