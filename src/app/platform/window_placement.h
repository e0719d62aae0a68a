#pragma once
// The window's size, position and maximised state, kept from one run to the
// next in `<config folder>/window.json` (written atomically). Kept apart from
// the preferences store: it is the desktop's business, not a setting, and
// resetting the preferences leaves it alone.
#include <QList>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <optional>

class QWindow;

namespace hueloom::app {

struct WindowPlacementRecord {
    QRect normalGeometry;  // the window's rectangle when neither maximised nor minimised
    bool maximized = false;

    bool operator==(const WindowPlacementRecord&) const = default;
};

class WindowPlacement : public QObject {
    Q_OBJECT
public:
    // Geometry changes settle this long before they count as the window's
    // normal rectangle: maximising moves and resizes the window before its
    // state says so, and that rectangle must not be kept as the normal one.
    static constexpr int kSettleMs = 400;

    explicit WindowPlacement(QString filePath, QObject* parent = nullptr);
    static QString defaultFilePath();

    // The stored placement; nothing when none is stored or the file is not
    // one (logged), so the window opens at its default size.
    std::optional<WindowPlacementRecord> load() const;
    // False (logged) when it could not be written; the previous file stays.
    bool save(const WindowPlacementRecord& record) const;

    // Where a stored rectangle goes on today's screens: at least `minimum`
    // large, no larger than the screen it is on, and moved onto it when it
    // hangs off. Nothing when no screen is left near it (a monitor unplugged):
    // the window then opens at its default place.
    static std::optional<QRect> fitOnScreens(const QRect& stored, const QSize& minimum, const QList<QRect>& screens);

    // Gives the window its stored size and position (before it is shown) and
    // follows it from then on. True when it should be shown maximised.
    bool restore(QWindow& window);
    // The window's placement as it is now, for `save`.
    WindowPlacementRecord current() const;

private:
    void _follow(QWindow& window);
    void _noteGeometry();

    QString _filePath;
    QWindow* _window = nullptr;
    QRect _normalGeometry;
    QTimer _settle;
};

}  // namespace hueloom::app
