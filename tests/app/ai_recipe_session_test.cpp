// "Ask Hueloom" on the main screen's view model: a real picture, the shipped
// weights, a real account store and the AI client against a scripted
// loopback service. The sign-in prompt, what is sent for the pick, the card's
// recipe, the notices of each failure and the answer made stale by a new pick.
#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/task_pool.h"
#include "scripted_http_server.h"
#include "web_service_test_config.h"
#include "screens/ai_recipe_session.h"
#include "screens/color_picker_view_model.h"
#include "services/ai_service.h"
#include "services/auth_service.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "services/web_service_config.h"

using namespace hueloom::app;
using hueloom::testing::configFor;
using hueloom::testing::HttpRequest;
using hueloom::testing::HttpResponse;
using hueloom::testing::ScriptedHttpServer;

namespace {

// The picture is 2000 × 1000 pixels, split into two vertical bands 1000 pixels wide, each a single
// colour, so a tap anywhere in a band picks that band's colour.
constexpr int kPictureWidth = 2000;
constexpr int kPictureHeight = 1000;
constexpr int kBandWidth = 1000;
const QColor kBands[] = {QColor(196, 140, 110), QColor(70, 110, 60)};
// The AI client gives up on a request after 2 seconds. The test waits up to 20 seconds for slower
// steps such as mixing.
constexpr int kClientTimeoutMs = 2000;
constexpr int kWaitLimitMs = 20000;

// The session's notices are expected word for word, so these must match what it emits.
const QString kNoInternet = QStringLiteral("No internet connection. AI features require internet.");
const QString kServiceDown = QStringLiteral("Our AI service is temporarily unavailable. Please try again in a moment.");
// Two suggestions, the second with an empty reason, plus a note; the card test reads each of them
// back.
const QByteArray kAnswer =
    R"({"suggestions": [{"name": "Cadmium Red Light", "reason": "warms the shadow side"}, {"name": "Zinc White", "reason": ""}], "note": "Thin layers."})";

// The picture is drawn at half size (1000 × 500), so band 0 centres at x = 500 / 2 = 250 and band
// 1 at (1000 + 500) / 2 = 750. Both are at y = 250, halfway down the drawn image.
QPointF bandCentre(int band) { return QPointF((band * kBandWidth + kBandWidth / 2) / 2.0, 250); }

// A view model with the two-band picture, its mixes generated, drawn
// 1000 × 500 in a landscape window, and an account signed in or not.
struct Screen {
    // Member order matters: store and network are built before auth and ai are made from them, and
    // vm before the two spies that watch its signals.
    PreferencesStore store;
    QNetworkAccessManager network;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<AiService> ai;
    ColorPickerViewModel vm;
    QSignalSpy signIns{&vm, &ColorPickerViewModel::signInRequested};
    QSignalSpy notices{&vm, &ColorPickerViewModel::noticeRequested};

    Screen(const QString& prefsPath, const QString& cacheDir, const QString& picture, const QString& baseUrl,
           bool signedIn)
        : store(prefsPath) {
        // The picture path is written into the preferences before the view model is started, so
        // the model has the band picture to open.
        store.setString(prefs::kLastImagePath, picture);
        auth = std::make_unique<AuthService>(store, configFor(baseUrl), network);
        if (signedIn) auth->establishSession({QStringLiteral("tok-ai-42"), QStringLiteral("ada@example.org"),
                                              QStringLiteral("password"), QStringLiteral("u-1")});
        // The token is read through a lambda, so it reflects auth's session at the moment the
        // lambda is called, not at construction.
        ai = std::make_unique<AiService>(configFor(baseUrl), network,
                                         [this] { return auth->sessionToken(); }, kClientTimeoutMs);
        ColorPickerDependencies deps;
        deps.preferences = &store;
        deps.cacheDirectory = cacheDir;
        deps.auth = auth.get();
        deps.ai = ai.get();
        // Short debounce and wait times keep each test quick.
        deps.timings.panEndDebounceMs = 20;
        deps.timings.firstGenerationWaitMs = 20;
        vm.setDependencies(std::move(deps));
        vm.initState();
    }

