#pragma once
// The catalogue grouped into colour families: what the palette builder lists,
// and a lookup of a paint by code. A paint's family is decided from its name
// first and its measured colour second.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "palette_mixer/color_family.h"
#include "palette_mixer/paint_catalog.h"

namespace hueloom::palette_mixer {

using FamilyMap = std::map<ColorFamily, std::vector<PaintColor>>;

class PaintData {
public:
    // The embedded catalogue, grouped afresh on every call (the catalogue list
    // itself is shared, not copied).
    static PaintData load();

    // The whole catalogue in catalogue order.
    const PaintList& paints() const { return *paints_; }
    // All nine families, each sorted lighter first.
    const FamilyMap& byFamily() const { return byFamily_; }

    const PaintColor* findByCode(std::string_view code) const { return PaintCatalog::findByCode(*paints_, code); }

    // --- the rules, exposed for their tests --------------------------------
    // Walks `paints` in order into the nine families (all keys present), then
    // sorts each list with _sortPaintsInFamily, keeping input order for ties.
    static FamilyMap _groupByFamily(const PaintList& paints);
    static ColorFamily _classifyPaint(const PaintColor& paint);
    // The next four take the lower-cased name.
    static std::optional<ColorFamily> _classifyByName(std::string_view lowerName);
    static bool _isEarthByName(std::string_view lowerName);
    static bool _isAchromaticName(std::string_view lowerName);
    static bool _mightBeEarth(std::string_view lowerName, const LabColor& lab);
    // True when `p` comes before `q`: higher L* first, then higher chroma.
    static bool _sortPaintsInFamily(const PaintColor& p, const PaintColor& q);

private:
    PaintData(const PaintList* paints, FamilyMap byFamily) : paints_(paints), byFamily_(std::move(byFamily)) {}

    const PaintList* paints_;
    FamilyMap byFamily_;
};

}  // namespace hueloom::palette_mixer
