// The real `hueloom` as a desktop program under Xvfb: a photo given on the
// command line is shown; a second start hands its photo to the window that
// is open and ends; the window comes back where it was left; and the
// smallest windows the program allows still show the recipes.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "app_driver.h"
#include "scripted_http_server.h"
#include "xvfb_display.h"

using namespace hueloom::testing;
using hueloom::testing::HttpResponse;
using hueloom::testing::ScriptedHttpServer;

namespace {

constexpr int kStartLimitMs = 30000;
constexpr int kCloseWaitMs = 10000;
// The title fades in between 1.0 and 1.5 s after the splash appears.
constexpr int kTitleVisibleAfterMs = 1800;
// Panels slide in and the splash fades out within this.
constexpr int kAnimationSettleMs = 900;
const QString kScreenshots = QStringLiteral(HUELOOM_SCREENSHOT_DIR);

// The accent's hue, bright and saturated: the ring around the shown alternative.
bool accentRing(const QColor& c) {
    return c.hsvHue() >= 25 && c.hsvHue() <= 45 && c.hsvSaturationF() > 0.5 && c.valueF() > 0.8;
}

QJsonObject readJson(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Starts the program, taps through the splash and waits for the main screen's palette.
bool startToMainScreen(HueloomRun& app, const QString& display, const QStringList& arguments, WindowFrame* frame,
                       QString* window) {
    if (!app.start(arguments) || !app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs)) return false;
    *window = findWindow(display);
    if (window->isEmpty()) return false;
    *frame = windowFrame(display, *window);
    QTest::qWait(kTitleVisibleAfterMs);
    return clickAt(display, frame->x + frame->width / 2, frame->y + frame->height / 2) &&
           app.waitForLog("Navigator: showing ColorPickerScreen") && app.waitForLog("mixes ready", kStartLimitMs);
}

}  // namespace

class DesktopEndToEndTest : public QObject {
    Q_OBJECT

private:
    ScriptedHttpServer server_;

private slots:
    void initTestCase() {
        // The version check goes to a server of our own on loopback.
        QVERIFY(server_.start());
        server_.answerAlways(HttpResponse{200, "{\"version\": \"0.0.1\", \"url\": \"https://example.org\"}", "application/json", 0, {}});
    }

    void aPhotoFromTheCommandLineAndOneHandedOverByASecondStart() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();
        QTemporaryDir configHome;
        QVERIFY(prepareConfiguration(configHome.path(), server_.baseUrl()));
        const QColor skin(200, 150, 120), blue(40, 60, 140), green(60, 140, 70), red(170, 40, 40);
        const QString first = configHome.filePath(QStringLiteral("skin and blue.png"));
        QVERIFY(QDir().mkpath(configHome.filePath(QStringLiteral("studies"))));
        const QString second = configHome.filePath(QStringLiteral("studies/green and red.png"));
        QVERIFY(saveTwoHalvesPicture(first, skin, blue));
        QVERIFY(saveTwoHalvesPicture(second, green, red));

