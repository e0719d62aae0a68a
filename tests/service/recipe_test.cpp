// POST /recipe answered by the engine: the paints to add, each with its
// gain, and the note on the palette alone and the mix shown.
#include <regex>

#include <gtest/gtest.h>

#include "service_fixture.h"

namespace hueloom::service::testing {
namespace {

class RecipeTest : public ServiceTest {
protected:
    nlohmann::json advise(const std::string& target, const std::vector<std::string>& codes,
                          const std::optional<std::string>& mix = std::nullopt) {
        nlohmann::json body{{"targetHex", target}};
        if (mix) body["mixHex"] = *mix;
        body["palette"] = nlohmann::json::array();
        for (const auto& code : codes) body["palette"].push_back({{"code", code}, {"name", "as the app names it"}});
        const auto answer = httpRequest(service_->port(), "POST", "/recipe", body.dump(), bearer(token_));
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.json();
    }
};

// Titanium White, Cadmium Yellow, Cadmium Red, Ultramarine Blue.
const std::vector<std::string> kPrimaries = {"102", "402", "504", "113"};

double deltaEAfter(const std::string& text, const std::string& lead) {
    const auto at = text.find(lead);
    if (at == std::string::npos) return -1;
    return std::stod(text.substr(at + lead.size(), 5));
}

TEST_F(RecipeTest, SuggestionsCarryTheirGainAgainstThePaletteAlone) {
    const auto answer = advise("#2E7D7A", kPrimaries);  // a sea green the primaries mix badly
    ASSERT_TRUE(answer["suggestions"].is_array());
    ASSERT_FALSE(answer["suggestions"].empty()) << answer.dump(2);
    const auto note = answer["note"].get<std::string>();
    const double alone = deltaEAfter(note, "Your palette alone gets within ΔE ");
    ASSERT_GT(alone, 0) << note;
    double previous = 0;
    for (const auto& suggestion : answer["suggestions"]) {
        const auto name = suggestion["name"].get<std::string>();
        const auto reason = suggestion["reason"].get<std::string>();
        const double with = deltaEAfter(reason, "reaches this colour at ΔE ");
        EXPECT_LT(with, alone) << name << ": " << reason;
        EXPECT_EQ(deltaEAfter(reason, "instead of "), alone) << reason;
        EXPECT_GE(with, previous) << "suggestions are not closest first";
        previous = with;
        // Its pigments and character are named.
        EXPECT_TRUE(std::regex_search(reason, std::regex("^P[A-Z]+[0-9]"))) << reason;
        EXPECT_NE(reason.find("tinting strength"), std::string::npos) << reason;
    }
}

TEST_F(RecipeTest, TheNoteSaysWhatTheShownMixLacks) {
    struct Case {
        const char* mix;
        const char* words;
    };
    const std::vector<Case> cases = {
        {"#9FB0AE", "too light"},
        {"#163A38", "too dark"},
        {"#5A6E6D", "too dull"},
        {"#2E7D7A", "neither too light nor too dark"},
    };
    for (const auto& c : cases) {
        const auto note = advise("#2E7D7A", kPrimaries, std::string(c.mix))["note"].get<std::string>();
        EXPECT_NE(note.find(c.words), std::string::npos) << c.mix << ": " << note;
    }
}

TEST_F(RecipeTest, APaletteThatHasTheColourNeedsNoPaint) {
    // Yellow Ochre's own colour, with Yellow Ochre in the palette.
    const auto answer = advise("#A7782B", {"102", "119", "125", "129"});
    const auto note = answer["note"].get<std::string>();
    const double alone = deltaEAfter(note, "Your palette alone gets within ΔE ");
    EXPECT_GE(alone, 0) << note;
    EXPECT_LE(alone, 0.02) << note;
    // Whatever is still suggested must be a real gain, and no gain means the note says so.
    for (const auto& suggestion : answer["suggestions"]) {
        EXPECT_LT(deltaEAfter(suggestion["reason"].get<std::string>(), "reaches this colour at ΔE "), alone - 0.002);
    }
    EXPECT_EQ(answer["suggestions"].empty(),
              note.find("No catalogue paint added to it brings this colour noticeably closer") != std::string::npos)
        << answer.dump(2);
}

TEST_F(RecipeTest, AnEmptyPaletteIsABadRequest) {
    const auto answer = httpRequest(service_->port(), "POST", "/recipe", R"({"targetHex":"#2E7D7A","palette":[]})",
                                    bearer(token_));
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.json(), (nlohmann::json{{"error", "bad_request"}}));
}

}  // namespace
}  // namespace hueloom::service::testing
