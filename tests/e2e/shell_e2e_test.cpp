// Starts the real `hueloom` under Xvfb with a fresh configuration folder and
// clicks through it as a painter would: the splash, the four onboarding
// pages, the main screen; then starts it again and lands on the main screen
// directly. Every wait is bounded, and Xvfb and the program are always ended.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "scripted_http_server.h"
#include "xvfb_display.h"

using hueloom::testing::HttpResponse;
using hueloom::testing::ScriptedHttpServer;
using hueloom::testing::XvfbDisplay;
using hueloom::testing::runTool;

namespace {

constexpr int kStartLimitMs = 30000;
constexpr int kStepLimitMs = 10000;
constexpr int kCloseWaitMs = 10000;
// The title fades in between 1.0 and 1.5 s after the splash appears.
constexpr int kTitleVisibleAfterMs = 1800;
// Page turns and the splash fade take 300 and 500 ms.
constexpr int kAnimationSettleMs = 900;

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// One run of the program, with its debug log collected as it arrives.
class Hueloom {
public:
    Hueloom(const QString& display, const QString& configHome) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        // The generation cache stays in the test's folder too.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), configHome + QStringLiteral("/data"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&process_, &QProcess::readyRead, [this] { log_ += process_.readAll(); });
    }
    ~Hueloom() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool start() {
        process_.start(QStringLiteral(HUELOOM_PROGRAM), {});
        return process_.waitForStarted(kStepLimitMs);
    }
    bool waitForLog(const QByteArray& text, int limitMs = kStepLimitMs) {
        return QTest::qWaitFor([&] { return log_.contains(text) || process_.state() == QProcess::NotRunning; },
                               limitMs) &&
               log_.contains(text);
    }
    // Waits for the end, still collecting the log.
    bool waitForExit(int limitMs) {
        return QTest::qWaitFor([&] { return process_.state() == QProcess::NotRunning; }, limitMs);
    }
    const QByteArray& log() const { return log_; }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QByteArray log_;
};

// The main window: Qt names its unmapped helper windows after the program too,
// but only the main window carries the program's class.
QString findWindow(const QString& display) {
    QString id;
    const bool found = QTest::qWaitFor(
        [&] {
            id = QString::fromUtf8(runTool(display, QStringLiteral("xdotool"),
                                           {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("^hueloom$")}))
                     .trimmed()
                     .section(QLatin1Char('\n'), 0, 0);
            return !id.isEmpty();
        },
        kStepLimitMs);
    return found ? id : QString();
}

Geometry windowGeometry(const QString& display, const QString& window) {
    Geometry geometry;
    const QByteArray shell = runTool(display, QStringLiteral("xdotool"),
                                     {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    for (const QByteArray& line : shell.split('\n')) {
        const QList<QByteArray> parts = line.split('=');
        if (parts.size() != 2) continue;
        const int value = parts[1].toInt();
        if (parts[0] == "X") geometry.x = value;
        if (parts[0] == "Y") geometry.y = value;
        if (parts[0] == "WIDTH") geometry.width = value;
        if (parts[0] == "HEIGHT") geometry.height = value;
    }
    return geometry;
}

bool clickAt(const QString& display, int x, int y) {
    bool ok = false;
    runTool(display, QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")},
            &ok);
    return ok;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Asks the window to close the way a window manager's close button does
// (WM_DELETE_WINDOW); there is no window manager on the test display.
bool requestClose(const QString& display, const QString& window) {
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.toUInt();
    event.type = internAtom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = internAtom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // A round trip before hanging up, so the server has handled the request
    // instead of dropping it with the closed connection.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                                                            reinterpret_cast<const char*>(&event));
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    const bool sent = error == nullptr;
    std::free(error);
    xcb_disconnect(connection);
    return sent;
}

// Captures the window's area of the screen into the screenshot folder.
QImage screenshot(const QString& display, const Geometry& window, const QString& name) {
    QDir().mkpath(QStringLiteral(HUELOOM_SCREENSHOT_DIR));
    const QString path = QStringLiteral(HUELOOM_SCREENSHOT_DIR "/%1.png").arg(name);
    QFile::remove(path);
    bool ok = false;
    runTool(display, QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
             QStringLiteral("%1x%2+%3+%4").arg(window.width).arg(window.height).arg(window.x).arg(window.y),
             QStringLiteral("+repage"), path},
            &ok);
    return ok ? QImage(path).convertToFormat(QImage::Format_RGB32) : QImage();
}

// Share of the pixels in the rectangle for which the test holds.
template <typename Test>
double shareOf(const QImage& image, const QRect& area, Test test) {
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty()) return 0;
    qint64 hits = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) hits += test(QColor(image.pixel(x, y))) ? 1 : 0;
    }
    return static_cast<double>(hits) / (static_cast<double>(inside.width()) * inside.height());
}

