/*
 * Implements the scripted loopback server. Each connection buffers bytes until a full request has
 * arrived, including any body announced by Content-Length. The request is then recorded and the
 * handler is asked for a response. After the response's delay the server writes a status line and
 * headers, then either the whole body with its length or the body pieces one by one, and closes
 * the connection. A QPointer guards every delayed write against a socket that has disconnected in
 * the meantime.
 */
#include "scripted_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace hueloom::testing {

namespace {

// Codes not listed here get the generic phrase "Status".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Parses a complete request from the buffer; false while more bytes are needed.
bool parseRequest(const QByteArray& buffer, HttpRequest& request) {
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return false;
    // Lines are split on '\n' and then trimmed, which also removes the '\r' of each CRLF.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Header names are lower-cased. Lines without a colon, or starting with one, are skipped,
        // and a repeated name keeps its last value.
        if (colon > 0) request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // Example: headers ending at offset 40 with a length of 10 need 54 bytes. Fewer returns false
    // and the caller waits for more bytes.
    if (buffer.size() < headerEnd + 4 + length) return false;
    request.body = buffer.mid(headerEnd + 4, length);
    return true;
}

}  // namespace

ScriptedHttpServer::ScriptedHttpServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &ScriptedHttpServer::onNewConnection);
}

// Port 0 lets the system pick a free port, which baseUrl reads back.
bool ScriptedHttpServer::start() { return server_.listen(QHostAddress::LocalHost, 0); }

QString ScriptedHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void ScriptedHttpServer::answerAlways(HttpResponse response) {
    handler_ = [response](const HttpRequest&) { return response; };
}

// The probe frees its port on close, so nothing listens there afterwards.
quint16 ScriptedHttpServer::refusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void ScriptedHttpServer::writePieces(QPointer<QTcpSocket> socket, QList<QByteArray> pieces, int pauseMs) {
    // Each step waits pauseMs, writes one piece and schedules the next. One more pause after the
    // last piece closes the connection. With the server as timer context, pending steps are
    // dropped if the server is destroyed.
    QTimer::singleShot(pauseMs, this, [this, socket, pieces, pauseMs]() mutable {
        if (!socket) return;
        if (pieces.isEmpty()) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(pieces.takeFirst());
        socket->flush();
        writePieces(socket, std::move(pieces), pauseMs);
    });
}

void ScriptedHttpServer::onNewConnection() {
    // Drains every pending connection, and each one gets its own buffer shared with its read
    // handler.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            HttpRequest request;
            if (!parseRequest(*buffer, request)) return;
            // Cleared after a complete request so that a further request on the socket starts
            // fresh.
            buffer->clear();
            requests_.append(request);
            // Without a handler the answer is a 404 with a plain-text body.
            const HttpResponse response = handler_ ? handler_(request) : HttpResponse{404, "no handler", "text/plain", 0, {}};
            QPointer<QTcpSocket> guarded(socket);
            QTimer::singleShot(response.delayMs, this, [this, guarded, response] {
                if (!guarded) return;
                QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                                    reasonPhrase(response.status) + "\r\n";
                answer += "Content-Type: " + response.contentType + "\r\n";
                for (const auto& [name, value] : response.headers) answer += name + ": " + value + "\r\n";
                if (response.pieces.isEmpty()) {
                    // Content-Length is sent only for a whole body; streamed pieces end when the
                    // connection closes instead.
                    answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
                }
                answer += "Connection: close\r\n\r\n";
                if (response.pieces.isEmpty()) {
                    guarded->write(answer + response.body);
                    guarded->disconnectFromHost();
                    return;
                }
                guarded->write(answer);
                guarded->flush();
                writePieces(guarded, response.pieces, response.pauseMs);
            });
        });
    }
}

}  // namespace hueloom::testing