    // Waits up to 60 seconds for the picture and its generated mixes. It then fixes a 1000 × 800
    // layout with the image drawn 1000 × 500 at the top left, which bandCentre relies on.
    bool ready() {
        if (!QTest::qWaitFor([this] { return vm.viewport()->hasImage() && vm.palette()->mixCount() > 0; }, 60000))
            return false;
        vm.panels()->setLayoutSize(1000, 800, 0);
        vm.viewport()->setViewerSize(1000, 800);
        vm.viewport()->setImageRect(QRectF(0, 0, 1000, 500));
        return true;
    }
    // Taps the centre of a band and waits until recipe calculation has finished with at least one
    // match.
    bool pick(int band) {
        vm.tapAt(bandCentre(band));
        return QTest::qWaitFor([this] { return !vm.recipes()->isCalculating() && vm.recipes()->count() > 0; },
                               kWaitLimitMs);
    }
    AiRecipeSession* session() const { return vm.aiRecipe(); }
    // noticeRequested carries the text first and the display time in milliseconds second; before
    // any notice these give an empty string and 0.
    QString lastNotice() const { return notices.isEmpty() ? QString() : notices.last().at(0).toString(); }
    int lastNoticeMs() const { return notices.isEmpty() ? 0 : notices.last().at(1).toInt(); }
};

}  // namespace

