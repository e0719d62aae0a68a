// What the service reads: request bodies, questions, configuration files,
// and the colour words its answers are built from.
#include <fstream>
#include <tuple>

#include <gtest/gtest.h>

#include "chat_model_mentor.h"
#include "color_words.h"
#include "json_body.h"
#include "login_request.h"
#include "mentor_request.h"
#include "mentor_topics.h"
#include "recipe_advisor.h"
#include "request_headers.h"
#include "service_config.h"
#include "service_fixture.h"

namespace hueloom::service::testing {
namespace {

// `deep(n)` wraps n nested arrays inside an object, so its nesting is n + 1 levels. Depth
// `kMaxJsonDepth` is therefore the deepest accepted body, and one more level is refused.
TEST(JsonBodyTest, RefusesWhatIsNotAnObjectOrNestsTooDeep) {
    const auto deep = [](int levels) { return "{\"a\":" + std::string(levels, '[') + std::string(levels, ']') + "}"; };
    // Bracket counting must skip string contents, including strings with an escaped quote inside.
    // The body must be one object with nothing after it. A NUL byte ends parsing early, so
    // whatever follows it must cause a refusal, not be ignored.
    const std::vector<std::pair<std::string, bool>> cases = {
        {R"({"a":1})", true},
        {deep(kMaxJsonDepth - 1), true},
        {deep(kMaxJsonDepth), false},
        {"{\"a\":\"" + std::string(100, '[') + "\"}", true},  // brackets inside a string do not nest
        {R"({"a":"\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", true},
        {"[1,2]", false},
        {"\"text\"", false},
        {"{", false},
        {"", false},
        {"{} trailing", false},
        // The parser stops at a NUL byte as at the end of the text: whatever
        // follows it would pass unseen by both the parser and the nesting scan.
        {std::string(R"({"a":1})") + '\0' + "garbage", false},
        {std::string("{}") + '\0' + std::string(40, '['), false},
        {std::string(R"({"a":")") + '\0' + R"("})", false},
    };
    // A body counts as accepted exactly when `parseJsonObject` returns a value.
    for (const auto& [body, accepted] : cases) EXPECT_EQ(parseJsonObject(body).has_value(), accepted) << body;
}

// Covers both request forms: a single `question` field, or a `messages` list whose last user turn
// is the question. The image comes from the context's "image" field, and the first request has
// none.
TEST(MentorRequestTest, TheQuestionIsTheLastUserTurn) {
    const auto single = readMentorRequest(nlohmann::json::parse(R"({"stream":true,"question":"Why?","context":{"hex":"#FF8000"}})"));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->question(), "Why?");
    EXPECT_EQ(single->context["hex"], "#FF8000");
    EXPECT_FALSE(single->image());

    const auto conversation = readMentorRequest(nlohmann::json::parse(
        R"({"stream":true,"messages":[{"role":"user","content":"a"},{"role":"assistant","content":"b"},{"role":"user","content":"c"}],"context":{"image":"QUJD"}})"));
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->messages.size(), 3u);
    EXPECT_EQ(conversation->question(), "c");
    EXPECT_EQ(conversation->image(), "QUJD");
}

// The second field says whether a picture came with the question. Matching ignores case and
// surrounding spaces and also catches key words such as "muddy" and "flesh". A vague question sent
// with a picture is treated as a critique.
TEST(MentorTopicsTest, SuggestedQuestionsAndKeyWords) {
    const std::vector<std::tuple<const char*, bool, MentorTopic>> cases = {
        {"How can I improve this mix?", false, MentorTopic::ImproveMix},
        {"Why does this mix look muddy?", false, MentorTopic::MuddyMix},
        {"How do I get closer to my target color?", false, MentorTopic::CloserToTarget},
        {"Why is this color hard to mix?", false, MentorTopic::HardToMix},
        {"Are there alternative approaches to this color?", false, MentorTopic::Alternatives},
        {"What gaps does my palette have?", false, MentorTopic::PaletteGaps},
        {"How versatile is my current palette?", false, MentorTopic::Versatility},
        {"Can my palette handle skin tones well?", false, MentorTopic::SkinTones},
        {"  what GAPS does my palette have?  ", false, MentorTopic::PaletteGaps},
        {"my greens keep going muddy, why", false, MentorTopic::MuddyMix},
        {"Is this palette good for flesh?", false, MentorTopic::SkinTones},
        {"Please critique my painting. Analyze the composition.", false, MentorTopic::Critique},
        {"What do you think?", true, MentorTopic::Critique},
        {"Who painted the Mona Lisa?", false, MentorTopic::Unknown},
    };
    for (const auto& [question, image, topic] : cases) {
        EXPECT_EQ(classifyQuestion(question, image), topic) << question;
    }
}

// `mixHex` is optional, but when present it must be a full hex colour. Palette entries keep only
// their codes, so the names sent by the application are dropped.
TEST(RecipeQueryTest, ReadsTargetMixAndCodes) {
    const auto query = readRecipeQuery(nlohmann::json::parse(
        R"({"targetHex":"#C0652A","mixHex":"#B0602F","palette":[{"code":"102","name":"Titanium White"},{"code":"504"}]})"));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->targetHex, "#C0652A");
    EXPECT_EQ(query->mixHex, "#B0602F");
    EXPECT_EQ(query->paletteCodes, (std::vector<std::string>{"102", "504"}));
    // Refused, in order: no target, a target without '#', an empty palette, an entry without a
    // code, and a malformed mix hex.
    for (const char* bad : {R"({"palette":[{"code":"102"}]})", R"({"targetHex":"C0652A","palette":[{"code":"102"}]})",
                            R"({"targetHex":"#C0652A","palette":[]})", R"({"targetHex":"#C0652A","palette":[{"name":"x"}]})",
                            R"({"targetHex":"#C0652A","mixHex":"#12","palette":[{"code":"102"}]})"}) {
        EXPECT_FALSE(readRecipeQuery(nlohmann::json::parse(bad))) << bad;
    }
    // A palette longer than the application allows would cost a generation of millions of mixtures.
    nlohmann::json tooMany{{"targetHex", "#C0652A"}, {"palette", nlohmann::json::array()}};
    // Sixteen codes are refused. After erasing index 15, the remaining fifteen are accepted, which
    // pins the upper limit at fifteen.
    for (int i = 0; i < 16; ++i) tooMany["palette"].push_back({{"code", std::to_string(100 + i)}});
    EXPECT_FALSE(readRecipeQuery(tooMany));
    tooMany["palette"].erase(15);
    EXPECT_TRUE(readRecipeQuery(tooMany));
    for (const char* bad : {"{}"}) {
        EXPECT_FALSE(readRecipeQuery(nlohmann::json::parse(bad))) << bad;
    }
}

// Both fields must be JSON strings, a null password counts as missing, and unknown keys such as
// "extra" are ignored.
TEST(LoginRequestTest, NeedsTextEmailAndPassword) {
    const auto good = readLoginRequest(nlohmann::json::parse(R"({"email":"a@b.c","password":"secret12","extra":1})"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->email, "a@b.c");
    EXPECT_EQ(good->password, "secret12");
    for (const char* bad : {R"({"email":"a@b.c"})", R"({"password":"secret12"})", R"({"email":7,"password":"x"})",
                            R"({"email":"a@b.c","password":null})", R"({"email":["a"],"password":"x"})", "[]", "{}"}) {
        EXPECT_FALSE(readLoginRequest(nlohmann::json::parse(bad))) << bad;
    }
}

// The scheme matches in any case and surrounding spaces are trimmed. A missing token, a missing
// space after the scheme, or another scheme all give no token.
TEST(RequestHeadersTest, BearerTokenReadsOnlyTheBearerForm) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"Bearer abc", "abc"},        {"bearer abc", "abc"},   {"Bearer   abc  ", "abc"},
        {"Bearer ", std::nullopt},    {"Bearer", std::nullopt}, {"Basic abc", std::nullopt},
        {"", std::nullopt},           {"Bearerabc", std::nullopt},
    };
    for (const auto& [header, expected] : cases) EXPECT_EQ(bearerToken(header), expected) << "\"" << header << "\"";
}

// Only the last comma-separated entry counts. It is trimmed of spaces and tabs, and anything
// before it, such as "forged", is ignored.
TEST(RequestHeadersTest, ForwardedClientIsTheLastEntryTrimmed) {
    // An empty last entry names nobody: the caller then uses the peer's
    // address, never "" (which would put every such client under one
    // sign-in limit) nor an address with a space on its end.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"203.0.113.7", "203.0.113.7"},
        {"198.51.100.1, 203.0.113.7", "203.0.113.7"},
        {"forged,203.0.113.7 ", "203.0.113.7"},
        {" 2001:db8::1\t", "2001:db8::1"},
        {"203.0.113.7,", std::nullopt},
        {"203.0.113.7, ", std::nullopt},
        {" ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [header, expected] : cases) {
        EXPECT_EQ(forwardedClient(header), expected) << "\"" << header << "\"";
    }
}

TEST(ServiceConfigTest, ReadsAFileWithPathsBesideIt) {
    TemporaryFolder folder;
    const auto file = folder.path / "service.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before `loadConfig` reads it.
    std::ofstream(file) << R"({"listen":"127.0.0.1:9090","dataDir":"data","version":"2.0.1",
        "chatModel":{"url":"http://127.0.0.1:8081/v1","model":"mentor-7b","acceptsImages":true},
        "headerTimeoutSeconds":5})";
    // The listen value is split into address and port. A relative `dataDir` is resolved against
    // the config file's folder, and `headerTimeoutSeconds` becomes `headerTimeout`.
    const auto config = loadConfig(file);
    EXPECT_EQ(config.listenAddress, "127.0.0.1");
    EXPECT_EQ(config.port, 9090);
    EXPECT_EQ(config.dataDir, folder.path / "data");
    EXPECT_EQ(config.version, "2.0.1");
    ASSERT_TRUE(config.chatModel);
    EXPECT_EQ(config.chatModel->model, "mentor-7b");
    EXPECT_TRUE(config.chatModel->acceptsImages);
    EXPECT_EQ(config.headerTimeout, std::chrono::seconds(5));
}

// Refused: unknown keys, ports above 65535, host names where an address is needed, a chat model
// without a model name, wrong value types, negative time-outs, and text that is not JSON.
TEST(ServiceConfigTest, RefusesWhatWouldRunBadly) {
    TemporaryFolder folder;
    const std::vector<std::pair<const char*, std::string>> files = {
        {"misspelt key", R"({"listn":"127.0.0.1:9090"})"},
        {"port out of range", R"({"listen":"127.0.0.1:70000"})"},
        {"not an address", R"({"listen":"localhost:8080"})"},
        {"chat model without a model", R"({"chatModel":{"url":"http://127.0.0.1:1/v1"}})"},
        {"wrong type", R"({"version":2})"},
        {"negative time-out", R"({"bodyTimeoutSeconds":-1})"},
        {"not JSON", "listen = 127.0.0.1"},
    };
    for (const auto& [name, text] : files) {
        const auto file = folder.path / "bad.json";
        // The same file is rewritten for each case. An `ofstream` truncates by default, so nothing
        // from the previous case remains.
        std::ofstream(file) << text;
        EXPECT_THROW(loadConfig(file), ConfigError) << name;
    }

    // Plain HTTP is accepted on loopback, or on any address when behind a proxy. Otherwise TLS is
    // required, and TLS needs both a certificate and a key.
    struct Case {
        const char* name;
        std::string address;
        bool behindProxy;
        bool tls;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"plain HTTP on loopback", "127.0.0.1", false, false, true},
        {"plain HTTP on IPv6 loopback", "::1", false, false, true},
        {"plain HTTP on every address", "0.0.0.0", false, false, false},
        {"plain HTTP behind a proxy", "0.0.0.0", true, false, true},
        {"HTTPS on every address", "0.0.0.0", false, true, true},
    };
    for (const auto& c : cases) {
        ServiceConfig config = defaultConfig();
        config.listenAddress = c.address;
        config.behindProxy = c.behindProxy;
        if (c.tls) {
            config.tlsCertificate = "cert.pem";
            config.tlsKey = "key.pem";
        }
        if (c.accepted) {
            EXPECT_NO_THROW(checkConfig(config)) << c.name;
        } else {
            EXPECT_THROW(checkConfig(config), ConfigError) << c.name;
        }
    }
    ServiceConfig halfTls = defaultConfig();
    halfTls.tlsCertificate = "cert.pem";
    EXPECT_THROW(checkConfig(halfTls), ConfigError);
}

// An IPv6 address is given in brackets and stored without them. Both the host and a non-negative
// numeric port must be present.
TEST(ServiceConfigTest, ListenOverride) {
    ServiceConfig config = defaultConfig();
    applyListenOverride(config, "[::1]:8443");
    EXPECT_EQ(config.listenAddress, "::1");
    EXPECT_EQ(config.port, 8443);
    for (const char* bad : {"8080", ":8080", "127.0.0.1:", "127.0.0.1:http", "127.0.0.1:-1"}) {
        EXPECT_THROW(applyListenOverride(config, bad), ConfigError) << bad;
    }
}

// Only `http` URLs are read. A missing port defaults to 80, a trailing slash is dropped from the
// path, the path may be empty, and IPv6 brackets are removed from the host.
TEST(UpstreamUrlTest, SplitsHostPortAndPath) {
    struct Case {
        const char* url;
        const char* host;
        const char* port;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8081/v1", "127.0.0.1", "8081", "/v1"},
        {"http://models.studio.lan/v1/", "models.studio.lan", "80", "/v1"},
        {"http://[::1]:11434", "::1", "11434", ""},
    };
    for (const auto& c : cases) {
        const auto address = parseUpstreamUrl(c.url);
        EXPECT_EQ(address.host, c.host) << c.url;
        EXPECT_EQ(address.port, c.port) << c.url;
        EXPECT_EQ(address.path, c.path) << c.url;
    }
    for (const char* bad : {"https://api.example.com/v1", "127.0.0.1:8081", "http://:80/v1"}) {
        EXPECT_THROW(parseUpstreamUrl(bad), ConfigError) << bad;
    }
}

// The target's OkLab chroma is √(0.08² + 0.08²) ≈ 0.113 at a 45° hue. The "cooler" mix (0.113,
// −0.005) and the "warmer" one (0.0565, 0.0979) keep that chroma but turn the hue to about −2.5°
// and 60°, so only a temperature word applies. The darker and duller mix halves the chroma and
// lowers the lightness, giving two phrases, lightness first.
TEST(ColorWordsTest, NamesTheDifferencesAPainterWouldSee) {
    const OkLabColor target{0.6, 0.08, 0.08};  // a mid orange-red
    struct Case {
        const char* name;
        OkLabColor mix;
        std::vector<std::string> starts;  // how each phrase begins, in order
    };
    const std::vector<Case> cases = {
        {"the same colour", target, {}},
        {"lighter", {0.7, 0.08, 0.08}, {"too light"}},
        {"darker and duller", {0.5, 0.04, 0.04}, {"too dark", "too dull"}},
        {"cooler at the same chroma", {0.6, 0.113, -0.005}, {"too cool"}},
        {"more intense", {0.6, 0.12, 0.12}, {"too intense"}},
        {"warmer, turned to orange", {0.6, 0.0565, 0.0979}, {"too warm"}},
    };
    for (const auto& c : cases) {
        const auto words = differencesInWords(c.mix, target);
        ASSERT_EQ(words.size(), c.starts.size()) << c.name << ": " << joinWords(words);
        for (std::size_t i = 0; i < words.size(); ++i) EXPECT_TRUE(words[i].starts_with(c.starts[i])) << c.name << ": " << words[i];
    }
}

// `formatDeltaE` keeps three decimals (0.0414 becomes "0.041"), and `joinWords` puts "and" before
// the last item with no comma.
TEST(ColorWordsTest, HueAndLightnessNames) {
    EXPECT_EQ(hueName(okLabOfHex("#2B4FA0")), "blue");
    EXPECT_EQ(hueName(okLabOfHex("#E67E22")), "orange");
    EXPECT_EQ(hueName(okLabOfHex("#4F8A3A")), "green");
    EXPECT_EQ(hueName(okLabOfHex("#808080")), "grey");
    EXPECT_EQ(lightnessName(okLabOfHex("#101010").L), "very dark");
    EXPECT_EQ(lightnessName(okLabOfHex("#F8F8F8").L), "very light");
    EXPECT_EQ(formatDeltaE(0.0414), "0.041");
    EXPECT_EQ(joinWords({"a", "b", "c"}), "a, b and c");
}

}  // namespace
}  // namespace hueloom::service::testing
