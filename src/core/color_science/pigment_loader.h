#pragma once
// Reading a brand's pigment data file: invalid entries are skipped, the file
// order is kept, and the parsed list is remembered per process.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "color_science/pigment.h"

namespace hueloom::color_science {

using PigmentList = std::vector<Pigment>;

inline constexpr std::string_view kDefaultPigmentDataPath = "lib/color_science/data/aldermoor/pigments.json";

// The asset asked for is not part of the application.
class AssetNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a pigment data file: an object whose "pigments" array holds pigment
// objects (no "pigments" gives an empty list). An element that is not an
// object or does not convert is left out silently. Throws FormatError when the
// text is not JSON, its top level is not an object, or "pigments" is not an array.
PigmentList loadPigmentsFromString(std::string_view text);

// The pigments of the asset at `assetPath`. The last list loaded is
// remembered with its path: asking again for the same path returns that very
// list without reading anything. Safe to call from any thread. Throws
// AssetNotFoundError for an unknown asset and FormatError as above.
std::shared_ptr<const PigmentList> loadPigments(std::string_view assetPath = kDefaultPigmentDataPath);

}  // namespace hueloom::color_science