// One temporary folder and one band picture, made once in initTestCase, serve every test, while
// each test starts its own scripted server.
class AiRecipeSessionTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString picture_;
    int run_ = 0;

    // Each screen gets its own preferences file, numbered by run_, so no preferences carry over
    // between tests; the cache folder is shared.
    std::unique_ptr<Screen> screen(const QString& baseUrl, bool signedIn = true) {
        const QString prefs = dir_.filePath(QStringLiteral("preferences-%1.json").arg(++run_));
        return std::make_unique<Screen>(prefs, dir_.filePath(QStringLiteral("cache")), picture_, baseUrl, signedIn);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
        for (int y = 0; y < kPictureHeight; ++y) {
            // Colours each pixel by band index x / 1000, so x from 0 to 999 gets the first colour
            // and x from 1000 to 1999 the second.
            for (int x = 0; x < kPictureWidth; ++x) picture.setPixelColor(x, y, kBands[x / kBandWidth]);
        }
        picture_ = dir_.filePath(QStringLiteral("bands.png"));
        QVERIFY(picture.save(picture_));
    }

    // Lets background work from one test finish and its queued events be delivered before the next
    // test builds a new screen.
    void cleanup() {
        hueloom::TaskPool::shared().waitUntilIdle();
        QCoreApplication::processEvents();
    }

    void signedOutTheScreenAsksForASignInAndSendsNothing() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, kAnswer, "application/json", 0, {}});
        auto s = screen(server.baseUrl(), false);
        QVERIFY(s->ready());
        QVERIFY(s->pick(0));
        // Without a session, asking only raises the sign-in prompt; the 100 ms wait then confirms
        // that no request reached the server.
        s->vm.requestAiRecipe();
        QCOMPARE(s->signIns.size(), 1);
        QVERIFY(!s->session()->loading());
        QTest::qWait(100);
        QCOMPARE(server.requests().size(), 0);
    }

    void beforeAPickNothingIsAsked() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, kAnswer, "application/json", 0, {}});
        auto s = screen(server.baseUrl());
        QVERIFY(s->ready());
        // With no pick there is no target colour, so neither a request nor a sign-in prompt
        // follows.
        s->vm.requestAiRecipe();
        QVERIFY(!s->session()->loading());
        QTest::qWait(100);
        QCOMPARE(server.requests().size(), 0);
        QCOMPARE(s->signIns.size(), 0);
    }

    void theAnswerForThePickBecomesTheCard() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, kAnswer, "application/json", 0, {}});
        auto s = screen(server.baseUrl());
        QVERIFY(s->ready());
        QVERIFY(s->pick(0));
        s->vm.requestAiRecipe();
        QVERIFY(s->session()->loading());
        QTRY_VERIFY_WITH_TIMEOUT(s->session()->hasRecipe(), kWaitLimitMs);
        QVERIFY(!s->session()->loading());
        QCOMPARE(s->notices.size(), 0);

        // What was sent: the picked colour, the shown mix and the palette in use.
        QCOMPARE(server.requests().size(), 1);
        const auto body = nlohmann::json::parse(server.requests().first().body.toStdString());
        const QColor target = s->vm.recipes()->targetColor();
        // targetHex is '#' followed by uppercase hex, while QColor::name gives lowercase digits,
        // hence mid(1).toUpper().
        QCOMPARE(QString::fromStdString(body["targetHex"].get<std::string>()),
                 QStringLiteral("#%1").arg(target.name(QColor::HexRgb).mid(1).toUpper()));
        // The mix sent is the match at the selected index, which need not be the first one.
        const auto& shown = (*s->vm.recipes()->matches())[static_cast<std::size_t>(s->vm.recipes()->selectedIndex())];
        QCOMPARE(body["mixHex"].get<std::string>(), shown.mixedColor.hex);
        const auto paints = s->vm.palette()->selectedPaints();
        QCOMPARE(body["palette"].size(), paints.size());
        for (std::size_t i = 0; i < paints.size(); ++i) QCOMPARE(body["palette"][i]["code"].get<std::string>(), paints[i].code);

        // What the card shows.
        AiSuggestionListModel* suggestions = s->session()->suggestions();
        QCOMPARE(suggestions->count(), 2);
        QCOMPARE(suggestions->data(suggestions->index(0), AiSuggestionListModel::NameRole).toString(),
                 QStringLiteral("Cadmium Red Light"));
        QCOMPARE(suggestions->data(suggestions->index(0), AiSuggestionListModel::ReasonRole).toString(),
                 QStringLiteral("warms the shadow side"));
        QCOMPARE(suggestions->data(suggestions->index(1), AiSuggestionListModel::NameRole).toString(),
                 QStringLiteral("Zinc White"));
        QCOMPARE(s->session()->note(), QStringLiteral("Thin layers."));

        // A new pick: the advice was for the old colour.
        QVERIFY(s->pick(1));
        QVERIFY(!s->session()->hasRecipe());
        QCOMPARE(suggestions->count(), 0);
    }

    void aPickWhileAskingDropsTheLateAnswer() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, kAnswer, "application/json", 600, {}});
        auto s = screen(server.baseUrl());
        QVERIFY(s->ready());
        QVERIFY(s->pick(0));
        s->vm.requestAiRecipe();
        QVERIFY(s->session()->loading());
        // Picks band 1 while the first request is still outstanding.
        s->vm.tapAt(bandCentre(1));
        // Still asking: the button stays busy until the answer is in.
        QVERIFY(s->session()->loading());
        // Asking again while loading sends nothing more: the server still sees only one request.
        s->vm.requestAiRecipe();
        QTRY_VERIFY_WITH_TIMEOUT(!s->session()->loading(), kWaitLimitMs);
        QCOMPARE(server.requests().size(), 1);
        QTest::qWait(100);
        // The answer came for the earlier pick, so it is dropped without a card and without a
        // notice.
        QVERIFY(!s->session()->hasRecipe());
        QCOMPARE(s->notices.size(), 0);

        // Asked again for the new pick, the answer is shown.
        s->vm.requestAiRecipe();
        QTRY_VERIFY_WITH_TIMEOUT(s->session()->hasRecipe(), kWaitLimitMs);
        const auto body = nlohmann::json::parse(server.requests().last().body.toStdString());
        // The new request carries the new pick's colour, in the form hexOf produces.
        QCOMPARE(QString::fromStdString(body["targetHex"].get<std::string>()),
                 AiRecipeSession::hexOf(s->vm.recipes()->targetColor()));
    }

    // 401 and 403 mean the session is refused: they raise the sign-in prompt with no notice. A
    // 500, or a 200 whose body is an error, gives the service notice. A refused connection, whose
    // status is never sent, gives the no-internet notice.
    void failuresBecomeNoticesOrTheSignInPrompt_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("signIn");
        QTest::newRow("refused session (401)") << 401 << false << QString() << true;
        QTest::newRow("refused session (403)") << 403 << false << QString() << true;
        QTest::newRow("service failure (500)") << 500 << false << kServiceDown << false;
        QTest::newRow("an error in a 200 answer") << 200 << false << kServiceDown << false;
        QTest::newRow("no connection") << 0 << true << kNoInternet << false;
    }
    void failuresBecomeNoticesOrTheSignInPrompt() {
        QFETCH(int, status);
        QFETCH(bool, refused);
        QFETCH(QString, notice);
        QFETCH(bool, signIn);
        ScriptedHttpServer server;
        QVERIFY(server.start());
        // Every row answers with the same error body, which is why even status 200 counts as a
        // failure.
        server.answerAlways(HttpResponse{status, R"({"error": "ai_unavailable"})", "application/json", 0, {}});
        // refusedPort gives an address where the connection is refused, so the client never
        // receives an answer.
        const QString baseUrl =
            refused ? QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::refusedPort()) : server.baseUrl();
        auto s = screen(baseUrl);
        QVERIFY(s->ready());
        QVERIFY(s->pick(0));
        s->vm.requestAiRecipe();
        QTRY_VERIFY_WITH_TIMEOUT(!s->session()->loading(), kWaitLimitMs);
        QVERIFY(!s->session()->hasRecipe());
        QCOMPARE(s->signIns.size(), signIn ? 1 : 0);
        QCOMPARE(s->lastNotice(), notice);
        // Problem notices last kProblemNoticeMs; rows with no notice skip the duration check.
        if (!notice.isEmpty()) QCOMPARE(s->lastNoticeMs(), AiRecipeSession::kProblemNoticeMs);
    }

    // A palette whose paints are all gone from the catalogue: nothing to ask with.
    void aPaletteWithoutPaintsIsToldAndNotAsked() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, kAnswer, "application/json", 0, {}});
        QTemporaryDir dir;
        PreferencesStore store(dir.filePath(QStringLiteral("preferences.json")));
        QNetworkAccessManager network;
        AuthService auth(store, configFor(server.baseUrl()), network);
        auth.establishSession({QStringLiteral("tok-ai-7"), QStringLiteral("ada@example.org"), QStringLiteral("password"),
                               QStringLiteral("u-1")});
        AiService ai(configFor(server.baseUrl()), network, [&auth] { return auth.sessionToken(); }, kClientTimeoutMs);
        AiRecipeSession session;
        session.setServices(&ai, &auth);
        QSignalSpy notices(&session, &AiRecipeSession::noticeRequested);
        QSignalSpy loading(&session, &AiRecipeSession::loadingChanged);
        // The request has an empty paint list. It is answered at once with a notice of
        // confirmation length and never reaches the server.
        session.request({QColor(10, 20, 30), true, {}, std::nullopt});
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().at(0).toString(), QStringLiteral("AI unavailable"));
        QCOMPARE(notices.first().at(1).toInt(), AiRecipeSession::kConfirmationNoticeMs);
        QVERIFY(!session.loading());
        QCOMPARE(loading.size(), 2);  // on, then off again
        QTest::qWait(100);
        QCOMPARE(server.requests().size(), 0);
    }

    void aRecipeRaisesThePortraitSheetToFullHeight() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, kAnswer, "application/json", 0, {}});
        auto s = screen(server.baseUrl());
        QVERIFY(s->ready());
        // The 500 × 1000 portrait layout shows the recipe sheet. A pick brings it to the
        // calculation size, and a recipe then raises it to the AI size.
        s->vm.panels()->setLayoutSize(500, 1000, 0);
        QVERIFY(s->vm.panels()->recipeSheetShown());
        QVERIFY(s->pick(0));
        QTRY_COMPARE_WITH_TIMEOUT(s->vm.sheetController()->size(), ColorPickerViewModel::kSheetSizeOnCalculation, 5000);
        s->vm.requestAiRecipe();
        QTRY_VERIFY_WITH_TIMEOUT(s->session()->hasRecipe(), kWaitLimitMs);
        QTRY_COMPARE_WITH_TIMEOUT(s->vm.sheetController()->size(), ColorPickerViewModel::kSheetSizeForAiRecipe, 5000);
    }
};

// QTEST_MAIN supplies main and creates the Qt application object and event loop that the tests run
// in.
QTEST_MAIN(AiRecipeSessionTest)
#include "ai_recipe_session_test.moc"
