/*
 * Tests colour conversions and colour records: sRGB to Lab, Lab to OkLab, the XYZ round trip,
 * OkLab distance, hex parsing and formatting, Lab JSON and the text forms of each record.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/errors.h"
#include "palette_mixer/conversions.h"

namespace pm = hueloom::palette_mixer;

TEST(PaletteMixerConversions, WhiteAndBlack) {
    const auto white = pm::rgbToLab({255, 255, 255});
    EXPECT_NEAR(white.L, 100, 1e-4);
    EXPECT_NEAR(white.a, 0, 0.001);
    EXPECT_NEAR(white.b, 0, 0.001);
    // Black must give exact zeros rather than tiny residues.
    EXPECT_EQ(pm::rgbToLab({0, 0, 0}), (pm::LabColor{0, 0, 0}));
}

TEST(PaletteMixerConversions, OkLabOfWhiteAndKnownPrimaries) {
    // Lab white at L 100 becomes OkLab lightness 1 with no colour.
    const auto white = pm::labToOkLab({100, 0, 0});
    EXPECT_NEAR(white.L, 1, 0.001);
    EXPECT_NEAR(white.a, 0, 0.001);
    EXPECT_NEAR(white.b, 0, 0.001);
    // Published OkLab of sRGB red is about (0.628, 0.225, 0.126).
    const auto red = pm::labToOkLab(pm::rgbToLab({255, 0, 0}));
    EXPECT_NEAR(red.L, 0.628, 0.002);
    EXPECT_NEAR(red.a, 0.225, 0.002);
    EXPECT_NEAR(red.b, 0.126, 0.002);
}

TEST(PaletteMixerConversions, LabToXyzInvertsXyzToLab) {
    // Includes a near-black (1, 1, 1), whose tiny XYZ exercises the low end of the Lab curve.
    for (const pm::RgbColor rgb : {pm::RgbColor{12, 200, 99}, pm::RgbColor{1, 1, 1}, pm::RgbColor{250, 128, 3}}) {
        const auto xyz = pm::rgbToXyz(rgb);
        const auto back = pm::labToXyz(pm::xyzToLab(xyz));
        EXPECT_NEAR(back.x, xyz.x, 1e-3) << rgb.toString();
        EXPECT_NEAR(back.y, xyz.y, 1e-3) << rgb.toString();
        EXPECT_NEAR(back.z, xyz.z, 1e-3) << rgb.toString();
    }
}

TEST(PaletteMixerConversions, FarOutOfGamutLabGivesFiniteOkLab) {
    // Lab far outside any real colour must not produce infinities or NaN in OkLab.
    const auto ok = pm::labToOkLab({0, -200, 200});
    EXPECT_TRUE(std::isfinite(ok.L) && std::isfinite(ok.a) && std::isfinite(ok.b));
}

TEST(PaletteMixerConversions, DeltaE) {
    const pm::OkLabColor p{0.5, 0.1, -0.1};
    EXPECT_EQ(pm::deltaEOkLab(p, p), 0.0);
    // The distance is Euclidean: √(0.3² + 0.4²) = √0.25 = 0.5.
    EXPECT_DOUBLE_EQ(pm::deltaEOkLab({0, 0, 0}, {0.3, 0.4, 0}), 0.5);
    const pm::LabColor x{50, 10, 10}, y{60, -5, 20};
    // deltaEOkLabFromLab must equal converting both Lab colours to OkLab and then measuring.
    EXPECT_DOUBLE_EQ(pm::deltaEOkLabFromLab(x, y), pm::deltaEOkLab(pm::labToOkLab(x), pm::labToOkLab(y)));
}

TEST(RgbHex, ToHexPadsAndUpperCases) {
    EXPECT_EQ((pm::RgbColor{10, 127, 255}).toHex(), "#0A7FFF");
    EXPECT_EQ((pm::RgbColor{0, 0, 0}).toHex(), "#000000");
}

TEST(RgbHex, FromHexAcceptsBothForms) {
    EXPECT_EQ(pm::RgbColor::fromHex("0a7fff"), (pm::RgbColor{10, 127, 255}));
    EXPECT_EQ(pm::RgbColor::fromHex("#0A7FFF"), (pm::RgbColor{10, 127, 255}));
}

TEST(RgbHex, FromHexRejectsMalformedText) {
    // Rejects the empty string, a bare '#', the three-digit short form, five digits, non-hex
    // letters, an embedded space and a doubled '#'.
    for (const char* text : {"", "#", "#FFF", "12345", "#GG0000", "zzzzzz", "#12 456", "##123456"}) {
        EXPECT_THROW(pm::RgbColor::fromHex(text), hueloom::FormatError) << '"' << text << '"';
    }
}

TEST(PaletteMixerRecords, LabJsonAcceptsIntegersAndRejectsBadKeys) {
    const auto lab = pm::LabColor::fromJson(nlohmann::json::parse(R"({"L": 50, "a": -1.5, "b": 0})"));
    EXPECT_EQ(lab, (pm::LabColor{50, -1.5, 0}));
    EXPECT_EQ(pm::LabColor::fromJson(lab.toJson()), lab);
    // A missing b, a numeric field given as text, an array and null all throw FormatError; integer
    // L is accepted above.
    for (const char* text : {R"({"L": 50, "a": 1})", R"({"L": "50", "a": 1, "b": 2})", R"([1,2,3])", "null"}) {
        EXPECT_THROW(pm::LabColor::fromJson(nlohmann::json::parse(text)), hueloom::FormatError) << text;
    }
}

TEST(PaletteMixerRecords, TextForms) {
    // Lab, XYZ and OkLab fields always print at least one decimal digit; RGB prints plain
    // integers.
    EXPECT_EQ((pm::LabColor{1, 2.5, -3}).toString(), "LAB(1.0, 2.5, -3.0)");
    EXPECT_EQ((pm::XyzColor{95.047, 100, 108.883}).toString(), "XYZ(95.047, 100.0, 108.883)");
    EXPECT_EQ((pm::OkLabColor{1, 0, 0}).toString(), "OKLab(1.0, 0.0, 0.0)");
    EXPECT_EQ((pm::RgbColor{10, 127, 255}).toString(), "RGB(10, 127, 255)");
}
