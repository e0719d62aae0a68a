#pragma once
// A private X server (Xvfb) for one test program: a free display number is
// found, the server is awaited with a bounded wait and always ended.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace hueloom::testing {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 800;
inline constexpr int kToolLimitMs = 10000;

// Runs a short helper program (xdotool, import, xdpyinfo) on the display;
// its standard output, or empty when it failed or took too long.
QByteArray runTool(const QString& display, const QString& program, const QStringList& arguments, bool* ok = nullptr);

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay();

    // Blocks until the server answers (at most about ten seconds a try).
    bool start();
    // ":<number>"
    const QString& name() const { return name_; }

private:
    bool answers() const;

    QProcess server_;
    QString name_;
};

}  // namespace hueloom::testing
