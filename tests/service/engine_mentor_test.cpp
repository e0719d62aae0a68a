// The engine mentor over HTTP: the suggested questions answered with numbers
// the engine computes, streamed as "data: " lines that end with "done".
#include <gtest/gtest.h>

#include "color_words.h"
#include "engine_answers.h"
#include "image_writer.h"
#include "mix_engine.h"
#include "painting_critique.h"
#include "palette_reach.h"
#include "service_fixture.h"

namespace hueloom::service::testing {
namespace {

// Neither white nor any of the four coloured paints here is a blue. The gaps test expects "blue"
// among the gaps, and the skin-tone test expects Yellow Ochre and Burnt Sienna to be named as the
// palette's earths.
const std::vector<std::string> kWarmEarthPalette = {"Titanium White No.2 (Linseed Oil)", "Yellow Ochre",
                                                     "Burnt Sienna", "Cadmium Red Light", "Ivory Black"};
// Has no earth pigment, so the skin-tone answer for it must say so. The closest-recipe test also
// mixes from it.
const std::vector<std::string> kPrimariesPalette = {"Titanium White No.2 (Linseed Oil)", "Cadmium Yellow",
                                                    "Cadmium Red", "Ultramarine Blue"};

// Each test posts its question to the running service with the fixture's token and compares the
// streamed answer with numbers this fixture computes on an engine of its own.
class EngineMentorTest : public ServiceTest {
protected:
    // `lines` holds the parsed "data: " objects in order, including the final done marker. `text`
    // is what `streamedText` assembles from them, and the tests search it for phrases.
    struct Streamed {
        std::vector<nlohmann::json> lines;
        std::string text;
    };

    // Uses EXPECT rather than ASSERT, so a failed check still returns what was streamed and the
    // calling test can report its own expectations against it.
    Streamed ask(const std::string& question, const nlohmann::json& context) {
        const nlohmann::json body{{"stream", true}, {"question", question}, {"context", context}};
        const auto answer = httpRequest(service_->port(), "POST", "/mentor", body.dump(), bearer(token_));
        EXPECT_EQ(answer.status, 200) << answer.body;
        // `rfind` with position 0 only matches at the start, so this is a starts-with check. A
        // parameter after the media type, such as a charset, still passes.
        EXPECT_EQ(answer.headers.at("content-type").rfind("text/event-stream", 0), 0u);
        Streamed streamed{dataObjects(answer.body), {}};
        streamed.text = streamedText(streamed.lines);
        EXPECT_FALSE(streamed.lines.empty());
        // Guards `back()`, which is undefined on an empty vector.
        if (!streamed.lines.empty()) {
            EXPECT_EQ(streamed.lines.back(), (nlohmann::json{{"done", true}})) << answer.body;
        }
        for (const auto& line : streamed.lines) EXPECT_FALSE(line.contains("error")) << line.dump();
        return streamed;
    }

    // Sends only a palette, with no hex. The muddy-mix question given this context must therefore
    // ask for a colour first.
    static nlohmann::json paletteContext(const std::vector<std::string>& palette) {
        return {{"palette", palette}, {"entryPoint", "mentor_icon"}};
    }

