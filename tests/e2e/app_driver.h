#pragma once
// Driving the real `hueloom` on an Xvfb display: one run of the program with
// its log, its window found and measured, clicks, screenshots and the pixel
// tests the end-to-end programs share. Every wait is bounded.
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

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

// Share of the pixels in the rectangle within `tolerance` of `colour`.
double shareNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance);

// A 1600 × 1000 photograph, its left half `left` and its right half `right`, as PNG.
bool saveTwoHalvesPicture(const QString& path, const QColor& left, const QColor& right);

}  // namespace hueloom::testing
