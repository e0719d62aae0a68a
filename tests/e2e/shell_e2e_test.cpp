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
#include <algorithm>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "app_driver.h"
#include "scripted_http_server.h"
#include "xvfb_display.h"

using namespace hueloom::testing;

namespace {

constexpr int kStartLimitMs = 30000;
constexpr int kCloseWaitMs = 10000;
// The title fades in between 1.0 and 1.5 s after the splash appears.
constexpr int kTitleVisibleAfterMs = 1800;
// Page turns and the splash fade take 300 and 500 ms.
constexpr int kAnimationSettleMs = 900;
const QString kScreenshots = QStringLiteral(HUELOOM_SCREENSHOT_DIR);

bool nearlyWhite(const QColor& c) { return c.red() > 225 && c.green() > 225 && c.blue() > 225; }
bool amber(const QColor& c) {
    return std::abs(c.red() - 0xE6) < 30 && std::abs(c.green() - 0x95) < 30 && c.blue() < 50;
}
bool screenBackground(const QColor& c) {
    return std::abs(c.red() - 0x1A) <= 3 && std::abs(c.green() - 0x18) <= 3 && std::abs(c.blue() - 0x16) <= 3;
}
bool black(const QColor& c) { return c.red() < 8 && c.green() < 8 && c.blue() < 8; }

// Saturated, bright pixels: the colour glyphs of an emoji, never the grey
// outline of a missing glyph nor the star icons.
bool colourful(const QColor& c) { return c.hsvSaturationF() > 0.45 && c.valueF() > 0.55; }

// The selected segment of a settings choice is filled with the primary
// container colour, a dark amber found nowhere else on the settings panel.
bool selectedSegment(const QColor& c) {
    return c.blue() < 25 && c.red() >= 60 && c.red() <= 140 && c.red() - c.green() > 15;
}

// The settings panel's single-choice rows, top to bottom, each as the
// rectangle of its selected segment (the sample radius, then the quality rating).
QList<QRect> selectedSegments(const QImage& screen, int left, int right) {
    QList<QRect> bands;
    QRect band;
    for (int y = 0; y < screen.height(); ++y) {
        int first = -1, last = -1, hits = 0;
        for (int x = left; x < right; ++x) {
            if (!selectedSegment(QColor(screen.pixel(x, y)))) continue;
            if (first < 0) first = x;
            last = x;
            ++hits;
        }
        const bool filled = hits > 40;
        if (filled) band = band.isNull() ? QRect(first, y, last - first + 1, 1) : band.united(QRect(first, y, last - first + 1, 1));
        if (!filled && !band.isNull()) {
            if (band.height() > 10) bands.append(band);
            band = QRect();
        }
    }
    return bands;
}

// A mentor answer streamed in four pieces, 2 s apart.
constexpr int kMentorPiecePauseMs = 2000;
const QString kMentorAnswer = QStringLiteral("Warm it with a touch of yellow ochre and a little white.");
HttpResponse streamedMentorAnswer() {
    HttpResponse response{200, {}, "text/event-stream", 0, {}};
    response.pieces = {"data: {\"text\": \"Warm it \"}\n", "data: {\"text\": \"with a touch of yellow ochre \"}\n",
                       "data: {\"text\": \"and a little white.\"}\n", "data: {\"done\": true}\n"};
    response.pauseMs = kMentorPiecePauseMs;
    return response;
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
        server.answerAlways(HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}", "application/json", 0, {}});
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
            HueloomRun app(screen, configHome.path());
            QVERIFY(app.start());
            QVERIFY2(app.waitForLog("Navigator: showing SplashScreen", kStartLimitMs), app.log().constData());
            const QString window = findWindow(screen);
            QVERIFY2(!window.isEmpty(), "no window of the hueloom class");
            QCOMPARE(runTool(screen, QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}).trimmed(),
                     QByteArray("Hueloom"));
            const WindowFrame frame = windowFrame(screen, window);
            QCOMPARE(frame.width, 1200);
            QCOMPARE(frame.height, 760);

            QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
            QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), kStepLimitMs);
            QCOMPARE(server.requests()[0].path, QByteArray("/version"));
            QTest::qWait(kTitleVisibleAfterMs);

            const QImage splash = screenshot(screen, frame, kScreenshots, QStringLiteral("1-splash"));
            QVERIFY(!splash.isNull());
            // The title in white around the centre, the picture filling the rest.
            const QRect title(frame.width / 2 - 150, frame.height / 2 - 80, 300, 80);
            QVERIFY2(shareOf(splash, title, nearlyWhite) > 0.03, "no white title at the centre of the splash");
            QVERIFY2(shareOf(splash, splash.rect(), black) < 0.2, "the splash picture does not fill the window");
            QVERIFY(!app.log().contains("Navigator: showing OnboardingScreen"));

            QVERIFY(clickAt(screen, frame.x + 100, frame.y + 100));  // anywhere is a tap
            QVERIFY2(app.waitForLog("Navigator: showing OnboardingScreen"), app.log().constData());
            QTest::qWait(kAnimationSettleMs);
            const QImage firstPage = screenshot(screen, frame, kScreenshots, QStringLiteral("2-onboarding-page-1"));
            QVERIFY2(shareOf(firstPage, QRect(0, 0, frame.width, frame.height / 2), amber) > 0.001,
                     "no amber icon on the first onboarding page");
            QVERIFY(shareOf(firstPage, QRect(0, 0, 40, 40), screenBackground) > 0.9);

            // The arrow keys turn the pages: right to the second, left back to the first.
            const QRect pageArea(0, 0, frame.width, frame.height - 120);
            QVERIFY(pressKey(screen, window, QStringLiteral("Right")));
            QTest::qWait(kAnimationSettleMs);
            const QImage secondPage = screenshot(screen, frame, kScreenshots, QStringLiteral("2b-onboarding-page-2-by-arrow"));
            QVERIFY2(changedShare(firstPage, secondPage, pageArea) > 0.005, "the right arrow did not turn the page");
            QVERIFY(pressKey(screen, window, QStringLiteral("Left")));
            QTest::qWait(kAnimationSettleMs);
            const QImage backAgain = screenshot(screen, frame, kScreenshots, QStringLiteral("2c-onboarding-page-1-by-arrow"));
            QVERIFY2(changedShare(firstPage, backAgain, pageArea) < 0.001, "the left arrow did not go back");

            // "Next" three times, then "Get Started" in the same place.
            const int mainButtonX = frame.x + frame.width - 68;
            const int mainButtonY = frame.y + frame.height - 48;
            for (int press = 1; press <= 3; ++press) {
                QVERIFY(clickAt(screen, mainButtonX, mainButtonY));
                QTest::qWait(kAnimationSettleMs);
            }
            const QImage lastPage = screenshot(screen, frame, kScreenshots, QStringLiteral("3-onboarding-page-4"));
            QVERIFY(!lastPage.isNull());
            QVERIFY(!app.log().contains("Navigator: showing ColorPickerScreen"));
            QVERIFY(clickAt(screen, mainButtonX, mainButtonY));
            QVERIFY2(app.waitForLog("Navigator: showing ColorPickerScreen"), app.log().constData());
            // The palette's mixes are generated first, under their overlay.
            QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
            QTest::qWait(kAnimationSettleMs);
            const QImage mainScreen = screenshot(screen, frame, kScreenshots, QStringLiteral("4-main-screen"));
            QVERIFY(shareOf(mainScreen, mainScreen.rect(), screenBackground) > 0.9);
            QVERIFY2(!app.log().contains("Binding loop"), app.log().constData());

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
            HueloomRun app(screen, configHome.path());
            QVERIFY(app.start());
            QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
            const QString window = findWindow(screen);
            const WindowFrame frame = windowFrame(screen, window);
            QTest::qWait(kTitleVisibleAfterMs);
            QVERIFY(clickAt(screen, frame.x + frame.width / 2, frame.y + frame.height / 2));
            QVERIFY2(app.waitForLog("Navigator: showing ColorPickerScreen"), app.log().constData());
            QVERIFY(!app.log().contains("OnboardingScreen"));
            QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
            QTest::qWait(kAnimationSettleMs);
            const QImage mainScreen = screenshot(screen, frame, kScreenshots, QStringLiteral("5-second-run-main-screen"));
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
        server.answerAlways(HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}", "application/json", 0, {}});

        // Left half a warm skin tone, right half a deep blue.
        const QColor skin(200, 150, 120), blue(40, 60, 140);
        QTemporaryDir configHome;
        const QString photo = configHome.filePath(QStringLiteral("reference.png"));
        QVERIFY(saveTwoHalvesPicture(photo, skin, blue));
        QVERIFY(prepareConfiguration(configHome.path(), server.baseUrl(),
                                     {{"last_image_path", photo.toStdString()}}));

        HueloomRun app(screen, configHome.path());
        QVERIFY(app.start());
        QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
        const QString window = findWindow(screen);
        QVERIFY(!window.isEmpty());
        WindowFrame frame = windowFrame(screen, window);
        QTest::qWait(kTitleVisibleAfterMs);
        QVERIFY(clickAt(screen, frame.x + frame.width / 2, frame.y + frame.height / 2));
        QVERIFY2(app.waitForLog("Navigator: showing ColorPickerScreen"), app.log().constData());
        QVERIFY2(app.waitForLog("ColorPickerScreen: opened a 1600 x 1000 picture", kStartLimitMs), app.log().constData());
        QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        const QImage opened = screenshot(screen, frame, kScreenshots, QStringLiteral("6-landscape-photograph"));
        // The picture covers the window: skin on the left, blue on the right.
        QVERIFY(shareOf(opened, QRect(100, 300, 300, 200), [&](const QColor& c) { return near(c, skin, 4); }) > 0.9);
        QVERIFY(shareOf(opened, QRect(frame.width - 400, 300, 300, 200),
                        [&](const QColor& c) { return near(c, blue, 4); }) > 0.9);

        // A click on the skin tone: its recipes, and the side panel slides in over the picture's left edge.
        QVERIFY(clickAt(screen, frame.x + frame.width / 4, frame.y + frame.height / 2));
        QVERIFY2(app.waitForLog("recipes for #C89678"), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        const QImage picked = screenshot(screen, frame, kScreenshots, QStringLiteral("7-landscape-recipes"));
        QVERIFY(!picked.isNull());
        QVERIFY2(shareOf(picked, QRect(20, 300, 300, 200), [&](const QColor& c) { return near(c, skin, 4); }) < 0.5,
                 "no recipe panel over the left of the picture");

        // "Gamut Wheel", the lowest mark in the theme's primary colour at the
        // left of the panel under the recipe card, opens the wheel over the
        // middle of the window; Escape closes it again.
        {
            const QColor primary(254, 185, 96);
            QRect label;
            for (int y = frame.height - 1; y >= 0 && label.isNull(); --y) {
                for (int x = 16; x <= 150; ++x) {
                    if (near(QColor(picked.pixel(x, y)), primary, 12)) {
                        label = QRect(x, y - 14, 1, 15);
                        break;
                    }
                }
            }
            QVERIFY2(!label.isNull(), "no Gamut Wheel control under the recipe card");
            for (int y = label.top(); y <= label.bottom(); ++y) {
                for (int x = 16; x <= 150; ++x) {
                    if (near(QColor(picked.pixel(x, y)), primary, 12)) label = label.united(QRect(x, y, 1, 1));
                }
            }
            QVERIFY(clickAt(screen, frame.x + label.center().x(), frame.y + label.center().y()));
            QVERIFY2(app.waitForLog("GamutWheel: ready"), app.log().constData());
            QTest::qWait(kAnimationSettleMs);
            const QRect middle(frame.width / 2 - 100, frame.height / 2 - 100, 200, 200);
            const QImage wheel = screenshot(screen, frame, kScreenshots, QStringLiteral("7a-gamut-wheel"));
            QVERIFY2(changedShare(picked, wheel, middle) > 0.5, "no gamut wheel over the middle of the window");
            QVERIFY(pressKey(screen, window, QStringLiteral("Escape")));
            const QImage closed = waitForScreen(screen, frame, kScreenshots, QStringLiteral("7b-gamut-wheel-closed"),
                                                [&](const QImage& shot) { return changedShare(picked, shot, middle) < 0.02; });
            QVERIFY2(changedShare(picked, closed, middle) < 0.02, "Escape did not close the gamut wheel");
        }

        // A portrait window (within the 1280 × 800 screen) shows the recipes in
        // the bottom sheet instead, raised to 0.4 of the height by the next pick.
        QVERIFY(resizeWindow(screen, window, 720, 780));
        QTRY_VERIFY_WITH_TIMEOUT(windowFrame(screen, window).height == 780, kStepLimitMs);
        frame = windowFrame(screen, window);
        QTest::qWait(kAnimationSettleMs);
        QVERIFY(clickAt(screen, frame.x + 150, frame.y + 150));
        QTRY_VERIFY_WITH_TIMEOUT(app.log().count("recipes for #C89678") == 2, kStepLimitMs);
        QTest::qWait(kAnimationSettleMs);
        const QImage portrait = screenshot(screen, frame, kScreenshots, QStringLiteral("8-portrait-recipes"));
        QCOMPARE(portrait.size(), QSize(720, 780));
        const auto pictureColour = [&](const QColor& c) { return near(c, skin, 4) || near(c, blue, 4); };
        QVERIFY2(shareOf(portrait, QRect(0, 520, 720, 240), pictureColour) < 0.5,
                 "no recipe sheet over the lower part of the picture");
        QVERIFY(shareOf(portrait, QRect(50, 200, 100, 100), [&](const QColor& c) { return near(c, skin, 4); }) > 0.9);

        QVERIFY(requestClose(screen, window));
        QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
    }

    // The filters: the toolbar's button opens the side panel, Notan turns the
    // picture into black and white, and a pick samples those pixels. In a
    // portrait window the same controls sit in a bottom sheet.
    void notanIsShownAndPickedInBothLayouts() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}"});

        // Left half a light skin tone (lightness above 50), right half a deep blue (below).
        const QColor skin(200, 150, 120), blue(40, 60, 140);
        QTemporaryDir configHome;
        const QString photo = configHome.filePath(QStringLiteral("reference.png"));
        QVERIFY(saveTwoHalvesPicture(photo, skin, blue));
        QVERIFY(prepareConfiguration(configHome.path(), server.baseUrl(), {{"last_image_path", photo.toStdString()}}));

        HueloomRun app(screen, configHome.path());
        QVERIFY(app.start());
        QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
        const QString window = findWindow(screen);
        QVERIFY(!window.isEmpty());
        WindowFrame frame = windowFrame(screen, window);
        QTest::qWait(kTitleVisibleAfterMs);
        QVERIFY(clickAt(screen, frame.x + frame.width * 3 / 4, frame.y + frame.height / 2));
        QVERIFY2(app.waitForLog("ColorPickerScreen: opened a 1600 x 1000 picture", kStartLimitMs), app.log().constData());
        QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
        QTest::qWait(kAnimationSettleMs);

        // The left column reads "Settings", "Image filters", "Recipe panel".
        const QImage plain = screenshot(screen, frame, kScreenshots, QStringLiteral("30-before-filters"));
        const QList<QPoint> left = toolbarButtons(plain, skin, false);
        QVERIFY2(left.size() == 3, "the left toolbar column is not settings, filters, recipe panel");
        QVERIFY(clickAt(screen, frame.x + left[1].x(), frame.y + left[1].y()));
        QTest::qWait(kAnimationSettleMs);
        const QImage panel = screenshot(screen, frame, kScreenshots, QStringLiteral("31-filters-panel"));
        QVERIFY2(changedShare(plain, panel, QRect(20, 200, 300, 400)) > 0.3, "no filters panel slid in");

        // The fourth switch, Notan: below the panel's top (139 in a 1.6 window),
        // its 8 margin, the 48 title row and three 56 rows.
        const int notanRowY = 139 + 8 + 48 + 3 * 56 + 28;
        QVERIFY(clickAt(screen, frame.x + 150, frame.y + notanRowY));
        QVERIFY2(app.waitForLog("ImageFilters: notan shown"), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        const QImage notan = screenshot(screen, frame, kScreenshots, QStringLiteral("32-notan"));
        const QRect beside(420, 200, frame.width - 420 - 80, frame.height - 300);
        QVERIFY2(shareOf(notan, beside, [](const QColor& c) { return black(c) || c == QColor(Qt::white); }) > 0.99,
                 "the picture beside the panel is not black and white");
        QVERIFY(shareOf(notan, QRect(440, 300, 150, 300), [](const QColor& c) { return c == QColor(Qt::white); }) > 0.99);
        QVERIFY(shareOf(notan, QRect(800, 300, 300, 300), black) > 0.99);

        // A pick reads the white pixels, not the skin tone under them; its recipe is near white.
        QVERIFY(clickAt(screen, frame.x + 520, frame.y + 450));
        QVERIFY2(app.waitForLog("recipes for #FFFFFF, shown #"), app.log().constData());
        const QByteArray log = app.log();
        const int at = static_cast<int>(log.lastIndexOf("recipes for #FFFFFF, shown #"));
        const QColor shown(QString::fromLatin1(log.mid(at + qstrlen("recipes for #FFFFFF, shown "), 7)));
        QVERIFY2(shown.isValid() && shown.lightnessF() > 0.85, log.mid(at, 40).constData());

        // Portrait: the button opens the bottom sheet, where Notan is the
        // lit switch; a click on its row turns it off and the colours return.
        QVERIFY(resizeWindow(screen, window, 720, 780));
        QTRY_VERIFY_WITH_TIMEOUT(windowFrame(screen, window).height == 780, kStepLimitMs);
        frame = windowFrame(screen, window);
        QTest::qWait(kAnimationSettleMs);
        const QImage portrait = screenshot(screen, frame, kScreenshots, QStringLiteral("33-portrait-notan"));
        // "Image filters", below "Settings" (a portrait window has no recipe panel button).
        QVERIFY(clickAt(screen, frame.x + kToolbarSide + kToolbarCell / 2,
                        frame.y + kToolbarTop + kToolbarStep + kToolbarCell / 2));
        QTest::qWait(kAnimationSettleMs);
        const QImage sheet = screenshot(screen, frame, kScreenshots, QStringLiteral("34-filters-sheet"));
        QVERIFY2(changedShare(portrait, sheet, QRect(0, 500, 720, 250)) > 0.3, "no filters sheet rose");
        int litRowY = -1;
        for (int y = 200; y < frame.height && litRowY < 0; ++y) {
            for (int x = 16; x < 48; ++x) {
                if (amber(QColor(sheet.pixel(x, y)))) {
                    litRowY = y + 12;
                    break;
                }
            }
        }
        QVERIFY2(litRowY > 0, "no lit switch in the filters sheet");
        QVERIFY(clickAt(screen, frame.x + 150, frame.y + litRowY));
        QVERIFY2(app.waitForLog("ImageFilters: none on"), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        const QImage off = screenshot(screen, frame, kScreenshots, QStringLiteral("35-notan-off"));
        QVERIFY2(shareOf(off, QRect(100, 100, 150, 60), [&](const QColor& c) { return near(c, skin, 4); }) > 0.9,
                 "the picture above the sheet did not return to its colours");

        QVERIFY2(!app.log().contains("Binding loop"), app.log().constData());
        QVERIFY(requestClose(screen, window));
        QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
    }

    // Every switch of the filters panel changes the picture and gives it back
    // when switched off; every slider under a switch changes it again.
    void everyFilterSwitchAndSliderChangesThePicture() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}"});

        // Hue across, lightness down, in 20-pixel cells of two shades: every
        // filter has colours, values and edges to change.
        QTemporaryDir configHome;
        const QString photo = configHome.filePath(QStringLiteral("reference.png"));
        QImage picture(1600, 1000, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const bool odd = ((x / 20) + (y / 20)) % 2 == 1;
                const double lightness = 0.05 + 0.9 * y / picture.height();
                picture.setPixelColor(x, y, QColor::fromHslF(x / 1700.0, odd ? 0.8 : 0.4, odd ? lightness * 0.8 : lightness));
            }
        }
        QVERIFY(picture.save(photo));
        QVERIFY(prepareConfiguration(configHome.path(), server.baseUrl(), {{"last_image_path", photo.toStdString()}}));

        HueloomRun app(screen, configHome.path());
        QVERIFY(app.start());
        QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
        const QString window = findWindow(screen);
        QVERIFY(!window.isEmpty());
        const WindowFrame frame = windowFrame(screen, window);
        const QPoint away(frame.x + frame.width - 100, frame.y + frame.height - 40);
        QTest::qWait(kTitleVisibleAfterMs);
        QVERIFY(clickAt(screen, away.x(), away.y()));
        QVERIFY2(app.waitForLog("ColorPickerScreen: opened a 1600 x 1000 picture", kStartLimitMs), app.log().constData());
        QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        // "Image filters", the second control of the left column, below "Settings".
        QVERIFY(clickAt(screen, frame.x + kToolbarSide + kToolbarCell / 2,
                        frame.y + kToolbarTop + kToolbarStep + kToolbarCell / 2));
        QTest::qWait(kAnimationSettleMs);
        const QImage plain = screenshot(screen, frame, kScreenshots, QStringLiteral("40-filters-plain"));
        const QRect beside(420, 120, frame.width - 500, frame.height - 200);
        // The picture is drawn the same way every frame, so any difference is the filter's.
        // Share of every other pixel beside the panel that differs at all.
        const auto changed = [&](const QImage& a, const QImage& b) {
            if (a.size() != b.size()) return 1.0;
            qint64 count = 0, all = 0;
            for (int y = beside.top(); y <= beside.bottom(); y += 2) {
                for (int x = beside.left(); x <= beside.right(); x += 2) {
                    count += near(QColor(a.pixel(x, y)), QColor(b.pixel(x, y)), 2) ? 0 : 1;
                    ++all;
                }
            }
            return static_cast<double>(count) / static_cast<double>(all);
        };
        // Rows below the panel's top (139), its margin (8) and title (48); a
        // slider block under an active switch is 64 high, its track 40 below the row.
        const auto rowY = [](int row) { return 139 + 8 + 48 + 56 * row + 28; };
        const auto sliderY = [&](int row, int slider) { return rowY(row) + 28 + 40 + 64 * slider; };
        const auto settle = [&](const QByteArray& shownLog, qsizetype shownBefore) {
            if (!shownLog.isEmpty()) {
                QTRY_VERIFY_WITH_TIMEOUT(app.log().count(shownLog) > shownBefore, kStepLimitMs);
            }
            QTest::qWait(kAnimationSettleMs + 600);
        };
        struct Row {
            const char* name;
            int row;
            int sliders;
            QByteArray shownLog;  // logged when a pixel filter's picture is shown
        };
        const Row rows[] = {
            {"posterize", 0, 1, {}},
            {"blur", 1, 1, {}},
            {"grayscale", 2, 0, {}},
            {"notan", 3, 1, "ImageFilters: notan shown"},
            {"quantization", 4, 1, "ImageFilters: quantization shown"},
            {"cutout", 5, 2, "ImageFilters: cutout shown"},
            {"geometric cutout", 6, 2, "ImageFilters: geometricCutout shown"},
            {"palette reach", 7, 0, "ImageFilters: paletteReach shown"},
            {"palette preview", 8, 0, "ImageFilters: palettePreview shown"},
            {"paint range", 9, 0, {}},
        };
        for (const Row& row : rows) {
            QImage before = plain;
            qsizetype shown = row.shownLog.isEmpty() ? 0 : app.log().count(row.shownLog);
            QVERIFY(clickAt(screen, frame.x + 150, frame.y + rowY(row.row)));
            settle(row.shownLog, shown);
            QImage after = screenshot(screen, frame, kScreenshots, QStringLiteral("41-%1-on").arg(QLatin1String(row.name)));
            QVERIFY2(changed(before, after) > 0.02, qPrintable(QStringLiteral("%1 changed nothing").arg(QLatin1String(row.name))));
            if (row.shownLog.startsWith("ImageFilters: palette")) {
                QVERIFY2(app.log().contains("% within reach"), app.log().constData());
            }
            for (int slider = 0; slider < row.sliders; ++slider) {
                before = after;
                shown = row.shownLog.isEmpty() ? 0 : app.log().count(row.shownLog);
                // The first slider to its smallest value, a second one to its largest.
                QVERIFY(clickAt(screen, frame.x + (slider == 0 ? 30 : 336), frame.y + sliderY(row.row, slider)));
                settle(row.shownLog, shown);
                after = screenshot(screen, frame, kScreenshots, QStringLiteral("42-%1-slider-%2").arg(QLatin1String(row.name)).arg(slider));
                // A polygon's edges may move only a little, but they move.
                QVERIFY2(changed(before, after) > 0.003,
                         qPrintable(QStringLiteral("slider %1 of %2 changed nothing").arg(slider).arg(QLatin1String(row.name))));
            }
            QVERIFY(clickAt(screen, frame.x + 150, frame.y + rowY(row.row)));
            QTest::qWait(kAnimationSettleMs + 600);
            const QImage off = screenshot(screen, frame, kScreenshots, QStringLiteral("43-%1-off").arg(QLatin1String(row.name)));
            QVERIFY2(changed(plain, off) < 0.001, qPrintable(QStringLiteral("%1 off left the picture changed").arg(QLatin1String(row.name))));
            QCOMPARE(app.process().state(), QProcess::Running);
        }

        QVERIFY2(!app.log().contains("Binding loop"), app.log().constData());
        QVERIFY(requestClose(screen, window));
        QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
    }

    // Before any picture: a click on the invitation opens the file dialog
    // (drawn by Qt inside the window, as there is no desktop dialog under
    // Xvfb); Escape closes it, and it opens again.
    void theEmptyStateOpensTheFileDialog() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}", "application/json", 0, {}});
        QTemporaryDir configHome;
        QVERIFY(prepareConfiguration(configHome.path(), server.baseUrl(), nlohmann::json::object()));

        HueloomRun app(screen, configHome.path());
        QVERIFY(app.start());
        QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
        const QString window = findWindow(screen);
        QVERIFY(!window.isEmpty());
        const WindowFrame frame = windowFrame(screen, window);
        QTest::qWait(kTitleVisibleAfterMs);
        const QPoint centre(frame.x + frame.width / 2, frame.y + frame.height / 2);
        QVERIFY(clickAt(screen, centre.x(), centre.y()));
        QVERIFY2(app.waitForLog("Navigator: showing ColorPickerScreen"), app.log().constData());
        QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        const QImage empty = screenshot(screen, frame, kScreenshots, QStringLiteral("9-empty-state"));
        const QRect middle(frame.width / 4, frame.height / 4, frame.width / 2, frame.height / 2);

        for (int opening = 1; opening <= 2; ++opening) {
            QVERIFY(clickAt(screen, centre.x(), centre.y()));
            QTRY_VERIFY2_WITH_TIMEOUT(app.log().count("FileDialogService: dialog opened") == opening,
                                      app.log().constData(), kStepLimitMs);
            QTest::qWait(kAnimationSettleMs);
            const QImage dialog = screenshot(screen, frame, kScreenshots, QStringLiteral("10-file-dialog"));
            QVERIFY2(changedShare(empty, dialog, middle) > 0.2, "no file dialog over the empty state");
            QVERIFY(pressKey(screen, window, QStringLiteral("Escape")));
            QTRY_VERIFY2_WITH_TIMEOUT(app.log().count("FileDialogService: cancelled") == opening,
                                      app.log().constData(), kStepLimitMs);
            QCOMPARE(app.process().state(), QProcess::Running);
        }
        QTest::qWait(kAnimationSettleMs);
        const QImage closed = screenshot(screen, frame, kScreenshots, QStringLiteral("11-file-dialog-closed"));
        QVERIFY2(changedShare(empty, closed, middle) < 0.02, "the file dialog did not go away");
        QVERIFY2(!app.log().contains("cannot create the dialog"), app.log().constData());
        QVERIFY2(!app.log().contains("Binding loop"), app.log().constData());

        QVERIFY(requestClose(screen, window));
        QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
    }

    // Every control the main screen shows, clicked once: the program keeps
    // running and something visible answers (the file dialog, a panel, the
    // card). Controls whose feature is not built yet must still not crash.
    // The card rates in emoji, which must be drawn in colour; Tab puts a
    // visible ring on a toolbar control; the log holds no binding loop.
    void everyControlOfTheMainScreenAnswersAClick() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}", "application/json", 0, {}});

        const QColor skin(200, 150, 120);
        QTemporaryDir configHome;
        const QString photo = configHome.filePath(QStringLiteral("reference.png"));
        QVERIFY(saveTwoHalvesPicture(photo, skin, skin));
        QVERIFY(prepareConfiguration(configHome.path(), server.baseUrl(),
                                     {{"last_image_path", photo.toStdString()}, {"quality_display_mode", "emoji"}}));

        HueloomRun app(screen, configHome.path());
        QVERIFY(app.start());
        QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
        const QString window = findWindow(screen);
        QVERIFY(!window.isEmpty());
        const WindowFrame frame = windowFrame(screen, window);
        const QPoint away(frame.x + frame.width * 3 / 4, frame.y + frame.height / 2);
        const auto moveAway = [&] {
            runTool(screen, QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QString::number(away.x()), QString::number(away.y())});
        };
        const auto stillRunning = [&] { return app.process().state() == QProcess::Running; };
        QTest::qWait(kTitleVisibleAfterMs);
        QVERIFY(clickAt(screen, away.x(), away.y()));
        QVERIFY2(app.waitForLog("ColorPickerScreen: opened a 1600 x 1000 picture", kStartLimitMs), app.log().constData());
        QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
        QTest::qWait(kAnimationSettleMs);

        // The toolbar's controls, found over the plain picture before any panel opens.
        const QImage plain = screenshot(screen, frame, kScreenshots, QStringLiteral("12-toolbar"));
        QList<QPoint> buttons = toolbarButtons(plain, skin, false);
        const int leftCount = static_cast<int>(buttons.size());
        buttons += toolbarButtons(plain, skin, true);
        QVERIFY2(leftCount >= 1 && buttons.size() > leftCount, "no toolbar controls found on either side");

        // A pick: the side panel with its card.
        QVERIFY(clickAt(screen, away.x(), away.y()));
        QVERIFY2(app.waitForLog("recipes for #C89678"), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        QImage card = screenshot(screen, frame, kScreenshots, QStringLiteral("13-card-emoji"));

        // The card's banner shows the picked colour itself on its left half (its
        // label sits further right); the panel around it is the blurred,
        // darkened picture.
        int bannerTop = -1, bannerBottom = -1;
        for (int y = 150; y < frame.height - 100; ++y) {
            const bool target = near(QColor(card.pixel(56, y)), skin, 3) && near(QColor(card.pixel(70, y)), skin, 3);
            if (target && bannerTop < 0) bannerTop = y;
            if (!target && bannerTop >= 0) {
                bannerBottom = y;
                break;
            }
        }
        QVERIFY2(bannerTop > 0 && bannerBottom - bannerTop > 60,
                 qPrintable(QStringLiteral("no colour banner on the card (%1..%2)").arg(bannerTop).arg(bannerBottom)));
        // Header row: the palette chip on the left, the rating on the right, 12 below the banner.
        const int headerY = bannerBottom + 12 + 14;
        const QRect rating(292, headerY - 14, 60, 28);
        QVERIFY2(shareOf(card, rating, colourful) > 0.05, "the emoji rating is not drawn in colour");

        // The rating: a tap shows the colour difference as a number.
        QVERIFY(clickAt(screen, frame.x + 330, frame.y + headerY));
        moveAway();
        QTest::qWait(400);
        const QImage deltaE = screenshot(screen, frame, kScreenshots, QStringLiteral("14-card-delta-e"));
        QVERIFY2(changedShare(card, deltaE, rating) > 0.05, "tapping the rating changed nothing");
        QVERIFY(stillRunning());
        // The palette chip opens the palette builder; Esc closes it again.
        QVERIFY(clickAt(screen, frame.x + 70, frame.y + headerY));
        QVERIFY2(app.waitForLog("PaletteBuilder: opened"), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        QVERIFY(pressKey(screen, window, QStringLiteral("Escape")));
        moveAway();
        QTest::qWait(kAnimationSettleMs);
        QVERIFY(stillRunning());

        // The alternatives: the centre swatch has the primary (light amber)
        // border. The "Gamut Wheel" control, the lowest mark in that colour,
        // is left out of the search.
        card = screenshot(screen, frame, kScreenshots, QStringLiteral("15-card-swatches"));
        const auto amberMark = [](const QColor& c) {
            return c.red() > 200 && c.green() > 140 && c.green() < 215 && c.blue() < 150;
        };
        QRect below(48, headerY + 20, 300, frame.height - headerY - 40);
        for (int y = below.bottom(); y >= below.top(); --y) {
            if (shareOf(card, QRect(below.left(), y, below.width(), 1), amberMark) > 0) {
                below.setBottom(y - 16);  // above the control's letters
                break;
            }
        }
        int sumX = 0, sumY = 0, hits = 0;
        for (int y = below.top(); y <= below.bottom(); ++y) {
            for (int x = below.left(); x <= below.right(); ++x) {
                const QColor c(card.pixel(x, y));
                if (amberMark(c)) {
                    sumX += x;
                    sumY += y;
                    ++hits;
                }
            }
        }
        QVERIFY2(hits > 20, "no swatch row with a centre swatch on the card");
        const QPoint centreSwatch(sumX / hits, sumY / hits);
        const QRect mixHalf(200, bannerTop + 4, 130, bannerBottom - bannerTop - 30);
        bool selectionMoved = false;
        for (const int offset : {-32, 0, 32}) {
            const QImage before = screenshot(screen, frame, kScreenshots, QStringLiteral("16-before-swatch"));
            QVERIFY(clickAt(screen, frame.x + centreSwatch.x() + offset, frame.y + centreSwatch.y()));
            moveAway();
            QTest::qWait(kAnimationSettleMs);
            QVERIFY(stillRunning());
            const QImage after = screenshot(screen, frame, kScreenshots, QStringLiteral("17-after-swatch"));
            selectionMoved = selectionMoved || changedShare(before, after, mixHalf) > 0.5;
        }
        QVERIFY2(selectionMoved, "tapping the alternative swatches never showed another match");

        // Each toolbar control.
        int dialogs = 0, leftChanges = 0, builderOpenings = 0;
        for (int i = 0; i < buttons.size(); ++i) {
            const QImage before = screenshot(screen, frame, kScreenshots, QStringLiteral("18-before-button-%1").arg(i));
            const qsizetype opened = app.log().count("FileDialogService: dialog opened");
            const qsizetype builders = app.log().count("PaletteBuilder: opened");
            QVERIFY(clickAt(screen, frame.x + buttons[i].x(), frame.y + buttons[i].y()));
            moveAway();
            QTest::qWait(kAnimationSettleMs);
            QVERIFY2(stillRunning(), qPrintable(QStringLiteral("the program ended after toolbar control %1").arg(i)));
            const QImage after = screenshot(screen, frame, kScreenshots, QStringLiteral("19-after-button-%1").arg(i));
            if (app.log().count("PaletteBuilder: opened") > builders) {
                // The palette builder covers the window; Esc closes it with nothing changed.
                ++builderOpenings;
                QVERIFY2(changedShare(before, after, after.rect()) > 0.5, "the palette builder is not drawn");
                QVERIFY(pressKey(screen, window, QStringLiteral("Escape")));
                QTest::qWait(kAnimationSettleMs);
                const QImage closedBuilder = screenshot(screen, frame, kScreenshots, QStringLiteral("19-builder-closed-%1").arg(i));
                QVERIFY2(changedShare(before, closedBuilder, QRect(frame.width / 2, 200, frame.width / 2 - 80, 300)) < 0.05,
                         "Esc did not close the palette builder");
            } else if (app.log().count("FileDialogService: dialog opened") > opened) {
                ++dialogs;
                QVERIFY2(changedShare(before, after, QRect(frame.width / 4, frame.height / 4, frame.width / 2,
                                                           frame.height / 2)) > 0.2,
                         "the file dialog is not drawn");
                const qsizetype cancelled = app.log().count("FileDialogService: cancelled");
                QVERIFY(pressKey(screen, window, QStringLiteral("Escape")));
                QTRY_VERIFY2_WITH_TIMEOUT(app.log().count("FileDialogService: cancelled") > cancelled,
                                          app.log().constData(), kStepLimitMs);
                QTest::qWait(kAnimationSettleMs);
            } else if (i < leftCount && changedShare(before, after, after.rect()) > 0.01) {
                ++leftChanges;
            }
            QVERIFY(stillRunning());
        }
        QVERIFY2(dialogs >= 1, "no toolbar control opened the file dialog");
        QVERIFY2(builderOpenings == 1, "the palette builder was not opened by exactly one toolbar control");
        // The lightning made a palette from the picture and said so.
        QVERIFY2(app.log().contains("ImageAnalysis: Image Palette created"), app.log().constData());
        QVERIFY2(leftChanges >= 1, "no control of the left column opened or closed a panel");
        // Escape closes the side panel the toolbar's clicks left open (the settings).
        QVERIFY(pressKey(screen, window, QStringLiteral("Escape")));
        QTest::qWait(kAnimationSettleMs);

        // Tab walks the focus onto the toolbar, with a visible ring, and on to the next control.
        const auto ringedControl = [&](const QString& name) {
            const QImage focused = screenshot(screen, frame, kScreenshots, name);
            for (int i = 0; i < buttons.size(); ++i) {
                const QRect cell(buttons[i].x() - 28, buttons[i].y() - 28, 56, 56);
                if (shareOf(focused, cell, accentColour) > 0.03) return i;
            }
            return -1;
        };
        int ringed = -1;
        for (int press = 0; press < 8 && ringed < 0; ++press) {
            QVERIFY(pressKey(screen, window, QStringLiteral("Tab")));
            QTest::qWait(300);
            ringed = ringedControl(QStringLiteral("20-focus-ring"));
        }
        QVERIFY2(ringed >= 0, "Tab shows no focus ring on a toolbar control");
        if (buttons.size() > 1 && ringed + 1 < buttons.size()) {
            QVERIFY(pressKey(screen, window, QStringLiteral("Tab")));
            QTest::qWait(300);
            QCOMPARE(ringedControl(QStringLiteral("21-focus-ring-next")), ringed + 1);
        }
        QVERIFY(stillRunning());

        QVERIFY2(!app.log().contains("Binding loop"), app.log().constData());
        QVERIFY2(!app.log().contains("cannot create the dialog"), app.log().constData());
        QVERIFY(requestClose(screen, window));
        QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().exitCode(), 0);
    }

    // The settings panel: the sample radius set to 10 and the rating to
    // emoji are stored at once, and after a restart the panel shows both;
    // then "Sign in" signs in against the loopback service, which keeps the
    // session (never the password) in the preferences.
    void settingsAreKeptAcrossARestart() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.setHandler([](const hueloom::testing::HttpRequest& request) {
            if (request.path == "/auth/login") {
                return HttpResponse{200,
                                    "{\"token\": \"tok-e2e-0123456789\", \"user\": {\"id\": \"u-7\", "
                                    "\"email\": \"ada@example.org\", \"provider\": \"password\"}}",
                                    "application/json", 0, {}};
            }
            return HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}", "application/json", 0, {}};
        });
        const QColor skin(200, 150, 120);
        QTemporaryDir configHome;
        const QString photo = configHome.filePath(QStringLiteral("reference.png"));
        QVERIFY(saveTwoHalvesPicture(photo, skin, skin));
        QVERIFY(prepareConfiguration(configHome.path(), server.baseUrl(), {{"last_image_path", photo.toStdString()}}));

        // The settings panel's content lies 16 in from either side of its 360.
        constexpr int kContentLeft = 16, kContentRight = 344;
        const auto openSettings = [&](HueloomRun& app, const QString& name, QString& window, WindowFrame& frame) {
            QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
            window = findWindow(screen);
            QVERIFY(!window.isEmpty());
            frame = windowFrame(screen, window);
            QTest::qWait(kTitleVisibleAfterMs);
            QVERIFY(clickAt(screen, frame.x + frame.width * 3 / 4, frame.y + frame.height / 2));
            QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
            // The mixes may come from the cache before the picture is decoded.
            QVERIFY2(app.waitForLog("ColorPickerScreen: opened a 1600 x 1000 picture", kStartLimitMs), app.log().constData());
            QTest::qWait(kAnimationSettleMs);
            const QList<QPoint> left = toolbarButtons(screenshot(screen, frame, kScreenshots, name + QStringLiteral("-toolbar")), skin, false);
            // "Settings", then "Image filters" and the recipe panel's button.
            QCOMPARE(left.size(), 3);
            QVERIFY(clickAt(screen, frame.x + left[0].x(), frame.y + left[0].y()));
            QTest::qWait(kAnimationSettleMs);
        };

        QList<QRect> before;
        {
            HueloomRun app(screen, configHome.path());
            QVERIFY(app.start());
            QString window;
            WindowFrame frame;
            openSettings(app, QStringLiteral("22-settings"), window, frame);
            if (QTest::currentTestFailed()) return;
            const QImage opened = screenshot(screen, frame, kScreenshots, QStringLiteral("22-settings-open"));
            before = selectedSegments(opened, kContentLeft, kContentRight);
            QVERIFY2(before.size() == 2, "the settings panel shows no radius and rating choices");
            // Radius 1 and stars are selected: the first of four, the first of two.
            const int width = kContentRight - kContentLeft;
            QVERIFY(before[0].center().x() < kContentLeft + width / 4);
            QVERIFY(before[1].center().x() < kContentLeft + width / 2);

            QVERIFY(clickAt(screen, frame.x + kContentLeft + width * 5 / 8, frame.y + before[0].center().y()));
            QVERIFY(clickAt(screen, frame.x + kContentLeft + width * 3 / 4, frame.y + before[1].center().y()));
            QTRY_VERIFY_WITH_TIMEOUT(storedPreferences(configHome.path()).value("sampling_radius", 0) == 10, kStepLimitMs);
            QTRY_VERIFY_WITH_TIMEOUT(storedPreferences(configHome.path()).value("quality_display_mode", "") == "emoji",
                                     kStepLimitMs);
            QVERIFY(requestClose(screen, window));
            QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
        }
        {
            HueloomRun app(screen, configHome.path());
            QVERIFY(app.start());
            QString window;
            WindowFrame frame;
            openSettings(app, QStringLiteral("23-settings-again"), window, frame);
            if (QTest::currentTestFailed()) return;
            const QImage reopened = screenshot(screen, frame, kScreenshots, QStringLiteral("23-settings-kept"));
            const QList<QRect> after = selectedSegments(reopened, kContentLeft, kContentRight);
            QVERIFY2(after.size() == 2, "the settings panel shows no radius and rating choices");
            const int width = kContentRight - kContentLeft;
            // "10" is the third of four segments; "Emoji" the second of two.
            QVERIFY2(after[0].center().x() > kContentLeft + width / 2 && after[0].center().x() < kContentLeft + width * 3 / 4,
                     "the sample radius 10 was not kept");
            QVERIFY2(after[1].center().x() > kContentLeft + width / 2, "the emoji rating was not kept");

            // "Sign in" sits at the right of the account row, this far above the radius choice.
            constexpr int kSignInAboveRadius = 261;
            const QPoint signIn(300, after[0].top() - kSignInAboveRadius);
            QVERIFY(clickAt(screen, frame.x + signIn.x(), frame.y + signIn.y()));
            QTest::qWait(kAnimationSettleMs);
            const QImage dialog = screenshot(screen, frame, kScreenshots, QStringLiteral("24-sign-in-dialog"));
            QVERIFY2(changedShare(reopened, dialog, QRect(frame.width / 3, frame.height / 3, frame.width / 3,
                                                          frame.height / 3)) > 0.2,
                     "no sign-in dialog");
            // The e-mail field has the keyboard; Tab moves on to the password, Return sends.
            bool typed = false;
            runTool(screen, QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("ada@example.org")}, &typed);
            QVERIFY(typed && pressKey(screen, window, QStringLiteral("Tab")));
            runTool(screen, QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("pw-Sekrit-4711")}, &typed);
            QVERIFY(typed && pressKey(screen, window, QStringLiteral("Return")));
            QTRY_VERIFY_WITH_TIMEOUT(storedPreferences(configHome.path()).value("session_token", "") == "tok-e2e-0123456789",
                                     kStepLimitMs);
            const nlohmann::json stored = storedPreferences(configHome.path());
            QCOMPARE(QString::fromStdString(stored.value("user_email", std::string())), QStringLiteral("ada@example.org"));
            QCOMPARE(QString::fromStdString(stored.value("user_provider", std::string())), QStringLiteral("password"));
            QCOMPARE(QString::fromStdString(stored.value("user_id", std::string())), QStringLiteral("u-7"));
            const auto login = std::find_if(server.requests().begin(), server.requests().end(),
                                            [](const auto& request) { return request.path == "/auth/login"; });
            QVERIFY(login != server.requests().end());
            QVERIFY(login->body.contains("pw-Sekrit-4711"));
            QTest::qWait(kAnimationSettleMs);
            const QImage signedIn = screenshot(screen, frame, kScreenshots, QStringLiteral("25-signed-in"));
            QVERIFY2(changedShare(dialog, signedIn, QRect(frame.width / 3, frame.height / 3, frame.width / 3,
                                                          frame.height / 3)) > 0.2,
                     "the sign-in dialog did not close");
            QVERIFY2(!app.log().contains("pw-Sekrit-4711") && !app.log().contains("tok-e2e-0123456789"),
                     app.log().constData());
            QFile preferencesFile(configHome.path() + QStringLiteral("/hueloom/preferences.json"));
            QVERIFY(preferencesFile.open(QIODevice::ReadOnly));
            QVERIFY(!preferencesFile.readAll().contains("pw-Sekrit-4711"));
            QVERIFY2(!app.log().contains("Binding loop"), app.log().constData());
            QVERIFY(requestClose(screen, window));
            QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
        }
    }

    // Signed in, a pick and "Ask Hueloom" in the toolbar's middle: the
    // loopback service is asked for the picked colour with the session, and
    // its advice appears as a card under the recipe. Then the settings'
    // "Show AI Buttons" switched off takes the button away, and it is stored.
    void askHueloomShowsTheAiCardAndTheSettingHidesTheButton() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.setHandler([](const hueloom::testing::HttpRequest& request) {
            if (request.path == "/recipe") {
                return HttpResponse{200,
                                    R"({"suggestions": [{"name": "Ultramarine Blue", "reason": "deepens the blue"},)"
                                    R"( {"name": "Titanium White", "reason": "lifts the value"}], "note": "Add the white last."})",
                                    "application/json", 500, {}};
            }
            return HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}", "application/json", 0, {}};
        });
        const QColor skin(200, 150, 120);
        const QColor blue(40, 60, 140);
        QTemporaryDir configHome;
        const QString photo = configHome.filePath(QStringLiteral("reference.png"));
        QVERIFY(saveTwoHalvesPicture(photo, skin, blue));
        QVERIFY(prepareConfiguration(configHome.path(), server.baseUrl(),
                                     {{"last_image_path", photo.toStdString()},
                                      {"session_token", "tok-e2e-ai-31415"},
                                      {"user_email", "ada@example.org"},
                                      {"user_provider", "password"},
                                      {"user_id", "u-9"}}));

        HueloomRun app(screen, configHome.path());
        QVERIFY(app.start());
        QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
        const QString window = findWindow(screen);
        QVERIFY(!window.isEmpty());
        const WindowFrame frame = windowFrame(screen, window);
        const QPoint away(frame.x + frame.width * 3 / 4, frame.y + frame.height / 2);
        QTest::qWait(kTitleVisibleAfterMs);
        QVERIFY(clickAt(screen, away.x(), away.y()));
        QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
        QTest::qWait(kAnimationSettleMs);

        // The button's box in the primary tone, centred between the toolbar's columns.
        const QRect askArea(frame.width / 2 - 50, kToolbarTop, 100, 40);
        const QImage plain = screenshot(screen, frame, kScreenshots, QStringLiteral("30-ask-hueloom"));
        QVERIFY2(shareOf(plain, askArea, primaryTone) > 0.3, "no Ask Hueloom button in the toolbar's middle");

        // A pick on the blue half, then the button.
        QVERIFY(clickAt(screen, away.x(), away.y()));
        QVERIFY2(app.waitForLog("recipes for #283C8C"), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        const QImage picked = screenshot(screen, frame, kScreenshots, QStringLiteral("31-picked"));
        QVERIFY(clickAt(screen, frame.x + frame.width / 2, frame.y + kToolbarTop + 20));
        QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty() && server.requests().last().path == "/recipe", kStepLimitMs);
        const hueloom::testing::HttpRequest asked = server.requests().last();
        QCOMPARE(asked.headers.value("authorization"), QByteArray("Bearer tok-e2e-ai-31415"));
        const nlohmann::json body = nlohmann::json::parse(asked.body.toStdString());
        QCOMPARE(QString::fromStdString(body.value("targetHex", std::string())), QStringLiteral("#283C8C"));
        QVERIFY(body.contains("mixHex") && body["palette"].is_array() && !body["palette"].empty());

        QVERIFY2(app.waitForLog("AiRecipe: 2 suggestions shown"), app.log().constData());
        // The recipe side panel: the card's opaque surface added under the recipe.
        const QRect panel(16, 100, 330, frame.height - 110);
        const auto cardSurface = [](const QColor& c) { return near(c, QColor(0x2A, 0x26, 0x24), 6); };
        const double surfaceBefore = shareOf(picked, panel, cardSurface);
        QImage card;
        double surfaceAfter = 0;
        const bool drawn = QTest::qWaitFor(
            [&] {
                card = screenshot(screen, frame, kScreenshots, QStringLiteral("32-ai-card"));
                surfaceAfter = shareOf(card, panel, cardSurface);
                return surfaceAfter > surfaceBefore + 0.08;
            },
            kStepLimitMs);
        QVERIFY2(drawn,
                 qPrintable(QStringLiteral("no AI card drawn (card surface %1 -> %2)").arg(surfaceBefore).arg(surfaceAfter)));
        QVERIFY2(changedShare(picked, card, panel) > 0.03, "nothing appeared in the recipe panel");
        QVERIFY2(!app.log().contains("tok-e2e-ai-31415"), app.log().constData());

        // "Show AI Buttons" in the settings: its switch is on (the accent) just
        // below the quality rating's choice.
        const QList<QPoint> left = toolbarButtons(card, skin, false);
        QVERIFY(!left.isEmpty());
        QVERIFY(clickAt(screen, frame.x + left[0].x(), frame.y + left[0].y()));
        // Looked at once the panel has slid fully in (on a busy machine that takes a while).
        constexpr int kContentLeft = 16, kContentRight = 344;
        QImage settings;
        QList<QRect> segments;
        const bool settled = QTest::qWaitFor(
            [&] {
                settings = screenshot(screen, frame, kScreenshots, QStringLiteral("33-settings"));
                segments = selectedSegments(settings, kContentLeft, kContentRight);
                return segments.size() == 2 && segments[0].left() >= kContentLeft - 2;
            },
            kStepLimitMs);
        QVERIFY2(settled, "the settings panel shows no radius and rating choices");
        const QRect switchArea(kContentRight - 80, segments[1].bottom(), 80, 90);
        int sumX = 0, sumY = 0, hits = 0;
        for (int y = switchArea.top(); y <= switchArea.bottom(); ++y) {
            for (int x = switchArea.left(); x <= switchArea.right(); ++x) {
                if (!accentColour(QColor(settings.pixel(x, y)))) continue;
                sumX += x;
                sumY += y;
                ++hits;
            }
        }
        QVERIFY2(hits > 20, "no switched-on AI buttons switch below the rating");
        QVERIFY(clickAt(screen, frame.x + sumX / hits, frame.y + sumY / hits));
        QTRY_VERIFY_WITH_TIMEOUT(storedPreferences(configHome.path()).value("show_ai_buttons", true) == false, kStepLimitMs);
        QVERIFY(pressKey(screen, window, QStringLiteral("Escape")));
        QTest::qWait(kAnimationSettleMs);
        const QImage hidden = screenshot(screen, frame, kScreenshots, QStringLiteral("34-ai-buttons-hidden"));
        QVERIFY2(shareOf(hidden, askArea, primaryTone) < 0.02, "Ask Hueloom is still shown");

        QVERIFY2(!app.log().contains("Binding loop"), app.log().constData());
        QVERIFY(requestClose(screen, window));
        QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
    }

    // Choosing the paints: the builder's "Load Palette" list loads the
    // Landscape preset, whose Ultramarine Blue then mixes a picked sky; a
    // palette created in the builder is the one in use after a restart, with
    // all its paints.
    void aChosenPaletteMixesThePickAndAMadeOneSurvivesARestart() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways(HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}"});

        // Left half a warm skin tone, right half a light sky blue.
        const QColor skin(200, 150, 120), sky(110, 160, 220);
        QTemporaryDir configHome;
        const QString photo = configHome.filePath(QStringLiteral("reference.png"));
        QVERIFY(saveTwoHalvesPicture(photo, skin, sky));
        QVERIFY(prepareConfiguration(configHome.path(), server.baseUrl(), {{"last_image_path", photo.toStdString()}}));

        WindowFrame frame;
        {
            HueloomRun app(screen, configHome.path());
            QVERIFY(app.start());
            QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
            const QString window = findWindow(screen);
            QVERIFY(!window.isEmpty());
            frame = windowFrame(screen, window);
            QTest::qWait(kTitleVisibleAfterMs);
            QVERIFY(clickAt(screen, frame.x + frame.width / 4, frame.y + frame.height / 2));
            QVERIFY2(app.waitForLog("palette in use: Zorn (4 paints)", kStartLimitMs), app.log().constData());
            QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
            QTest::qWait(kAnimationSettleMs);

            // The palette button: the second control of the right column.
            const QPoint paletteButton(frame.width - kToolbarSide - kToolbarCell / 2,
                                       kToolbarTop + kToolbarStep + kToolbarCell / 2);
            QVERIFY(clickAt(screen, frame.x + paletteButton.x(), frame.y + paletteButton.y()));
            QVERIFY2(app.waitForLog("PaletteBuilder: opened"), app.log().constData());
            QTest::qWait(kAnimationSettleMs);
            screenshot(screen, frame, kScreenshots, QStringLiteral("30-palette-builder"));
            // "Load Palette" in the header, then the Landscape row of the presets.
            QVERIFY(clickAt(screen, frame.x + frame.width - 207, frame.y + 119));
            QTest::qWait(kAnimationSettleMs);
            screenshot(screen, frame, kScreenshots, QStringLiteral("31-palette-list"));
            QVERIFY(clickAt(screen, frame.x + frame.width / 2 - 142, frame.y + frame.height / 2 + 105));
            QVERIFY2(app.waitForLog("PaletteBuilder: selected landscape"), app.log().constData());
            QTRY_VERIFY_WITH_TIMEOUT(app.log().count("mixes ready") >= 2, kStartLimitMs);
            QTest::qWait(kAnimationSettleMs);

            // The sky: its recipe holds Ultramarine Blue (113), which Zorn has not.
            QVERIFY(clickAt(screen, frame.x + frame.width * 3 / 4, frame.y + frame.height / 2));
            QVERIFY2(app.waitForLog("recipes for #6EA0DC"), app.log().constData());
            QVERIFY2(app.waitForLog("shown recipe of paints"), app.log().constData());
            const QByteArray afterPick = app.log().mid(app.log().lastIndexOf("shown recipe of paints"));
            const QByteArray recipeLine = afterPick.left(afterPick.indexOf('\n'));
            QVERIFY2(recipeLine.contains(" 113"), recipeLine.constData());
            screenshot(screen, frame, kScreenshots, QStringLiteral("32-sky-recipe"));

            // A palette of one's own: the builder opens on Landscape's eight paints;
            // "Create Palette" asks for the name, Enter creates it.
            QVERIFY(clickAt(screen, frame.x + paletteButton.x(), frame.y + paletteButton.y()));
            QTRY_VERIFY_WITH_TIMEOUT(app.log().count("PaletteBuilder: opened") == 2, kStepLimitMs);
            QTest::qWait(kAnimationSettleMs);
            QVERIFY(clickAt(screen, frame.x + frame.width / 2, frame.y + frame.height - 63));
            QTest::qWait(kAnimationSettleMs);
            bool typed = false;
            runTool(screen, QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("Sky Study")}, &typed);
            QVERIFY(typed);
            screenshot(screen, frame, kScreenshots, QStringLiteral("33-palette-name"));
            QVERIFY(pressKey(screen, window, QStringLiteral("Return")));
            QVERIFY2(app.waitForLog("PaletteBuilder: saved Sky Study (8 paints)"), app.log().constData());
            QTRY_VERIFY_WITH_TIMEOUT(app.log().count("mixes ready") >= 3, kStartLimitMs);

            QVERIFY(requestClose(screen, window));
            QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
            QVERIFY2(!app.log().contains("Binding loop"), app.log().constData());
        }

        // The next start opens with the made palette, all eight paints there.
        HueloomRun again(screen, configHome.path());
        QVERIFY(again.start());
        QVERIFY2(again.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), again.log().constData());
        const QString window = findWindow(screen);
        QVERIFY(!window.isEmpty());
        QTest::qWait(kTitleVisibleAfterMs);
        QVERIFY(clickAt(screen, frame.x + frame.width / 4, frame.y + frame.height / 2));
        QVERIFY2(again.waitForLog("palette in use: Sky Study (8 paints)", kStartLimitMs), again.log().constData());
        QFile stored(configHome.filePath(QStringLiteral("hueloom/preferences.json")));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const auto preferences = nlohmann::json::parse(stored.readAll().toStdString());
        const auto palettes = nlohmann::json::parse(preferences.at("amr_custom_palettes").get<std::string>());
        QCOMPARE(palettes.size(), std::size_t{1});
        QCOMPARE(palettes[0].at("name").get<std::string>(), std::string("Sky Study"));
        QCOMPARE(palettes[0].at("paintCodes").size(), std::size_t{8});
        QCOMPARE(preferences.at("selected_palette_id").get<std::string>(), palettes[0].at("id").get<std::string>());
        QVERIFY(requestClose(screen, window));
        QVERIFY2(again.waitForExit(kCloseWaitMs), again.log().constData());
    }

    // Signed in, a pick, the mentor: a suggested question is answered piece by
    // piece, the answer is bookmarked and shows in the Notes tab; after a
    // restart the recipe's "Saved notes" opens the notes sheet with it.
    void theMentorAnswersAChipQuestionAndItsNoteOutlivesARestart() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.setHandler([](const hueloom::testing::HttpRequest& request) {
            if (request.path == "/mentor") return streamedMentorAnswer();
            return HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}", "application/json", 0, {}};
        });
        const QColor skin(200, 150, 120);
        QTemporaryDir configHome;
        const QString photo = configHome.filePath(QStringLiteral("reference.png"));
        QVERIFY(saveTwoHalvesPicture(photo, skin, skin));
        QVERIFY(prepareConfiguration(configHome.path(), server.baseUrl(),
                                     {{"last_image_path", photo.toStdString()},
                                      {"session_token", "tok-e2e-mentor-0123456789"},
                                      {"user_email", "ada@example.org"},
                                      {"user_provider", "password"},
                                      {"user_id", "u-7"}}));

        const auto startAndPick = [&](HueloomRun& app, QString& window, WindowFrame& frame) {
            QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
            window = findWindow(screen);
            QVERIFY(!window.isEmpty());
            frame = windowFrame(screen, window);
            QTest::qWait(kTitleVisibleAfterMs);
            QVERIFY(clickAt(screen, frame.x + frame.width * 3 / 4, frame.y + frame.height / 2));
            QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
            QTest::qWait(kAnimationSettleMs);
            QVERIFY(clickAt(screen, frame.x + frame.width * 3 / 4, frame.y + frame.height / 2));
            QVERIFY2(app.waitForLog("recipes for #C89678"), app.log().constData());
            QTest::qWait(kAnimationSettleMs);
        };

        {
            HueloomRun app(screen, configHome.path());
            QVERIFY(app.start());
            QString window;
            WindowFrame frame;
            startAndPick(app, window, frame);
            if (QTest::currentTestFailed()) return;

            // The right column: "Load new image", "Customize palette", the palette from the picture, the mentor.
            const QImage picked = screenshot(screen, frame, kScreenshots, QStringLiteral("40-mentor-button"));
            const QList<QPoint> right = toolbarButtons(picked, skin, true);
            QCOMPARE(right.size(), 4);
            QVERIFY(clickAt(screen, frame.x + right[3].x(), frame.y + right[3].y()));

            // The sheet's dark surface rises to a quarter of the height.
            const int sheetTop = qRound(frame.height * (1 - kMentorSheetSize));
            const int listTop = sheetTop + kMentorContentBelowSheetTop;
            const QImage opened = waitForScreen(screen, frame, kScreenshots, QStringLiteral("41-mentor-open"), [&](const QImage& shot) {
                return dark(QColor(shot.pixel(frame.width - 4, sheetTop + 14)));
            });
            QVERIFY2(dark(QColor(opened.pixel(frame.width - 4, sheetTop + 14))), "the mentor sheet did not open");
            QTest::qWait(kAnimationSettleMs);
            const QImage settled = screenshot(screen, frame, kScreenshots, QStringLiteral("41-mentor-open"));
            const QColor sheetColour(settled.pixel(frame.width - 4, sheetTop + 14));
            const QColor bubbleColour(settled.pixel(kChatProbeX, listTop + 12));
            QVERIFY2(!near(sheetColour, bubbleColour, 6), "no greeting bubble at the top of the chat");
            const auto isBubble = [&](const QColor& c) { return near(c, bubbleColour, 6); };
            const auto isSheet = [&](const QColor& c) { return near(c, sheetColour, 6); };
            // Below the greeting, the first thing on the probe line is the first chip's outline.
            const QList<QPair<int, int>> greeting = runsDown(settled, kChatProbeX, listTop, frame.height - 1, isBubble);
            QVERIFY(!greeting.isEmpty());
            const QList<QPair<int, int>> drawn = runsDown(settled, kChatProbeX, greeting[0].second + 1, frame.height - 1,
                                                          [&](const QColor& c) { return !isSheet(c); });
            QVERIFY2(!drawn.isEmpty(), "no question chips under the greeting");
            const int chipMiddle = drawn[0].first + 18;
            QVERIFY(clickAt(screen, frame.x + kChatProbeX + 40, frame.y + chipMiddle));
            const auto mentorRequest = [&] {
                return std::find_if(server.requests().cbegin(), server.requests().cend(),
                                    [](const auto& request) { return request.path == "/mentor"; });
            };
            const bool asked = QTest::qWaitFor([&] { return mentorRequest() != server.requests().cend(); }, kStepLimitMs);
            QVERIFY2(asked, qPrintable(QStringLiteral("no question after a click at y %1:\n").arg(chipMiddle) +
                                       QString::fromUtf8(app.log())));
            const auto body = nlohmann::json::parse(mentorRequest()->body.toStdString());
            QCOMPARE(body.value("question", ""), std::string("How can I improve this mix?"));
            QCOMPARE(body["context"].value("hex", ""), std::string("#C89678"));
            QCOMPARE(mentorRequest()->headers.value("authorization"), QByteArray("Bearer tok-e2e-mentor-0123456789"));

            // The answer grows: its bubble after the first piece, and larger after the third.
            const QRect answerArea(12, greeting[0].second + 4, frame.width / 2, frame.height - greeting[0].second - 80);
            QTest::qWait(kMentorPiecePauseMs + kMentorPiecePauseMs / 2);
            const QImage early = screenshot(screen, frame, kScreenshots, QStringLiteral("42-mentor-first-piece"));
            QTest::qWait(2 * kMentorPiecePauseMs);
            const QImage later = screenshot(screen, frame, kScreenshots, QStringLiteral("43-mentor-three-pieces"));
            const double earlyBubble = shareOf(early, answerArea, isBubble);
            const double laterBubble = shareOf(later, answerArea, isBubble);
            QVERIFY2(earlyBubble > 0.001, "no answer bubble after the first piece");
            QVERIFY2(laterBubble > earlyBubble * 1.2, "the answer did not grow");

            // Ended: the chips are back under the answer and its bookmark; the
            // answer is the second bubble on the probe line.
            const auto answeredScreen = [&](const QImage& shot) {
                const auto bubbles = runsDown(shot, kChatProbeX, listTop, frame.height - 1, isBubble);
                return bubbles.size() >= 2 && !runsDown(shot, kChatProbeX, bubbles[1].second + 40, frame.height - 80,
                                                        [&](const QColor& c) { return !isSheet(c); }).isEmpty();
            };
            const QImage answered = waitForScreen(screen, frame, kScreenshots, QStringLiteral("44-mentor-answered"), answeredScreen,
                                                  2 * kMentorPiecePauseMs + kStepLimitMs);
            QVERIFY2(answeredScreen(answered), "the answer did not end with the chips under it");
            const QList<QPair<int, int>> bubbles = runsDown(answered, kChatProbeX, listTop, frame.height - 1, isBubble);
            QVERIFY(clickAt(screen, frame.x + 32, frame.y + bubbles[1].second + 2 + 16));
            QTRY_VERIFY_WITH_TIMEOUT(storedPreferences(configHome.path()).contains("mentor_notes"), kStepLimitMs);
            const auto notes = nlohmann::json::parse(
                storedPreferences(configHome.path()).at("mentor_notes").get<std::string>());
            QCOMPARE(notes.size(), std::size_t{1});
            QCOMPARE(notes[0].value("response", ""), kMentorAnswer.toStdString());
            QCOMPARE(notes[0].value("question", ""), std::string("How can I improve this mix?"));
            QCOMPARE(notes[0].value("hexColor", ""), std::string("#C89678"));

            // The Notes tab lists it: a card with the picked colour's strip down its left edge.
            QVERIFY(clickAt(screen, frame.x + frame.width * 5 / 6, frame.y + sheetTop + 24 + 8 + 20));
            const auto noteStrip = [&](const QImage& shot) {
                return shareOf(shot, QRect(13, listTop + 8, 2, 30), [&](const QColor& c) { return near(c, skin, 10); }) > 0.8;
            };
            QVERIFY2(noteStrip(waitForScreen(screen, frame, kScreenshots, QStringLiteral("45-mentor-notes-tab"), noteStrip)),
                     "no note card in the Notes tab");

            QVERIFY(requestClose(screen, window));
            QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
            QVERIFY2(!app.log().contains("Binding loop"), app.log().constData());
        }

        // After a restart the same pick offers the saved notes under its recipe.
        HueloomRun again(screen, configHome.path());
        QVERIFY(again.start());
        QString window;
        WindowFrame frame;
        startAndPick(again, window, frame);
        if (QTest::currentTestFailed()) return;
        // The button is the lowest mark in the theme's primary colour in the
        // middle of the 360 px side panel (the selected swatch's ring is above it).
        const QColor primary(254, 185, 96);
        const auto savedNotesButtonY = [&](const QImage& shot) {
            for (int y = frame.height - 1; y >= 0; --y) {
                for (int x = 170; x <= 210; ++x) {
                    if (near(QColor(shot.pixel(x, y)), primary, 12)) return y;
                }
            }
            return -1;
        };
        const QImage recipe = waitForScreen(screen, frame, kScreenshots, QStringLiteral("46-recipe-saved-notes"),
                                            [&](const QImage& shot) { return savedNotesButtonY(shot) > 0; });
        const int buttonY = savedNotesButtonY(recipe);
        QVERIFY2(buttonY > 0, "no saved-notes button under the recipe");
        QVERIFY(clickAt(screen, frame.x + 196, frame.y + buttonY - 8));
        // The card of the picked colour: tinted, with the colour's strip down its left edge.
        const int sheetTop = qRound(frame.height * (1 - kMentorSheetSize));
        const auto highlighted = [&](const QImage& shot) {
            return shareOf(shot, QRect(13, sheetTop + 70, 2, 120), [&](const QColor& c) { return near(c, skin, 10); }) > 0.2;
        };
        QVERIFY2(highlighted(waitForScreen(screen, frame, kScreenshots, QStringLiteral("47-notes-sheet"), highlighted)),
                 "no highlighted note in the notes sheet");
        QVERIFY(requestClose(screen, window));
        QVERIFY2(again.waitForExit(kCloseWaitMs), again.log().constData());
    }
};

QTEST_MAIN(ShellEndToEndTest)
#include "shell_e2e_test.moc"
