#pragma once
// Which image filter is active and with which settings. One filter at a time;
// every filter keeps its own settings while another one is active, so a filter
// switched off and on again comes back as it was.
//
//   ImageFilterState state = kDefaultImageFilterState;
//   ImageFilterChange change;
//   change.notanThreshold = 40;
//   state = state.copyWith(change);
//
// The main screen starts with the default value and returns to it for every
// newly opened picture; nothing of it is stored.
#include <optional>
#include <string>

namespace hueloom::app {

enum class ImageFilterType {
    none,
    blur,
    grayscale,
    notan,
    quantization,
    cutout,
    geometricCutout,
    paletteReach,    // the picture with what the palette cannot mix shaded
    palettePreview,  // the picture in the palette's closest mixtures
};

// "none", "blur", …, "geometricCutout": the name QML and the logs use.
const char* imageFilterTypeName(ImageFilterType type);
std::optional<ImageFilterType> imageFilterTypeFromName(const std::string& name);
// "ImageFilterType.notan"
std::string imageFilterTypeText(ImageFilterType type);

// Notan, quantization, cutout, geometric cutout and the two palette views
// compute new pixels (which a pick then samples); blur and grayscale are only
// drawn by the image view.
bool isPixelFilter(ImageFilterType type);
// The palette views, which need the palette's mixes besides the pixels.
bool isPaletteView(ImageFilterType type);

// The fields copyWith replaces; an empty field keeps the current value.
struct ImageFilterChange {
    std::optional<ImageFilterType> type;
    std::optional<double> blurSigma;
    std::optional<double> notanThreshold;
    std::optional<int> quantizationColors;
    std::optional<int> cutoutColors;
    std::optional<int> cutoutEdgeSimplicity;
    std::optional<int> geometricColors;
    std::optional<int> geometricEdgeSimplicity;
};

struct ImageFilterState {
    ImageFilterType type = ImageFilterType::none;
    double blurSigma = 5.0;         // Gaussian sigma in logical pixels
    double notanThreshold = 50.0;   // lightness 0..100 that divides dark from light
    int quantizationColors = 4;
    int cutoutColors = 4;
    int cutoutEdgeSimplicity = 4;   // 1..10
    int geometricColors = 8;
    int geometricEdgeSimplicity = 2;  // 1..10

    ImageFilterState copyWith(const ImageFilterChange& change) const;
    // "ImageFilterState(type: ImageFilterType.notan, blurSigma: 5.0, …)", for logs.
    std::string text() const;
};

inline const ImageFilterState kDefaultImageFilterState{};

}  // namespace hueloom::app
