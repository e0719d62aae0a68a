/*
 * Checks the JSON sent to the AI recipe service and the parsing of its answers. A request holds
 * the target hex, an optional mix hex and the palette in its given order. Each paint is described
 * by code, name, pigments, hex and Lab, plus a tinting and category that come from identifyPaint
 * on its name. An answer becomes an AiRecipe: missing or null fields become empty, unknown keys
 * are ignored, and any wrongly typed field throws AiRecipeFormatError.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "palette_mixer/ai_recipe.h"
#include "palette_mixer/paint_identification.h"

namespace pm = hueloom::palette_mixer;

namespace {

// Every paint gets the same Lab, tinting "moderate" and category "other". This lets the second
// test tell whether an item copies these fields or derives its own.
pm::PaintColor paint(std::string code, std::string name, std::string hex, std::vector<std::string> pigments) {
    // The catalogue's own tinting and category are the same for every paint;
    // the request must not send them.
    return pm::PaintColor{std::move(code), std::move(name), std::move(hex), pm::LabColor{52.5, -3.25, 40.0},
                          std::move(pigments), "moderate", "other"};
}

// ordered_json keeps insertion order, so this returns keys in the order the code under test wrote
// them.
std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

}  // namespace

TEST(AiRecipeRequest, KeysInOrderMixOnlyWhenGiven) {
    const std::vector<pm::PaintColor> palette{paint("113", "Titanium White", "#F4F2EC", {"PW6"}),
                                              paint("402", "Burnt Sienna", "#8A4B2F", {"PR101", "PBr7"})};
    // mixHex appears only when the optional holds a value, and it sits between targetHex and
    // palette.
    const auto withMix = pm::aiRecipeRequestBody("#FF8000", palette, std::string("#E07A10"));
    EXPECT_EQ(keysOf(withMix), (std::vector<std::string>{"targetHex", "mixHex", "palette"}));
    EXPECT_EQ(withMix["targetHex"], "#FF8000");
    EXPECT_EQ(withMix["mixHex"], "#E07A10");

    const auto withoutMix = pm::aiRecipeRequestBody("#FF8000", palette, std::nullopt);
    EXPECT_EQ(keysOf(withoutMix), (std::vector<std::string>{"targetHex", "palette"}));
    ASSERT_EQ(withoutMix["palette"].size(), 2u);
    EXPECT_EQ(withoutMix["palette"][0]["code"], "113");
    EXPECT_EQ(withoutMix["palette"][1]["code"], "402");
}

TEST(AiRecipeRequest, PaletteItemCarriesTheIdentificationNotTheCatalogueFields) {
    const auto item = pm::aiPaletteItem(paint("113", "Titanium White", "#F4F2EC", {"PW6", "PW4"}));
    EXPECT_EQ(keysOf(item), (std::vector<std::string>{"code", "name", "pigments", "hex", "lab", "tinting", "category"}));
    EXPECT_EQ(item["name"], "Titanium White");
    EXPECT_EQ(item["pigments"], (nlohmann::ordered_json{"PW6", "PW4"}));
    EXPECT_EQ(item["hex"], "#F4F2EC");
    EXPECT_EQ(keysOf(item["lab"]), (std::vector<std::string>{"L", "a", "b"}));
    EXPECT_DOUBLE_EQ(item["lab"]["a"].get<double>(), -3.25);
    const pm::PaintInfo identified = pm::identifyPaint("Titanium White");
    // Tinting and category must equal what identifyPaint gives for the paint's name, so the
    // catalogue's "other" must not reach the item.
    EXPECT_EQ(item["tinting"], identified.tinting);
    EXPECT_EQ(item["category"], identified.category);
    EXPECT_NE(item["category"], "other");
}

namespace {
struct AnswerCase {
    const char* label;
    const char* json;
    std::optional<pm::AiRecipe> recipe;  // none: the answer is unreadable
};
}  // namespace

TEST(AiRecipeAnswer, TypesAreCheckedMissingAndNullAreEmpty) {
    // A missing or null name, reason or note reads as an empty string, and a missing or null
    // suggestion list reads as empty. A top-level array or string is refused, and so is a wrong
    // type anywhere a list, object or text is expected.
    const AnswerCase cases[] = {
        {"full answer",
         R"({"suggestions": [{"name": "Ultramarine Blue", "reason": "cools the mix"}, {"name": "Zinc White"}], "note": "Go slowly."})",
         pm::AiRecipe{{{"Ultramarine Blue", "cools the mix"}, {"Zinc White", ""}}, "Go slowly."}},
        {"empty object", "{}", pm::AiRecipe{}},
        {"nulls everywhere", R"({"suggestions": null, "note": null})", pm::AiRecipe{}},
        {"null fields in a suggestion", R"({"suggestions": [{"name": null, "reason": null}]})",
         pm::AiRecipe{{{"", ""}}, ""}},
        {"unknown keys are ignored", R"({"suggestions": [], "note": "n", "model": 4})", pm::AiRecipe{{}, "n"}},
        {"a list, not an object", "[]", std::nullopt},
        {"text, not an object", R"("advice")", std::nullopt},
        {"suggestions as text", R"({"suggestions": "add blue"})", std::nullopt},
        {"suggestions as an object", R"({"suggestions": {"name": "x"}})", std::nullopt},
        {"a suggestion as text", R"({"suggestions": ["Ultramarine"]})", std::nullopt},
        {"a name as a number", R"({"suggestions": [{"name": 3}]})", std::nullopt},
        {"a reason as a list", R"({"suggestions": [{"name": "x", "reason": ["a"]}]})", std::nullopt},
        {"the note as a number", R"({"note": 12})", std::nullopt},
        {"the note as true", R"({"note": true})", std::nullopt},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case is parsed from text first, so aiRecipeFromJson receives a JSON value and only
        // its types decide the outcome.
        const nlohmann::json answer = nlohmann::json::parse(c.json);
        if (c.recipe) {
            EXPECT_EQ(pm::aiRecipeFromJson(answer), *c.recipe);
        } else {
            EXPECT_THROW(pm::aiRecipeFromJson(answer), pm::AiRecipeFormatError);
        }
    }
}
