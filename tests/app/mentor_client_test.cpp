// The mentor conversation's state and its exchange with a real HTTP server on
// loopback: answers streamed in pieces, refusals, a refused connection, and
// the request bodies of a first question, a follow-up and a critique.
#include <QTest>
#include <memory>

#include "log_capture.h"
#include "scripted_http_server.h"
#include "web_service_test_config.h"
#include "services/mentor_service.h"
#include "services/mentor_state.h"

using namespace hueloom::app;
using hueloom::test::LogCapture;
using hueloom::testing::configFor;
using hueloom::testing::HttpRequest;
using hueloom::testing::HttpResponse;
using hueloom::testing::ScriptedHttpServer;

namespace {

// What an exchange delivered, in order: "data:<piece>", "done", "error:<code>".
struct Recording {
    // The order in which the sink's three callbacks fired, each tagged by kind, so a test compares
    // the whole sequence at once.
    QStringList events;
    // Set by the done and the error callback alike; tests poll it with QTRY because the exchange
    // only advances while the event loop runs.
    bool ended = false;
};

// Starts one streamed exchange with defaults of the question "Why?", an empty history, no context
// and no image. The callbacks capture the recording by shared pointer, so it outlives this
// function and any late callback still has somewhere to write.
std::shared_ptr<Recording> start(MentorService& service, const QString& question = QStringLiteral("Why?"),
                                 const nlohmann::ordered_json& history = nlohmann::ordered_json::array(),
                                 const std::optional<nlohmann::ordered_json>& context = std::nullopt,
                                 const std::optional<QString>& image = std::nullopt) {
    auto recording = std::make_shared<Recording>();
    // The service takes context, history, image and question in that order, unlike the parameters
    // of this helper.
    service.streamMentorResponse(
        context, history, image, question,
        MentorStreamSink{[recording](const QString& piece) { recording->events << QStringLiteral("data:") + piece; },
                         [recording] {
                             recording->events << QStringLiteral("done");
                             // A done may come more than once (see the rows below); ended only
                             // ever goes from false to true.
                             recording->ended = true;
                         },
                         [recording](const QString& code) {
                             recording->events << QStringLiteral("error:") + code;
                             // An error ends the exchange in the same way as done, so one wait
                             // covers both endings.
                             recording->ended = true;
                         }});
    return recording;
}

// Members are destroyed in reverse order, so the service goes before the network manager and the
// server it uses.
struct Fixture {
    ScriptedHttpServer server;
    QNetworkAccessManager network;
    // The token provider below reads this member, so resetting it changes the authorization of
    // later requests only.
    std::optional<QString> token = QStringLiteral("tok_mentor");
    std::unique_ptr<MentorService> service;

    Fixture() {
        // Without a loopback port none of the tests could run, so the whole run stops.
        if (!server.start()) qFatal("no loopback port");
        // The critique test resets the token after two requests and the third then has no
        // authorization header, so the provider is consulted per request rather than once here.
        service = std::make_unique<MentorService>(configFor(server.baseUrl()), network, [this] { return token; });
    }
};

// One SSE data line with its line feed but without the blank line that usually separates events;
// the tests expect the service to parse it anyway.
QByteArray line(const char* json) { return QByteArray("data: ") + json + '\n'; }


}  // namespace

// Needed so QTest can use QList<QByteArray> as a data column type.
Q_DECLARE_METATYPE(QList<QByteArray>)

class MentorStateTest : public QObject {
    Q_OBJECT
private slots:
    void chatAnswerGrowsAndEndsAsAMessage() {
        MentorState state;
        // A leftover error from an earlier exchange, which startStreaming must clear.
        state.error = QStringLiteral("no_connection");
        state.addUserMessage(QStringLiteral("How?"));
        state.startStreaming();
        QVERIFY(state.isStreaming);
        QVERIFY(!state.error);
        state.appendStreamingText(QStringLiteral("Add "));
        state.appendStreamingText(QStringLiteral("white."));
        state.finalizeStreamingMessage();
        QVERIFY(!state.isStreaming);
        QVERIFY(state.streamingText.isEmpty());
        QCOMPARE(state.messages.size(), std::size_t(2));
        // The pieces are joined with nothing between them.
        QCOMPARE(state.messages[1].content, "Add white.");
        QVERIFY(state.messages[0].isUser && !state.messages[1].isUser);
    }

