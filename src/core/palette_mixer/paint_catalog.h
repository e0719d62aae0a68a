#pragma once
// The catalogue of Aldermoor tube paints, shipped inside the binary as one JSON
// text ("assets/paint_catalog.json") and parsed once per process.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer {

using PaintList = std::vector<PaintColor>;

class PaintCatalog {
public:
    // Asset path of the embedded catalogue text.
    static constexpr std::string_view kAssetPath = "assets/paint_catalog.json";

    // The parsed catalogue, in catalogue order. The first call parses the
    // embedded text (safe to race from several threads); every later call
    // returns the same list without copying. A malformed text throws
    // FormatError from every call and nothing is kept.
    static const PaintList& loadEmbedded();

    // Parses the embedded text afresh.
    static PaintList parseJson();
    // Parses a catalogue text: a JSON array of paint objects.
    static PaintList parseJson(std::string_view text);

    // One element of the catalogue array: "code", "name", "hex" (strings),
    // "lab" {"L", "a", "b"} and "pigments" (array of strings). `tinting` and
    // `category` get the catalogue's fixed values.
    static PaintColor _paintFromJson(const nlohmann::json& object);

    // The first paint of `paints` whose code equals `code` exactly; nothing
    // when there is none. The pointer refers into `paints`.
    static const PaintColor* findByCode(const PaintList& paints, std::string_view code);
};

}  // namespace hueloom::palette_mixer
