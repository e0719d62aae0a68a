/*
 * Saves and restores the window's normal rectangle and maximised state as a small JSON object,
 * fitting a stored rectangle onto the screens present now. restore reads the file through load,
 * places the window with fitOnScreens, then follows it: every move or resize restarts a
 * single-shot timer, and only when that fires with the window in its normal state does the
 * rectangle become the remembered normal geometry. current combines that rectangle with the live
 * state for save, which writes through QSaveFile. Before restore has run, current returns an
 * empty, non-maximised record.
 */
#include "platform/window_placement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include "services/app_log.h"

namespace hueloom::app {

namespace {

const QString kFileName = QStringLiteral("window.json");

// The maximised flag is stored beside the normal rectangle, not in place of it, so un-maximising
// after a restart returns to the right size.
QJsonObject toJson(const WindowPlacementRecord& record) {
    return {{QStringLiteral("x"), record.normalGeometry.x()},
            {QStringLiteral("y"), record.normalGeometry.y()},
            {QStringLiteral("width"), record.normalGeometry.width()},
            {QStringLiteral("height"), record.normalGeometry.height()},
            {QStringLiteral("maximized"), record.maximized}};
}

// Missing or non-numeric coordinates reject the whole file; a missing or non-boolean "maximized"
// reads as false.
std::optional<WindowPlacementRecord> fromJson(const QJsonObject& object) {
    for (const char* key : {"x", "y", "width", "height"}) {
        if (!object.value(QLatin1String(key)).isDouble()) return std::nullopt;
    }
    const auto number = [&](const char* key) { return object.value(QLatin1String(key)).toInt(); };
    WindowPlacementRecord record;
    record.normalGeometry = QRect(number("x"), number("y"), number("width"), number("height"));
    record.maximized = object.value(QStringLiteral("maximized")).toBool(false);
    // Only the size is checked: a window at x = -1200 on a monitor left of the primary one is
    // kept, while a width of 0 or a height of -5 rejects the record.
    if (record.normalGeometry.width() <= 0 || record.normalGeometry.height() <= 0) return std::nullopt;
    return record;
}

}  // namespace

WindowPlacement::WindowPlacement(QString filePath, QObject* parent) : QObject(parent), _filePath(std::move(filePath)) {
    _settle.setSingleShot(true);
    _settle.setInterval(kSettleMs);
    // One single-shot timer serves every geometry signal; after _follow, its timeout is the only
    // place _normalGeometry changes.
    connect(&_settle, &QTimer::timeout, this, &WindowPlacement::_noteGeometry);
}

QString WindowPlacement::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') + kFileName;
}

std::optional<WindowPlacementRecord> WindowPlacement::load() const {
    QFile file(_filePath);
    // No file yet is the first run, not a failure, so nothing is logged.
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        appLog(QStringLiteral("WindowPlacement: cannot read ") + _filePath + QStringLiteral(": ") + file.errorString());
        return std::nullopt;
    }
    // Invalid JSON gives a null document, which the isObject test rejects along with arrays.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const std::optional<WindowPlacementRecord> record =
        document.isObject() ? fromJson(document.object()) : std::nullopt;
    if (!record) appLog(QStringLiteral("WindowPlacement: ignoring ") + _filePath + QStringLiteral(", not a window placement"));
    return record;
}

bool WindowPlacement::save(const WindowPlacementRecord& record) const {
    QSaveFile file(_filePath);
    const QString folder = QFileInfo(_filePath).absolutePath();
    // The config folder may not exist on the first save, so it is made before the file is opened.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)) {
        appLog(QStringLiteral("WindowPlacement: cannot write ") + _filePath + QStringLiteral(": ") + file.errorString());
        return false;
    }
    // Nothing reaches _filePath until commit replaces it in one step; a failed commit leaves the
    // previous file as it was.
    file.write(QJsonDocument(toJson(record)).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        appLog(QStringLiteral("WindowPlacement: cannot write ") + _filePath + QStringLiteral(": ") + file.errorString());
        return false;
    }
    return true;
}

