/*
 * Converts filter types to and from the names QML and the logs use, tells which types compute new
 * pixels, and makes changed copies and log text of the filter state. One table of nine type–name
 * pairs serves both directions of lookup, so a type added to the enum needs a row there, or it
 * reads as "none" and its name is not recognised. copyWith starts from a full copy and overwrites
 * only the fields the change sets.
 */
#include "screens/image_filter_state.h"

#include <array>
#include <cstdio>
#include <utility>

namespace hueloom::app {

namespace {

// Both lookups scan this table from the top and stop at the first match, so each type and each
// name must appear only once.
constexpr std::array<std::pair<ImageFilterType, const char*>, 9> kTypeNames = {{
    {ImageFilterType::none, "none"},
    {ImageFilterType::blur, "blur"},
    {ImageFilterType::grayscale, "grayscale"},
    {ImageFilterType::notan, "notan"},
    {ImageFilterType::quantization, "quantization"},
    {ImageFilterType::cutout, "cutout"},
    {ImageFilterType::geometricCutout, "geometricCutout"},
    {ImageFilterType::paletteReach, "paletteReach"},
    {ImageFilterType::palettePreview, "palettePreview"},
}};

// Rounds to one decimal, e.g. 5 gives "5.0" and 49.96 gives "50.0".
std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

const char* imageFilterTypeName(ImageFilterType type) {
    for (const auto& [known, name] : kTypeNames) {
        if (known == type) return name;
    }
    // Any type missing from the table falls back to "none".
    return "none";
}

std::optional<ImageFilterType> imageFilterTypeFromName(const std::string& name) {
    for (const auto& [type, known] : kTypeNames) {
        if (name == known) return type;
    }
    // The match is exact and case-sensitive; an unknown or empty name gives nothing rather than a
    // default type.
    return std::nullopt;
}

std::string imageFilterTypeText(ImageFilterType type) {
    return std::string("ImageFilterType.") + imageFilterTypeName(type);
}

bool isPixelFilter(ImageFilterType type) {
    // The palette views are counted through isPaletteView, so the two functions cannot disagree
    // about them.
    return type == ImageFilterType::notan || type == ImageFilterType::quantization ||
           type == ImageFilterType::cutout || type == ImageFilterType::geometricCutout || isPaletteView(type);
}

bool isPaletteView(ImageFilterType type) {
    return type == ImageFilterType::paletteReach || type == ImageFilterType::palettePreview;
}

ImageFilterState ImageFilterState::copyWith(const ImageFilterChange& change) const {
    ImageFilterState next = *this;
    // A change that sets only the type switches filters and leaves every filter's settings as they
    // were.
    if (change.type) next.type = *change.type;
    if (change.blurSigma) next.blurSigma = *change.blurSigma;
    if (change.notanThreshold) next.notanThreshold = *change.notanThreshold;
    if (change.quantizationColors) next.quantizationColors = *change.quantizationColors;
    if (change.cutoutColors) next.cutoutColors = *change.cutoutColors;
    if (change.cutoutEdgeSimplicity) next.cutoutEdgeSimplicity = *change.cutoutEdgeSimplicity;
    if (change.geometricColors) next.geometricColors = *change.geometricColors;
    if (change.geometricEdgeSimplicity) next.geometricEdgeSimplicity = *change.geometricEdgeSimplicity;
    return next;
}

std::string ImageFilterState::text() const {
    // Doubles get one decimal and ints are written whole; the default state reads "blurSigma: 5.0,
    // notanThreshold: 50.0, quantizationColors: 4, …".
    return "ImageFilterState(type: " + imageFilterTypeText(type) + ", blurSigma: " + oneDecimal(blurSigma) +
           ", notanThreshold: " + oneDecimal(notanThreshold) +
           ", quantizationColors: " + std::to_string(quantizationColors) +
           ", cutoutColors: " + std::to_string(cutoutColors) +
           ", cutoutEdgeSimplicity: " + std::to_string(cutoutEdgeSimplicity) +
           ", geometricColors: " + std::to_string(geometricColors) +
           ", geometricEdgeSimplicity: " + std::to_string(geometricEdgeSimplicity) + ")";
}

}  // namespace hueloom::app
