/*
 * Runs the match, refine and advise commands end to end. A colour list comes either from a file
 * or, with --colors -, from the text given as runCli's second argument. Both sources must give the
 * same output, and that output must match one --color call per entry, in the list's order.
 * Malformed lists and argument combinations must exit with code 2, leave standard output empty and
 * write one prefixed error line. The refine and advise tests check the keys and ordering of the
 * JSON answers, and check that tuning never gives a worse match than the grid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "common/assets.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/palette.h"

namespace pm = hueloom::palette_mixer;

namespace {

// Guards every test below that needs the shipped mixer weights.
bool weightsShipped() { return hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath).has_value(); }

// Builds a space-separated copy of the arguments, with a trailing space, for use in failure
// messages.
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& arg : args) text += arg + " ";
    return text;
}

// Adds up the integer values of a JSON object keyed by paint code, such as a mix or its parts.
int sumOf(const nlohmann::ordered_json& counts) {
    int total = 0;
    for (const auto& [code, value] : counts.items()) total += value.get<int>();
    return total;
}

// A colour list in a file of the test's own, removed afterwards.
class ColorFile {
public:
    // The file name includes the running test's name, so each test writes its own list. The stream
    // is a temporary, so it is closed before the constructor returns.
    explicit ColorFile(const std::string& text) {
        path_ = ::testing::TempDir() + "hueloom-colors-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        std::ofstream(path_) << text;
    }
    // The file is removed when the object leaves scope. A failed removal is ignored.
    ~ColorFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Three picks in an order no sort would give, between comments and blanks.
const char* const kThreeColors = "# skin, deep, sky\n#F1C8B0\n\n  6B4232  \r\n#  not a colour, a comment\n#8DB6DA\n";

}  // namespace

TEST(CliColorLists, BadListsAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* list;
        const char* expected;  // in the one-line message
    };
    const Case cases[] = {
        {"#F1C8B0\nred\n", "line 2: \"red\""},
        {"#F1C8B0\n\n# comment\n#12345\n", "line 4: \"#12345\""},
        {"#GG0000\n", "line 1"},
        {"#F1C8B0\n#F1C8B0FF\n", "line 2"},
        {"#F1C8B0 #6B4232\n", "line 1"},
        {"# only a comment\n\n", "holds no colour"},
    };
    for (const auto& c : cases) {
        // Each bad list must be refused in the same way by both commands that read lists.
        for (const char* command : {"match", "refine"}) {
            const std::vector<std::string> args = {command, "--palette", "zorn", "--colors", "-"};
            const auto result = runCli(args, c.list);
            EXPECT_EQ(result.exitCode, 2) << command << " " << c.list;
            EXPECT_TRUE(result.out.empty()) << command << " " << c.list;
            EXPECT_NE(result.err.find(c.expected), std::string::npos) << command << ": " << result.err;
            // The first newline must be the last character, so the error is exactly one line.
            EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        }
    }
}

TEST(CliColorLists, BadArgumentsAreRefused) {
    // refine needs exactly one of --color and --colors. --max-paints 0 and 5 are refused, while
    // the next test accepts 1 to 3. --flesh and --landscape cannot be given together. advise
    // refuses a missing colour and a --count of 0 or a word.
    const std::vector<std::vector<std::string>> cases = {
        {"refine", "--palette", "zorn"},
        {"refine", "--palette", "zorn", "--color", "#F1C8B0", "--colors", "-"},
        {"refine", "--palette", "zorn", "--colors", "/no/such/list.txt"},
        {"refine", "--palette", "zorn", "--color", "#F1C8B0", "--max-paints", "5"},
        {"refine", "--palette", "zorn", "--color", "#F1C8B0", "--max-paints", "0"},
        {"refine", "--palette", "zorn", "--color", "#F1C8B0", "--flesh", "--landscape"},
        {"advise", "--palette", "zorn"},
        {"advise", "--palette", "zorn", "--color", "#7FB2E0", "--count", "0"},
        {"advise", "--palette", "zorn", "--color", "#7FB2E0", "--count", "many"},
        {"advise", "--palette", "zorn", "--color", "#7FB2E0", "--steps", "5"},
        {"advise", "--codes", "101,999", "--color", "#7FB2E0"},
    };
    for (const auto& args : cases) {
        const auto result = runCli(args);
        EXPECT_EQ(result.exitCode, 2) << joined(args) << result.err;
        EXPECT_TRUE(result.out.empty()) << joined(args);
        EXPECT_EQ(result.err.rfind("hueloom-cli: ", 0), 0u) << joined(args) << result.err;
    }
}

TEST(CliColorLists, ManyTargetsAnswerInInputOrderAsSingleCallsDo) {
    if (!weightsShipped()) GTEST_SKIP() << "needs the shipped weights";
    const std::vector<std::string> singles = {"#F1C8B0", "#6B4232", "#8DB6DA"};
    // The list holds a bare hex padded by spaces and ended by a carriage return, and comment lines
    // starting with #. All of it must read as the three colours of singles, in that order.
    const ColorFile file(kThreeColors);
    for (const char* command : {"match", "refine"}) {
        const std::vector<std::string> base = {command, "--palette", "zorn", "--tertiary"};
        auto fromFile = base, fromInput = base;
        fromFile.insert(fromFile.end(), {"--colors", file.path()});
        fromInput.insert(fromInput.end(), {"--colors", "-"});
        const auto listed = runCli(fromFile);
        const auto piped = runCli(fromInput, kThreeColors);
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        ASSERT_EQ(piped.exitCode, 0) << piped.err;
        // The file and the piped text must give byte-for-byte the same output.
        EXPECT_EQ(listed.out, piped.out) << command;
        const auto answers = nlohmann::ordered_json::parse(listed.out);
        ASSERT_TRUE(answers.is_array());
        ASSERT_EQ(answers.size(), singles.size());
        for (std::size_t i = 0; i < singles.size(); ++i) {
            auto one = base;
            one.insert(one.end(), {"--color", singles[i]});
            const auto single = runCli(one);
            ASSERT_EQ(single.exitCode, 0) << single.err;
            // Answer i must equal a single --color run for singles[i]. This shows the list keeps
            // input order and each entry is answered as it would be alone.
            EXPECT_EQ(answers[i], nlohmann::ordered_json::parse(single.out)) << command << " answer " << i;
        }
    }
}

TEST(CliRefine, RefinedIsNeverFurtherThanTheGridAndReadsAsAPainterMeasures) {
    if (!weightsShipped()) GTEST_SKIP() << "needs the shipped weights";
    const auto result = runCli({"refine", "--palette", "zorn", "--tertiary", "--quaternary", "--colors", "-"},
                               "#F1C8B0\n#C68E6E\n#00FF40\n#FBE7D6\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto answers = nlohmann::ordered_json::parse(result.out);
    ASSERT_EQ(answers.size(), 4u);
    for (const auto& answer : answers) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : answer.items()) keys.push_back(key);
        // Each answer holds exactly these three keys, in this order.
        EXPECT_EQ(keys, (std::vector<std::string>{"target", "grid", "refined"}));
        const auto& grid = answer["grid"];
        const auto& refined = answer["refined"];
        // The refined recipe may tie the grid's distance but is never further from the target.
        EXPECT_LE(refined["distance"].get<double>(), grid["distance"].get<double>()) << answer.dump();
        // Both mixes must read as percentages summing to exactly 100. The refined recipe also
        // gives whole parts, at most 20 in total.
        EXPECT_EQ(sumOf(grid["mix"]), 100) << answer.dump();
        EXPECT_EQ(sumOf(refined["mix"]), 100) << answer.dump();
        EXPECT_LE(sumOf(refined["parts"]), 20) << answer.dump();
        // The refined recipe uses at most four paints, and its parts name the same codes in the
        // same order as its mix.
        EXPECT_LE(refined["mix"].size(), 4u);
        std::vector<std::string> mixCodes, partCodes;
        for (const auto& [code, value] : refined["mix"].items()) mixCodes.push_back(code);
        for (const auto& [code, value] : refined["parts"].items()) partCodes.push_back(code);
        EXPECT_EQ(mixCodes, partCodes) << answer.dump();
    }
    // A light skin is where the gradients fall short: the tuning must win there.
    EXPECT_LT(answers[0]["refined"]["distance"].get<double>(), answers[0]["grid"]["distance"].get<double>());
}

TEST(CliRefine, MaxPaintsCapsTheRefinedRecipe) {
    if (!weightsShipped()) GTEST_SKIP() << "needs the shipped weights";
    for (const int cap : {1, 2, 3}) {
        const auto result = runCli({"refine", "--palette", "zorn", "--color", "#F1C8B0", "--max-paints",
                                    std::to_string(cap)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto answer = nlohmann::ordered_json::parse(result.out);
        // The grid's pairs are the fall-back, so a cap of 1 may still show two paints.
        EXPECT_LE(answer["refined"]["mix"].size(), static_cast<std::size_t>(std::max(cap, 2))) << cap;
        EXPECT_LE(answer["refined"]["distance"].get<double>(), answer["grid"]["distance"].get<double>()) << cap;
    }
}

TEST(CliAdvise, SuggestsNewPaintsBestFirst) {
    if (!weightsShipped()) GTEST_SKIP() << "needs the shipped weights";
    const auto result = runCli({"advise", "--palette", "zorn", "--color", "#7FB2E0", "--count", "3"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto doc = nlohmann::ordered_json::parse(result.out);
    const double reach = doc["reach"].get<double>();
    ASSERT_EQ(doc["suggestions"].size(), 3u);
    // The zorn preset's own codes are looked up so that a suggestion already on the palette can be
    // caught.
    std::vector<std::string> zorn;
    for (const auto& preset : pm::palettePresets())
        if (preset.id == "zorn") zorn = preset.codes;
    // previous starts at 0, so the first distance must be non-negative. Each later distance must
    // be no smaller than the one before, which is best-first order.
    double previous = 0;
    for (const auto& s : doc["suggestions"]) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : s.items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"code", "name", "distance"}));
        EXPECT_EQ(std::find(zorn.begin(), zorn.end(), s["code"].get<std::string>()), zorn.end()) << s.dump();
        // No suggestion may be further from the target than the palette's present reach.
        EXPECT_LE(s["distance"].get<double>(), reach);
        EXPECT_GE(s["distance"].get<double>(), previous);
        previous = s["distance"].get<double>();
    }
    // A sky without any blue in the palette: the first suggestion more than halves the distance.
    EXPECT_LT(doc["suggestions"][0]["distance"].get<double>(), reach / 2);
}