    // No user message was added here, so the single message is the empty answer: every started
    // answer becomes a message, even one without text.
    void anAnswerWithoutTextStillBecomesAMessage() {
        MentorState state;
        state.startStreaming();
        state.finalizeStreamingMessage();
        QCOMPARE(state.messages.size(), std::size_t(1));
        QVERIFY(state.messages[0].content.isEmpty());
    }

    // setError stops streaming but neither saves the partial text as a message nor discards it;
    // only the next startStreaming clears both the text and the error.
    void anErrorKeepsThePartialTextUntilTheNextStart() {
        MentorState state;
        state.startStreaming();
        state.appendStreamingText(QStringLiteral("Half"));
        state.setError(QStringLiteral("rate_limited"));
        QVERIFY(!state.isStreaming);
        QCOMPARE(state.streamingText, "Half");
        QCOMPARE(state.error, "rate_limited");
        QVERIFY(state.messages.empty());
        state.startStreaming();
        QVERIFY(state.streamingText.isEmpty());
        QVERIFY(!state.error);
    }

    // The critique's image is held from start to finish and goes into the entry with the text;
    // finalizing also resets the image, the flag and the text, which is what makes a second
    // finalize add nothing.
    void critiqueEndsAsAnEntryOnlyWithItsImage() {
        MentorState state;
        state.error = QStringLiteral("x");
        state.startCritiqueStreaming(QStringLiteral("IMG"));
        QVERIFY(!state.error);
        state.appendCritiqueText(QStringLiteral("Strong values."));
        state.finalizeCritique();
        QCOMPARE(state.critiques.size(), std::size_t(1));
        QCOMPARE(state.critiques[0].imageBase64, "IMG");
        QCOMPARE(state.critiques[0].critiqueText, "Strong values.");
        QVERIFY(!state.critiqueImage && !state.isCritiqueStreaming && state.critiqueStreamingText.isEmpty());
        state.finalizeCritique();  // no painting in flight: nothing is added
        QCOMPARE(state.critiques.size(), std::size_t(1));
    }

    // ordered_json keeps role before content and the messages in insertion order, so the dump can
    // be compared byte for byte.
    void messagesArrayHasRoleAndContentInOrder() {
        MentorState state;
        state.addUserMessage(QStringLiteral("Q1"));
        state.startStreaming();
        state.appendStreamingText(QStringLiteral("A1"));
        state.finalizeStreamingMessage();
        QCOMPARE(QString::fromStdString(state.toMessagesArray().dump()),
                 QStringLiteral(R"([{"role":"user","content":"Q1"},{"role":"assistant","content":"A1"}])"));
    }

    void marksUseWholeMilliseconds() {
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(1741305600123);
        // The key holds every millisecond, including the trailing 123, so two marks within one
        // second still get different keys.
        QCOMPARE((ChatMessage{QString(), false, time}.noteKey()), "note_1741305600123");
        // Same time, same digits; only the prefix tells a critique from a chat answer.
        QCOMPARE((CritiqueEntry{QString(), QString(), time}.noteKey()), "critique_1741305600123");
    }
};

class MentorClientTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the pieces the server writes one after another and the events the caller must
    // see, in order.
    void streamedAnswers_data() {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QStringList>("events");
        // The first read ends inside the JSON object, so the client has to buffer up to the line
        // feed; "Hel" and "lo" stay separate pieces.
        QTest::newRow("a line split inside its JSON")
            << QList<QByteArray>{"data: {\"te", "xt\":\"Hel\"}\n", line(R"({"text":"lo"})") + line(R"({"done":true})")}
            << QStringList{"data:Hel", "data:lo", "done"};
        // The unterminated last line is parsed when the body ends, and since no done arrived one
        // is added after it.
        QTest::newRow("last line without a line feed")
            << QList<QByteArray>{line(R"({"text":"a"})") + R"(data: {"text":"b"})"}
            << QStringList{"data:a", "data:b", "done"};
        // With no done line at all, the end of the body produces exactly one done.
        QTest::newRow("text but no done ends once") << QList<QByteArray>{line(R"({"text":"a"})"), line(R"({"text":"b"})")}
                                                    << QStringList{"data:a", "data:b", "done"};
        // An empty body is not an error: it ends with a single done.
        QTest::newRow("empty body") << QList<QByteArray>{""} << QStringList{"done"};
        // The error line ends the exchange, so "c" and the later done are sent by the server but
        // never reach the caller.
        QTest::newRow("error after two pieces, later lines unread")
            << QList<QByteArray>{line(R"({"text":"a"})") + line(R"({"text":"b"})"),
                                 line(R"({"error":"rate_limited"})") + line(R"({"text":"c"})"),
                                 line(R"({"done":true})")}
            << QStringList{"data:a", "data:b", "error:rate_limited"};
        // Lines without the "data: " prefix, an empty payload, invalid JSON, a non-string text, a
        // done that is not true and a JSON array all produce no event; only the final text counts.
        QTest::newRow("other lines and bad payloads are skipped")
            << QList<QByteArray>{"event: message\n: a comment\n\nid: 4\n", line("not json") + line(R"({"text":5})"),
                                 "data: \n" + line(R"({"done":"yes"})") + line("[1,2]") + line(R"({"text":"ok"})")}
            << QStringList{"data:ok", "done"};
        // Text is reported before done when one object carries both.
        QTest::newRow("text and done in one object")
            << QList<QByteArray>{line(R"({"text":"all","done":true})")} << QStringList{"data:all", "done"};
        // A done does not stop reading: each one is forwarded, and because one was seen no extra
        // done is added at the end of the body.
        QTest::newRow("every done is told, none added at the end")
            << QList<QByteArray>{line(R"({"done":true})") + line(R"({"text":"more"})") + line(R"({"done":true})")}
            << QStringList{"done", "data:more", "done"};
        // The carriage returns are dropped before parsing and the empty lines between events
        // produce nothing.
        QTest::newRow("carriage returns before line feeds")
            << QList<QByteArray>{"data: {\"text\":\"x\"}\r\n\r\ndata: {\"done\":true}\r\n"} << QStringList{"data:x", "done"};
        // The two bytes of one character arrive in different reads; decoding the buffered line
        // rather than each read turns them into one character.
        QTest::newRow("a character split across reads")
            << QList<QByteArray>{"data: {\"text\":\"\xC3", "\xA4\"}\n"} << QStringList{"data:\xC3\xA4", "done"};
        // A leftover final buffer without the data prefix is ignored and the ending is still a
        // plain done.
        QTest::newRow("a last line that is no data line")
            << QList<QByteArray>{line(R"({"text":"a"})") + "retry: 10"} << QStringList{"data:a", "done"};
        // The decoding failure's message becomes the error code, and the done sent afterwards is
        // never delivered.
        QTest::newRow("malformed UTF-8 fails the exchange")
            << QList<QByteArray>{line(R"({"text":"a"})"), "data: {\"text\":\"\xFF\"}\n", line(R"({"done":true})")}
            << QStringList{"data:a", "error:the answer is not valid UTF-8"};
        // However the bytes are cut into reads, the lines before a malformed
        // one are read first, and an error line ends the answer before it.
        QTest::newRow("lines before malformed UTF-8 in the same read are read")
            << QList<QByteArray>{line(R"({"text":"a"})") + "data: {\"text\":\"\xFF\"}\n" + line(R"({"done":true})")}
            << QStringList{"data:a", "error:the answer is not valid UTF-8"};
        // The error line comes first in the read, so the malformed line after it is never looked
        // at.
        QTest::newRow("an error line ends the answer before malformed UTF-8 in the same read")
            << QList<QByteArray>{line(R"({"error":"rate_limited"})") + "data: {\"text\":\"\xFF\"}\n"}
            << QStringList{"error:rate_limited"};
        // A body cut inside a multi-byte character fails at its end instead of ending with done.
        QTest::newRow("a body ending inside a character")
            << QList<QByteArray>{line(R"({"text":"a"})") + "data: {\"text\":\"\xC3"}
            << QStringList{"data:a", "error:the answer is not valid UTF-8"};
    }
    void streamedAnswers() {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QStringList, events);
        Fixture f;
        HttpResponse response{200, {}, "text/event-stream"};
        response.pieces = pieces;
        // Spacing the writes apart in time makes the splits inside lines reach the client as
        // separate reads.
        response.pauseMs = 20;
        f.server.answerAlways(response);
        const auto recording = start(*f.service);
        QTRY_VERIFY_WITH_TIMEOUT(recording->ended, 10000);
        // Whatever the server still sends after the end must not reach the caller.
        QTest::qWait(pieces.size() * response.pauseMs + 100);
        // An exact comparison, so any event delivered after the end would fail here.
        QCOMPARE(recording->events, events);
    }

    void skippedLinesAreLogged() {
        // Created before the fixture, so the sink is installed before the service can log and
        // removed only after the service is gone.
        LogCapture log;
        Fixture f;
        HttpResponse response{200, {}, "text/event-stream"};
        // "{broken" is a full line and is logged as a parse error; "data: {oops" has no line feed,
        // so it is only parsed, and logged, as the final buffer.
        response.pieces = {line("{broken") + line(R"({"text":"a"})") + "data: {oops"};
        f.server.answerAlways(response);
        const auto recording = start(*f.service);
        QTRY_VERIFY_WITH_TIMEOUT(recording->ended, 10000);
        QCOMPARE(log.count(QStringLiteral("Mentor SSE parse error: ")), 1);
        QCOMPARE(log.count(QStringLiteral("Mentor SSE final buffer parse error: ")), 1);
        QCOMPARE(recording->events, (QStringList{"data:a", "done"}));
    }

    void aPieceIsDeliveredBeforeTheRestArrives() {
        Fixture f;
        HttpResponse response{200, {}, "text/event-stream"};
        // The pause is long so the first piece is surely seen before the second is sent.
        response.pieces = {line(R"({"text":"first"})"), line(R"({"text":"second"})")};
        response.pauseMs = 1500;
        f.server.answerAlways(response);
        const auto recording = start(*f.service);
        // The second piece is held back 1.5 s, so a single event within this wait shows pieces are
        // delivered as they arrive.
        QTRY_COMPARE_WITH_TIMEOUT(recording->events.size(), 1, 10000);
        QCOMPARE(recording->events.first(), "data:first");
        // The body is still open, so the exchange has not ended yet.
        QVERIFY(!recording->ended);
        QTRY_VERIFY_WITH_TIMEOUT(recording->ended, 10000);
        QCOMPARE(recording->events, (QStringList{"data:first", "data:second", "done"}));
    }

    // A JSON object's string "error" becomes the code; an object with that key missing or null
    // gives "unknown_error"; a body that is not JSON, an empty one, a non-string error or a
    // non-object gives "HTTP <status>".
    void refusals_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::newRow("403 with an error text") << 403 << QByteArray(R"({"error":"not_in_plan"})") << "not_in_plan";
        QTest::newRow("401 unauthorized") << 401 << QByteArray(R"({"error":"unauthorized"})") << "unauthorized";
        QTest::newRow("500 with a web page") << 500 << QByteArray("<html><body>Oops</body></html>") << "HTTP 500";
        QTest::newRow("500 without error key") << 500 << QByteArray(R"({"message":"x"})") << "unknown_error";
        QTest::newRow("502 with a null error") << 502 << QByteArray(R"({"error":null})") << "unknown_error";
        QTest::newRow("503 error not text") << 503 << QByteArray(R"({"error":7})") << "HTTP 503";
        QTest::newRow("429 a list") << 429 << QByteArray("[1]") << "HTTP 429";
        QTest::newRow("404 empty body") << 404 << QByteArray() << "HTTP 404";
    }
    void refusals() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        Fixture f;
        // A plain reply without pieces, sent in one go.
        f.server.answerAlways(HttpResponse{status, body});
        const auto recording = start(*f.service);
        QTRY_VERIFY_WITH_TIMEOUT(recording->ended, 10000);
        // A refusal yields only the error event, never a done.
        QCOMPARE(recording->events, QStringList{QStringLiteral("error:") + code});
    }

    void aRefusedConnectionIsNoConnection() {
        LogCapture log;
        QNetworkAccessManager network;
        // Its own service, not the fixture's, since nothing listens on the refused port; it sends
        // no token.
        MentorService service(
            configFor(QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::refusedPort())), network,
            [] { return std::optional<QString>(); });
        const auto recording = start(service);
        QTRY_VERIFY_WITH_TIMEOUT(recording->ended, 10000);
        // A connection that cannot be made maps to the "no_connection" code rather than an HTTP
        // text.
        QCOMPARE(recording->events, QStringList{"error:no_connection"});
        QVERIFY(log.contains(QStringLiteral("Mentor service: no connection")));
    }

    void aDestroyedServiceCallsNothingBack() {
        Fixture f;
        HttpResponse response{200, {}, "text/event-stream"};
        response.pieces = {line(R"({"text":"late"})")};
        response.pauseMs = 200;
        f.server.answerAlways(response);
        const auto recording = start(*f.service);
        // Waiting for the request to arrive makes sure the service is destroyed in the middle of
        // an exchange, not before it starts.
        QTRY_COMPARE_WITH_TIMEOUT(f.server.requests().size(), 1, 10000);
        f.service.reset();
        // Gives the server time to send its piece; the recording is still alive, so any callback
        // would show up in its events.
        QTest::qWait(500);
        QVERIFY(recording->events.isEmpty());
    }

    void firstQuestionFollowUpAndCritiqueBodies() {
        Fixture f;
        HttpResponse response{200, {}, "text/event-stream"};
        response.pieces = {line(R"({"text":"Use ochre."})") + line(R"({"done":true})")};
        f.server.answerAlways(response);
        MentorState state;
        // Key order in ordered_json is insertion order, which the exact body comparisons below
        // depend on.
        nlohmann::ordered_json context = {{"hex", "#FF8000"}, {"entryPoint", "mentor_icon"}};

        // Follows the app's flow: the question is added as a message and streaming starts, then
        // the history is built from the state.
        auto ask = [&](const QString& question) {
            state.addUserMessage(question);
            state.startStreaming();
            nlohmann::ordered_json history = state.toMessagesArray();
            // Drops the just-added question, since startStreaming adds no message; the history
            // then holds only the earlier turns.
            history.erase(history.end() - 1);
            const auto recording = start(*f.service, question, history, context);
            QTRY_VERIFY_WITH_TIMEOUT(recording->ended, 10000);
            for (const QString& event : recording->events) {
                // Strips the five characters of "data:" and feeds each piece to the state as it
                // would have arrived.
                if (event.startsWith(QStringLiteral("data:"))) state.appendStreamingText(event.mid(5));
            }
            state.finalizeStreamingMessage();
        };
        ask(QStringLiteral("How can I improve this mix?"));
        ask(QStringLiteral("And darker?"));
        QCOMPARE(f.server.requests().size(), 2);
        // With an empty history the body carries the question under "question", after "stream" and
        // before "context".
        QCOMPARE(f.server.requests()[0].body,
                 QByteArray(R"({"stream":true,"question":"How can I improve this mix?",)"
                            R"("context":{"hex":"#FF8000","entryPoint":"mentor_icon"}})"));
        // With a non-empty history "question" is gone and the question is the last user entry of
        // "messages".
        QCOMPARE(f.server.requests()[1].body,
                 QByteArray(R"({"stream":true,"messages":[{"role":"user","content":"How can I improve this mix?"},)"
                            R"({"role":"assistant","content":"Use ochre."},{"role":"user","content":"And darker?"}],)"
                            R"("context":{"hex":"#FF8000","entryPoint":"mentor_icon"}})"));
        // Both chat requests go as JSON POSTs to /mentor with the provider's token as a bearer
        // header.
        for (const HttpRequest& request : f.server.requests()) {
            QCOMPARE(request.method, "POST");
            QCOMPARE(request.path, "/mentor");
            QCOMPARE(request.headers.value("content-type"), "application/json");
            QCOMPARE(request.headers.value("authorization"), "Bearer tok_mentor");
        }

        // From now on the provider returns no token.
        f.token.reset();
        const auto critique = start(*f.service, QStringLiteral("Critique."), nlohmann::ordered_json::array(),
                                    std::nullopt, QStringLiteral("/9j/AA=="));
        QTRY_VERIFY_WITH_TIMEOUT(critique->ended, 10000);
        QCOMPARE(f.server.requests().size(), 3);
        QCOMPARE(f.server.requests()[2].body,
                 QByteArray(R"({"stream":true,"question":"Critique.","context":{"image":"/9j/AA=="}})"));
        // With no token the header is left out entirely rather than sent empty.
        QVERIFY(!f.server.requests()[2].headers.contains("authorization"));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // qExec returns a failure count, so ORing the counts leaves a non-zero status if any test of
    // either object failed.
    int status = 0;
    {
        // Each test object is destroyed before the next runs; both share the one QCoreApplication.
        MentorStateTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        MentorClientTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "mentor_client_test.moc"
