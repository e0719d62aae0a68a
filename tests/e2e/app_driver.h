#pragma once
// Driving the real `hueloom` on an Xvfb display: one run of the program with
// its log, its window found and measured, clicks, screenshots and the pixel
// tests the end-to-end programs share. Every wait is bounded.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace hueloom::testing {

inline constexpr int kStepLimitMs = 10000;

struct WindowFrame {
    int x = 0, y = 0, width = 0, height = 0;
};

// One run of the program with its own configuration folder, its log
// collected as it arrives; killed if still running when it goes.
class HueloomRun {
public:
    HueloomRun(const QString& display, const QString& configHome);
    ~HueloomRun();
    HueloomRun(const HueloomRun&) = delete;
    HueloomRun& operator=(const HueloomRun&) = delete;

    bool start(const QStringList& arguments = {}, const QString& workingFolder = {});
    bool waitForLog(const QByteArray& text, int limitMs = kStepLimitMs);
    bool waitForExit(int limitMs);
    const QByteArray& log() const { return log_; }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QByteArray log_;
};

// The ids of the program's main windows (Qt names its unmapped helper windows
// after the program too, but only main windows carry the program's class).
QStringList findWindows(const QString& display);
// The first main window, waited for; empty when none came.
QString findWindow(const QString& display);
WindowFrame windowFrame(const QString& display, const QString& window);
bool clickAt(const QString& display, int x, int y);
// Asks the X server for a new size or place (there is no window manager).
bool resizeWindow(const QString& display, const QString& window, int width, int height);
bool moveWindow(const QString& display, const QString& window, int x, int y);
// Asks the window to close the way a window manager's close button does.
bool requestClose(const QString& display, const QString& window);
// The window's area of the screen, kept as `<screenshot dir>/<name>.png`.
QImage screenshot(const QString& display, const WindowFrame& window, const QString& folder, const QString& name);

// Gives the window the keyboard (there is no window manager to do it) and presses a key.
bool pressKey(const QString& display, const QString& window, const QString& key);
// Types text into whatever has the keyboard.
bool typeText(const QString& display, const QString& text);

// Takes screenshots until `test` holds for one or the time is up, and gives
// the last: on a loaded machine a click may take a while to show.
template <typename Test>
QImage waitForScreen(const QString& display, const WindowFrame& frame, const QString& folder, const QString& name,
                     Test test, int limitMs = kStepLimitMs) {
    QImage shot;
    // The caller tests the shot it is given, so the wait's own answer is not needed.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            shot = screenshot(display, frame, folder, name);
            return !shot.isNull() && test(shot);
        },
        limitMs));
    return shot;
}

// A configuration folder whose web service is at `serviceUrl` and whose
// stored preferences are `preferences`, the introduction already seen.
bool prepareConfiguration(const QString& configHome, const QString& serviceUrl,
                          nlohmann::json preferences = nlohmann::json::object());
// The stored preferences of a configuration folder (an empty object when unreadable).
nlohmann::json storedPreferences(const QString& configHome);

// --- Pixel tests on screenshots ---

bool near(const QColor& c, const QColor& expected, int tolerance);

// Share of the pixels in the rectangle for which `test` holds.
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

// Share of the pixels in the rectangle within `tolerance` of `colour`.
double shareNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance);

// Share of the pixels in `area` that differ clearly between two screenshots.
double changedShare(const QImage& before, const QImage& after, const QRect& area);

// The pixels in `area` for which `test` holds, as their bounding box and
// their centre; an empty box when there are fewer than `atLeast`.
struct PixelBlob {
    QRect box;
    QPoint centre;
};
template <typename Test>
PixelBlob findBlob(const QImage& image, const QRect& area, Test test, int atLeast = 20) {
    const QRect inside = area.intersected(image.rect());
    QRect box;
    qint64 sumX = 0, sumY = 0, hits = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!test(QColor(image.pixel(x, y)))) continue;
            box = box.united(QRect(x, y, 1, 1));
            sumX += x;
            sumY += y;
            ++hits;
        }
    }
    if (hits < atLeast) return {};
    return {box, QPoint(static_cast<int>(sumX / hits), static_cast<int>(sumY / hits))};
}

// The runs of rows along column x, from `top` to `bottom`, whose pixel passes `test`.
template <typename Test>
QList<QPair<int, int>> runsDown(const QImage& image, int x, int top, int bottom, Test test) {
    QList<QPair<int, int>> runs;
    const int last = std::min(bottom, image.height() - 1);
    int start = -1;
    for (int y = top; y <= last; ++y) {
        const bool hit = test(QColor(image.pixel(x, y)));
        if (hit && start < 0) start = y;
        if (!hit && start >= 0) {
            runs.append({start, y - 1});
            start = -1;
        }
    }
    if (start >= 0) runs.append({start, last});
    return runs;
}

// --- The main screen as drawn ---

// The toolbar's columns: 48 × 48 buttons, 8 apart, 15 below the top edge and
// 8 in from the side.
inline constexpr int kToolbarTop = 15;
inline constexpr int kToolbarSide = 8;
inline constexpr int kToolbarCell = 48;
inline constexpr int kToolbarStep = 56;

// The centres of a toolbar column's controls over a picture of one colour: a
// column holds only the controls that are shown, so cells are looked at from
// the top until one holds no icon over the picture.
QList<QPoint> toolbarButtons(const QImage& screen, const QColor& photo, bool rightColumn);

// The theme's accent (#E69500): filled buttons, switches that are on, rings.
bool accentColour(const QColor& c);
// The theme's primary tone (a light amber): the "Ask Hueloom" box, the AI
// card's icons, text buttons' labels, the centre swatch's border.
bool primaryTone(const QColor& c);
bool dark(const QColor& c);

// The mentor sheet rises to 75 % of the window; under its top come the
// 24 px handle, 8 px, and the 40 px row of tabs, then the tab's content.
inline constexpr double kMentorSheetSize = 0.75;
inline constexpr int kMentorContentBelowSheetTop = 24 + 8 + 40;
// Mentor bubbles and the first question chip start 12 px in from the left and
// their text 14 px further: a line 6 px inside runs through every mentor
// bubble's fill and meets the first chip's outline, never a letter.
inline constexpr int kChatProbeX = 18;

// A 1600 × 1000 photograph, its left half `left` and its right half `right`, as PNG.
bool saveTwoHalvesPicture(const QString& path, const QColor& left, const QColor& right);

}  // namespace hueloom::testing
