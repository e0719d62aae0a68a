// The AI recipe client against a real HTTP server on loopback that each
// case scripts: what it sends, how it reads the answer, when it tries again.
#include <QTest>
#include <nlohmann/json.hpp>

#include "log_capture.h"
#include "scripted_http_server.h"
#include "web_service_test_config.h"
#include "services/ai_service.h"
#include "services/web_service_config.h"

using namespace hueloom::app;
using hueloom::test::LogCapture;
using hueloom::testing::configFor;
using hueloom::testing::HttpRequest;
using hueloom::testing::HttpResponse;
using hueloom::testing::ScriptedHttpServer;
namespace pm = hueloom::palette_mixer;

namespace {

// The bearer token every case hands the client; each exchange case also checks that it never shows
// up in the captured log.
const QString kToken = QStringLiteral("tok_AI-5ecret-77");
// Short, so the time-out cases do not take 30 s; the server holds its
// late answers far longer than this.
constexpr int kTestTimeoutMs = 300;
// How long a late answer is held back: ten times kTestTimeoutMs, so the client has given up on
// that attempt well before the answer comes.
constexpr int kLateMs = 3000;
// Upper bound for ask() to wait on the callback, so a case that never answers fails on
// outcome.arrived instead of hanging.
constexpr int kWaitLimitMs = 15000;

std::vector<pm::PaintColor> testPalette() {
    return {pm::PaintColor{"113", "Titanium White", "#F4F2EC", pm::LabColor{95.1, -0.4, 2.5}, {"PW6"}, "moderate", "other"},
            pm::PaintColor{"402", "Burnt Sienna", "#8A4B2F", pm::LabColor{41.0, 19.5, 24.25}, {"PR101", "PBr7"},
                           "moderate", "other"}};
}

// arrived tells a delivered callback apart from a default-built response left behind by a wait
// that ran out.
struct Outcome {
    bool arrived = false;
    AiRecipeResponse response;
};

// Sends one request for the fixed target #FF8000 with testPalette and spins the event loop until
// the callback fires or kWaitLimitMs passes. The callback fills the local outcome, and the wait's
// own result is dropped because each caller checks outcome.arrived.
Outcome ask(AiService& service, const std::optional<QString>& mixHex = std::nullopt) {
    Outcome outcome;
    service.getAiRecipe(QStringLiteral("#FF8000"), testPalette(), mixHex, [&outcome](AiRecipeResponse response) {
        outcome.response = std::move(response);
        outcome.arrived = true;
    });
    static_cast<void>(QTest::qWaitFor([&outcome] { return outcome.arrived; }, kWaitLimitMs));
    return outcome;
}

// Builds an answer with a JSON content type; delayMs holds it back on the server, which the
// time-out cases set to kLateMs.
HttpResponse json(int status, const QByteArray& body, int delayMs = 0) {
    return HttpResponse{status, body, "application/json", delayMs, {}};
}
// An HTML error page, for statuses whose body cannot be read as JSON.
HttpResponse html(int status) { return HttpResponse{status, "<html><body>Bad gateway</body></html>", "text/html", 0, {}}; }

// Two suggestions, the second without a reason, plus a note; aGoodAnswerIsReadInOrder expects the
// missing reason to become an empty string.
const QByteArray kGoodAnswer =
    R"({"suggestions": [{"name": "Cadmium Orange", "reason": "reaches the saturation"}, {"name": "Zinc White"}], "note": "Mix on the palette, not the canvas."})";

// One scripted exchange: the server's answers in turn (the last one repeats)
// and what the client must make of them.
struct ExchangeCase {
    // Names the data row in the test output.
    const char* label;
    QList<HttpResponse> answers;
    std::optional<AiRecipeError> failure;  // none: a recipe
    int requests;                          // how many attempts reached the server
    QStringList logPrefixes;               // log lines expected, in order
};

// A case expects two requests where the client tries again: HTML bodies, a JSON body of the wrong
// shape or type, bad UTF-8 and time-outs. A JSON error body or a 401/403 ends after one attempt
// with no client log line. For "502 HTML, then a recipe", attempt 1 gets answers[0] and is logged,
// and attempt 2 gets answers[1] and yields the recipe.
QList<ExchangeCase> exchangeCases() {
    return {
        {"success", {json(200, kGoodAnswer)}, std::nullopt, 1, {}},
        {"200 without suggestions or note", {json(200, "{}")}, std::nullopt, 1, {}},
        {"200 with an error", {json(200, R"({"error": "ai_unavailable"})")}, AiRecipeError::aiUnavailable, 1, {}},
        {"200 with a null error is a recipe", {json(200, R"({"error": null, "note": "n"})")}, std::nullopt, 1, {}},
        {"401", {json(401, R"({"error": "unauthorized"})")}, AiRecipeError::unauthorized, 1, {}},
        {"401 without a JSON body", {html(401)}, AiRecipeError::unauthorized, 1, {}},
        {"403", {json(403, R"({"error": "forbidden"})")}, AiRecipeError::unauthorized, 1, {}},
        {"500 with a JSON error", {json(500, R"({"error": "ai_unavailable"})")}, AiRecipeError::aiUnavailable, 1, {}},
        {"502 with HTML is tried again", {html(502)}, AiRecipeError::aiUnavailable, 2,
         {"AI service error (attempt 1)", "AI service error (attempt 2)"}},
        {"502 HTML, then a recipe", {html(502), json(200, kGoodAnswer)}, std::nullopt, 2, {"AI service error (attempt 1)"}},
        {"a wrong type twice", {json(200, R"({"suggestions": "add orange"})")}, AiRecipeError::aiUnavailable, 2,
         {"AI service error (attempt 1)", "AI service error (attempt 2)"}},
        {"a list instead of an object", {json(200, "[1, 2]")}, AiRecipeError::aiUnavailable, 2,
         {"AI service error (attempt 1)", "AI service error (attempt 2)"}},
        {"invalid UTF-8", {json(200, "{\"note\": \"\xC3\x28\"}")}, AiRecipeError::aiUnavailable, 2,
         {"AI service error (attempt 1)", "AI service error (attempt 2)"}},
        {"a time-out, then the retry answers", {json(200, kGoodAnswer, kLateMs), json(200, kGoodAnswer)}, std::nullopt, 2,
         {"AI service timeout (attempt 1)"}},
        {"two time-outs", {json(200, kGoodAnswer, kLateMs)}, AiRecipeError::aiUnavailable, 2,
         {"AI service timeout (attempt 1)", "AI service timeout (attempt 2)"}},
    };
}

}  // namespace

