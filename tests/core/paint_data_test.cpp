/*
 * Tests for PaintData, which loads the embedded catalogue and sorts each paint into one of nine
 * colour families. The tests check the family counts and order, and that every paint sits in
 * exactly one family. They check that named catalogue paints and made-up Lab colours land where
 * the classification rules put them, and that ties keep their input order. They also check that
 * every load shares a single catalogue list. The helpers build test paints from Lab values, find a
 * paint's family by scanning byFamily, and compute chroma.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>

#include "palette_mixer/paint_data.h"

using namespace hueloom::palette_mixer;

namespace {

// Only the code, name and Lab values vary between the paints built here. The hex, the pigment list
// and the two trailing strings are the same for every one, so cases differ only in name and
// colour.
PaintColor paint(std::string code, std::string name, double L, double a, double b) {
    return PaintColor{std::move(code), std::move(name), "#000000", LabColor{L, a, b}, {"PW6"}, "moderate", "other"};
}

// Scans every family list in byFamily order and returns the first family that holds the code. If
// no family holds it, this records a non-fatal failure and returns earths so the calling test can
// keep running.
ColorFamily familyOf(const PaintData& data, const std::string& code) {
    for (const auto& [family, paints] : data.byFamily()) {
        for (const auto& p : paints) {
            if (p.code == code) return family;
        }
    }
    ADD_FAILURE() << code << " is in no family";
    return ColorFamily::earths;
}

// Chroma is the length of the (a, b) vector; for example, a = 3 and b = 4 gives 5.
double chroma(const LabColor& lab) { return std::sqrt(lab.a * lab.a + lab.b * lab.b); }

}  // namespace

TEST(PaintData, FamiliesOfTheCatalogue) {
    const auto data = PaintData::load();
    // These nine counts add up to 129. Together with the check that every paint is placed once,
    // they fix the catalogue at 129 paints.
    const std::map<ColorFamily, std::size_t> expected = {
        {ColorFamily::whites, 9},   {ColorFamily::blacks, 5},  {ColorFamily::yellows, 20},
        {ColorFamily::oranges, 12}, {ColorFamily::reds, 12},   {ColorFamily::violets, 14},
        {ColorFamily::blues, 15},   {ColorFamily::greens, 21}, {ColorFamily::earths, 21},
    };
    // byFamily must hold an entry for all nine families.
    ASSERT_EQ(data.byFamily().size(), 9u);
    // A multiset rather than a set: a code placed in two families is counted twice, which fails
    // the per-code count below.
    std::multiset<std::string> placed;
    for (const auto& [family, paints] : data.byFamily()) {
        EXPECT_EQ(paints.size(), expected.at(family)) << toString(family);
        for (const auto& p : paints) placed.insert(p.code);
        // Lighter first, then more chromatic.
        for (std::size_t i = 1; i < paints.size(); ++i) {
            const auto& prev = paints[i - 1].lab;
            const auto& next = paints[i].lab;
            // L must fall strictly. When L is equal, chroma must not rise, so equal L and equal
            // chroma is allowed in either order.
            EXPECT_TRUE(prev.L > next.L || (prev.L == next.L && chroma(prev) >= chroma(next)))
                << toString(family) << " at " << i;
        }
    }
    // Every paint in exactly one family.
    EXPECT_EQ(placed.size(), data.paints().size());
    // Each catalogue code must be counted exactly once. With the size check above, this means no
    // code is missing and none is extra.
    for (const auto& p : data.paints()) EXPECT_EQ(placed.count(p.code), 1u) << p.code;
}

TEST(PaintData, NamedCasesLandInTheirFamilies) {
    const auto data = PaintData::load();
    // Each case is checked twice: through group membership and through a direct _classifyPaint
    // call. Grouping and classifying must therefore agree.
    const std::map<std::string, ColorFamily> cases = {
        {"140", ColorFamily::greens},   // a = -0.0, b = 0.0: hue 180, too light for a black
        {"136", ColorFamily::blues},    // cool grey, hue about -123.7
        {"129", ColorFamily::blacks},   {"228", ColorFamily::blues},    // Indigo: by name before the black test
        {"305", ColorFamily::earths},   {"117", ColorFamily::earths},   // "oxide"
        {"411", ColorFamily::earths},   {"311", ColorFamily::violets},  // quinacridone + rose
        {"233", ColorFamily::reds},     // "pink" blocks the ultramarine rule; hue about -4
        {"208", ColorFamily::violets},  {"254", ColorFamily::earths},   // a muted warm mid-tone
        {"138", ColorFamily::oranges},  // chroma just over the earth gate
        {"410", ColorFamily::greens},   // by name before the earth test
        {"101", ColorFamily::whites},   {"119", ColorFamily::earths},  {"504", ColorFamily::reds},
        {"210", ColorFamily::greens},   {"139", ColorFamily::blacks},  {"702", ColorFamily::blues},
    };
    for (const auto& [code, family] : cases) {
        EXPECT_EQ(familyOf(data, code), family) << code;
        const PaintColor* p = data.findByCode(code);
        ASSERT_NE(p, nullptr) << code;
        // Classifying the catalogue record on its own must give the same family that grouping gave
        // it.
        EXPECT_EQ(PaintData::_classifyPaint(*p), family) << code;
    }

    const PaintColor* grey = data.findByCode("136");
    // Exact double equality: the stored Lab values must match these literals to the last digit.
    // That is what makes the -123.7 hue below hold.
    EXPECT_EQ(grey->lab.a, -1.605);
    EXPECT_EQ(grey->lab.b, -2.404);
    // atan2(-2.404, -1.605) converted to degrees is about -123.7, a hue the cases above map to
    // blues.
    EXPECT_NEAR(std::atan2(grey->lab.b, grey->lab.a) * 180 / std::numbers::pi, -123.7, 0.05);
    const PaintColor* blush = data.findByCode("254");
    EXPECT_EQ(blush->lab, (LabColor{59.011, 29.39, 20.287}));
    const PaintColor* herculane = data.findByCode("138");
    EXPECT_NEAR(chroma(herculane->lab), 41.7, 0.05);
    // Paint 233 has a hue near -4 degrees, which the cases above file as reds.
    EXPECT_NEAR(std::atan2(data.findByCode("233")->lab.b, data.findByCode("233")->lab.a) * 180 / std::numbers::pi, -4, 0.5);

    // The two lightest whites differ in L by only 0.019 (96.151 against 96.132). This pins the
    // L-descending order at its finest gap.
    const auto& whites = data.byFamily().at(ColorFamily::whites);
    ASSERT_GE(whites.size(), 2u);
    EXPECT_EQ(whites[0].code, "130");
    EXPECT_EQ(whites[0].lab.L, 96.151);
    EXPECT_EQ(whites[1].code, "103");
    EXPECT_EQ(whites[1].lab.L, 96.132);
}

TEST(PaintData, SharesTheCatalogueList) {
    const auto first = PaintData::load();
    const auto second = PaintData::load();
    // paints() must return the very object that loadEmbedded returns, and a second load must
    // return it as well.
    EXPECT_EQ(&first.paints(), &PaintCatalog::loadEmbedded());
    EXPECT_EQ(&second.paints(), &first.paints());
    ASSERT_NE(first.findByCode("129"), nullptr);
    EXPECT_EQ(first.findByCode("129")->name, "Ivory Black");
    // An unknown code gives nullptr rather than throwing.
    EXPECT_EQ(first.findByCode("0"), nullptr);
}

TEST(PaintData, RulesDecideInTheirOrder) {
    struct Case {
        PaintColor paint;
        ColorFamily family;
    };
    // Neighbouring cases sit on either side of one threshold. Cases 1 and 2 put the white chroma
    // limit between 14.9 and 15 at L 92. Cases 12 and 13 exclude L 25 from black, since 13 has the
    // smaller chroma. Cases 14 and 15 put the earth chroma limit between about 28.3 and 42.4 at L
    // 45. Case 25 gets hue 180 only because a is -0.0, whereas 26 gets 0. Case 27 has a NaN a
    // component and must come out as earths.
    const std::vector<Case> cases = {
        // Light but too chromatic for a white: the hue decides.
        {paint("1", "Pale Light", 92, 0, 15), ColorFamily::yellows},
        {paint("2", "Pale Light", 92, 0, 14.9), ColorFamily::whites},
        // A white wins over every name rule.
        {paint("3", "Raw Umber Light", 95, 1, 5), ColorFamily::whites},
        // Earth names win over other names.
        {paint("4", "Green Umber", 40, -5, 10), ColorFamily::earths},
        {paint("5", "Ultramarine Pink", 60, 20, -1), ColorFamily::reds},
        {paint("6", "Ultramarine Deep", 30, 20, -50), ColorFamily::blues},
        {paint("7", "Cobalt Teal Blue", 50, -30, -10), ColorFamily::greens},
        {paint("8", "Quinacridone Rose", 45, 60, 5), ColorFamily::violets},
        {paint("9", "Rose Madder Genuine", 45, 60, 5), ColorFamily::reds},
        // Black needs darkness, neutrality and an achromatic name.
        {paint("10", "Mars Black", 20, 1, 1), ColorFamily::blacks},
        {paint("11", "Charcoal", 20, 1, 1), ColorFamily::oranges},  // not named dark, too dark for an earth
        {paint("12", "Paynes Grey", 24.9, 0, -4.9), ColorFamily::blacks},
        {paint("13", "Paynes Grey", 25, 0, -4), ColorFamily::violets},  // -90 degrees
        // The earth gate by colour.
        {paint("14", "Mystery", 45, 20, 20), ColorFamily::earths},
        {paint("15", "Mystery", 45, 30, 30), ColorFamily::oranges},  // chroma over 40
        {paint("16", "Pale Gold", 70, 5, 40), ColorFamily::yellows},  // too light for the gate
        {paint("17", "Deep Gold", 25, 5, 20), ColorFamily::earths},  // "gold" without "cadmium"
        {paint("18", "Cadmium Gold", 25, 5, 20), ColorFamily::yellows},
        // Hue band edges.
        {paint("19", "x", 70, 0, 10), ColorFamily::yellows},       // 90 degrees
        {paint("20", "x", 70, -10, 10), ColorFamily::greens},       // 135
        {paint("21", "x", 70, 50, 0), ColorFamily::reds},          // 0 degrees, too light for an earth
        {paint("22", "x", 70, 10, -10), ColorFamily::violets},     // -45
        {paint("23", "x", 70, -10, -20), ColorFamily::blues},      // about -116.6
        {paint("24", "x", 70, -20, -5), ColorFamily::greens},      // about -166
        {paint("25", "x", 70, -0.0, 0.0), ColorFamily::greens},    // 180
        {paint("26", "x", 70, 0.0, 0.0), ColorFamily::reds},       // 0
        {paint("27", "x", 50, std::numeric_limits<double>::quiet_NaN(), 1), ColorFamily::earths},
    };
    for (const auto& c : cases) {
        // The message prints the family actually returned, so a failing case shows both sides.
        EXPECT_EQ(PaintData::_classifyPaint(c.paint), c.family)
            << c.paint.code << " " << c.paint.name << " got " << toString(PaintData::_classifyPaint(c.paint));
    }
}

TEST(PaintData, GroupingKeepsInputOrderForTies) {
    // Paints a, c and e are identical (L 70, chroma 10). Paint b is lighter, and d has the same L
    // but chroma 30. So b comes first, then d, and then a, c and e in input order.
    const PaintList paints = {
        paint("a", "x", 70, 0, 10),  paint("b", "x", 80, 0, 10), paint("c", "x", 70, 0, 10),
        paint("d", "x", 70, 0, 30),  paint("e", "x", 70, 0, 10),
    };
    const auto families = PaintData::_groupByFamily(paints);
    // Every family gets an entry even when it is empty; the loop below relies on at() not
    // throwing.
    ASSERT_EQ(families.size(), 9u);
    std::vector<std::string> yellows;
    for (const auto& p : families.at(ColorFamily::yellows)) yellows.push_back(p.code);
    EXPECT_EQ(yellows, (std::vector<std::string>{"b", "d", "a", "c", "e"}));
    for (ColorFamily family : kColorFamilies) {
        if (family != ColorFamily::yellows) {
            EXPECT_TRUE(families.at(family).empty()) << toString(family);
        }
    }
}

TEST(ColorFamily, NamesLabelsAndOrder) {
    // The order of this table must match kColorFamilies. Labels are usually the name capitalised,
    // but earths is labelled "Earth Tones". toString adds the prefix "ColorFamily." to the name.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"whites", "Whites"}, {"blacks", "Blacks"}, {"yellows", "Yellows"}, {"oranges", "Oranges"},
        {"reds", "Reds"},     {"violets", "Violets"}, {"blues", "Blues"},   {"greens", "Greens"},
        {"earths", "Earth Tones"},
    };
    ASSERT_EQ(kColorFamilies.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(colorFamilyName(kColorFamilies[i]), expected[i].first);
        EXPECT_EQ(colorFamilyLabel(kColorFamilies[i]), expected[i].second);
        EXPECT_EQ(toString(kColorFamilies[i]), "ColorFamily." + expected[i].first);
    }
}
