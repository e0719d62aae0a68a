/*
 * Runs the generate and match subcommands of the binary and compares them with the same library
 * calls made in this process. It covers argument errors with status 2 and a clean failure when the
 * mixer weights are absent. It also checks the JSON form and key order of generated mixes, the
 * match pick, and the per-palette cache file. Tests needing the weights skip when the asset is not
 * found, and the missing-weights test skips when it is. Each cache test points XDG_DATA_HOME at
 * its own DataFolder, so runs never share a cache.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "common/assets.h"
#include "palette_mixer/generation_service.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/recipe_pick.h"

namespace pm = hueloom::palette_mixer;

namespace {

// The asset lookup's result decides which tests can run: those needing real generation, or the one
// checking the failure without weights.
bool weightsShipped() { return hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath).has_value(); }

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& arg : args) text += arg + " ";
    return text;
}

}  // namespace

TEST(CliGenerateMatch, BadInputIsRefusedBeforeAnyWork) {
    const std::vector<std::vector<std::string>> cases = {
        {"generate"},
        {"generate", "--codes", "101,119", "--palette", "zorn"},
        {"generate", "--codes", "101,999"},
        {"generate", "--codes", ""},
        {"generate", "--palette", "no-such-palette"},
        {"generate", "--codes", "101,119", "--steps", "three"},
        {"generate", "--codes", "101,119", "--steps", "0"},
        {"generate", "--codes", "101,119", "--bogus"},
        // Every paint of the catalogue with quadruples: far too many mixtures.
        {"generate", "--quaternary", "--codes",
         "401,110,605,248,109,402,236,249,501,235,403,404,202,203,204,246,222,502,245,234,301,230,205,406,503,701,"
         "319,504,311,310,505,321,247,207,601"},
        {"match", "--codes", "101,119", "--color", "#12345"},
        {"match", "--codes", "101,119", "--color", "#GG0000"},
        {"match", "--codes", "101,119", "--color", "#1234567"},
        {"match", "--codes", "101,119"},
        {"match", "--codes", "101,119", "--color", "#C89B7B", "--flesh", "--landscape"},
    };
    // Every case must fail with status 2, print nothing on stdout, and put exactly one prefixed
    // line on stderr.
    for (const auto& args : cases) {
        const auto result = runCli(args);
        EXPECT_EQ(result.exitCode, 2) << joined(args) << result.err;
        EXPECT_TRUE(result.out.empty()) << joined(args);
        EXPECT_EQ(result.err.rfind("hueloom-cli: ", 0), 0u) << joined(args);
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << joined(args);
    }
    const auto unknown = runCli({"generate", "--codes", "101,999"});
    // The message must quote the unknown code, not just say the list was bad.
    EXPECT_NE(unknown.err.find("unknown paint code \"999\""), std::string::npos) << unknown.err;
}

TEST(CliGenerateMatch, GenerateWithoutWeightsFailsCleanly) {
    if (weightsShipped()) GTEST_SKIP() << "the weights are shipped";
    const auto result = runCli({"generate", "--codes", "101,119"});
    // A missing asset is a runtime failure with status 1, unlike the status 2 for argument errors,
    // and stderr names the asset path.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("assets/paint_mixer_weights.bin"), std::string::npos) << result.err;
}

TEST(CliGenerateMatch, GeneratePrintsTheStoredForm) {
    if (!weightsShipped()) GTEST_SKIP() << "needs the shipped weights";
    // The codes are given in the order 119,101, while the signature expected below lists 101,119.
    const auto result = runCli({"generate", "--codes", "119,101", "--steps", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // ordered_json keeps keys in the order they were printed, so the key-order check and the mix
    // dump see the binary's own order.
    const auto doc = nlohmann::ordered_json::parse(result.out);
    // Steps as given in the signature; 3 steps generated.
    EXPECT_EQ(doc["signature"], "v3_101,119_s1_tfalse_qfalse");
    // Two entries for the paints themselves plus three generated mixtures; index 2 is the first
    // mixture.
    ASSERT_EQ(doc["mixes"].size(), 2u + 3);
    const auto& pair = doc["mixes"][2];
    std::vector<std::string> keys;
    for (const auto& [key, value] : pair.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"hex", "lab", "name", "category", "mix"}));
    EXPECT_EQ(pair["name"], "99% Yellow + 1% Titanium");
    EXPECT_EQ(pair["mix"].dump(), R"({"119":99,"101":1})");
}

TEST(CliGenerateMatch, MatchRunsTheApplicationsPick) {
    if (!weightsShipped()) GTEST_SKIP() << "needs the shipped weights";
    // --flesh is the option under test here; the in-process pick below passes true as its third
    // argument.
    const auto result = runCli({"match", "--palette", "zorn", "--color", "#C89B7B", "--flesh"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto doc = nlohmann::ordered_json::parse(result.out);

    // The same pick made in this process.
    const auto& catalogue = pm::PaintCatalog::loadEmbedded();
    std::vector<pm::PaintColor> paints;
    // The four codes are the paints this test expects the zorn palette to hold. Dereferencing
    // assumes findByCode finds each one.
    for (const char* code : {"101", "119", "504", "129"}) paints.push_back(*pm::PaintCatalog::findByCode(catalogue, code));
    pm::GenerationService service;
    // 13 steps with pairs only are the options this comparison expects the CLI to use for
    // --palette zorn.
    auto generated = service.generate({.includeTertiary = false, .includeQuaternary = false, .steps = 13}, paints);
    ASSERT_TRUE(generated.has_value());
    const pm::PreparedMixes prepared(std::make_shared<const std::vector<pm::MixedColor>>(generated->mixes), paints);
    const auto target = pm::pickedColorTarget(pm::RgbColor::fromHex("#C89B7B"));
    const auto pick = pm::pickRecipes(target, prepared, true, false);

    // Exact double equality requires printed numbers to read back bit for bit.
    EXPECT_EQ(doc["target"]["L"].get<double>(), target.L);
    ASSERT_EQ(doc["matches"].size(), pick.matches.size());
    ASSERT_FALSE(pick.matches.empty());
    for (std::size_t i = 0; i < pick.matches.size(); ++i) {
        const auto& match = doc["matches"][i];
        EXPECT_EQ(match["name"], pick.matches[i].mixedColor.name) << i;
        EXPECT_EQ(match["hex"], pick.matches[i].mixedColor.hex) << i;
        EXPECT_EQ(match["score"].get<double>(), pick.matches[i].score) << i;
        EXPECT_EQ(match["distance"].get<double>(), pick.matches[i].distance) << i;
        // The stored parts as they are, and beside them the parts to read, summing to 100.
        std::vector<std::string> mixCodes, percentCodes;
        int total = 0;
        for (const auto& [code, value] : match["mix"].items()) mixCodes.push_back(code);
        for (const auto& [code, value] : match["percent"].items()) {
            percentCodes.push_back(code);
            total += value.get<int>();
            // Each readable percent may differ from its stored part by at most one. Stored parts
            // of 50 and 49, for example, could read as 51 and 49 to reach 100.
            EXPECT_LE(std::abs(value.get<int>() - match["mix"][code].get<int>()), 1) << i << " " << code;
        }
        EXPECT_EQ(percentCodes, mixCodes) << i;
        EXPECT_EQ(total, 100) << i;
    }
    EXPECT_EQ(doc["selected"], pick.selectedIndex);
}

namespace {

// A data folder of one test, removed when it ends.
class DataFolder {
public:
    // mkdtemp fills in the XXXXXX in place and creates the folder. Throwing on failure stops the
    // test from running without a folder of its own.
    DataFolder() {
        char pattern[] = "/tmp/hueloom-cli-cache-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // The error_code overload keeps remove_all from throwing inside a destructor.
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Pointing XDG_DATA_HOME at this folder is what places the child's cache at the path cacheFile
    // builds.
    Environment environment() const { return {{"XDG_DATA_HOME", path_.string()}}; }
    std::filesystem::path cacheFile(const std::string& paletteId) const {
        return path_ / "hueloom" / "generation_cache" / ("palette_cache_" + paletteId + ".json");
    }

private:
    std::filesystem::path path_;
};

// The service's log line of a generation: "<all> mixtures, <n> of them predicted".
std::string generationLine(std::uint64_t all, std::uint64_t predicted) {
    // The two counts differ by the mixtures not predicted. For two paints at 13 steps, 15 mixtures
    // give 13 predicted, so the two plain paints are not predicted.
    return "GenerationService: " + std::to_string(all) + " mixtures, " + std::to_string(predicted) +
           " of them predicted";
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses stop the first argument from being parsed as a function declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// The first call generates and writes the application's cache file; the
// second reads it back and predicts nothing; a setting changed predicts only
// the new mixtures; --no-cache predicts everything and leaves the file alone.
// Every call prints the same mixtures a generation from scratch gives.
TEST(CliGenerateMatch, GenerateAndMatchUseTheApplicationsCache) {
    if (!weightsShipped()) GTEST_SKIP() << "needs the shipped weights";
    const DataFolder data;
    const pm::GenerationOptions pairs{.includeTertiary = false, .includeQuaternary = false, .steps = 13};
    const pm::GenerationOptions triples{.includeTertiary = true, .includeQuaternary = false, .steps = 13};
    // 4 is the number of paints in zorn. The first call predicts every pair mixture except those 4
    // plain paints; turning triples on predicts only tripleCount − pairCount new ones.
    const auto pairCount = pm::mixtureCount(4, pairs);
    const auto tripleCount = pm::mixtureCount(4, triples);
    const std::vector<std::string> zorn = {"generate", "--palette", "zorn", "--verbose"};
    std::vector<std::string> zornTriples = zorn;
    zornTriples.push_back("--tertiary");

    const struct {
        const char* label;
        std::vector<std::string> args;
        // The line is searched with its trailing newline, so a count cannot match the start of a
        // longer number.
        std::string logged;  // the line that must be on stderr
        bool generates;
    } steps[] = {
        {"first call", zorn, generationLine(pairCount, pairCount - 4), true},
        {"repeated call", zorn, "GenerationCache: " + std::to_string(pairCount) + " mixtures read from "
                                    "palette_cache_zorn.json", false},
        {"triples switched on", zornTriples, generationLine(tripleCount, tripleCount - pairCount), true},
        {"triples again", zornTriples, "GenerationCache: " + std::to_string(tripleCount) + " mixtures read from "
                                           "palette_cache_zorn.json", false},
        {"match reads the cache", {"match", "--palette", "zorn", "--tertiary", "--color", "#C89B7B", "--verbose"},
         "GenerationCache: " + std::to_string(tripleCount) + " mixtures read from palette_cache_zorn.json", false},
    };
    std::map<std::size_t, std::string> outputByCount;
    for (const auto& step : steps) {
        const auto result = runCli(step.args, data.environment());
        ASSERT_EQ(result.exitCode, 0) << step.label << ": " << result.err;
        EXPECT_NE(result.err.find(step.logged + "\n"), std::string::npos) << step.label << ": " << result.err;
        // The GenerationService line appears exactly in the steps that generate, and never in
        // those that read the cache.
        EXPECT_EQ(result.err.find("GenerationService:") != std::string::npos, step.generates)
            << step.label << ": " << result.err;
        ASSERT_TRUE(std::filesystem::exists(data.cacheFile("zorn"))) << step.label;
        // Match output has no "mixes" list to compare, so only generate steps record their output.
        if (step.args[0] != "generate") continue;
        const auto count = nlohmann::ordered_json::parse(result.out)["mixes"].size();
        // Read back or generated, the output is the same text.
        const auto [kept, fresh] = outputByCount.emplace(count, result.out);
        if (!fresh) {
            EXPECT_EQ(result.out, kept->second) << step.label;
        }
    }

    // Bypassing the cache: all predicted, nothing written.
    const std::string stored = readBytes(data.cacheFile("zorn"));
    const auto bypass = runCli({"generate", "--palette", "zorn", "--no-cache", "--verbose"}, data.environment());
    ASSERT_EQ(bypass.exitCode, 0) << bypass.err;
    EXPECT_NE(bypass.err.find(generationLine(pairCount, pairCount - 4)), std::string::npos) << bypass.err;
    // The bypass must print the same text as the first pairs-only call.
    EXPECT_EQ(bypass.out, outputByCount.at(pairCount));
    EXPECT_EQ(readBytes(data.cacheFile("zorn")), stored);
}

// Without --verbose stderr stays empty on success; a cache that cannot be
// written (its folder is a file) costs the next call a generation, nothing more.
TEST(CliGenerateMatch, AnUnusableCacheIsSkippedQuietly) {
    if (!weightsShipped()) GTEST_SKIP() << "needs the shipped weights";
    const DataFolder data;
    const auto folder = data.cacheFile("zorn").parent_path();
    std::filesystem::create_directories(folder.parent_path());
    // A file is written where the cache folder should go, so the cache can neither be created nor
    // read.
    std::ofstream(folder) << "not a folder";
    const auto first = runCli({"generate", "--codes", "101,119"}, data.environment());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The cache failure is only reported with --verbose; without it stderr stays empty.
    EXPECT_TRUE(first.err.empty()) << first.err;
    const auto second = runCli({"generate", "--codes", "101,119", "--verbose"}, data.environment());
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find("GenerationCache: cannot create"), std::string::npos) << second.err;
    // 15 mixtures with 13 predicted: the second call generated everything again, because the first
    // could not store a cache.
    EXPECT_NE(second.err.find(generationLine(15, 13)), std::string::npos) << second.err;
    EXPECT_EQ(second.out, first.out);
}
