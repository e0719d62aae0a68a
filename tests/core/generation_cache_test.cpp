/*
 * Tests the palette generation cache from three sides: the signature and JSON forms of generated
 * palette data, the binary format that encodeGenerationCache writes and readGenerationCache reads,
 * and GenerationCache, which saves and loads one file per palette id in a folder. Helpers build
 * sample mixes whose fields vary with their index, write and read raw file bytes, and patch single
 * words or bits, so each case can spoil a valid file in one precise way. Throughout, any unusable
 * file must read as absent rather than throw, while save errors must reach the caller. Two tests
 * fork child processes to cut a write short or kill a writer midway.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <cstring>
#include <span>
#include <system_error>

#include "common/errors.h"
#include "palette_mixer/generation_cache.h"
#include "palette_mixer/generation_cache_format.h"

namespace pm = hueloom::palette_mixer;
namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// Gives each test its own empty folder under the system temp directory and deletes it, with
// everything inside, when the object goes out of scope.
class TempDir {
public:
    TempDir() {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must live in a writable
        // buffer; the non-const string's data() provides one.
        std::string pattern = (fs::temp_directory_path() / "hueloom-cache-XXXXXX").string();
        // Throwing here stops the test before any cache is pointed at a folder that was never
        // made.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps the destructor from throwing, even when removal fails.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    // Names come back in directory iteration order, which is unspecified; callers compare only
    // against an empty or one-element list, so order never matters.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
        return names;
    }

private:
    fs::path path_;
};

// Mix number i has its fields derived from i: the hex ends in i mod 10, L is 50.25 + i, and the
// two parts sum to 100. For i = 1 that gives "#A0B0C1", L 51.25, name "99% Cadmium + 1% Titanium"
// and parts 504:99 then 101:1, the exact text the JSON test expects. The fractions used are exact
// binary values, so they print and parse back unchanged.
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

// The default signature has the shape createSignature gives for codes 101 and 504 with 13 steps
// and both flags false.
pm::GeneratedPaletteData sampleData(int count, const std::string& signature = "v3_101,504_s13_tfalse_qfalse") {
    pm::GeneratedPaletteData data;
    data.signature = signature;
    // A whole number of milliseconds, so the millisecond rounding in the stored forms loses
    // nothing and loaded times compare equal.
    data.generatedAt = system_clock::time_point(milliseconds(1700000000123));
    for (int i = 0; i < count; ++i) data.mixes.push_back(sampleMix(i));
    return data;
}

// Binary mode writes the bytes exactly as given, including the NUL bytes of the binary case.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Reads the whole file as raw bytes; the extra parentheses keep the declaration from being parsed
// as a function.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The engine fingerprint every cache here is built with; files stamped with any other must read as
// absent.
const std::string kFingerprint = "w0000000000000001-c0000000000000002";

}  // namespace

// Cache files store this text: a change to it would make every stored
// palette miss once, so each case pins the exact bytes.
TEST(GeneratedPaletteData, SignatureSortsCodesAndKeepsStepsAsGiven) {
    // Each case pairs paint codes and options with the exact signature text they must produce.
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
    // The time is stored as an integer count of milliseconds since the epoch.
    EXPECT_EQ(json["generatedAt"], 1700000000123);
    // Lab is written as an object with L, a and b; the recipe is an object keyed by paint code in
    // stored order, 504 before 101.
    EXPECT_EQ(json["mixes"][1].dump(),
              R"({"hex":"#A0B0C1","lab":{"L":51.25,"a":-3.5,"b":12.125},"name":"99% Cadmium + 1% Titanium",)"
              R"("category":"Cadmium to Titanium","mix":{"504":99,"101":1}})");

    // Parsing as ordered_json keeps the recipe's key order through fromJson.
    const auto back = pm::GeneratedPaletteData::fromJson(nlohmann::ordered_json::parse(text));
    EXPECT_EQ(back.signature, data.signature);
    EXPECT_EQ(back.generatedAt, data.generatedAt);
    EXPECT_EQ(back.mixes, data.mixes);
    // 504 first shows the parts were not re-sorted on load, where 101 would come first.
    EXPECT_EQ(back.mixes[1].mix.front().first, "504");
    // A mix built without okLab must not gain one from the JSON.
    EXPECT_FALSE(back.mixes[0].okLab.has_value());
}

// Rounding is toward negative infinity: -1500 µs is -1.5 ms and stores as -2, not -1, while 1999
// µs stores as 1.
TEST(GeneratedPaletteData, TimeIsRoundedDownToMilliseconds) {
    pm::GeneratedPaletteData data;
    data.generatedAt = system_clock::time_point(microseconds(-1500));
    EXPECT_EQ(data.toJson()["generatedAt"], -2);
    data.generatedAt = system_clock::time_point(microseconds(1999));
    EXPECT_EQ(data.toJson()["generatedAt"], 1);
}

// Parts are truncated toward zero: 12.9 becomes 12 and -3.7 becomes -3, where flooring would give
// -4.
TEST(MixedColorJson, PartsAreTruncatedToIntegers) {
    const auto mix = pm::MixedColor::fromJson(nlohmann::ordered_json::parse(
        R"({"hex":"#112233","lab":{"L":1,"a":2,"b":3},"name":"n","category":"c","mix":{"9":12.9,"1":-3.7,"5":40}})"));
    // RecipeParts compares as an ordered list, so this also checks that the input order 9, 1, 5
    // survives.
    EXPECT_EQ(mix.mix, (pm::RecipeParts{{"9", 12}, {"1", -3}, {"5", 40}}));
    EXPECT_EQ(mix.colorCount(), 3);
    EXPECT_EQ(mix.lab, (pm::LabColor{1, 2, 3}));
}

// Each text breaks one rule: a missing key for each of the five fields, a wrong type for a field
// or a lab value, lab or mix as an array, a null name, a part as text, a part of 1e300 beyond
// integer range, or an array at the top.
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
        // Streaming the text names the failing case in the test output.
        EXPECT_THROW(pm::MixedColor::fromJson(nlohmann::ordered_json::parse(text)), hueloom::FormatError) << text;
    }
}

TEST(GenerationCache, FingerprintFollowsWeightsAndCatalogue) {
    // A change of one byte in either input, in the middle of the weights or appended to the
    // catalogue, must change the fingerprint.
    std::vector<std::byte> weights(4096, std::byte{7});
    std::vector<std::byte> catalogue(100, std::byte{1});
    const auto original = pm::engineFingerprint(weights, catalogue);
    EXPECT_EQ(pm::engineFingerprint(weights, catalogue), original);
    weights[2048] = std::byte{8};
    EXPECT_NE(pm::engineFingerprint(weights, catalogue), original);
    // Restoring the weight first means the next inequality comes from the catalogue change alone.
    weights[2048] = std::byte{7};
    catalogue.push_back(std::byte{0});
    EXPECT_NE(pm::engineFingerprint(weights, catalogue), original);
    // The shipped fingerprint is deterministic from call to call.
    EXPECT_EQ(pm::shippedEngineFingerprint(), pm::shippedEngineFingerprint());
}

// Spaces, slashes and dots become underscores and hyphens stay: "../../etc/passwd" turns its six
// leading characters into six underscores after the "palette_cache_" prefix, and the two-byte é in
// "café-1" becomes a single underscore. An empty id still yields a name.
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
    // filePath is the cache folder joined with fileName(id).
    EXPECT_EQ(cache.filePath("zorn"), fs::path("/data/user/palette_cache_zorn.json"));
}

TEST(GenerationCache, SavedDataLoadsBack) {
    TempDir dir;
    const pm::GenerationCache cache(dir.path(), kFingerprint);
    // Before any save the file does not exist, and load reports that as an empty result, not an
    // error.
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
    // One entry only: replacing the file left no temporary beside it.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"palette_cache_zorn.json"});
}

TEST(GenerationCache, UnusableFilesCountAsAbsent) {
    TempDir dir;
    const pm::GenerationCache cache(dir.path(), kFingerprint);
    cache.save("valid", sampleData(20));
    const std::string valid = readText(cache.filePath("valid"));
    // Asserting a non-empty file makes the truncated case genuinely shorter than a complete one.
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
        // The JSON document older versions kept: read as not a cache file, regenerated.
        {"old JSON cache",
         [] {
             // The old JSON form is refused even with the right fingerprint added, so a complete
             // JSON document is not accepted as a cache file.
             auto json = sampleData(2).toJson();
             json["engineFingerprint"] = kFingerprint;
             return json.dump();
         }()},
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
             // The second mix loses its lab, so the document is well formed but one mixture cannot
             // be read.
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
             // The value fits in an unsigned 64-bit integer but exceeds the largest signed 64-bit
             // value.
             json["generatedAt"] = std::uint64_t{18000000000000000000ull};
             json["engineFingerprint"] = kFingerprint;
             return json.dump();
         }()},
    };
    // Every case overwrites the same file, so each load sees only that case's bytes.
    for (const auto& c : cases) {
        writeText(cache.filePath("zorn"), c.content);
        EXPECT_FALSE(cache.load("zorn").has_value()) << c.label;
    }
    // A folder where the file should be is unreadable, not an error.
    fs::create_directory(cache.filePath("folder"));
    EXPECT_FALSE(cache.load("folder").has_value());
    // The failed loads did not remove or alter the other file.
    EXPECT_TRUE(cache.load("valid").has_value());
}

TEST(GenerationCache, SaveErrorsReachTheCaller) {
    TempDir dir;
    // save does not create a missing folder; the failure arrives as a system_error.
    const pm::GenerationCache cache(dir.path() / "missing", kFingerprint);
    EXPECT_THROW(cache.save("zorn", sampleData(1)), std::system_error);
    // A name that is not UTF-8 cannot be written as JSON text.
    const pm::GenerationCache good(dir.path(), kFingerprint);
    auto bad = sampleData(1);
    bad.mixes[0].name = "\xFF\xFE";
    EXPECT_ANY_THROW(good.save("zorn", bad));
    // Neither failed save left a file or a temporary behind.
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

    // fork gives the child its own copy of the process, so the file-size limit set there never
    // affects the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes an oversized write fail with EFBIG instead of killing the child.
        signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes is far below what 2000 mixes need, so the write must hit the limit partway.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            cache.save("zorn", sampleData(2000));
        } catch (const std::system_error& error) {
            // The exit code tells the parent what happened: 0 for EFBIG, 3 for another system
            // error, 4 for any other exception, 5 for no error. _exit leaves the child without
            // running exit handlers, so its copy of the test framework reports nothing.
            _exit(error.code().value() == EFBIG ? 0 : 3);
        } catch (...) {
            _exit(4);
        }
        _exit(5);  // the write should not have succeeded
    }
    int status = 0;
    waitpid(child, &status, 0);
    // If the child had ended by a signal, WIFEXITED would be false and the exit code meaningless.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The previous file is byte for byte what it was before the failed save.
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
    // Three delays stop the writer at different points in its save loop.
    for (int delayMs : {1, 7, 23}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves forever, large first then alternating with small, and never returns;
            // only SIGKILL ends it.
            for (int i = 0;; ++i) cache.save("zorn", i % 2 ? small : large);
        }
        usleep(static_cast<useconds_t>(delayMs * 1000));
        // SIGKILL cannot be caught, so no cleanup runs; the disk holds whatever the save had done
        // at that instant.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const auto loaded = cache.load("zorn");
        ASSERT_TRUE(loaded.has_value()) << "after " << delayMs << " ms";
        // The signature tells which version was loaded, and the mixes must be exactly that
        // version's.
        EXPECT_TRUE(loaded->signature == "small" ? loaded->mixes == small.mixes : loaded->mixes == large.mixes);
    }
}

namespace {

// Each entry mixes paint 0 with paint 1 or 2 in turn, with fractions (k + 1)/64 and the remainder,
// both exact in float. For k = 0 that is paints 0 and 1, fractions 1/64 and 63/64, and rgb {0, 17,
// 255}.
pm::MixturePredictions samplePredictions(std::size_t count) {
    pm::MixturePredictions predictions;
    predictions.paintOkLab = {{0.9f, 0.01f, 0.02f}, {0.4f, 0.1f, -0.1f}, {0.6f, -0.05f, 0.12f}};
    for (std::size_t k = 0; k < count; ++k) {
        pm::MixturePredictions::Entry entry;
        entry.paint = {0, static_cast<std::uint16_t>(1 + k % 2), pm::MixturePredictions::kNoPaint,
                       pm::MixturePredictions::kNoPaint};
        entry.fraction = {static_cast<float>(k + 1) / 64.0f, 1.0f - static_cast<float>(k + 1) / 64.0f, 0, 0};
        entry.rgb = {static_cast<std::uint8_t>(k), 17, static_cast<std::uint8_t>(255 - k)};
        predictions.entries.push_back(entry);
    }
    return predictions;
}

// A byte view over the string's own storage, with no copy.
std::span<const std::byte> bytesOf(const std::string& text) { return std::as_bytes(std::span(text)); }

// Returns a copy with four bytes at `at` replaced by `value` in host byte order; the argument is
// left unchanged.
std::string withWord(std::string bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return bytes;
}

// Returns a copy with bit 0x10 of one byte flipped.
std::string withBitFlipped(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    return bytes;
}

}  // namespace

// Every way a stored file can be wrong gives "absent": nothing is loaded and
// nothing is offered for reuse.
TEST(GenerationCache, DamagedForeignAndOtherVersionFilesCountAsAbsent) {
    TempDir dir;
    const pm::GenerationCache cache(dir.path(), kFingerprint);
    const auto data = sampleData(30);
    cache.save("valid", data, samplePredictions(30));
    const std::string valid = readText(cache.filePath("valid"));
    // Names are stored as plain text in the file; "71% Cadmium" belongs to mix 29, the last of the
    // 30.
    const std::size_t name = valid.find("71% Cadmium");
    ASSERT_NE(name, std::string::npos);
    // A cache with another fingerprint yields a complete, well-formed file that must still be
    // refused here.
    const pm::GenerationCache otherEngine(dir.path() / "other", "w0000000000000009-c0000000000000002");
    // The subfolder is made before the save because save does not create folders.
    fs::create_directory(dir.path() / "other");
    otherEngine.save("zorn", data, samplePredictions(30));

    // The header is the first 32 bytes; the cases write a foreign word at 8 for the format version
    // and at 12 for the byte order.
    const struct {
        const char* label;
        std::string content;
    } cases[] = {
        {"header only", valid.substr(0, 32)},
        {"cut in the mixtures", valid.substr(0, valid.size() / 2)},
        {"one byte short", valid.substr(0, valid.size() - 1)},
        {"one byte more", valid + "x"},
        {"another format version", withWord(valid, 8, pm::kGenerationCacheFormatVersion + 1)},
        {"another byte order", withWord(valid, 12, 0x04030201)},
        {"a damaged name", withBitFlipped(valid, name + 3)},
        {"made with other weights", readText(otherEngine.filePath("zorn"))},
    };
    for (const auto& c : cases) {
        writeText(cache.filePath("zorn"), c.content);
        EXPECT_FALSE(cache.load("zorn").has_value()) << c.label;
        // Neither a matching nor another signature may find a hit or predictions to reuse in a
        // spoiled file.
        const auto same = cache.lookup("zorn", data.signature);
        EXPECT_FALSE(same.hit.has_value()) << c.label;
        EXPECT_EQ(same.reusable, nullptr) << c.label;
        EXPECT_EQ(cache.lookup("zorn", "v3_other").reusable, nullptr) << c.label;
    }
    // Damaged predictions spoil only what reads them: the mixtures still load.
    writeText(cache.filePath("zorn"), withBitFlipped(valid, valid.size() - 5));
    EXPECT_TRUE(cache.load("zorn").has_value());
    EXPECT_EQ(cache.lookup("zorn", "v3_other").reusable, nullptr);
}

// A file cut off anywhere, as a writer killed midway without the atomic
// rename would leave it, is refused by the reader itself.
TEST(GenerationCacheFormat, EveryTruncationIsRefused) {
    const std::string bytes = pm::encodeGenerationCache(sampleData(4), samplePredictions(4), kFingerprint);
    // Every length from empty up to one byte short of the whole file.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::string cut = bytes.substr(0, length);
        // Even when only the header is asked for, a file missing just its last byte is refused.
        for (const auto parts : {pm::CacheParts::Header, pm::CacheParts::Mixes, pm::CacheParts::Predictions}) {
            EXPECT_THROW(pm::readGenerationCache(bytesOf(cut), kFingerprint, parts), pm::CacheFormatError)
                << "cut to " << length << " of " << bytes.size() << " bytes";
        }
    }
    EXPECT_NO_THROW(pm::readGenerationCache(bytesOf(bytes), kFingerprint));
}

// Values chosen to be easy to lose: -0.0, a tiny double, an empty recipe, a negative part and the
// largest int, multi-byte UTF-8, an empty category and a time before the epoch.
TEST(GenerationCacheFormat, RoundTripKeepsEveryField) {
    auto data = sampleData(9);
    // Odd values the records must carry unchanged.
    data.mixes[0].hex = "#a0b0c0";
    data.mixes[1].lab = {-0.0, 1e-300, -123456.789};
    data.mixes[2].mix = {};
    data.mixes[3].mix = {{"9", -3}, {"1", 2147483647}, {"5", 0}, {"12", 1}, {"7", 40}};
    data.mixes[4].name = "Caf\xC3\xA9 \xE2\x80\x94 blend";
    data.mixes[5].category = "";
    data.generatedAt = system_clock::time_point(milliseconds(-5));
    const auto predictions = samplePredictions(9);
    const std::string bytes = pm::encodeGenerationCache(data, predictions, kFingerprint);

    const auto mixes = pm::readGenerationCache(bytesOf(bytes), kFingerprint, pm::CacheParts::Mixes);
    EXPECT_EQ(mixes.data.signature, data.signature);
    EXPECT_EQ(mixes.data.generatedAt, data.generatedAt);
    EXPECT_EQ(mixes.data.mixes, data.mixes);
    // signbit is needed because -0.0 compares equal to 0.0.
    EXPECT_TRUE(std::signbit(mixes.data.mixes[1].lab.L));
    EXPECT_TRUE(mixes.predictions.entries.empty());

    // Header reads the signature and leaves the mixes empty.
    const auto header = pm::readGenerationCache(bytesOf(bytes), kFingerprint, pm::CacheParts::Header);
    EXPECT_EQ(header.data.signature, data.signature);
    EXPECT_TRUE(header.data.mixes.empty());

    // Predictions reads the predictions and leaves the mixes empty.
    const auto stored = pm::readGenerationCache(bytesOf(bytes), kFingerprint, pm::CacheParts::Predictions);
    EXPECT_EQ(stored.predictions, predictions);
    EXPECT_TRUE(stored.data.mixes.empty());
}

// Text is refused for invalid UTF-8 in any form (bad bytes, a cut sequence, an overlong form, a
// surrogate) and for a hex of 300 bytes or a name of 70000 bytes.
TEST(GenerationCacheFormat, TextThatCannotBeStoredIsRefused) {
    const struct {
        const char* label;
        // Captureless lambdas convert to this plain function pointer.
        void (*spoil)(pm::MixedColor&);
    } cases[] = {
        {"name not UTF-8", [](pm::MixedColor& m) { m.name = "\xFF\xFE"; }},
        {"cut multi-byte letter", [](pm::MixedColor& m) { m.category = "Caf\xC3"; }},
        {"overlong form", [](pm::MixedColor& m) { m.name = "\xC0\xAF"; }},
        {"surrogate", [](pm::MixedColor& m) { m.name = "\xED\xA0\x80"; }},
        {"code not UTF-8", [](pm::MixedColor& m) { m.mix = {{"\x80", 100}}; }},
        {"hex too long", [](pm::MixedColor& m) { m.hex = std::string(300, 'A'); }},
        {"name too long", [](pm::MixedColor& m) { m.name = std::string(70000, 'n'); }},
    };
    for (const auto& c : cases) {
        auto data = sampleData(2);
        c.spoil(data.mixes[1]);
        EXPECT_THROW(pm::encodeGenerationCache(data, {}, kFingerprint), hueloom::FormatError) << c.label;
    }
}

// What the writer refuses to store, the reader refuses to load, even from a
// file whose checksum is right (made by hand, or by a faulty build): a loaded
// palette is saved again as it is, and a colour that is not a number would
// spoil every distance the matcher measures from it.
TEST(GenerationCacheFormat, FieldsTheWriterRefusesAreRefusedByTheReader) {
    // Distinct markers let find locate each field's bytes in the encoded file; the first match is
    // used.
    auto data = sampleData(2, "v3_SIGNATURE");
    data.mixes[1].hex = "#FEDCBA";
    data.mixes[1].name = "NAME-MARK";
    data.mixes[0].category = data.mixes[1].category = "CATEGORY-MARK";
    data.mixes[1].mix = {{"CODE", 60}, {"101", 40}};
    // L and b are later found by their raw 8-byte host representation in the file.
    data.mixes[1].lab = {12345.678, -3.5, 98765.4321};
    const std::string valid = pm::encodeGenerationCache(data, {}, kFingerprint);

    const auto bytesOfDouble = [](double value) {
        std::string bytes(sizeof value, '\0');
        std::memcpy(bytes.data(), &value, sizeof value);
        return bytes;
    };
    const struct {
        const char* label;
        std::string field;
        std::string spoiled;
    } cases[] = {
        {"name not UTF-8", "NAME-MARK", "N\xEA" "ME-MARK"},
        {"category not UTF-8", "CATEGORY-MARK", "CATEGORY-MAR\xC3"},
        {"paint code not UTF-8", "CODE", "\x80ODE"},
        {"colour not UTF-8", "#FEDCBA", "#FEDCB\xFF"},
        {"signature not UTF-8", "v3_SIGNATURE", "v3_SIGNATUR\xED"},
        {"L not a number", bytesOfDouble(12345.678), bytesOfDouble(std::nan(""))},
        {"b infinite", bytesOfDouble(98765.4321), bytesOfDouble(-HUGE_VAL)},
    };
    // Every replacement has the same length as the field it replaces, so lengths and offsets stay
    // valid and only the field's content is wrong.
    for (const auto& c : cases) {
        std::string bytes = valid;
        const auto at = bytes.find(c.field);
        ASSERT_NE(at, std::string::npos) << c.label;
        bytes.replace(at, c.field.size(), c.spoiled);
        // The main part's checksum made right for the changed bytes.
        std::uint64_t mainLength = 0;
        // The main part's length is read from bytes 16 to 23 and its checksum recomputed over the
        // bytes from offset 32 and stored at 24, so the checksum cannot be what refuses the file.
        std::memcpy(&mainLength, bytes.data() + 16, sizeof mainLength);
        const std::uint64_t checksum = pm::generationCacheChecksum(bytesOf(bytes).subspan(32, mainLength));
        std::memcpy(bytes.data() + 24, &checksum, sizeof checksum);
        // The signature is read even with Header; the other fields need Mixes.
        const auto parts = std::string_view(c.label).starts_with("signature") ? pm::CacheParts::Header : pm::CacheParts::Mixes;
        EXPECT_THROW(pm::readGenerationCache(bytesOf(bytes), kFingerprint, parts), pm::CacheFormatError) << c.label;
    }
    // The unspoiled file reads, so the refusals come from the spoiled bytes.
    EXPECT_NO_THROW(pm::readGenerationCache(bytesOf(valid), kFingerprint));
}

// A file of another signature offers its predictions, by exact inputs, for
// reuse; a file of the same signature is a hit and offers nothing more.
TEST(GenerationCache, LookupOffersAHitOrTheEarlierPredictions) {
    TempDir dir;
    const pm::GenerationCache cache(dir.path(), kFingerprint);
    // A missing file gives no hit.
    EXPECT_FALSE(cache.lookup("zorn", "v3_any").hit.has_value());
    const auto data = sampleData(6);
    const auto predictions = samplePredictions(6);
    cache.save("zorn", data, predictions);

    const auto hit = cache.lookup("zorn", data.signature);
    ASSERT_TRUE(hit.hit.has_value());
    EXPECT_EQ(hit.hit->mixes, data.mixes);
    // A hit comes with nothing to reuse.
    EXPECT_EQ(hit.reusable, nullptr);

    // Another signature finds no hit but offers all six stored predictions, each found by its
    // exact key.
    const auto other = cache.lookup("zorn", "v3_101,504_s7_tfalse_qfalse");
    EXPECT_FALSE(other.hit.has_value());
    ASSERT_NE(other.reusable, nullptr);
    EXPECT_EQ(other.reusable->size(), predictions.entries.size());
    for (std::size_t k = 0; k < predictions.entries.size(); ++k) {
        const auto found = other.reusable->find(*predictions.keyOf(k));
        ASSERT_TRUE(found.has_value()) << k;
        EXPECT_EQ(*found, predictions.entries[k].rgb) << k;
    }
    // Inputs one bit away are not the same mixture.
    auto near = *predictions.keyOf(0);
    // One ulp of change in one input value is enough to miss, since keys compare by exact bits.
    near.values[12] = std::nextafter(near.values[12], 1.0f);
    EXPECT_FALSE(other.reusable->find(near).has_value());
}

// Paints 0 and 1 differ only in the sign of a zero, equal under == but different in bits, so their
// entries get different keys and both are kept. The third entry names paint 7, absent from
// paintOkLab's two colours, so keyOf gives no key and the entry is skipped, leaving two.
TEST(KnownPredictions, KeysCompareByBitsAndSkipUnlistedPaints) {
    pm::MixturePredictions predictions;
    predictions.paintOkLab = {{0.0f, 0.5f, 0.5f}, {-0.0f, 0.5f, 0.5f}};
    pm::MixturePredictions::Entry first;
    first.paint = {0, pm::MixturePredictions::kNoPaint, pm::MixturePredictions::kNoPaint,
                   pm::MixturePredictions::kNoPaint};
    first.fraction = {1, 0, 0, 0};
    first.rgb = {1, 2, 3};
    auto second = first;
    second.paint[0] = 1;  // the same colour with −0: another input for the network
    second.rgb = {4, 5, 6};
    auto unlisted = first;
    unlisted.paint[0] = 7;
    predictions.entries = {first, second, unlisted};

    EXPECT_FALSE(predictions.keyOf(2).has_value());
    const pm::KnownPredictions known(predictions);
    EXPECT_EQ(known.size(), 2u);
    EXPECT_EQ(known.find(*predictions.keyOf(0)), (pm::PredictedRgb{1, 2, 3}));
    EXPECT_EQ(known.find(*predictions.keyOf(1)), (pm::PredictedRgb{4, 5, 6}));
    // An empty set of known predictions finds nothing.
    EXPECT_FALSE(pm::KnownPredictions().find(*predictions.keyOf(0)).has_value());
}