std::optional<QRect> WindowPlacement::fitOnScreens(const QRect& stored, const QSize& minimum,
                                                   const QList<QRect>& screens) {
    // The screen showing most of the window, or, for one now off every screen,
    // one its title area is still within reach of.
    const QRect* home = nullptr;
    // Example: screens (0,0 1920x1080) and (1920,0 1920x1080), stored (1800,100 800x600). The
    // overlaps are 120x600 = 72000 and 680x600 = 408000, so the second screen is home; the size
    // stays 800x600, and the left edge 1800 is moved to 1920, giving (1920,100 800x600).
    qint64 bestArea = 0;
    for (const QRect& screen : screens) {
        const QRect shared = screen.intersected(stored);
        const qint64 area = static_cast<qint64>(shared.width()) * shared.height();
        // Only a strictly larger area replaces home, so of two equal overlaps the earlier screen
        // wins.
        if (!shared.isEmpty() && area > bestArea) {
            bestArea = area;
            home = &screen;
        }
    }
    // A rectangle overlapping no screen gives nothing, and restore then leaves the window's
    // geometry untouched.
    if (!home) return std::nullopt;
    // Expanded before bounded: a minimum of 800x600 turns a stored 300x200 into 800x600, but a
    // minimum larger than the screen is still cut to the screen.
    QSize size = stored.size().expandedTo(minimum).boundedTo(home->size());
    QRect placed(stored.topLeft(), size);
    // Pulled onto the screen, the top-left corner last so the title bar is reachable.
    if (placed.right() > home->right()) placed.moveRight(home->right());
    if (placed.bottom() > home->bottom()) placed.moveBottom(home->bottom());
    if (placed.left() < home->left()) placed.moveLeft(home->left());
    if (placed.top() < home->top()) placed.moveTop(home->top());
    return placed;
}

bool WindowPlacement::restore(QWindow& window) {
    const std::optional<WindowPlacementRecord> record = load();
    bool maximized = false;
    if (record) {
        QList<QRect> screens;
        // availableGeometry leaves out panels and docks, so a restored window is not placed
        // beneath them.
        for (const QScreen* screen : QGuiApplication::screens()) screens.append(screen->availableGeometry());
        // The stored maximised state is used only when the rectangle fitted; otherwise the window
        // opens normal at its default place.
        if (const std::optional<QRect> placed = fitOnScreens(record->normalGeometry, window.minimumSize(), screens)) {
            window.setGeometry(*placed);
            maximized = record->maximized;
        }
    }
    // Followed even when nothing was stored or nothing fitted, so current works after any restore.
    _follow(window);
    return maximized;
}

WindowPlacementRecord WindowPlacement::current() const {
    WindowPlacementRecord record;
    if (!_window) return record;
    const Qt::WindowStates state = _window->windowStates();
    // Full screen counts as maximised: both are saved with the last normal rectangle rather than
    // the screen-filling one.
    record.maximized = state.testFlag(Qt::WindowMaximized) || state.testFlag(Qt::WindowFullScreen);
    // A window closed while in its normal state is kept as it is now, even
    // within the settling time of its last move.
    const bool normal = !record.maximized && !state.testFlag(Qt::WindowMinimized);
    // Maximised, full-screen or minimised, the window gives the rectangle _noteGeometry last kept
    // while it was normal.
    record.normalGeometry = normal ? _window->geometry() : _normalGeometry;
    return record;
}

void WindowPlacement::_follow(QWindow& window) {
    _window = &window;
    // Starts from the geometry restore just set, so a window maximised before the first settle
    // still has a normal rectangle to save.
    _normalGeometry = window.geometry();
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged}) {
        // Each change restarts the timer, so a drag of many moves notes the geometry once,
        // kSettleMs after the last.
        connect(&window, signal, &_settle, qOverload<>(&QTimer::start));
    }
    // Maximising drops the geometry change it caused.
    connect(&window, &QWindow::windowStateChanged, &_settle, [this](Qt::WindowState state) {
        // Going maximised, minimised or full screen discards the pending note of the rectangle
        // that change produced.
        if (state != Qt::WindowNoState) _settle.stop();
    });
}

void WindowPlacement::_noteGeometry() {
    // The state is tested again when the timer fires, so only a rectangle seen in the normal state
    // is kept.
    if (_window && _window->windowStates() == Qt::WindowNoState) _normalGeometry = _window->geometry();
}

}  // namespace hueloom::app
