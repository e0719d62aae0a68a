#pragma once
// A real HTTP/1.1 server on 127.0.0.1 that tests script: every request is
// recorded and answered by the test's handler, optionally after a delay.
// One request per connection; the answer closes the connection.
#include <QByteArray>
#include <QHash>
#include <QList>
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

    QTcpServer server_;
    Handler handler_;
    QList<HttpRequest> requests_;
};

}  // namespace hueloom::testing
