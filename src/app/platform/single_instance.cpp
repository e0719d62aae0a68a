#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QStandardPaths>
#include <optional>

#include "services/app_log.h"

namespace hueloom::app {

namespace {

const QByteArray kTaken = QByteArrayLiteral("ok\n");
const QString kFilesKey = QStringLiteral("files");
// Enough to tell sessions apart; keeps the socket path well inside the 108
// bytes a Unix socket address holds.
constexpr int kNameHashBytes = 8;
// A listening program accepts a connection at once; a left-over socket refuses it at once.
constexpr int kProbeLimitMs = 500;

QByteArray messageFor(const QStringList& files) {
    QJsonObject message;
    message.insert(kFilesKey, QJsonArray::fromStringList(files));
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
}

// The files of a message, or nothing when it is not one.
std::optional<QStringList> filesOf(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonValue files = document.object().value(kFilesKey);
    if (!files.isArray()) return std::nullopt;
    QStringList paths;
    for (const QJsonValue& file : files.toArray()) {
        if (!file.isString()) return std::nullopt;
        paths.append(file.toString());
    }
    return paths;
}

// Whether a program listens on the socket (one started at the same moment
// as this one may have taken it since the hand-over was tried).
bool answers(const QString& serverName) {
    QLocalSocket probe;
    probe.connectToServer(serverName);
    const bool connected = probe.waitForConnected(kProbeLimitMs);
    probe.abort();
    return connected;
}

}  // namespace

QString SingleInstance::serverName(const QString& display, const QString& configFolder) {
    const QByteArray session = display.toUtf8() + '\n' + QDir::cleanPath(configFolder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(session, QCryptographicHash::Sha256).left(kNameHashBytes).toHex();
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/hueloom-") +
           QString::fromLatin1(hash);
}

bool SingleInstance::handOver(const QString& serverName, const QStringList& files, int limitMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(limitMs)) return false;
    socket.write(messageFor(files));
    if (!socket.waitForBytesWritten(limitMs)) return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(limitMs)) return false;
        answer += socket.readAll();
    }
    return answer.startsWith(kTaken);
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), _serverName(std::move(serverName)) {
    // Only this user's programs may hand over files.
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, &SingleInstance::_accept);
}

bool SingleInstance::listen() {
    // Asked first: with access options Qt moves its new socket over any file
    // of that name, so listening would take the name from a running program.
    if (answers(_serverName)) {
        appLog(QStringLiteral("SingleInstance: another program listens on ") + _serverName);
        return false;
    }
    // Nobody listens there: a socket file is a left-over of a program that crashed.
    QLocalServer::removeServer(_serverName);
    if (_server.listen(_serverName)) return true;
    appLog(QStringLiteral("SingleInstance: cannot listen on ") + _serverName + QStringLiteral(": ") +
           _server.errorString());
    return false;
}

void SingleInstance::_accept() {
    while (QLocalSocket* socket = _server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxMessageBytes) {
                    appLog(QStringLiteral("SingleInstance: a hand-over message was too long"));
                    socket->abort();
                }
                return;
            }
            const std::optional<QStringList> files = filesOf(socket->readLine(kMaxMessageBytes));
            if (!files) {
                appLog(QStringLiteral("SingleInstance: a hand-over message was not understood"));
                socket->abort();
                return;
            }
            socket->write(kTaken);
            socket->disconnectFromServer();
            emit filesHandedOver(*files);
        });
    }
}

}  // namespace hueloom::app
