#pragma once
// A real HTTP/1.1 server on 127.0.0.1 that tests script: every request is
// recorded and answered by the test's handler, optionally after a delay.
// One request per connection; the answer closes the connection. An answer
// may be streamed in pieces with pauses between them.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpSocket>
#include <QTcpServer>
#include <functional>

namespace hueloom::testing {

struct HttpRequest {
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

struct HttpResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;  // the answer is held back this long
    QList<QPair<QByteArray, QByteArray>> headers = {};  // sent after the content type
    // When set, the body is these pieces instead, each written on its own
    // after `pauseMs`, with no length announced: the body ends when the
    // connection closes after the last piece.
    QList<QByteArray> pieces = {};
    int pauseMs = 0;
};

class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit ScriptedHttpServer(QObject* parent = nullptr);
    // Listens on a free loopback port; false when that failed.
    bool start();
    QString baseUrl() const;
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Every answer is this response.
    void answerAlways(HttpResponse response);
    const QList<HttpRequest>& requests() const { return requests_; }

    // A loopback port on which nothing listens: connections are refused.
    static quint16 refusedPort();

private:
    void onNewConnection();
    void writePieces(QPointer<QTcpSocket> socket, QList<QByteArray> pieces, int pauseMs);

    QTcpServer server_;
    Handler handler_;
    QList<HttpRequest> requests_;
};

}  // namespace hueloom::testing
