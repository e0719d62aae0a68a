/*
 * Tests how pigment data is read: Spectrum's length and range checks, the K/S spectrum helper,
 * Pigment::fromJson's required fields and the order its errors come in, its lenient optional
 * fields, toJson's key order and round trip, the list loader's skipping and caching, and the brand
 * registry. minimalPigment builds the smallest entry fromJson accepts, and each test edits one key
 * of it at a time. formatErrorOf turns a parse into the text of its FormatError, so expected
 * messages can be compared as strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "color_science/brand.h"
#include "color_science/pigment.h"
#include "color_science/pigment_loader.h"
#include "color_science/spectrum.h"
#include "common/errors.h"

using namespace hueloom;
using namespace hueloom::color_science;
using nlohmann::json;

namespace {

// A JSON array of count copies of value; 81 is the sample count every spectrum must have.
json values(std::size_t count, double value) { return json(std::vector<double>(count, value)); }

// Has only the five keys that must be present, with valid 81-sample K and S spectra, so removing
// or changing any one key isolates that key's check.
json minimalPigment(const std::string& name) {
    return json{{"name", name}, {"pigment", "PW6"}, {"brand", "Aldermoor"}, {"K", values(81, 0.1)},
                {"S", values(81, 1.0)}};
}

// Returns "(no error)" when parsing succeeds, so a case expecting a message fails with a readable
// comparison; only FormatError is caught, and any other exception escapes and fails the test.
std::string formatErrorOf(const json& object) {
    try {
        Pigment::fromJson(object);
    } catch (const FormatError& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace

TEST(Spectrum, ValidatesCountAndRange) {
    try {
        // 80 samples fail on the length before any value is looked at; the error carries the field
        // name, the message and the count it got.
        Spectrum(std::vector<double>(80, 0.5));
        FAIL() << "80 samples accepted";
    } catch (const InvalidArgumentError& error) {
        EXPECT_EQ(error.name(), "values.length");
        EXPECT_EQ(error.message(), "must be exactly 81 (got 80)");
        EXPECT_EQ(error.value(), 80);
    }
    // Values just outside [0, 1] on either side are rejected, and the error names the offending
    // index, here 3.
    for (double bad : {1.5, -0.01}) {
        std::vector<double> samples(81, 0.5);
        samples[3] = bad;
        try {
            Spectrum{samples};
            FAIL() << bad << " accepted";
        } catch (const InvalidArgumentError& error) {
            EXPECT_EQ(error.name(), "values[3]");
            EXPECT_EQ(error.message(), "must be between 0.0 and 1.0");
            EXPECT_EQ(error.value(), bad);
        }
    }
    // Both bounds pass, and so do NaN and -0.0; -0.0 compares equal to 0.
    std::vector<double> edges(81, 0.0);
    edges[1] = 1.0;
    edges[2] = NAN;
    edges[3] = -0.0;
    EXPECT_NO_THROW(Spectrum{edges});
}

TEST(Spectrum, KSSpectraAreNonNegativeWithoutUpperBound) {
    std::vector<double> ks(81, 0.0);
    ks[10] = 250.0;
    // K and S spectra have no upper bound, so 250 passes. The field name only shapes error
    // messages, which is why a K and an S spectrum with the same values compare equal.
    const auto spectrum = _createKSSpectrum(ks, "K");
    EXPECT_EQ(spectrum.ks(), ks);
    EXPECT_EQ(spectrum[10], 250.0);
    EXPECT_EQ(spectrum, _createKSSpectrum(ks, "S"));
    // A single sample changed by 1e-9 makes the spectra unequal, so equality is exact, not within
    // a tolerance.
    ks[80] = 1e-9;
    EXPECT_FALSE(spectrum == _createKSSpectrum(ks, "K"));

    struct Case {
        std::vector<double> values;
        std::string field, message;
    };
    std::vector<double> negative(81, 0.2);
    negative[5] = -0.1;
    // Messages quote the field name; for a negative value they add the index and the value, as in
    // "K_true[5]".
    const std::vector<Case> cases = {
        {std::vector<double>(80, 0.2), "K", "\"K\" must have exactly 81 values (got 80)"},
        {std::vector<double>(82, 0.2), "S_true", "\"S_true\" must have exactly 81 values (got 82)"},
        {negative, "K_true", "\"K_true[5]\" must be non-negative (got -0.1)"},
    };
    for (const auto& c : cases) {
        try {
            _createKSSpectrum(c.values, c.field);
            FAIL() << c.message;
        } catch (const FormatError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(Pigment, RequiredFieldsAreCheckedInOrder) {
    struct Case {
        const char* label;
        json object;
        std::string message;
    };
    // Each call starts again from a fresh minimal entry, so cases never share edits.
    auto without = [](std::initializer_list<const char*> keys) {
        json object = minimalPigment("White");
        for (const char* key : keys) object.erase(key);
        return object;
    };
    auto with = [](const char* key, json value) {
        json object = minimalPigment("White");
        object[key] = std::move(value);
        return object;
    };
    // Fields are checked in the order name, code, brand, K, S, then lengths and ranges. When two
    // are wrong, the earlier one's message wins, as the "name before K" and "brand before K" cases
    // show.
    const std::vector<Case> cases = {
        {"no name", without({"name"}), "Missing or invalid \"name\" field"},
        {"numeric name", with("name", 7), "Missing or invalid \"name\" field"},
        {"null name", with("name", nullptr), "Missing or invalid \"name\" field"},
        {"name before K", without({"name", "K"}), "Missing or invalid \"name\" field"},
        {"no code", without({"pigment"}), "Missing or invalid \"pigment\" or \"ciCode\""},
        {"code not text", with("pigment", json::array({"PW6"})), "Missing or invalid \"pigment\" or \"ciCode\""},
        {"no brand", without({"brand"}), "Missing or invalid \"brand\" field"},
        {"brand before K", without({"brand", "K"}), "Missing or invalid \"brand\" field"},
        {"no K", without({"K"}), "Missing or invalid \"K\" field"},
        {"K not array", with("K", "0.1"), "Missing or invalid \"K\" field"},
        {"no S", without({"S"}), "Missing or invalid \"S\" field"},
        {"short K", with("K", values(80, 0.1)), "\"K\" must have exactly 81 values (got 80)"},
        {"negative S", with("S", values(81, -2.0)), "\"S[0]\" must be non-negative (got -2.0)"},
        {"K_true before K", [] {
             // K is too short here and K_true holds a negative value; the expected message is
             // K_true's, so K_true's range is checked before K's length.
             json object = minimalPigment("White");
             object["K"] = values(80, 0.1);
             json kTrue = values(81, 0.1);
             kTrue[5] = -0.1;
             object["K_true"] = kTrue;
             return object;
         }(),
         "\"K_true[5]\" must be non-negative (got -0.1)"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatErrorOf(c.object), c.message) << c.label;

    // Wrong kinds inside optional text fields and spectra are errors too.
    EXPECT_THROW(Pigment::fromJson(with("opacity", 3)), FormatError);
    EXPECT_THROW(Pigment::fromJson(with("tintingStrength", json::array())), FormatError);
    json textInK = values(81, 0.1);
    textInK[40] = "x";
    // One string among K's numbers is enough to fail the whole entry.
    EXPECT_THROW(Pigment::fromJson(with("K", textInK)), FormatError);
}

TEST(Pigment, CodeKeysAndOptionalFields) {
    json object = minimalPigment("Titanium White");
    object.erase("pigment");
    object["ciCode"] = "PW6";
    // Channels are clamped to 0..255 and the fraction dropped: 300 becomes 255, -5 becomes 0 and
    // 12.7 becomes 12.
    object["displayRgb"] = {300, -5, 12.7};
    // lab is accepted as an object with L, a and b keys.
    object["lab"] = {{"L", 95}, {"a", -1.5}, {"b", 9.25}};
    object["opacity"] = "opaque";
    object["K_true"] = values(81, 0.3);
    const auto pigment = Pigment::fromJson(object);
    EXPECT_EQ(pigment.pigmentCode, "PW6");
    ASSERT_TRUE(pigment.displayRgb.has_value());
    EXPECT_EQ(*pigment.displayRgb, (SrgbColor{255, 0, 12}));
    ASSERT_TRUE(pigment.lab.has_value());
    EXPECT_EQ(*pigment.lab, (std::array<double, 3>{95, -1.5, 9.25}));
    EXPECT_EQ(pigment.opacity, "opaque");
    EXPECT_FALSE(pigment.tintingStrength.has_value());
    ASSERT_TRUE(pigment.kTrue.has_value());
    EXPECT_FALSE(pigment.sTrue.has_value());

    // "pigment" wins over "ciCode"; toJson writes the code under "pigment".
    object["pigment"] = "PW4";
    // With both keys present, "pigment" is used and "ciCode" is ignored.
    EXPECT_EQ(Pigment::fromJson(object).pigmentCode, "PW4");
    const auto written = pigment.toJson();
    EXPECT_EQ(written["pigment"], "PW6");
    EXPECT_FALSE(written.contains("ciCode"));
    std::vector<std::string> keys;
    for (const auto& item : written.items()) keys.push_back(item.key());
    // toJson writes keys in a fixed order and skips absent optional fields (tintingStrength and
    // S_true here); lab is written as a three-number array.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "pigment", "brand", "displayRgb", "opacity", "lab", "K", "S",
                                              "K_true"}));
    EXPECT_EQ(written["displayRgb"], json({255, 0, 12}));
    EXPECT_EQ(written["lab"], json({95.0, -1.5, 9.25}));
    // Dumping to text and parsing it back gives an equal Pigment.
    EXPECT_EQ(Pigment::fromJson(json::parse(written.dump())), pigment);

    // Optional fields of an unknown form are simply absent.
    const std::vector<json> oddColours = {json({1, 2}), json("#FFFFFF"), json({1, 2, "x"}), json({1, 2, 3, 4})};
    // Anything but three numbers (too few, too many, text, or a mix) leaves displayRgb absent
    // rather than raising an error.
    for (const auto& odd : oddColours) {
        object["displayRgb"] = odd;
        EXPECT_FALSE(Pigment::fromJson(object).displayRgb.has_value()) << odd.dump();
    }
    const std::vector<json> oddLabs = {json({50, 10}), json({{"L", 50}, {"a", 1}}), json("50,0,0"),
                                       json({50, "a", 0})};
    for (const auto& odd : oddLabs) {
        object["lab"] = odd;
        EXPECT_FALSE(Pigment::fromJson(object).lab.has_value()) << odd.dump();
    }
    // lab is also accepted as a plain three-number array.
    object["lab"] = {50, 10, -3};
    EXPECT_EQ(*Pigment::fromJson(object).lab, (std::array<double, 3>{50, 10, -3}));
    // A K_true that is not an array is simply absent, whereas a K that is not an array is an
    // error.
    object["K_true"] = "none";
    EXPECT_FALSE(Pigment::fromJson(object).kTrue.has_value());
}

TEST(PigmentLoader, SkipsBrokenEntriesAndKeepsFileOrder) {
    json document = {{"brand", "Aldermoor"}, {"pigments", json::array()}};
    document["pigments"].push_back(minimalPigment("First"));
    json shortK = minimalPigment("Short");
    shortK["K"] = values(80, 0.1);
    document["pigments"].push_back(shortK);
    document["pigments"].push_back("not an object");
    document["pigments"].push_back(minimalPigment("Second"));
    json noBrand = minimalPigment("No Brand");
    noBrand.erase("brand");
    document["pigments"].push_back(noBrand);
    document["pigments"].push_back(minimalPigment("Third"));

    // Entries that fail (a short K, a non-object, a missing brand) are dropped one by one, and the
    // survivors keep their file order.
    const auto pigments = loadPigmentsFromString(document.dump());
    std::vector<std::string> names;
    for (const auto& p : pigments) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second", "Third"}));

    // A document without "pigments" gives an empty list. Malformed JSON, a non-object top level or
    // a non-array "pigments" throw FormatError.
    EXPECT_TRUE(loadPigmentsFromString(R"({"brand": "x"})").empty());
    for (const char* broken : {"", "[]", "{\"pigments\": 3}", "{\"pigments\": [", "\"text\""}) {
        EXPECT_THROW(loadPigmentsFromString(broken), FormatError) << broken;
    }
}

TEST(PigmentLoader, RemembersTheListOfTheLastPath) {
    // Several first calls at once still parse once and share one list.
    constexpr int kThreads = 4;
    std::vector<std::shared_ptr<const PigmentList>> seen(kThreads);
    std::vector<std::thread> threads;
    // Four threads make the first call at the same time; all of them get the same pointer, so the
    // file is parsed once and the one list is shared.
    for (int i = 0; i < kThreads; ++i) threads.emplace_back([&seen, i] { seen[i] = loadPigments(); });
    for (auto& thread : threads) thread.join();
    for (const auto& list : seen) EXPECT_EQ(list.get(), seen[0].get());
    EXPECT_EQ(loadPigments().get(), seen[0].get());
    // Naming the default path explicitly returns the same cached list as the call with no
    // argument.
    EXPECT_EQ(loadPigments(kDefaultPigmentDataPath).get(), seen[0].get());
    EXPECT_FALSE(seen[0]->empty());

    // A missing file throws AssetNotFoundError, and the list that was already loaded is still
    // returned afterwards.
    EXPECT_THROW(loadPigments("lib/color_science/data/nowhere/pigments.json"), AssetNotFoundError);
    // A failed load forgets nothing.
    EXPECT_EQ(loadPigments().get(), seen[0].get());
}

TEST(BrandRegistry, OneBrandForEveryId) {
    const auto& registry = BrandRegistry::instance();
    EXPECT_EQ(&registry, &BrandRegistry::instance());
    // There is one brand, and any id falls back to it, even an unknown or empty one.
    ASSERT_EQ(registry.brands().size(), 1u);
    const Brand expected{"aldermoor", "Aldermoor", "oil", "lib/color_science/data/aldermoor/pigments.json", 6.0, 97.0};
    EXPECT_EQ(registry.brands()[0], expected);
    EXPECT_EQ(registry.defaultBrand(), expected);
    EXPECT_EQ(registry.brand("aldermoor"), expected);
    EXPECT_EQ(registry.brand("someone-else"), expected);
    EXPECT_EQ(registry.brand(""), expected);
    // The brand's data path must load a non-empty list.
    EXPECT_TRUE(loadPigments(expected.pigmentDataPath)->size() > 0);
}