        HueloomRun app(screen, configHome.path());
        WindowFrame frame;
        QString window;
        QVERIFY2(startToMainScreen(app, screen, {first}, &frame, &window), app.log().constData());
        QVERIFY2(app.waitForLog("ColorPickerScreen: opened a 1600 x 1000 picture", kStartLimitMs), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        const QImage shown = screenshot(screen, frame, kScreenshots, QStringLiteral("desktop-1-photo-from-command-line"));
        QVERIFY2(shareNear(shown, QRect(100, 300, 300, 200), skin, 4) > 0.9, "the photo's left half is not on screen");
        QVERIFY2(shareNear(shown, QRect(frame.width - 400, 300, 300, 200), blue, 4) > 0.9,
                 "the photo's right half is not on screen");

        // "Open with Hueloom" on another photo, from another folder, by its relative name.
        HueloomRun later(screen, configHome.path());
        QVERIFY(later.start({QStringLiteral("green and red.png")}, configHome.filePath(QStringLiteral("studies"))));
        QVERIFY2(later.waitForExit(kStartLimitMs), later.log().constData());
        QCOMPARE(later.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.process().exitCode(), 0);
        QVERIFY2(later.log().contains("Host: handed 1 file(s) to the running window"), later.log().constData());
        QVERIFY2(app.waitForLog("Host: a later start handed over 1 file(s)"), app.log().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(app.log().count("ColorPickerScreen: opened a 1600 x 1000 picture") == 2,
                                  app.log().constData(), kStepLimitMs);
        QTest::qWait(kAnimationSettleMs);
        const QImage handed = screenshot(screen, frame, kScreenshots, QStringLiteral("desktop-2-photo-handed-over"));
        QVERIFY2(shareNear(handed, QRect(100, 300, 300, 200), green, 4) > 0.9, "the handed-over photo is not shown");
        QVERIFY2(shareNear(handed, QRect(frame.width - 400, 300, 300, 200), red, 4) > 0.9,
                 "the handed-over photo is not shown");
        QCOMPARE(findWindows(screen).size(), 1);
        QCOMPARE(readJson(configHome.filePath(QStringLiteral("hueloom/preferences.json")))
                     .value(QStringLiteral("last_image_path"))
                     .toString(),
                 second);

        QVERIFY(requestClose(screen, window));
        QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
        QCOMPARE(app.process().exitCode(), 0);

        // With no window open, a start with a photo opens its own window again.
        HueloomRun again(screen, configHome.path());
        QVERIFY2(startToMainScreen(again, screen, {first}, &frame, &window), again.log().constData());
        QVERIFY2(again.waitForLog("ColorPickerScreen: opened a 1600 x 1000 picture", kStartLimitMs), again.log().constData());
        QVERIFY(!again.log().contains("handed"));
        QVERIFY(requestClose(screen, window));
        QVERIFY2(again.waitForExit(kCloseWaitMs), again.log().constData());
    }

    void theWindowComesBackWhereItWasAndTheSmallestWindowsShowTheRecipes() {
        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();
        QTemporaryDir configHome;
        QVERIFY(prepareConfiguration(configHome.path(), server_.baseUrl()));
        const QColor skin(200, 150, 120), blue(40, 60, 140);
        const QString photo = configHome.filePath(QStringLiteral("reference.png"));
        QVERIFY(saveTwoHalvesPicture(photo, skin, blue));

        // First run: moved and resized by the painter, then closed.
        {
            HueloomRun app(screen, configHome.path());
            WindowFrame frame;
            QString window;
            QVERIFY2(startToMainScreen(app, screen, {photo}, &frame, &window), app.log().constData());
            // The window tells the window manager how small it may become.
            const QByteArray hints = runTool(screen, QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_NORMAL_HINTS")});
            QVERIFY2(hints.contains("minimum size: 720 by 520"), hints.constData());
            QVERIFY(moveWindow(screen, window, 40, 30));
            QVERIFY(resizeWindow(screen, window, 900, 600));
            QTRY_VERIFY_WITH_TIMEOUT(windowFrame(screen, window).width == 900, kStepLimitMs);
            QVERIFY(requestClose(screen, window));
            QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
        }
        const QJsonObject stored = readJson(configHome.filePath(QStringLiteral("hueloom/window.json")));
        QCOMPARE(stored.value(QStringLiteral("width")).toInt(), 900);
        QCOMPARE(stored.value(QStringLiteral("height")).toInt(), 600);

        HueloomRun app(screen, configHome.path());
        WindowFrame frame;
        QString window;
        QVERIFY2(startToMainScreen(app, screen, {photo}, &frame, &window), app.log().constData());
        QCOMPARE(frame.x, 40);
        QCOMPARE(frame.y, 30);
        QCOMPARE(frame.width, 900);
        QCOMPARE(frame.height, 600);
        QVERIFY2(app.waitForLog("ColorPickerScreen: opened a 1600 x 1000 picture", kStartLimitMs), app.log().constData());

        // The smallest window of each layout: beside the picture below the
        // toolbar, beside it from the top (wide), and in the bottom sheet (portrait).
        struct Layout {
            const char* name;
            QSize size;
        };
        const Layout layouts[] = {
            {"landscape", QSize(720, 520)},
            {"wide", QSize(936, 520)},
            {"portrait", QSize(720, 721)},
        };
        for (const Layout& layout : layouts) {
            QVERIFY(resizeWindow(screen, window, layout.size.width(), layout.size.height()));
            QTRY_VERIFY_WITH_TIMEOUT(windowFrame(screen, window).width == layout.size.width() &&
                                         windowFrame(screen, window).height == layout.size.height(),
                                     kStepLimitMs);
            frame = windowFrame(screen, window);
            QTest::qWait(kAnimationSettleMs);
            const qsizetype picks = app.log().count("recipes for #283C8C");
            QVERIFY(clickAt(screen, frame.x + frame.width * 7 / 8, frame.y + frame.height / 4));
            QTRY_VERIFY2_WITH_TIMEOUT(app.log().count("recipes for #283C8C") > picks, app.log().constData(), kStepLimitMs);
            QTest::qWait(kAnimationSettleMs);
            const QImage picked = screenshot(screen, frame, kScreenshots, QStringLiteral("desktop-3-smallest-%1").arg(QLatin1String(layout.name)));
            QCOMPARE(picked.size(), layout.size);
            // The card's last row, the alternatives with the shown one ringed
            // in the accent colour, is inside the window: the card fits.
            qint64 ring = 0;
            for (int y = 0; y < picked.height(); ++y) {
                for (int x = 0; x < picked.width(); ++x) ring += accentRing(QColor(picked.pixel(x, y))) ? 1 : 0;
            }
            QVERIFY2(ring > 100, qPrintable(QStringLiteral("%1: no ringed alternative in the window").arg(QLatin1String(layout.name))));
        }
        QVERIFY2(!app.log().contains("Binding loop"), app.log().constData());
        QVERIFY(requestClose(screen, window));
        QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
    }
};

QTEST_MAIN(DesktopEndToEndTest)
#include "desktop_e2e_test.moc"
