/*
 * Sends the core's log lines and Qt's messages to standard error, one line each. installAppLog
 * makes writeLine the core log's sink and installs a Qt handler that formats each message and
 * passes it to appLog, so both kinds of line take the same path.
 */
#include "services/app_log.h"

#include <QtGlobal>
#include <cstdio>
#include <mutex>
#include <string>

#include "common/log.h"

namespace hueloom::app {

namespace {

std::mutex& writeMutex() {
    // A function-local static, so the mutex is built on first use, from whichever thread logs
    // first.
    static std::mutex mutex;
    return mutex;
}

void writeLine(QString line) {
    // "a\nb" prints as "a b".
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray bytes = line.toUtf8();
    // Held across print and flush, so lines from different threads never interleave.
    std::lock_guard lock(writeMutex());
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

const char* levelName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    // Reached only for a message type outside the five listed.
    return "message";
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString category = context.category ? QString::fromUtf8(context.category) : QStringLiteral("default");
    appLog(QStringLiteral("Qt (%1, %2): %3").arg(category, QString::fromLatin1(levelName(type)), message));
}

}  // namespace

// Through the core's log, so that one sink sees the lines of both layers.
void appLog(const QString& line) { hueloom::log::write(line.toStdString()); }

void installAppLog() {
    hueloom::log::setSink([](std::string_view line) {
        writeLine(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    });
    qInstallMessageHandler(qtMessageHandler);
}

}  // namespace hueloom::app
