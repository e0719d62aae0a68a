/*
 * Runs a service executable as a separate process for tests. configure writes a JSON file into the
 * given folder, and every later launch passes that file through --config, so configure has to come
 * before start and the account commands. Each account command runs its own short-lived process to
 * the end. start launches the long-running server, whose merged output the readyRead handler
 * appends to log_. The port is read back from that log; stop and the destructor end the server.
 */
#include "service_process.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace hueloom::testing {

namespace {
constexpr int kCommandLimitMs = 30000;
constexpr int kStartLimitMs = 30000;
constexpr int kStopLimitMs = 10000;
}  // namespace

ServiceProcess::ServiceProcess(QString program, QString folder)
    : program_(std::move(program)), folder_(std::move(folder)) {
    // Merging the channels lets the log checks in start and stop also see what the server writes
    // to standard error.
    server_.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&server_, &QProcess::readyRead, [this] { log_ += server_.readAll(); });
}

ServiceProcess::~ServiceProcess() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    // If the server ignores terminate for 10 s it is killed, and the second wait keeps the
    // QProcess from being destroyed while the process still runs.
    if (!server_.waitForFinished(kStopLimitMs)) {
        server_.kill();
        server_.waitForFinished(kStopLimitMs);
    }
}

bool ServiceProcess::configure() {
    // Two workers are plenty for one painter and keep the shared machine free.
    const QJsonObject config{{QStringLiteral("listen"), QStringLiteral("127.0.0.1:0")},
                             {QStringLiteral("dataDir"), QDir(folder_).filePath(QStringLiteral("data"))},
                             {QStringLiteral("version"), QStringLiteral("0.0.1")},
                             {QStringLiteral("downloadUrl"), QStringLiteral("https://example.org/download")},
                             {QStringLiteral("workerThreads"), 2}};
    QFile file(QDir(folder_).filePath(QStringLiteral("service.json")));
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(config).toJson()) > 0;
}

QStringList ServiceProcess::configArguments() const {
    return {QStringLiteral("--config"), QDir(folder_).filePath(QStringLiteral("service.json"))};
}

int ServiceProcess::runCommand(const QStringList& arguments, const QByteArray& input, QByteArray* output) {
    QProcess command;
    command.setProcessChannelMode(QProcess::MergedChannels);
    // The subcommand comes first and the configuration after it, giving for example "account list
    // --config <folder>/service.json".
    command.start(program_, arguments + configArguments());
    if (!command.waitForStarted(kCommandLimitMs)) return -1;
    command.write(input);
    // Closing standard input gives the command end-of-file after the password, so it does not wait
    // for more input.
    command.closeWriteChannel();
    if (!command.waitForFinished(kCommandLimitMs)) {
        command.kill();
        command.waitForFinished(kStopLimitMs);
        return -1;
    }
    if (output) *output = command.readAll();
    // A crash gives -1, not the exit code it happened to leave.
    return command.exitStatus() == QProcess::NormalExit ? command.exitCode() : -1;
}

bool ServiceProcess::addAccount(const QString& email, const QString& password, QByteArray* output) {
    QByteArray said;
    const int code = runCommand({QStringLiteral("account"), QStringLiteral("add"), email}, password.toUtf8() + '\n', &said);
    if (output) *output = said;
    return code == 0 && said.startsWith("added " + email.toUtf8());
}

QStringList ServiceProcess::accountEmails() {
    QByteArray listed;
    // On failure the result is a single placeholder entry, so a comparison with the expected
    // e-mails fails and shows why.
    if (runCommand({QStringLiteral("account"), QStringLiteral("list")}, {}, &listed) != 0) return {QStringLiteral("<list failed>")};
    QStringList emails;
    for (const QByteArray& line : listed.split('\n')) {
        // The text before the first tab is kept; a line with no tab is kept whole, since left(-1)
        // returns the full line.
        if (!line.isEmpty()) emails.append(QString::fromUtf8(line.left(line.indexOf('\t'))));
    }
    return emails;
}

bool ServiceProcess::start() {
    server_.start(program_, configArguments());
    if (!server_.waitForStarted(kStartLimitMs)) return false;
    static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QRegularExpressionMatch match;
    const bool settled = QTest::qWaitFor(
        [&] {
            match = listening.match(QString::fromUtf8(log_));
            // The wait also ends when the server exits early, instead of running out the full
            // limit.
            return match.hasMatch() || server_.state() == QProcess::NotRunning;
        },
        kStartLimitMs);
    port_ = settled && match.hasMatch() ? match.captured(1).toInt() : 0;
    return port_ > 0;
}

bool ServiceProcess::stop() {
    if (server_.state() == QProcess::NotRunning) return false;
    server_.terminate();
    const bool ended = QTest::qWaitFor([&] { return server_.state() == QProcess::NotRunning; }, kStopLimitMs);
    // qWaitFor keeps processing events, so log_ goes on filling while it waits; a clean stop needs
    // a normal exit with code 0 and the logged stop line.
    return ended && server_.exitStatus() == QProcess::NormalExit && server_.exitCode() == 0 &&
           log_.contains("hueloom-service: stopped");
}

}  // namespace hueloom::testing
