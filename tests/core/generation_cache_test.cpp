#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/errors.h"
#include "palette_mixer/generation_cache.h"

namespace pm = hueloom::palette_mixer;
namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "hueloom-cache-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
        return names;
    }

private:
    fs::path path_;
};

pm::MixedColor sampleMix(int i) {
    pm::MixedColor mix;
    mix.hex = "#A0B0C" + std::to_string(i % 10);
    mix.lab = {50.25 + i, -3.5, 12.125};
    mix.name = std::to_string(100 - i) + "% Cadmium + " + std::to_string(i) + "% Titanium";
    mix.category = "Cadmium to Titanium";
    // Not in text order: the stored order must survive.
    mix.mix = {{"504", 100 - i}, {"101", i}};
    return mix;
}

pm::GeneratedPaletteData sampleData(int count, const std::string& signature = "v3_101,504_s13_tfalse_qfalse") {
    pm::GeneratedPaletteData data;
    data.signature = signature;
    data.generatedAt = system_clock::time_point(milliseconds(1700000000123));
    for (int i = 0; i < count; ++i) data.mixes.push_back(sampleMix(i));
    return data;
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string kFingerprint = "w0000000000000001-c0000000000000002";

}  // namespace

// Cache files store this text: a change to it would make every stored
// palette miss once, so each case pins the exact bytes.
TEST(GeneratedPaletteData, SignatureSortsCodesAndKeepsStepsAsGiven) {
    const struct {
        std::vector<std::string> codes;
        pm::GenerationOptions options;
        const char* signature;
    } cases[] = {
        // The Zorn palette in palette order and sorted: the same text.
        {{"504", "101", "129", "119"}, {.includeTertiary = true, .includeQuaternary = false, .steps = 13},
         "v3_101,119,129,504_s13_ttrue_qfalse"},
        {{"101", "119", "129", "504"}, {.includeTertiary = true, .includeQuaternary = false, .steps = 13},
         "v3_101,119,129,504_s13_ttrue_qfalse"},
        // Text order, not numeric order; steps before clamping; each flag in its own place.
        {{"99", "1000"}, {.includeTertiary = false, .includeQuaternary = true, .steps = 20}, "v3_1000,99_s20_tfalse_qtrue"},
        {{}, {.includeTertiary = false, .includeQuaternary = false, .steps = 1}, "v3__s1_tfalse_qfalse"},
        // The main screen's starting settings.
        {{"401"}, pm::GenerationOptions{}, "v3_401_s13_ttrue_qtrue"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pm::GeneratedPaletteData::createSignature(c.codes, c.options), c.signature);
    }
}

TEST(GeneratedPaletteData, JsonRoundTripKeepsOrderAndTime) {
    const auto data = sampleData(3);
    const auto json = data.toJson();
    const std::string text = json.dump();
    // Keys in their fixed order; the parts in the recipe's order.
    EXPECT_LT(text.find("\"signature\""), text.find("\"generatedAt\""));
    EXPECT_LT(text.find("\"generatedAt\""), text.find("\"mixes\""));
    EXPECT_EQ(json["generatedAt"], 1700000000123);
    EXPECT_EQ(json["mixes"][1].dump(),
              R"({"hex":"#A0B0C1","lab":{"L":51.25,"a":-3.5,"b":12.125},"name":"99% Cadmium + 1% Titanium",)"
              R"("category":"Cadmium to Titanium","mix":{"504":99,"101":1}})");

    const auto back = pm::GeneratedPaletteData::fromJson(nlohmann::ordered_json::parse(text));
    EXPECT_EQ(back.signature, data.signature);
    EXPECT_EQ(back.generatedAt, data.generatedAt);
    EXPECT_EQ(back.mixes, data.mixes);
    EXPECT_EQ(back.mixes[1].mix.front().first, "504");
    EXPECT_FALSE(back.mixes[0].okLab.has_value());
}

TEST(GeneratedPaletteData, TimeIsRoundedDownToMilliseconds) {
    pm::GeneratedPaletteData data;
    data.generatedAt = system_clock::time_point(microseconds(-1500));
    EXPECT_EQ(data.toJson()["generatedAt"], -2);
    data.generatedAt = system_clock::time_point(microseconds(1999));
    EXPECT_EQ(data.toJson()["generatedAt"], 1);
}

