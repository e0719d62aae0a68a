/*
 * Tests the paint-name helpers. identifyPaint maps a name to a category, a tinting strength and an
 * optional tip, while isEarthPigment and isLandscapePigment answer yes-or-no questions about a
 * name. The identify table is ordered so that a name matching several rules shows which rule wins.
 * An all-caps name and an empty name cover letter case and the fallback result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "palette_mixer/paint_identification.h"

namespace pm = hueloom::palette_mixer;

namespace {
// One expected result. A tip of nullopt means identifyPaint must give no tip at all.
struct IdentifyCase {
    const char* name;
    const char* category;
    const char* tinting;
    std::optional<std::string> tip;
};
}  // namespace

TEST(IdentifyPaint, RulesApplyInOrder) {
    // Some cases fix which rule wins over another. "Crimson Lake" must get the alizarin tip, and
    // "Italian Green Umber" the raw umber tip. "Ultramarine Violet" must be blue, not violet.
    // "Kings Blue Light" falls through to the generic blue tip. Names with no match, including the
    // empty string, give "other" and "moderate" with no tip.
    const IdentifyCase cases[] = {
        {"Titanium White No.1 (Safflower Oil)", "white", "very strong", "Add white very gradually - it overpowers quickly"},
        {"Zinc White", "white", "moderate", "Zinc white is more transparent - good for subtle tinting"},
        // Rule 1 needs both words; "zinc" alone is not a white.
        {"Zinc Yellow", "yellow", "moderate", "Yellow is transparent - may need more than expected"},
        {"Ivory Black", "black", "very strong", "Black is extremely powerful - add tiny amounts at a time"},
        {"French Yellow Ochre", "earth", "moderate", "Ochre has moderate tinting - a versatile earth tone"},
        {"Burnt Sienna", "earth", "moderate", "Burnt sienna is warm - great for flesh tones and warmth"},
        {"Raw Sienna", "earth", "moderate", "Raw sienna is transparent - builds up gradually"},
        {"Burnt Umber", "earth", "moderate", "Burnt umber is good for deepening shadows naturally"},
        {"Italian Green Umber", "earth", "moderate", "Raw umber has a cooler, greenish quality"},
        {"Transparent Oxide Red", "earth", "moderate", "Earth tones mix naturally without overwhelming"},
        {"Cadmium Yellow", "cadmium", "very strong", "Cadmium is a very strong tinter - use sparingly"},
        {"Cadmium Red", "cadmium", "very strong", "Cadmium is a very strong tinter - use sparingly"},
        {"Phthalocyanine Blue Lake", "blue", "very strong", "Phthalo blue is extremely powerful - a tiny touch goes far"},
        {"Ultramarine Violet", "blue", "strong", "Ultramarine is transparent but powerful - leans warm"},
        {"Cerulean Blue", "blue", "moderate", "Cerulean is good for skies and cool atmospheric tones"},
        {"Prussian Blue", "blue", "strong", "Prussian blue is dark and intense - use for deep darks"},
        {"Cobalt Blue", "blue", "moderate", "Cobalt blue is pure and balanced - neither too warm nor cool"},
        {"Kings Blue Light", "blue", "strong", "Blues can dominate a mixture - add carefully"},
        {"Phthalocyanine Green Lake", "green", "very strong", "Phthalo green is extremely strong - use sparingly"},
        {"Viridian", "green", "moderate", "Viridian is transparent - builds color gradually"},
        {"Permanent Sap Green", "green", "strong", "Green pigments can overpower - add in small amounts"},
        {"Alizarin Crimson", "red", "strong", "Alizarin is transparent but strong - good for glazing"},
        {"Crimson Lake", "red", "strong", "Alizarin is transparent but strong - good for glazing"},
        {"Genuine Vermilion", "red", "strong", "A bright, warm red - add gradually to control intensity"},
        {"Venetian Red", "earth", "moderate", "An earth red - more natural than cadmium reds"},
        // Contains "red" too, but the earth-red rule comes first.
        {"Indian Red", "earth", "moderate", "An earth red - more natural than cadmium reds"},
        {"Pyrrole Red", "red", "strong", "Red pigments have good tinting strength"},
        {"Indian Yellow", "yellow", "moderate", "Yellow is transparent - may need more than expected"},
        {"Permanent Orange", "orange", "strong", "Orange has strong tinting power - warms mixtures quickly"},
        {"Quinacridone Purple", "violet", "strong", "Violet pigments can be powerful - add gradually"},
        {"Neutral Tint", "other", "moderate", std::nullopt},
        {"Lavender", "other", "moderate", std::nullopt},
        {"Paynes Grey", "other", "moderate", std::nullopt},
        {"", "other", "moderate", std::nullopt},
        {"CADMIUM ORANGE", "cadmium", "very strong", "Cadmium is a very strong tinter - use sparingly"},
    };
    for (const auto& c : cases) {
        // The whole PaintInfo is compared, so category, tinting and tip must all match.
        EXPECT_EQ(pm::identifyPaint(c.name), (pm::PaintInfo{c.category, c.tinting, c.tip})) << c.name;
    }
}

TEST(IdentifyPaint, EarthAndLandscapePigments) {
    struct Case {
        const char* name;
        bool earth;
        bool landscape;
    };
    // Every earth case here is also a landscape case. "Indian Red" is earth but "Indian Yellow" is
    // not, and "Oxide of Chromium" counts as earth.
    const Case cases[] = {
        {"Oxide of Chromium", true, true},
        {"Raw Umber", true, true},
        {"Burnt Sienna", true, true},
        {"Venetian Red", true, true},
        {"Indian Red", true, true},
        {"Indian Yellow", false, false},
        // "raw" and "burnt" count only as words followed by a space.
        {"Burnt", false, false},
        {"Strawberry", false, false},
        {"Viridian", false, true},
        {"Cerulean Blue", false, true},
        {"Ultramarine Blue", false, true},
        {"Cobalt Teal Blue Shade", false, true},
        {"Genuine Naples Yellow Light", false, true},
        {"Permanent Sap Green", false, true},
        {"Terre Verte", false, true},
        // The landscape list wants "phthalo green", which this name does not contain.
        {"Phthalocyanine Green Lake", false, false},
        {"Cobalt Violet Light", false, false},
        {"Cadmium Red", false, false},
    };
    for (const auto& c : cases) {
        // Both helpers are checked on every name, so a name can be earth, landscape, both or
        // neither.
        EXPECT_EQ(pm::isEarthPigment(c.name), c.earth) << c.name;
        EXPECT_EQ(pm::isLandscapePigment(c.name), c.landscape) << c.name;
    }
}
