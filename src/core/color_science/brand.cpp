/*
 * Builds the brand list once, as a function-local static, and resolves ids by scanning it; an id
 * that matches no entry falls back to the first brand.
 */
#include "color_science/brand.h"

#include "color_science/pigment_loader.h"

namespace hueloom::color_science {

namespace {
// The darkest and lightest L* that Aldermoor's oil paints reach.
constexpr double kAldermoorMinL = 6.0;
constexpr double kAldermoorMaxL = 97.0;
}  // namespace

// This brand's data path is kDefaultPigmentDataPath, so it names the same file that loadPigments
// reads when called without an argument.
BrandRegistry::BrandRegistry()
    : brands_{Brand{"aldermoor", "Aldermoor", "oil", std::string(kDefaultPigmentDataPath), kAldermoorMinL,
                    kAldermoorMaxL}} {}

const BrandRegistry& BrandRegistry::instance() {
    static const BrandRegistry registry;
    return registry;
}

const Brand& BrandRegistry::brand(std::string_view id) const {
    for (const auto& candidate : brands_) {
        if (candidate.id == id) return candidate;
    }
    return defaultBrand();
}

}  // namespace hueloom::color_science
