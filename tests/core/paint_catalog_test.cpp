/*
 * Pins the embedded paint catalogue: loadEmbedded must return the listed codes and names in order,
 * with exact pigments, hex strings and three-decimal lab values. The signed zeros in those values
 * must survive loading. The lab checks recompute rgbToLab from each hex and round it with
 * roundToThousandths, comparing through sameReal so that a negative zero differs from a positive
 * one. Other tests cover unique, well-shaped entries, one list shared across threads, exact-match
 * lookup by code, parseJson on good and malformed text, and the key order of toJson.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/paint_catalog.h"

using namespace hueloom::palette_mixer;

namespace {

// The maker's product list: codes and names in catalogue order.
const std::vector<std::pair<std::string, std::string>> kCodesAndNames = {
    {"401", "Cadmium Yellow Lemon"}, {"110", "Yellow Lake"}, {"605", "Genuine Naples Yellow Light"},
    {"248", "Citron"}, {"109", "Bright Yellow Lake"}, {"402", "Cadmium Yellow"},
    {"236", "Yellow Benzimidazolone"}, {"249", "Warm Yellow"}, {"501", "Aureolin"},
    {"235", "Turner's Yellow"}, {"403", "Cadmium Golden Yellow"}, {"404", "Cadmium Yellow Deep"},
    {"202", "Yellow Lake Deep"}, {"203", "Indian Yellow"}, {"204", "Indian Yellow Red Shade"},
    {"246", "Brilliant Orange"}, {"222", "Permanent Orange"}, {"502", "Cadmium Orange"},
    {"245", "Orange Sunset"}, {"234", "Orange Benzimidazolone"}, {"301", "Napthol Red"},
    {"230", "Pyrrole Red"}, {"205", "Scarlet Lake"}, {"406", "Crimson Lake"}, {"503", "Cadmium Red Light"},
    {"701", "Genuine Vermilion"}, {"319", "Rose Dore"}, {"504", "Cadmium Red"},
    {"311", "Quinacridone Rose Organic"}, {"310", "Alizarin Claret"}, {"505", "Cadmium Red Deep"},
    {"321", "Quinacridone Coral"}, {"247", "Opera Rose"}, {"207", "Brilliant Pink"},
    {"601", "Cobalt Violet Light"}, {"602", "Cobalt Violet Dark"}, {"241", "Belladonna"},
    {"304", "Manganese Violet"}, {"313", "Indanthrone Blue"}, {"231", "Phthalocyanine Blue Red Shade"},
    {"209", "Phthalocyanine Blue Lake"}, {"208", "Ultramarine Violet"}, {"242", "Wisteria"},
    {"113", "Ultramarine Blue"}, {"229", "Caribbean Turquoise"}, {"506", "Cobalt Blue"},
    {"227", "Pale Violet"}, {"702", "Lapis Lazuli (Afghan)"}, {"212", "Kings Blue Deep"},
    {"318", "Blue Verditer"}, {"211", "Kings Blue Light"}, {"251", "Aqua Green"}, {"603", "Cerulean Blue"},
    {"114", "Phthalocyanine Blue & Titanium White"}, {"213", "Phthalocyanine Green Lake"},
    {"210", "Phthalocyanine Turquoise"}, {"240", "Vivid Blue"}, {"507", "Cobalt Turquoise Deep"},
    {"516", "Cobalt Teal Blue Shade"}, {"214", "Phthalocyanine Green Yellow Shade"}, {"513", "Cobalt Teal"},
    {"511", "Viridian"}, {"216", "Emerald Green"}, {"508", "Cobalt Green Deep"},
    {"215", "Permanent Green Light"}, {"412", "Cadmium Green"}, {"116", "Bright Green Lake"},
    {"410", "Green Gold"}, {"132", "Italian Green Umber"}, {"102", "Titanium White No.2 (Linseed Oil)"},
    {"308", "Cremnitz No.2 (Linseed Oil)"}, {"117", "Unbleached Titanium Dioxide"},
    {"606", "Genuine Naples Yellow Dark"}, {"119", "Yellow Ochre"}, {"244", "New Gamboge"},
    {"121", "Raw Umber"}, {"226", "Warm Light Yellow"}, {"218", "Naples Yellow"},
    {"133", "French Yellow Ochre"}, {"120", "Raw Sienna"}, {"219", "Transparent Oxide Yellow"},
    {"118", "Yellow Ochre Deep"}, {"223", "Italian Brown Ochre"}, {"126", "Burnt Umber"},
    {"224", "Transparent Oxide Brown"}, {"124", "Red Umber"}, {"122", "Venetian Red"},
    {"125", "Burnt Sienna"}, {"411", "Quinacridone Gold"}, {"138", "Herculane Red"},
    {"220", "Transparent Oxide Red"}, {"254", "Rose Blush"}, {"123", "Indian Red"}, {"317", "Madder Brown"},
    {"608", "Rose Madder"}, {"302", "Alizarin Crimson"}, {"303", "Magenta"}, {"233", "Ultramarine Pink"},
    {"322", "Quinacridone Purple"}, {"309", "Amethyst"}, {"217", "Permanent Sap Green"},
    {"238", "Hookers Green"}, {"115", "Terre Verte"}, {"305", "Oxide of Chromium"}, {"239", "Moss Green"},
    {"237", "Olive Green"}, {"130", "Titanium White No.3 (Linseed Oil)"}, {"140", "Neutral Grey N7"},
    {"136", "Neutral Grey"}, {"314", "Perylene Violet"}, {"128", "Lamp Black"}, {"243", "Lavender"},
    {"134", "Vandyke Brown"}, {"127", "Paynes Grey"}, {"228", "Indigo"}, {"139", "Neutral Tint"},
    {"129", "Ivory Black"}, {"312", "Deep Purple (Dioxazine)"}, {"135", "Vine Black"},
    {"112", "Prussian Blue"}, {"225", "Foundation White"}, {"101", "Titanium White No.1 (Safflower Oil)"},
    {"307", "Cremnitz No. 1 (Walnut Oil)"}, {"512", "Lead Tin Yellow Light"}, {"703", "Stack Lead White"},
    {"103", "Zinc White"}, {"137", "Warm White (Lead White Alternative)"}, {"514", "Lead Tin Yellow Lemon"},
    {"108", "Lemon Yellow"},
};

// Equal as numbers and in the sign of zero.
bool sameReal(double p, double q) { return p == q && std::signbit(p) == std::signbit(q); }

// What the data's lab must be: the paint-side L*a*b* of the hex, each
// component rounded to three decimals with halves away from zero, keeping
// the sign of a zero.
double roundToThousandths(double value) { return std::round(value * 1000) / 1000; }

// One row pinned to exact values. L, a and b are compared with sameReal, so a written -0.0 demands
// a negative zero.
struct PinnedRow {
    std::string code, name;
    std::vector<std::string> pigments;
    std::string hex;
    double L, a, b;
};

}  // namespace

TEST(PaintCatalog, CodesAndNamesInCatalogueOrder) {
    const auto& paints = PaintCatalog::loadEmbedded();
    // Both lists must match in length before positions are compared; the catalogue holds 129
    // entries.
    ASSERT_EQ(paints.size(), kCodesAndNames.size());
    for (std::size_t i = 0; i < paints.size(); ++i) {
        EXPECT_EQ(paints[i].code, kCodesAndNames[i].first) << "position " << i;
        EXPECT_EQ(paints[i].name, kCodesAndNames[i].second) << "position " << i;
    }
}

TEST(PaintCatalog, PinnedRowsAreExact) {
    // The rows mix upper- and lower-case hex, which must come back as written because hex is
    // compared as a string.
    const std::vector<PinnedRow> rows = {
        {"401", "Cadmium Yellow Lemon", {"PY35"}, "#FBE72E", 90.717, -10.925, 83.082},
        {"101", "Titanium White No.1 (Safflower Oil)", {"PW6"}, "#F8F3E1", 95.787, -1.346, 9.27},
        {"119", "Yellow Ochre", {"PY42"}, "#A7782B", 53.841, 10.949, 47.475},
        {"504", "Cadmium Red", {"PR108"}, "#C6343E", 45.378, 57.454, 29.384},
        {"129", "Ivory Black", {"PBk9"}, "#1B1B1B", 9.767, -0.0, 0.0},
        {"140", "Neutral Grey N7", {"PW6", "PBr6", "PBk6"}, "#A8A8A8", 68.865, -0.0, 0.0},
        {"210", "Phthalocyanine Turquoise", {"PB15:3", "PG7", "PW6", "PW4"}, "#00728A", 44.043, -18.114, -20.807},
        {"139", "Neutral Tint", {"PBk6", "PV19", "PB15:3"}, "#1d1b1c", 10.022, 1.213, -0.346},
        {"702", "Lapis Lazuli (Afghan)", {"LAPIS LAZULI"}, "#373F53", 26.711, 2.168, -13.114},
    };
    const auto& paints = PaintCatalog::loadEmbedded();
    for (const auto& row : rows) {
        const PaintColor* paint = PaintCatalog::findByCode(paints, row.code);
        ASSERT_NE(paint, nullptr) << row.code;
        EXPECT_EQ(paint->name, row.name) << row.code;
        // Pigments compare as an ordered list, so their order in the data matters.
        EXPECT_EQ(paint->pigments, row.pigments) << row.code;
        EXPECT_EQ(paint->hex, row.hex) << row.code;
        EXPECT_TRUE(sameReal(paint->lab.L, row.L)) << row.code << " L " << paint->lab.L;
        EXPECT_TRUE(sameReal(paint->lab.a, row.a)) << row.code << " a " << paint->lab.a;
        EXPECT_TRUE(sameReal(paint->lab.b, row.b)) << row.code << " b " << paint->lab.b;
    }
    // The negative zeros are what sends these greys' hue to 180 degrees.
    EXPECT_TRUE(std::signbit(PaintCatalog::findByCode(paints, "140")->lab.a));
    EXPECT_TRUE(std::signbit(PaintCatalog::findByCode(paints, "129")->lab.a));
    // Ivory Black's b is a positive zero, so only its a carries the sign.
    EXPECT_FALSE(std::signbit(PaintCatalog::findByCode(paints, "129")->lab.b));
}

TEST(PaintCatalog, EveryLabIsTheRoundedLabOfItsHex) {
    for (const auto& paint : PaintCatalog::loadEmbedded()) {
        // For example, a component of −0.0002 becomes round(−0.2) = −0.0, and −0.0 / 1000 stays
        // −0.0, which is why the data can hold negative zeros.
        const LabColor exact = rgbToLab(RgbColor::fromHex(paint.hex));
        EXPECT_TRUE(sameReal(paint.lab.L, roundToThousandths(exact.L))) << paint.code << " L " << exact.L;
        EXPECT_TRUE(sameReal(paint.lab.a, roundToThousandths(exact.a))) << paint.code << " a " << exact.a;
        EXPECT_TRUE(sameReal(paint.lab.b, roundToThousandths(exact.b))) << paint.code << " b " << exact.b;
    }
}

TEST(PaintCatalog, EntriesAreWellFormed) {
    std::set<std::string> codes;
    std::map<std::size_t, int> paintsByPigmentCount;
    for (const auto& paint : PaintCatalog::loadEmbedded()) {
        // set::insert reports false for a code already seen.
        EXPECT_TRUE(codes.insert(paint.code).second) << "duplicate code " << paint.code;
        EXPECT_EQ(paint.tinting, "moderate") << paint.code;
        EXPECT_EQ(paint.category, "other") << paint.code;
        // Only the length and the leading # are checked here.
        EXPECT_EQ(paint.hex.size(), 7u) << paint.code;
        EXPECT_EQ(paint.hex[0], '#') << paint.code;
        EXPECT_FALSE(paint.pigments.empty()) << paint.code;
        for (const auto& pigment : paint.pigments) EXPECT_FALSE(pigment.empty()) << paint.code;
        ++paintsByPigmentCount[paint.pigments.size()];
    }
    // 94 + 11 + 21 + 3 = 129 paints, the whole catalogue.
    const std::map<std::size_t, int> expected = {{1, 94}, {2, 11}, {3, 21}, {4, 3}};
    EXPECT_EQ(paintsByPigmentCount, expected);
}

TEST(PaintCatalog, LoadEmbeddedSharesOneListAcrossCallsAndThreads) {
    // The first use races from several threads; every caller must see the same list.
    constexpr int kThreads = 8;
    // Each thread writes only its own slot, and all threads are joined before the slots are read,
    // so the vector needs no lock.
    std::vector<const PaintList*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &PaintCatalog::loadEmbedded(); });
    }
    for (auto& thread : threads) thread.join();
    for (const PaintList* list : seen) EXPECT_EQ(list, seen[0]);
    // A later call from the main thread must return the same object.
    EXPECT_EQ(&PaintCatalog::loadEmbedded(), seen[0]);
    EXPECT_EQ(seen[0]->size(), 129u);
}

TEST(PaintCatalog, FindByCode) {
    const auto& paints = PaintCatalog::loadEmbedded();
    const PaintColor* ivory = PaintCatalog::findByCode(paints, "129");
    ASSERT_NE(ivory, nullptr);
    EXPECT_EQ(ivory->name, "Ivory Black");
    // Lookup is an exact string match: unknown, empty and space-padded codes all give null, as
    // does an empty list.
    EXPECT_EQ(PaintCatalog::findByCode(paints, "999"), nullptr);
    EXPECT_EQ(PaintCatalog::findByCode(paints, ""), nullptr);
    EXPECT_EQ(PaintCatalog::findByCode(paints, "129 "), nullptr);
    EXPECT_EQ(PaintCatalog::findByCode(PaintList{}, "129"), nullptr);

    // Any list works, and the first match wins.
    PaintList palette = {paints[3], *ivory, paints[5]};
    palette[2].code = "129";
    // The result points into the list passed in, at the first element whose code matches.
    EXPECT_EQ(PaintCatalog::findByCode(palette, "129"), &palette[1]);
}

TEST(PaintCatalog, ParsesTextAndRejectsMalformedText) {
    // The input gives pigments before hex and an integer L. Tinting and category are absent from
    // the text, so their values come from the parser.
    const auto paints = PaintCatalog::parseJson(
        R"([{"code": "7", "name": "Grey", "pigments": ["PW6", "PBk9"], "hex": "#808080",
             "lab": {"L": 53, "a": -0.0, "b": 0.0}}])");
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].code, "7");
    EXPECT_EQ(paints[0].lab.L, 53.0);  // an integer in the data reads as a real
    EXPECT_TRUE(std::signbit(paints[0].lab.a));
    EXPECT_EQ(paints[0].pigments, (std::vector<std::string>{"PW6", "PBk9"}));
    EXPECT_EQ(paints[0].tinting, "moderate");
    EXPECT_EQ(paints[0].category, "other");

    // Each text breaks one rule: empty text, not an array, a non-object element, no code, a
    // numeric code, pigments not an array, a non-string pigment, a string lab component, and no
    // lab.
    const std::vector<std::string> malformed = {
        "",
        "{}",
        "[1]",
        R"([{"name": "x", "pigments": [], "hex": "#000000", "lab": {"L": 0, "a": 0, "b": 0}}])",
        R"([{"code": 7, "name": "x", "pigments": [], "hex": "#000000", "lab": {"L": 0, "a": 0, "b": 0}}])",
        R"([{"code": "7", "name": "x", "pigments": "PW6", "hex": "#000000", "lab": {"L": 0, "a": 0, "b": 0}}])",
        R"([{"code": "7", "name": "x", "pigments": [6], "hex": "#000000", "lab": {"L": 0, "a": 0, "b": 0}}])",
        R"([{"code": "7", "name": "x", "pigments": [], "hex": "#000000", "lab": {"L": 0, "a": "0", "b": 0}}])",
        R"([{"code": "7", "name": "x", "pigments": [], "hex": "#000000"}])",
    };
    for (const auto& text : malformed) {
        EXPECT_THROW(PaintCatalog::parseJson(text), hueloom::FormatError) << text;
    }
}

TEST(PaintColor, ToJsonKeepsItsKeyOrder) {
    const PaintColor* paint = PaintCatalog::findByCode(PaintCatalog::loadEmbedded(), "140");
    ASSERT_NE(paint, nullptr);
    // dump() must emit code, name, hex, lab, pigments, tinting and category in that order. That
    // order is neither alphabetical nor the order of parseJson's input, and the negative zero must
    // be written as -0.0.
    EXPECT_EQ(paint->toJson().dump(),
              R"({"code":"140","name":"Neutral Grey N7","hex":"#A8A8A8","lab":{"L":68.865,"a":-0.0,"b":0.0},)"
              R"("pigments":["PW6","PBr6","PBk6"],"tinting":"moderate","category":"other"})");
}