TEST(MixedColorJson, PartsAreTruncatedToIntegers) {
    const auto mix = pm::MixedColor::fromJson(nlohmann::ordered_json::parse(
        R"({"hex":"#112233","lab":{"L":1,"a":2,"b":3},"name":"n","category":"c","mix":{"9":12.9,"1":-3.7,"5":40}})"));
    EXPECT_EQ(mix.mix, (pm::RecipeParts{{"9", 12}, {"1", -3}, {"5", 40}}));
    EXPECT_EQ(mix.colorCount(), 3);
    EXPECT_EQ(mix.lab, (pm::LabColor{1, 2, 3}));
}

TEST(MixedColorJson, RejectsMissingKeysAndWrongTypes) {
    const char* cases[] = {
        R"({"lab":{"L":1,"a":2,"b":3},"name":"n","category":"c","mix":{}})",
        R"({"hex":"#112233","name":"n","category":"c","mix":{}})",
        R"({"hex":"#112233","lab":{"L":1,"a":2,"b":3},"category":"c","mix":{}})",
        R"({"hex":"#112233","lab":{"L":1,"a":2,"b":3},"name":"n","mix":{}})",
        R"({"hex":"#112233","lab":{"L":1,"a":2,"b":3},"name":"n","category":"c"})",
        R"({"hex":7,"lab":{"L":1,"a":2,"b":3},"name":"n","category":"c","mix":{}})",
        R"({"hex":"#112233","lab":{"L":1,"a":"2","b":3},"name":"n","category":"c","mix":{}})",
        R"({"hex":"#112233","lab":[1,2,3],"name":"n","category":"c","mix":{}})",
        R"({"hex":"#112233","lab":{"L":1,"a":2,"b":3},"name":null,"category":"c","mix":{}})",
        R"({"hex":"#112233","lab":{"L":1,"a":2,"b":3},"name":"n","category":"c","mix":[["1",100]]})",
        R"({"hex":"#112233","lab":{"L":1,"a":2,"b":3},"name":"n","category":"c","mix":{"1":"100"}})",
        R"({"hex":"#112233","lab":{"L":1,"a":2,"b":3},"name":"n","category":"c","mix":{"1":1e300}})",
        R"(["#112233"])",
    };
    for (const char* text : cases) {
        EXPECT_THROW(pm::MixedColor::fromJson(nlohmann::ordered_json::parse(text)), hueloom::FormatError) << text;
    }
}

TEST(GenerationCache, FingerprintFollowsWeightsAndCatalogue) {
    std::vector<std::byte> weights(4096, std::byte{7});
    std::vector<std::byte> catalogue(100, std::byte{1});
    const auto original = pm::engineFingerprint(weights, catalogue);
    EXPECT_EQ(pm::engineFingerprint(weights, catalogue), original);
    weights[2048] = std::byte{8};
    EXPECT_NE(pm::engineFingerprint(weights, catalogue), original);
    weights[2048] = std::byte{7};
    catalogue.push_back(std::byte{0});
    EXPECT_NE(pm::engineFingerprint(weights, catalogue), original);
    EXPECT_EQ(pm::shippedEngineFingerprint(), pm::shippedEngineFingerprint());
}

TEST(GenerationCache, FileNamesAreSanitised) {
    const struct {
        const char* id;
        const char* file;
    } cases[] = {
        {"zorn", "palette_cache_zorn.json"},
        {"custom_1700000000000", "palette_cache_custom_1700000000000.json"},
        {"my palette/v2", "palette_cache_my_palette_v2.json"},
        {"../../etc/passwd", "palette_cache_______etc_passwd.json"},
        {"caf\xC3\xA9-1", "palette_cache_caf_-1.json"},
        {"", "palette_cache_.json"},
    };
    for (const auto& c : cases) EXPECT_EQ(pm::GenerationCache::fileName(c.id), c.file) << c.id;
    const pm::GenerationCache cache("/data/user", kFingerprint);
    EXPECT_EQ(cache.filePath("zorn"), fs::path("/data/user/palette_cache_zorn.json"));
}

TEST(GenerationCache, SavedDataLoadsBack) {
    TempDir dir;
    const pm::GenerationCache cache(dir.path(), kFingerprint);
    EXPECT_FALSE(cache.load("zorn").has_value());
    const auto data = sampleData(40);
    cache.save("zorn", data);
    const auto loaded = cache.load("zorn");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->signature, data.signature);
    EXPECT_EQ(loaded->generatedAt, data.generatedAt);
    EXPECT_EQ(loaded->mixes, data.mixes);
    // Saving again replaces the content; nothing else is left in the folder.
    cache.save("zorn", sampleData(2, "v3_101_s13_tfalse_qfalse"));
    EXPECT_EQ(cache.load("zorn")->mixes.size(), 2u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"palette_cache_zorn.json"});
}