    // An engine of the test's own, to compute what the answer should say.
    MixEngine engine_;
    // Same chain as the service is expected to run: palette names to paints, every mix of those
    // paints, then how closely those mixes come to each listed colour.
    std::vector<ColorReach> reachOf(const std::vector<std::string>& palette, const std::vector<NamedColor>& colors) {
        return reachOver(*engine_.paletteMixes(engine_.paintsByName(palette)), colors);
    }
};

// Four lines at least: several text pieces plus the closing done object.
TEST_F(EngineMentorTest, AnswersArriveInPiecesAndEndWithDone) {
    const auto answer = ask("How versatile is my current palette?", paletteContext(kWarmEarthPalette));
    EXPECT_GE(answer.lines.size(), 4u) << "an answer of several paragraphs came as one piece";
}

// Each question is paired with the colour set its answer is measured against, and the shares the
// test computes must appear verbatim in the text.
TEST_F(EngineMentorTest, PaletteQuestionsGiveTheComputedReach) {
    struct Case {
        const char* question;
        const std::vector<NamedColor>& colors;
    };
    const std::vector<Case> cases = {
        {"How versatile is my current palette?", paintedReferenceColors()},
        {"Can my palette handle skin tones well?", skinToneColors()},
        {"What gaps does my palette have?", gapProbeColors()},
    };
    for (const auto& c : cases) {
        const auto reach = reachOf(kWarmEarthPalette, c.colors);
        const auto answer = ask(c.question, paletteContext(kWarmEarthPalette));
        // The "0.02" and "0.04" in these phrases must agree with `kReachedDistance` and
        // `kGapDistance`. Otherwise the percentages would be labelled with the wrong distance and
        // never match.
        const std::string exact = formatPercent(shareWithin(reach, kReachedDistance)) + " within ΔE 0.02";
        const std::string near = formatPercent(shareWithin(reach, kGapDistance)) + " within ΔE 0.04";
        EXPECT_NE(answer.text.find(exact), std::string::npos) << c.question << "\n" << answer.text;
        EXPECT_NE(answer.text.find(near), std::string::npos) << c.question << "\n" << answer.text;
    }
}

// The blue entry is searched for only after the heading. A "blue" mentioned earlier in the answer
// does not count as a listed gap.
TEST_F(EngineMentorTest, GapsOfAPaletteWithoutBlueIncludeTheBlues) {
    const auto answer = ask("What gaps does my palette have?", paletteContext(kWarmEarthPalette));
    const auto gaps = answer.text.find("The gaps, by hue");
    ASSERT_NE(gaps, std::string::npos) << answer.text;
    EXPECT_NE(answer.text.find("- blue:", gaps), std::string::npos) << answer.text;
    // The paint suggested for the widest gap comes with its gain.
    EXPECT_NE(answer.text.find("The paint that helps most for "), std::string::npos) << answer.text;
}

// Asks the same question of two palettes, one with two earths and one with none, so each branch of
// the earth remark is reached.
TEST_F(EngineMentorTest, SkinTonesNoticeTheEarths) {
    const auto earths = ask("Can my palette handle skin tones well?", paletteContext(kWarmEarthPalette));
    EXPECT_NE(earths.text.find("Its earths (Yellow Ochre and Burnt Sienna)"), std::string::npos) << earths.text;
    const auto primaries = ask("Can my palette handle skin tones well?", paletteContext(kPrimariesPalette));
    EXPECT_NE(primaries.text.find("It has no earth pigment"), std::string::npos) << primaries.text;
}

// The context carries the target hex, the palette and the shown recipe, an 80/20 binary mix of an
// orange and a blue.
TEST_F(EngineMentorTest, AMuddyMixIsExplainedByItsLostChroma) {
    const nlohmann::json context{
        {"hex", "#E8731C"},
        {"palette", {"Titanium White No.2 (Linseed Oil)", "Cadmium Orange", "Ultramarine Blue", "Burnt Sienna"}},
        {"recipe",
         {{"mixType", "binary"},
          {"dE", "0.080"},
          {"paints", {{{"name", "Cadmium Orange"}, {"percent", 80}}, {{"name", "Ultramarine Blue"}, {"percent", 20}}}}}},
        {"entryPoint", "mentor_icon"}};
    const auto answer = ask("Why does this mix look muddy?", context);
    // The numbers the answer must carry, computed here.
    const auto mix = engine_.mixOf(engine_.paintsByName({"Cadmium Orange", "Ultramarine Blue"}), {80, 20});
    const double mixChroma = chromaOf(okLabOfLab(mix.lab));
    const double targetChroma = chromaOf(okLabOfHex("#E8731C"));
    // Stops the test if the mix is not duller than the target. Otherwise the lost share checked
    // below would be zero or negative and the phrase meaningless.
    ASSERT_LT(mixChroma, targetChroma);
    EXPECT_NE(answer.text.find("It has chroma " + formatNumber(mixChroma, 3) + " where the target has " +
                               formatNumber(targetChroma, 3)),
              std::string::npos)
        << answer.text;
    // The lost share is the fraction of the target's chroma the mix lacks. For example, a mix
    // chroma of 0.09 against a target of 0.15 gives 1 − 0.6 = 0.4, printed by `formatPercent`.
    EXPECT_NE(answer.text.find("lost " + formatPercent(1.0 - mixChroma / targetChroma)), std::string::npos) << answer.text;
    EXPECT_NE(answer.text.find("Cadmium Orange and Ultramarine Blue lie"), std::string::npos)
        << "the complementary pair was not named\n" << answer.text;
}

TEST_F(EngineMentorTest, GettingCloserNamesTheBestRecipeAndItsDistance) {
    const nlohmann::json context{{"hex", "#6B7037"}, {"palette", kPrimariesPalette}, {"entryPoint", "mentor_icon"}};
    const auto answer = ask("How do I get closer to my target color?", context);
    EXPECT_NE(answer.text.find("The closest recipe of your palette: "), std::string::npos) << answer.text;
    // Only checks that the printed distance begins "0.", that is, it is below 1.
    EXPECT_NE(answer.text.find("ΔE 0."), std::string::npos) << answer.text;
}

// Each case needs something the engine cannot supply: a topic it has no answer for, a picture that
// does not decode, a mix question without a colour, and a palette question without a palette. The
// answer must open with the matching sentence.
TEST_F(EngineMentorTest, WhatTheEngineCannotAnswerSaysSo) {
    struct Case {
        const char* question;
        nlohmann::json context;
        const char* opening;
    };
    const std::vector<Case> cases = {
        {"Who was Rembrandt's teacher?", paletteContext(kWarmEarthPalette), "No language model is configured"},
        {"Please critique my painting. Analyze the composition, color harmony, values, and any areas that could be improved.",
         {{"image", "QUJD"}}, "I could not read a picture"},
        {"Why does this mix look muddy?", paletteContext(kWarmEarthPalette), "Pick a colour in your reference first"},
        {"What gaps does my palette have?", {{"hex", "#336699"}}, "Choose a palette first"},
    };
    for (const auto& c : cases) {
        const auto answer = ask(c.question, c.context);
        EXPECT_EQ(answer.text.rfind(c.opening, 0), 0u) << c.question << "\n" << answer.text;
    }
}

// 120 × 80 pixels in RGBA order. With integer division, width / 3 is 40, so columns 0–39 are dark
// blue: 40 of 120 columns, one third.
TEST_F(EngineMentorTest, ACritiqueReportsTheMeasuredValuesAndColours) {
    // A dark blue left third and a light orange rest: dark a third, warm two thirds.
    imaging::PixelBuffer painting(120, 80);
    for (int y = 0; y < painting.height; ++y) {
        for (int x = 0; x < painting.width; ++x) {
            auto* p = painting.pixel(x, y);
            const bool left = x < painting.width / 3;
            p[0] = left ? 30 : 240;
            p[1] = left ? 50 : 160;
            p[2] = left ? 120 : 80;
            // Fully opaque, so no pixel is weighted down or dropped as transparent.
            p[3] = 255;
        }
    }
    // JPEG is lossy and blurs the edge between the two regions, which is why the measured shares
    // are compared with a 0.03 tolerance.
    const auto jpeg = imageio::exportAsBase64Jpeg(painting);
    ASSERT_TRUE(jpeg);
    const auto answer = ask("Please critique my painting. Analyze the composition, color harmony, values, and any areas "
                            "that could be improved.",
                            {{"image", *jpeg}});
    // What the service decoded and measured, measured here the same way.
    const auto measures = measurePainting(*decodePicture(*jpeg));
    ASSERT_TRUE(measures);
    EXPECT_NEAR(measures->darkShare, 1.0 / 3, 0.03);
    EXPECT_NEAR(measures->warmShare, 2.0 / 3, 0.03);
    // The value range is lightest minus darkest at two decimals. The dark and warm shares are
    // printed with `formatPercent`, and the two hue names are followed by a space.
    for (const auto& expected :
         {"a range of " + formatNumber(measures->lightest - measures->darkest, 2),
          formatPercent(measures->darkShare) + " of the picture is dark", std::string("blue "), std::string("orange "),
          formatPercent(measures->warmShare) + " of the coloured areas are warm"}) {
        EXPECT_NE(answer.text.find(expected), std::string::npos) << expected << "\n" << answer.text;
    }
}

// A uniform 90 × 60 picture. The decoded size is checked only for its 3 : 2 ratio, since `width *
// 2 == height * 3` allows the picture to be scaled.
TEST(PictureDecodingTest, ReadsTheApplicationsJpegAndRefusesAnythingElse) {
    imaging::PixelBuffer painting(90, 60);
    for (auto& byte : painting.bytes) byte = 200;
    const auto jpeg = imageio::exportAsBase64Jpeg(painting);
    ASSERT_TRUE(jpeg);
    const auto decoded = decodePicture(*jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width * 2, decoded->height * 3) << decoded->width << " x " << decoded->height;
    // The same bytes behind a base64 data-URL prefix must also decode.
    EXPECT_TRUE(decodePicture("data:image/jpeg;base64," + *jpeg).has_value());
    // Each of these must come back empty: no text, invalid base64, valid base64 that is not a
    // picture, a JPEG cut inside its header, and a data URL with nothing after its header.
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"nothing", ""},
        {"not base64", "!!! not base64 !!!"},
        {"not a picture", "QUJD"},
        {"a JPEG cut inside its header", jpeg->substr(0, 24)},
        {"a data URL without its comma", "data:image/jpeg;base64"},
    };
    for (const auto& [name, text] : refused) EXPECT_FALSE(decodePicture(text).has_value()) << name;
}

// The first user turn alone would get the "no language model" reply. Only if the last user turn
// decides the topic does the answer contain the gap listing.
TEST_F(EngineMentorTest, AConversationIsAnsweredByItsLastQuestion) {
    const nlohmann::json body{
        {"stream", true},
        {"messages",
         {{{"role", "user"}, {"content", "Who was Rembrandt's teacher?"}},
          {{"role", "assistant"}, {"content", "No language model is configured on this service."}},
          {{"role", "user"}, {"content", "What gaps does my palette have?"}}}},
        {"context", paletteContext(kWarmEarthPalette)}};
    // Posts directly instead of using `ask`, because this body carries `messages` rather than a
    // single `question`.
    const auto answer = httpRequest(service_->port(), "POST", "/mentor", body.dump(), bearer(token_));
    ASSERT_EQ(answer.status, 200);
    EXPECT_NE(streamedText(dataObjects(answer.body)).find("The gaps, by hue"), std::string::npos) << answer.body;
}

}  // namespace
}  // namespace hueloom::service::testing