class AiServiceTest : public QObject {
    Q_OBJECT
private slots:
    // Each row carries only its index, so the struct itself need not travel through QTest's data
    // table; the test rebuilds the list and picks the case by that index.
    void answersBecomeRecipesOrFailures_data() {
        QTest::addColumn<int>("index");
        const QList<ExchangeCase> cases = exchangeCases();
        for (int i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].label) << i;
    }
    void answersBecomeRecipesOrFailures() {
        QFETCH(int, index);
        const ExchangeCase c = exchangeCases()[index];
        ScriptedHttpServer server;
        QVERIFY(server.start());
        int answered = 0;
        // answered counts requests: with answers {502 HTML, 200}, request 1 gets index min(0, 1) =
        // 0, request 2 gets index 1, and any third request gets min(2, 1) = 1 again.
        server.setHandler([&](const HttpRequest&) { return c.answers[std::min<int>(answered++, c.answers.size() - 1)]; });
        // Set up before the client is built and the request sent, so the lines of the whole
        // exchange are captured.
        LogCapture log;
        QNetworkAccessManager network;
        // The client calls the provider for its token, which here is always there; kTestTimeoutMs
        // sets the time-out of each attempt.
        AiService service(configFor(server.baseUrl()), network, [] { return std::optional(kToken); }, kTestTimeoutMs);

        const Outcome outcome = ask(service);
        QVERIFY(outcome.arrived);
        // Counts only attempts that reached the server; a refused connection never shows up here,
        // which is why it has its own test.
        QCOMPARE(server.requests().size(), c.requests);
        QCOMPARE(outcome.response.failure, c.failure);
        // A response carries either a recipe or a failure: never both and never neither.
        QCOMPARE(outcome.response.recipe.has_value(), !c.failure.has_value());
        // The log lines in order, and no others of the client's.
        QStringList clientLines;
        for (const QString& line : log.lines()) {
            // Only lines starting with "AI service" are counted as the client's; lines from
            // anything else are ignored.
            if (line.startsWith(QStringLiteral("AI service"))) clientLines.append(line);
        }
        QCOMPARE(clientLines.size(), c.logPrefixes.size());
        for (int i = 0; i < c.logPrefixes.size(); ++i) {
            // Only the start of each line is compared, so whatever follows the attempt number may
            // vary.
            QVERIFY2(clientLines[i].startsWith(c.logPrefixes[i]), qPrintable(clientLines[i]));
        }
        QVERIFY(!log.contains(kToken));
    }

    // Checks that the suggestions keep their order and that the second suggestion's absent reason
    // becomes an empty string.
    void aGoodAnswerIsReadInOrder() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(json(200, kGoodAnswer));
        QNetworkAccessManager network;
        AiService service(configFor(server.baseUrl()), network, [] { return std::optional(kToken); }, kTestTimeoutMs);
        const Outcome outcome = ask(service);
        QVERIFY(outcome.arrived && outcome.response.recipe);
        const pm::AiRecipe expected{{{"Cadmium Orange", "reaches the saturation"}, {"Zinc White", ""}},
                                    "Mix on the palette, not the canvas."};
        QVERIFY(*outcome.response.recipe == expected);
    }

    // Nothing answers on refusedPort, so the connection fails before any HTTP exchange; unlike
    // time-outs and unreadable bodies, this ends after the first attempt with noConnection.
    void aRefusedConnectionIsNoConnectionAfterOneAttempt() {
        LogCapture log;
        QNetworkAccessManager network;
        const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::refusedPort());
        AiService service(configFor(refused), network, [] { return std::optional(kToken); }, kTestTimeoutMs);
        const Outcome outcome = ask(service);
        QVERIFY(outcome.arrived);
        QCOMPARE(outcome.response.failure, std::optional(AiRecipeError::noConnection));
        QCOMPARE(log.count(QStringLiteral("AI service: no connection (attempt 1)")), 1);
        // No second attempt is logged: a refused connection is not tried again.
        QCOMPARE(log.count(QStringLiteral("AI service: no connection (attempt 2)")), 0);
    }

    // The request as the server received it: method, path, headers and the JSON body, including
    // the optional mix colour #E07A10.
    void theRequestCarriesTargetMixPaletteAndToken() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(json(200, "{}"));
        QNetworkAccessManager network;
        AiService service(configFor(server.baseUrl()), network, [] { return std::optional(kToken); }, kTestTimeoutMs);
        QVERIFY(ask(service, QStringLiteral("#E07A10")).arrived);
        QCOMPARE(server.requests().size(), 1);
        const HttpRequest& request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/recipe"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(request.headers.value("authorization"), "Bearer " + kToken.toUtf8());

        // ordered_json keeps the keys in the order they appear in the body, so the key list below
        // checks the order the client writes them in.
        const auto body = nlohmann::ordered_json::parse(request.body.toStdString());
        std::vector<std::string> keys;
        for (const auto& [key, value] : body.items()) keys.push_back(key);
        QVERIFY((keys == std::vector<std::string>{"targetHex", "mixHex", "palette"}));
        QCOMPARE(body["targetHex"].get<std::string>(), std::string("#FF8000"));
        QCOMPARE(body["mixHex"].get<std::string>(), std::string("#E07A10"));
        const auto& palette = body["palette"];
        QCOMPARE(palette.size(), std::size_t{2});
        QCOMPARE(palette[1]["code"].get<std::string>(), std::string("402"));
        QCOMPARE(palette[1]["name"].get<std::string>(), std::string("Burnt Sienna"));
        QVERIFY((palette[1]["pigments"] == nlohmann::ordered_json{"PR101", "PBr7"}));
        QCOMPARE(palette[1]["hex"].get<std::string>(), std::string("#8A4B2F"));
        // 24.25 is exactly representable as a double, so an exact compare holds after the JSON
        // round trip.
        QCOMPARE(palette[1]["lab"]["b"].get<double>(), 24.25);
        // The identification of the name, not the catalogue's "moderate"/"other".
        QCOMPARE(palette[0]["category"].get<std::string>(), std::string("white"));
        QCOMPARE(palette[0]["tinting"].get<std::string>(), std::string("very strong"));
        QCOMPARE(palette[1]["category"].get<std::string>(), std::string("earth"));
    }

    // With no mix and a provider that returns an empty optional, the header and the key must be
    // absent rather than sent empty.
    void withoutAMixOrATokenThoseAreLeftOut() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(json(200, "{}"));
        QNetworkAccessManager network;
        AiService service(configFor(server.baseUrl()), network, [] { return std::optional<QString>(); }, kTestTimeoutMs);
        QVERIFY(ask(service).arrived);
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(!server.requests().first().headers.contains("authorization"));
        const auto body = nlohmann::json::parse(server.requests().first().body.toStdString());
        QVERIFY(!body.contains("mixHex"));
        // The required fields are still sent.
        QVERIFY(body.contains("targetHex") && body.contains("palette"));
    }
};

QTEST_GUILESS_MAIN(AiServiceTest)
#include "ai_service_test.moc"
