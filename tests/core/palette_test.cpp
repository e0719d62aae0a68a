/*
 * Tests palettes built from paint codes and pigment data: custom palettes warn and skip unknown
 * codes or paints without pigments, keeping code order. The seven presets build fully from the
 * shipped pigments, and a preset built with `_presetToPalette` skips silently. The file also
 * covers value equality and custom-palette JSON, whose time is stored as whole milliseconds with
 * strict validation. LogCapture swaps the log sink for a test's lifetime, so warnings can be
 * compared line by line.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "color_science/pigment_loader.h"
#include "common/errors.h"
#include "common/log.h"
#include "palette_mixer/palette.h"

using namespace hueloom;
using namespace hueloom::palette_mixer;
using nlohmann::json;
using std::chrono::microseconds;

namespace {

// Collects debug-log lines for the duration of a test.
class LogCapture {
public:
    // The sink lambda captures `this`, so the capture must outlive every log call made while it is
    // installed.
    LogCapture() {
        log::setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // An empty function removes the sink so later tests do not write into a destroyed object.
    ~LogCapture() { log::setSink({}); }
    std::vector<std::string> lines;
};

const std::vector<Pigment>& shippedPigments() { return *color_science::loadPigments(); }

std::vector<std::string> namesOf(const Palette& palette) {
    std::vector<std::string> names;
    for (const auto& p : palette.pigments) names.push_back(p.name);
    return names;
}

// Drops the named pigment but keeps its paint code known, so the missing-pigment path can be
// reached.
std::vector<Pigment> withoutPigment(const std::string& name) {
    std::vector<Pigment> pigments;
    for (const auto& p : shippedPigments()) {
        if (p.name != name) pigments.push_back(p);
    }
    return pigments;
}

// The default time is 1,700,000,000,123,456 µs. Its last three digits are below a millisecond and
// are lost in JSON.
CustomPaletteData customPalette(std::vector<std::string> codes, long long micros = 1'700'000'000'123'456LL) {
    return CustomPaletteData{"custom_1700000000123", "Studio", std::move(codes), PaletteTime{microseconds(micros)}};
}

}  // namespace

TEST(CustomPalette, UnknownCodesAndMissingPigmentsAreSkippedWithAWarning) {
    LogCapture log;
    // "999" is an unknown code and is skipped with a paint warning; "129" resolves to Ivory Black.
    const auto palette = customPalette({"129", "999"}).toPalette(shippedPigments());
    EXPECT_EQ(palette.id, "custom_1700000000123");
    EXPECT_EQ(palette.name, "Studio");
    EXPECT_EQ(namesOf(palette), (std::vector<std::string>{"Ivory Black"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Warning: Paint not found for code: 999"}));

    log.lines.clear();
    // Code 119 is known, but its pigment was removed, so a different warning names the paint.
    const auto shorter = customPalette({"101", "119", "504"}).toPalette(withoutPigment("Yellow Ochre"));
    EXPECT_EQ(namesOf(shorter), (std::vector<std::string>{"Titanium White No.1 (Safflower Oil)", "Cadmium Red"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Warning: Pigment not found for paint: Yellow Ochre"}));

    // Order follows the codes, not the pigment file.
    log.lines.clear();
    EXPECT_EQ(namesOf(customPalette({"504", "101"}).toPalette(shippedPigments())),
              (std::vector<std::string>{"Cadmium Red", "Titanium White No.1 (Safflower Oil)"}));
    EXPECT_TRUE(log.lines.empty());
}

TEST(PalettePresets, SevenPresetsInOrder) {
    LogCapture log;
    const auto presets = createPalettePresets(shippedPigments());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"zorn", "Zorn"},         {"merrows", "Merrow's Palette"}, {"limited", "Limited"},
        {"earth", "Earth"},       {"portrait", "Portrait"},        {"landscape", "Landscape"},
        {"impressionist", "Impressionist"},
    };
    ASSERT_EQ(presets.size(), expected.size());
    for (std::size_t i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(presets[i].id, expected[i].first);
        EXPECT_EQ(presets[i].name, expected[i].second);
        // Every preset paint has pigment data, so nothing is dropped.
        EXPECT_EQ(presets[i].pigments.size(), palettePresets()[i].codes.size()) << presets[i].id;
    }
    EXPECT_EQ(namesOf(presets[0]), (std::vector<std::string>{"Titanium White No.1 (Safflower Oil)", "Yellow Ochre",
                                                             "Cadmium Red", "Ivory Black"}));
    EXPECT_EQ(presets[0].toString(), "Palette(zorn, Zorn, 4 pigments)");
    EXPECT_TRUE(log.lines.empty());
}

TEST(PalettePresets, PresetsSkipSilently) {
    LogCapture log;
    const PalettePreset preset{{"101", "999", "119", "504"}, "test", "Test"};
    // Unlike toPalette, this skips both the unknown code and the missing pigment with no log line.
    const auto palette = _presetToPalette("test", preset, PaintData::load(), withoutPigment("Yellow Ochre"));
    EXPECT_EQ(palette.id, "test");
    EXPECT_EQ(palette.name, "Test");
    EXPECT_EQ(namesOf(palette), (std::vector<std::string>{"Titanium White No.1 (Safflower Oil)", "Cadmium Red"}));
    EXPECT_TRUE(log.lines.empty());
    // With no pigment data at all, the first preset still builds, just empty.
    EXPECT_TRUE(createPalettePresets({}).front().pigments.empty());
}

TEST(Palette, ValueEquality) {
    const auto a = customPalette({"101", "129"}).toPalette(shippedPigments());
    // The pigment list lacks Cadmium Red, but neither code needs it, so both palettes are equal.
    const auto b = customPalette({"101", "129"}).toPalette(withoutPigment("Cadmium Red"));
    EXPECT_EQ(a, b);
    // Equality is order-sensitive and includes the name.
    EXPECT_NE(a, customPalette({"129", "101"}).toPalette(shippedPigments()));
    Palette renamed = a;
    renamed.name = "Other";
    EXPECT_NE(a, renamed);
}

TEST(CustomPalette, JsonKeepsWholeMilliseconds) {
    const auto data = customPalette({"101", "119"});
    const auto written = data.toJson();
    // createdAt is written as integer milliseconds since the epoch: 123,456 µs becomes 123 ms.
    EXPECT_EQ(written.dump(),
              R"({"id":"custom_1700000000123","name":"Studio","paintCodes":["101","119"],"createdAt":1700000000123})");
    const auto read = CustomPaletteData::fromJson(json::parse(written.dump()));
    EXPECT_NE(read, data);  // the 456 microseconds are gone
    EXPECT_EQ(read, customPalette({"101", "119"}, 1'700'000'000'123'000LL));
    EXPECT_EQ(read.toString(), "CustomPaletteData(custom_1700000000123, Studio, 2 paints)");

    // Before 1970 the milliseconds round towards minus infinity.
    EXPECT_EQ(customPalette({}, -1).toJson()["createdAt"], -1);
    EXPECT_EQ(customPalette({}, -1'500).toJson()["createdAt"], -2);
    EXPECT_EQ(customPalette({}, 1'999).toJson()["createdAt"], 1);

    // create stamps the current time, so its age must be non-negative and small.
    const auto now = CustomPaletteData::create("custom_1", "New", {"129"});
    const auto age = std::chrono::system_clock::now() - now.createdAt;
    EXPECT_GE(age.count(), 0);
    EXPECT_LT(age, std::chrono::minutes(1));
}

TEST(CustomPalette, FromJsonRejectsMalformedObjects) {
    const json valid = {{"id", "custom_1"}, {"name", "A"}, {"paintCodes", {"101"}}, {"createdAt", 5}};
    EXPECT_NO_THROW(CustomPaletteData::fromJson(valid));
    // A discarded json value serves as a marker: `changed` erases the key instead of setting it.
    auto changed = [&](const char* key, json value) {
        json object = valid;
        if (value.is_discarded()) {
            object.erase(key);
        } else {
            object[key] = std::move(value);
        }
        return object;
    };
    const json missing = json(json::value_t::discarded);
    const std::vector<std::pair<std::string, json>> cases = {
        {"no id", changed("id", missing)},
        {"numeric id", changed("id", 1)},
        {"no name", changed("name", missing)},
        {"null name", changed("name", nullptr)},
        {"no codes", changed("paintCodes", missing)},
        {"codes as text", changed("paintCodes", "101")},
        {"numeric code", changed("paintCodes", {101})},
        {"no time", changed("createdAt", missing)},
        {"time as text", changed("createdAt", "5")},
        {"fractional time", changed("createdAt", 5.5)},
        {"too late", changed("createdAt", 8'640'000'000'000'001LL)},
        {"too early", changed("createdAt", -8'640'000'000'000'001LL)},
        {"far too late", changed("createdAt", std::numeric_limits<unsigned long long>::max())},
        {"not an object", json::array({valid})},
    };
    for (const auto& [label, object] : cases) {
        EXPECT_THROW(CustomPaletteData::fromJson(object), FormatError) << label;
    }
    // ±8,640,000,000,000,000 ms are the inclusive limits; both are accepted and written back
    // unchanged, while one step beyond is rejected above.
    for (long long edge : {8'640'000'000'000'000LL, -8'640'000'000'000'000LL}) {
        const auto read = CustomPaletteData::fromJson(changed("createdAt", edge));
        EXPECT_EQ(read.toJson()["createdAt"], edge);
    }
}