bool nearlyWhite(const QColor& c) { return c.red() > 225 && c.green() > 225 && c.blue() > 225; }
bool amber(const QColor& c) {
    return std::abs(c.red() - 0xE6) < 30 && std::abs(c.green() - 0x95) < 30 && c.blue() < 50;
}
bool screenBackground(const QColor& c) {
    return std::abs(c.red() - 0x1A) <= 3 && std::abs(c.green() - 0x18) <= 3 && std::abs(c.blue() - 0x16) <= 3;
}
bool black(const QColor& c) { return c.red() < 8 && c.green() < 8 && c.blue() < 8; }
bool near(const QColor& c, const QColor& expected, int tolerance) {
    return std::abs(c.red() - expected.red()) <= tolerance && std::abs(c.green() - expected.green()) <= tolerance &&
           std::abs(c.blue() - expected.blue()) <= tolerance;
}

// A configuration folder whose web service is `server` and whose stored
// preferences are `preferences` (the introduction already seen).
bool prepareConfiguration(const QString& configHome, const QString& serverUrl, nlohmann::json preferences) {
    const QString appConfig = configHome + QStringLiteral("/hueloom");
    if (!QDir().mkpath(appConfig)) return false;
    QFile settings(appConfig + QStringLiteral("/web_service.json"));
    if (!settings.open(QIODevice::WriteOnly)) return false;
    settings.write(QStringLiteral("{\"baseUrl\": \"%1\"}").arg(serverUrl).toUtf8());
    preferences["data_version"] = 3;
    preferences["has_seen_onboarding_v2"] = true;
    QFile stored(appConfig + QStringLiteral("/preferences.json"));
    if (!stored.open(QIODevice::WriteOnly)) return false;
    stored.write(QByteArray::fromStdString(preferences.dump()));
    return true;
}

// Asks the X server for a new size of the window (there is no window manager).
bool resizeWindow(const QString& display, const QString& window, int width, int height) {
    bool ok = false;
    runTool(display, QStringLiteral("xdotool"),
            {QStringLiteral("windowsize"), window, QString::number(width), QString::number(height)}, &ok);
    return ok;
}

}  // namespace

class ShellEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void firstRunThroughOnboardingThenStraightToTheMainScreen() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();

        // The version check goes to a server of our own on loopback.
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}"});
        QTemporaryDir configHome;
        const QString appConfig = configHome.filePath(QStringLiteral("hueloom"));
        QVERIFY(QDir().mkpath(appConfig));
        {
            QFile settings(appConfig + QStringLiteral("/web_service.json"));
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write(QStringLiteral("{\"baseUrl\": \"%1\"}").arg(server.baseUrl()).toUtf8());
        }

        // First run: splash, then onboarding.
        {
            Hueloom app(screen, configHome.path());
            QVERIFY(app.start());
            QVERIFY2(app.waitForLog("Navigator: showing SplashScreen", kStartLimitMs), app.log().constData());
            const QString window = findWindow(screen);
            QVERIFY2(!window.isEmpty(), "no window of the hueloom class");
            QCOMPARE(runTool(screen, QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}).trimmed(),
                     QByteArray("Hueloom"));
            const Geometry frame = windowGeometry(screen, window);
            QCOMPARE(frame.width, 1200);
            QCOMPARE(frame.height, 760);

            QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
            QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), kStepLimitMs);
            QCOMPARE(server.requests()[0].path, QByteArray("/version"));
            QTest::qWait(kTitleVisibleAfterMs);

            const QImage splash = screenshot(screen, frame, QStringLiteral("1-splash"));
            QVERIFY(!splash.isNull());
            // The title in white around the centre, the picture filling the rest.
            const QRect title(frame.width / 2 - 150, frame.height / 2 - 80, 300, 80);
            QVERIFY2(shareOf(splash, title, nearlyWhite) > 0.03, "no white title at the centre of the splash");
            QVERIFY2(shareOf(splash, splash.rect(), black) < 0.2, "the splash picture does not fill the window");
            QVERIFY(!app.log().contains("Navigator: showing OnboardingScreen"));

            QVERIFY(clickAt(screen, frame.x + 100, frame.y + 100));  // anywhere is a tap
            QVERIFY2(app.waitForLog("Navigator: showing OnboardingScreen"), app.log().constData());
            QTest::qWait(kAnimationSettleMs);
            const QImage firstPage = screenshot(screen, frame, QStringLiteral("2-onboarding-page-1"));
            QVERIFY2(shareOf(firstPage, QRect(0, 0, frame.width, frame.height / 2), amber) > 0.001,
                     "no amber icon on the first onboarding page");
            QVERIFY(shareOf(firstPage, QRect(0, 0, 40, 40), screenBackground) > 0.9);

            // "Next" three times, then "Get Started" in the same place.
            const int mainButtonX = frame.x + frame.width - 68;
            const int mainButtonY = frame.y + frame.height - 48;
            for (int press = 1; press <= 3; ++press) {
                QVERIFY(clickAt(screen, mainButtonX, mainButtonY));
                QTest::qWait(kAnimationSettleMs);
            }
            const QImage lastPage = screenshot(screen, frame, QStringLiteral("3-onboarding-page-4"));
            QVERIFY(!lastPage.isNull());
            QVERIFY(!app.log().contains("Navigator: showing ColorPickerScreen"));
            QVERIFY(clickAt(screen, mainButtonX, mainButtonY));
            QVERIFY2(app.waitForLog("Navigator: showing ColorPickerScreen"), app.log().constData());
            // The palette's mixes are generated first, under their overlay.
            QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
            QTest::qWait(kAnimationSettleMs);
            const QImage mainScreen = screenshot(screen, frame, QStringLiteral("4-main-screen"));
            QVERIFY(shareOf(mainScreen, mainScreen.rect(), screenBackground) > 0.9);

            // The flag is stored, in a file only its owner may read.
            const QString preferences = appConfig + QStringLiteral("/preferences.json");
            QFile stored(preferences);
            QVERIFY(stored.open(QIODevice::ReadOnly));
            const auto document = nlohmann::json::parse(stored.readAll().toStdString());
            QCOMPARE(document.value("has_seen_onboarding_v2", false), true);
            QCOMPARE(document.value("data_version", 0), 3);
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(preferences).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, 0600u);

            // Closing the window ends the program.
            QVERIFY(requestClose(screen, window));
            QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
            QVERIFY2(app.log().contains("Host: main loop ended (0)"), app.log().constData());
            QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(app.process().exitCode(), 0);
        }

        // Second run: the splash routes straight to the main screen.
        {
            Hueloom app(screen, configHome.path());
            QVERIFY(app.start());
            QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
            const QString window = findWindow(screen);
            const Geometry frame = windowGeometry(screen, window);
            QTest::qWait(kTitleVisibleAfterMs);
            QVERIFY(clickAt(screen, frame.x + frame.width / 2, frame.y + frame.height / 2));
            QVERIFY2(app.waitForLog("Navigator: showing ColorPickerScreen"), app.log().constData());
            QVERIFY(!app.log().contains("OnboardingScreen"));
            QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
            QTest::qWait(kAnimationSettleMs);
            const QImage mainScreen = screenshot(screen, frame, QStringLiteral("5-second-run-main-screen"));
            QVERIFY(shareOf(mainScreen, mainScreen.rect(), screenBackground) > 0.9);
        }
    }

    // The main screen reopens the stored photograph; a click picks a colour
    // and the recipes appear, beside the picture in a landscape window and in
    // the bottom sheet in a portrait one.
    void reopensTheLastPhotographAndPicksWithTheMouse() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}"});

        // Left half a warm skin tone, right half a deep blue.
        const QColor skin(200, 150, 120), blue(40, 60, 140);
        QTemporaryDir configHome;
        const QString photo = configHome.filePath(QStringLiteral("reference.png"));
        QImage picture(1600, 1000, QImage::Format_RGB32);
        picture.fill(blue);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width() / 2; ++x) picture.setPixelColor(x, y, skin);
        }
        QVERIFY(picture.save(photo));
        QVERIFY(prepareConfiguration(configHome.path(), server.baseUrl(),
                                     {{"last_image_path", photo.toStdString()}}));

        Hueloom app(screen, configHome.path());
        QVERIFY(app.start());
        QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
        const QString window = findWindow(screen);
        QVERIFY(!window.isEmpty());
        Geometry frame = windowGeometry(screen, window);
        QTest::qWait(kTitleVisibleAfterMs);
        QVERIFY(clickAt(screen, frame.x + frame.width / 2, frame.y + frame.height / 2));
        QVERIFY2(app.waitForLog("Navigator: showing ColorPickerScreen"), app.log().constData());
        QVERIFY2(app.waitForLog("ColorPickerScreen: opened a 1600 x 1000 picture", kStartLimitMs), app.log().constData());
        QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        const QImage opened = screenshot(screen, frame, QStringLiteral("6-landscape-photograph"));
        // The picture covers the window: skin on the left, blue on the right.
        QVERIFY(shareOf(opened, QRect(100, 300, 300, 200), [&](const QColor& c) { return near(c, skin, 4); }) > 0.9);
        QVERIFY(shareOf(opened, QRect(frame.width - 400, 300, 300, 200),
                        [&](const QColor& c) { return near(c, blue, 4); }) > 0.9);

        // A click on the skin tone: its recipes, and the side panel slides in over the picture's left edge.
        QVERIFY(clickAt(screen, frame.x + frame.width / 4, frame.y + frame.height / 2));
        QVERIFY2(app.waitForLog("recipes for #C89678"), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        const QImage picked = screenshot(screen, frame, QStringLiteral("7-landscape-recipes"));
        QVERIFY(!picked.isNull());
        QVERIFY2(shareOf(picked, QRect(20, 300, 300, 200), [&](const QColor& c) { return near(c, skin, 4); }) < 0.5,
                 "no recipe panel over the left of the picture");

        // A portrait window (within the 1280 × 800 screen) shows the recipes in
        // the bottom sheet instead, raised to 0.4 of the height by the next pick.
        QVERIFY(resizeWindow(screen, window, 720, 780));
        QTRY_VERIFY_WITH_TIMEOUT(windowGeometry(screen, window).height == 780, kStepLimitMs);
        frame = windowGeometry(screen, window);
        QTest::qWait(kAnimationSettleMs);
        QVERIFY(clickAt(screen, frame.x + 150, frame.y + 150));
        QTRY_VERIFY_WITH_TIMEOUT(app.log().count("recipes for #C89678") == 2, kStepLimitMs);
        QTest::qWait(kAnimationSettleMs);
        const QImage portrait = screenshot(screen, frame, QStringLiteral("8-portrait-recipes"));
        QCOMPARE(portrait.size(), QSize(720, 780));
        const auto pictureColour = [&](const QColor& c) { return near(c, skin, 4) || near(c, blue, 4); };
        QVERIFY2(shareOf(portrait, QRect(0, 520, 720, 240), pictureColour) < 0.5,
                 "no recipe sheet over the lower part of the picture");
        QVERIFY(shareOf(portrait, QRect(50, 200, 100, 100), [&](const QColor& c) { return near(c, skin, 4); }) > 0.9);

        QVERIFY(requestClose(screen, window));
        QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
    }
};

QTEST_MAIN(ShellEndToEndTest)
#include "shell_e2e_test.moc"
