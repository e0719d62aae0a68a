/*
 * Drives the hueloom program on a virtual X display for end-to-end tests. HueloomRun starts the
 * program as a child process, with DISPLAY and the XDG config and data folders pointed at the
 * test's own folder, and gathers its merged output into a log that waitForLog polls. The free
 * functions act on the display through runTool: xdotool finds, moves, resizes, clicks on and types
 * into windows, and import takes screenshots. A raw XCB client message asks a window to close.
 * Other helpers write the settings the program reads before start, read preferences back after it
 * ends, and measure screenshots by the share of pixels near a colour. The usual order is
 * prepareConfiguration, start, findWindow, then input and screenshots.
 */
#include "app_driver.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>
#include <cstdlib>
#include <xcb/xcb.h>

#include "xvfb_display.h"

namespace hueloom::testing {

HueloomRun::HueloomRun(const QString& display, const QString& configHome) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // The generation cache stays in the test's folder too.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), configHome + QStringLiteral("/data"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // Both output channels are merged, so stdout and stderr land in one log. The log grows only
    // while the event loop runs, which qWaitFor does while it polls.
    QObject::connect(&process_, &QProcess::readyRead, [this] { log_ += process_.readAll(); });
}

// A program still running is killed, and the destructor waits up to 5000 ms for it to end.
HueloomRun::~HueloomRun() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
}

bool HueloomRun::start(const QStringList& arguments, const QString& workingFolder) {
    if (!workingFolder.isEmpty()) process_.setWorkingDirectory(workingFolder);
    process_.start(QStringLiteral(HUELOOM_PROGRAM), arguments);
    return process_.waitForStarted(kStepLimitMs);
}

bool HueloomRun::waitForLog(const QByteArray& text, int limitMs) {
    // Ends early when the program has ended; the log says whether the line came.
    const bool settled = QTest::qWaitFor([&] { return log_.contains(text) || process_.state() == QProcess::NotRunning; }, limitMs);
    // qWaitFor also settles when the program ends, so the text is checked again. An early exit
    // without the line returns false at once instead of waiting out the limit.
    return settled && log_.contains(text);
}

bool HueloomRun::waitForExit(int limitMs) {
    return QTest::qWaitFor([&] { return process_.state() == QProcess::NotRunning; }, limitMs);
}

QStringList findWindows(const QString& display) {
    // Searches by window class with an anchored pattern. xdotool prints one id per line, and empty
    // lines are dropped.
    const QString found = QString::fromUtf8(
        runTool(display, QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("^hueloom$")}));
    return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString findWindow(const QString& display) {
    QStringList windows;
    // Polls until at least one window shows up and returns the first id. On timeout it returns an
    // empty string.
    const bool found = QTest::qWaitFor([&] { return !(windows = findWindows(display)).isEmpty(); }, kStepLimitMs);
    return found ? windows.first().trimmed() : QString();
}

WindowFrame windowFrame(const QString& display, const QString& window) {
    WindowFrame frame;
    const QByteArray shell =
        runTool(display, QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    // --shell prints KEY=value lines. Lines without exactly one '=' are skipped, and keys that
    // never appear leave the frame's defaults.
    for (const QByteArray& line : shell.split('\n')) {
        const QList<QByteArray> parts = line.split('=');
        if (parts.size() != 2) continue;
        const int value = parts[1].toInt();
        if (parts[0] == "X") frame.x = value;
        if (parts[0] == "Y") frame.y = value;
        if (parts[0] == "WIDTH") frame.width = value;
        if (parts[0] == "HEIGHT") frame.height = value;
    }
    return frame;
}

// Moves the pointer to absolute screen coordinates, then clicks button 1.
bool clickAt(const QString& display, int x, int y) {
    bool ok = false;
    runTool(display, QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")},
            &ok);
    return ok;
}

bool resizeWindow(const QString& display, const QString& window, int width, int height) {
    bool ok = false;
    runTool(display, QStringLiteral("xdotool"),
            {QStringLiteral("windowsize"), window, QString::number(width), QString::number(height)}, &ok);
    return ok;
}

bool moveWindow(const QString& display, const QString& window, int x, int y) {
    bool ok = false;
    runTool(display, QStringLiteral("xdotool"), {QStringLiteral("windowmove"), window, QString::number(x), QString::number(y)},
            &ok);
    return ok;
}

namespace {
// An only_if_exists flag of 0 creates the atom when it is missing. The reply is freed with free as
// XCB requires, and a failed request gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
}  // namespace

bool requestClose(const QString& display, const QString& window) {
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW is what a window manager sends when the
    // close button is pressed. The window id is parsed as a decimal string, the form findWindow
    // returns.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.toUInt();
    event.type = internAtom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = internAtom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // A round trip before hanging up, so the server has handled the request.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                                                            reinterpret_cast<const char*>(&event));
    // xcb_request_check blocks until the server has answered, which is the round trip the comment
    // above relies on.
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    const bool sent = error == nullptr;
    std::free(error);
    xcb_disconnect(connection);
    return sent;
}

QImage screenshot(const QString& display, const WindowFrame& window, const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/%1.png").arg(name);
    // The old file is removed first, so a failed capture cannot load the previous run's picture.
    QFile::remove(path);
    bool ok = false;
    runTool(display, QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
             QStringLiteral("%1x%2+%3+%4").arg(window.width).arg(window.height).arg(window.x).arg(window.y),
             QStringLiteral("+repage"), path},
            &ok);
    // The capture is converted to RGB32 so pixel() comparisons see one format, and a failed
    // capture gives a null image.
    return ok ? QImage(path).convertToFormat(QImage::Format_RGB32) : QImage();
}