TEST(GenerationCache, UnusableFilesCountAsAbsent) {
    TempDir dir;
    const pm::GenerationCache cache(dir.path(), kFingerprint);
    cache.save("valid", sampleData(20));
    const std::string valid = readText(cache.filePath("valid"));
    ASSERT_FALSE(valid.empty());

    const struct {
        const char* label;
        std::string content;
    } cases[] = {
        {"empty file", ""},
        {"invalid JSON", "{not json"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"foreign JSON", R"({"palette":"zorn"})"},
        {"array", "[1,2,3]"},
        {"binary", std::string("\x00\xFF\xFE\x01", 4)},
        {"no fingerprint", sampleData(1).toJson().dump()},
        {"other fingerprint",
         [] {
             auto json = sampleData(1).toJson();
             json["engineFingerprint"] = "w0000000000000009-c0000000000000002";
             return json.dump();
         }()},
        {"broken mixture",
         [] {
             auto json = sampleData(2).toJson();
             json["mixes"][1].erase("lab");
             json["engineFingerprint"] = kFingerprint;
             return json.dump();
         }()},
        {"string time",
         [] {
             auto json = sampleData(1).toJson();
             json["generatedAt"] = "yesterday";
             json["engineFingerprint"] = kFingerprint;
             return json.dump();
         }()},
        {"time beyond the clock",
         [] {
             auto json = sampleData(1).toJson();
             json["generatedAt"] = std::uint64_t{18000000000000000000ull};
             json["engineFingerprint"] = kFingerprint;
             return json.dump();
         }()},
    };
    for (const auto& c : cases) {
        writeText(cache.filePath("zorn"), c.content);
        EXPECT_FALSE(cache.load("zorn").has_value()) << c.label;
    }
    // A folder where the file should be is unreadable, not an error.
    fs::create_directory(cache.filePath("folder"));
    EXPECT_FALSE(cache.load("folder").has_value());
    EXPECT_TRUE(cache.load("valid").has_value());
}

TEST(GenerationCache, SaveErrorsReachTheCaller) {
    TempDir dir;
    const pm::GenerationCache cache(dir.path() / "missing", kFingerprint);
    EXPECT_THROW(cache.save("zorn", sampleData(1)), std::system_error);
    // A name that is not UTF-8 cannot be written as JSON text.
    const pm::GenerationCache good(dir.path(), kFingerprint);
    auto bad = sampleData(1);
    bad.mixes[0].name = "\xFF\xFE";
    EXPECT_ANY_THROW(good.save("zorn", bad));
    EXPECT_TRUE(dir.entries().empty());
}

// A child process whose file-size limit cuts the write short, like a full
// disk: the save fails, the earlier file is untouched, no temporary remains.
TEST(GenerationCache, FailedWriteLeavesPreviousFileIntact) {
    TempDir dir;
    const pm::GenerationCache cache(dir.path(), kFingerprint);
    const auto previous = sampleData(5);
    cache.save("zorn", previous);
    const std::string before = readText(cache.filePath("zorn"));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            cache.save("zorn", sampleData(2000));
        } catch (const std::system_error& error) {
            _exit(error.code().value() == EFBIG ? 0 : 3);
        } catch (...) {
            _exit(4);
        }
        _exit(5);  // the write should not have succeeded
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readText(cache.filePath("zorn")), before);
    ASSERT_TRUE(cache.load("zorn").has_value());
    EXPECT_EQ(cache.load("zorn")->mixes, previous.mixes);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"palette_cache_zorn.json"});
}

// A process killed at an arbitrary moment while saving: the file read
// afterwards is always one complete version, never a torn one.
TEST(GenerationCache, KilledWriterNeverLeavesATornFile) {
    TempDir dir;
    const pm::GenerationCache cache(dir.path(), kFingerprint);
    const auto small = sampleData(3, "small");
    const auto large = sampleData(3000, "large");
    cache.save("zorn", small);
    for (int delayMs : {1, 7, 23}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) cache.save("zorn", i % 2 ? small : large);
        }
        usleep(static_cast<useconds_t>(delayMs * 1000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const auto loaded = cache.load("zorn");
        ASSERT_TRUE(loaded.has_value()) << "after " << delayMs << " ms";
        EXPECT_TRUE(loaded->signature == "small" ? loaded->mixes == small.mixes : loaded->mixes == large.mixes);
    }
}
