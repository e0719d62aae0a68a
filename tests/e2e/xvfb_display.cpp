/*
 * Starts a private Xvfb server on a free display number and runs short helper programs with that
 * display. start picks a number, launches Xvfb and polls it with xdpyinfo through runTool until it
 * answers; name() then gives the display for later runTool calls. The destructor stops a running
 * server with terminate, then kill if it has not exited within five seconds.
 */
#include "xvfb_display.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <unistd.h>

namespace hueloom::testing {

namespace {
// First display number tried is 80 + pid % 100, so 80 to 179, and 20 consecutive numbers follow
// from there.
constexpr int kFirstDisplayBase = 80;
constexpr int kDisplaySpread = 100;
constexpr int kDisplayAttempts = 20;
constexpr int kPollMs = 100;
constexpr int kStopLimitMs = 5000;
}  // namespace

QByteArray runTool(const QString& display, const QString& program, const QStringList& arguments, bool* ok) {
    QProcess tool;
    // DISPLAY is set only in the child's environment, so this process keeps its own display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    const bool finished = tool.waitForFinished(kToolLimitMs);
    // A hung tool is killed and reaped with a bounded wait, so one call blocks for at most about
    // 15 seconds.
    if (!finished) {
        tool.kill();
        tool.waitForFinished(kStopLimitMs);
    }
    const bool success = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (ok) *ok = success;
    return success ? tool.readAllStandardOutput() : QByteArray();
}

XvfbDisplay::~XvfbDisplay() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(kStopLimitMs)) {
        server_.kill();
        server_.waitForFinished(kStopLimitMs);
    }
}

bool XvfbDisplay::answers() const {
    bool ok = false;
    runTool(name_, QStringLiteral("xdpyinfo"), {}, &ok);
    return ok;
}

bool XvfbDisplay::start() {
    // Spread by process id so that test programs running side by side rarely collide.
    const int first = kFirstDisplayBase + static_cast<int>(::getpid() % kDisplaySpread);
    // Example: pid 12345 gives first = 125, so :125 to :144 are tried; a lock file marks a number
    // another server holds.
    for (int number = first; number < first + kDisplayAttempts; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) continue;
        name_ = QStringLiteral(":%1").arg(number);
        server_.start(QStringLiteral("Xvfb"), {name_, QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // If Xvfb cannot be launched at all, no other number would help, so the search ends at
        // once.
        if (!server_.waitForStarted(kToolLimitMs)) return false;
        QElapsedTimer clock;
        clock.start();
        // Polls about every 100 ms for up to kToolLimitMs; the loop also ends when the server
        // exits, and it is then reaped before the next number.
        while (clock.elapsed() < kToolLimitMs && server_.state() == QProcess::Running) {
            if (answers()) return true;
            server_.waitForFinished(kPollMs);  // returns at once if the server gave up (display taken)
        }
        server_.kill();
        server_.waitForFinished(kStopLimitMs);
    }
    return false;
}

}  // namespace hueloom::testing