bool pressKey(const QString& display, const QString& window, const QString& key) {
    bool focused = false, pressed = false;
    // The key is sent even if focusing failed, but both steps must succeed for true.
    runTool(display, QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), window}, &focused);
    runTool(display, QStringLiteral("xdotool"), {QStringLiteral("key"), key}, &pressed);
    return focused && pressed;
}

bool typeText(const QString& display, const QString& text) {
    bool typed = false;
    runTool(display, QStringLiteral("xdotool"), {QStringLiteral("type"), text}, &typed);
    return typed;
}

bool prepareConfiguration(const QString& configHome, const QString& serviceUrl, nlohmann::json preferences) {
    const QString appConfig = configHome + QStringLiteral("/hueloom");
    if (!QDir().mkpath(appConfig)) return false;
    QFile settings(appConfig + QStringLiteral("/web_service.json"));
    if (!settings.open(QIODevice::WriteOnly)) return false;
    settings.write(QStringLiteral("{\"baseUrl\": \"%1\"}").arg(serviceUrl).toUtf8());
    // These two keys overwrite whatever the caller passed in preferences.
    preferences["data_version"] = 3;
    preferences["has_seen_onboarding_v2"] = true;
    QFile stored(appConfig + QStringLiteral("/preferences.json"));
    return stored.open(QIODevice::WriteOnly) && stored.write(QByteArray::fromStdString(preferences.dump())) > 0;
}

nlohmann::json storedPreferences(const QString& configHome) {
    QFile file(configHome + QStringLiteral("/hueloom/preferences.json"));
    if (!file.open(QIODevice::ReadOnly)) return nlohmann::json::object();
    // With exceptions off, bad JSON parses to a discarded value, which is not an object, so the
    // caller gets an empty object.
    nlohmann::json document = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    return document.is_object() ? document : nlohmann::json::object();
}

// Each channel must be within tolerance on its own, bounds included.
bool near(const QColor& c, const QColor& expected, int tolerance) {
    return std::abs(c.red() - expected.red()) <= tolerance && std::abs(c.green() - expected.green()) <= tolerance &&
           std::abs(c.blue() - expected.blue()) <= tolerance;
}

double shareNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance) {
    return shareOf(image, area, [&](const QColor& c) { return near(c, colour, tolerance); });
}

double changedShare(const QImage& before, const QImage& after, const QRect& area) {
    // Images of different sizes count as fully changed. The area is clipped to the image, and an
    // area clipped to nothing counts as unchanged.
    if (before.size() != after.size()) return 1.0;
    const QRect inside = area.intersected(before.rect());
    if (inside.isEmpty()) return 0;
    qint64 changed = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            changed += near(QColor(before.pixel(x, y)), QColor(after.pixel(x, y)), 24) ? 0 : 1;
        }
    }
    // For example, 250 changed pixels in a 100 by 100 area give 0.025.
    return static_cast<double>(changed) / (static_cast<double>(inside.width()) * inside.height());
}

QList<QPoint> toolbarButtons(const QImage& screen, const QColor& photo, bool rightColumn) {
    constexpr int kMaxToolbarCells = 6;
    QList<QPoint> centres;
    // The right column is measured in from the screen's right edge, and the left one in from the
    // left edge.
    const int left = rightColumn ? screen.width() - kToolbarSide - kToolbarCell : kToolbarSide;
    for (int cell = 0; cell < kMaxToolbarCells; ++cell) {
        const QRect area(left, kToolbarTop + cell * kToolbarStep, kToolbarCell, kToolbarCell);
        const double drawn = shareOf(screen, area, [&](const QColor& c) { return !near(c, photo, 12); });
        // A cell counts as a button when at least 3% of its pixels differ from the photo colour by
        // more than 12 per channel. The first blank cell ends the scan, so the buttons returned
        // are contiguous from the top.
        if (drawn < 0.03) break;
        centres.append(area.center());
    }
    return centres;
}

bool accentColour(const QColor& c) { return near(c, QColor(0xE6, 0x95, 0x00), 40); }
// Matches bright, warm tones with high red, middling green and low blue.
bool primaryTone(const QColor& c) { return c.red() > 200 && c.green() > 140 && c.green() < 215 && c.blue() < 150; }
bool dark(const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }

bool saveTwoHalvesPicture(const QString& path, const QColor& left, const QColor& right) {
    QImage picture(1600, 1000, QImage::Format_RGB32);
    picture.fill(right);
    for (int y = 0; y < picture.height(); ++y) {
        // The left half is 800 columns wide, and the fill leaves the right 800 in the right
        // colour.
        for (int x = 0; x < picture.width() / 2; ++x) picture.setPixelColor(x, y, left);
    }
    return picture.save(path);
}

}  // namespace hueloom::testing
