/*
 * Posts a mentor request and turns the streamed HTTP reply into sink callbacks.
 * streamMentorResponse builds the body, adds a bearer token when one is available, and shares one
 * Exchange between the reply's readyRead and finished handlers. readyRead passes the chunks of a
 * 200 reply to the reader. finished sorts the ending into one of these cases: a refusal by status,
 * the reader's own error, a network failure, or a clean end. finishWith marks the exchange over,
 * detaches and disposes of the reply, and makes at most one final callback, so any later signal
 * finds nothing to do.
 */
#include "services/mentor_service.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

#include "services/app_log.h"

namespace hueloom::app {

namespace {
const QString kMentorPath = QStringLiteral("/mentor");
constexpr int kHttpOk = 200;

// Not reaching the service at all, or losing it midway: told as a missing connection.
bool isSocketFailure(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

// The code of a refusal: the body's "error" text, "unknown_error" without
// one, "HTTP <status>" when the body is no JSON object or its "error" no text.
QString refusalCode(int status, const QByteArray& body) {
    // Example outcomes for status 503: a body "<html>" gives "HTTP 503", {"error":null} gives
    // "unknown_error", {"error":5} gives "HTTP 503", and {"error":"busy"} gives "busy".
    const QString unreadable = QStringLiteral("HTTP %1").arg(status);
    try {
        // An empty or malformed body makes parse throw, which the catch below turns into the HTTP
        // code.
        const nlohmann::json object = nlohmann::json::parse(body.constData(), body.constData() + body.size());
        if (!object.is_object()) return unreadable;
        const auto it = object.find("error");
        if (it == object.end() || it->is_null()) return QStringLiteral("unknown_error");
        if (!it->is_string()) return unreadable;
        return QString::fromStdString(it->get<std::string>());
    } catch (const nlohmann::json::exception&) {
        return unreadable;
    }
}

// One exchange's reading state, shared by the reply's handlers.
struct Exchange {
    // Members initialise in declaration order, so sink copies the parameter before reader receives
    // it by move.
    explicit Exchange(MentorStreamSink sink) : sink(sink), reader(std::move(sink)) {}
    MentorStreamSink sink;
    MentorStreamReader reader;
    // over is set only by finishWith, and every handler checks it first.
    bool over = false;
};
}  // namespace

QByteArray mentorRequestBody(const std::optional<nlohmann::ordered_json>& context,
                             const nlohmann::ordered_json& history, const std::optional<QString>& image,
                             const QString& question) {
    nlohmann::ordered_json body;
    body["stream"] = true;
    if (!history.empty()) {
        nlohmann::ordered_json messages = history;
        messages.push_back({{"role", "user"}, {"content", question.toStdString()}});
        body["messages"] = std::move(messages);
    } else {
        body["question"] = question.toStdString();
    }
    // The context is copied so that the image can be added without changing the caller's object.
    nlohmann::ordered_json contextCopy = context.value_or(nlohmann::ordered_json::object());
    if (image) contextCopy["image"] = image->toStdString();
    body["context"] = std::move(contextCopy);
    return QByteArray::fromStdString(body.dump());
}

MentorService::MentorService(WebServiceConfig config, QNetworkAccessManager& network, TokenSource token,
                             QObject* parent)
    : QObject(parent), _config(std::move(config)), _network(network), _token(std::move(token)) {}

void MentorService::streamMentorResponse(const std::optional<nlohmann::ordered_json>& context,
                                         const nlohmann::ordered_json& history,
                                         const std::optional<QString>& image, const QString& question,
                                         MentorStreamSink sink) {
    QNetworkRequest request(_config.endpoint(kMentorPath));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // A redirect would carry the session token to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // An empty token counts as no token, and the request is then sent without an Authorization
    // header.
    if (const std::optional<QString> token = _token ? _token() : std::nullopt; token && !token->isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    }
    QNetworkReply* reply = _network.post(request, mentorRequestBody(context, history, image, question));
    // The handlers' captures keep the Exchange alive until the connections go with the reply.
    auto exchange = std::make_shared<Exchange>(std::move(sink));

    // Ends the exchange once: no callback after this.
    auto finishWith = [reply, exchange](const std::function<void()>& last) {
        if (exchange->over) return;
        exchange->over = true;
        // Disconnecting before abort means that any signal abort emits, such as finished, reaches
        // none of these handlers.
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
        // The final callback runs after over is set, so anything it triggers cannot end the
        // exchange a second time.
        if (last) last();
    };
    auto failMalformed = [exchange, finishWith] {
        const QString reason = QStringLiteral("the answer is not valid UTF-8");
        appLog(QStringLiteral("Mentor service error: ") + reason);
        finishWith([exchange, reason] { exchange->sink.onError(reason); });
    };
    // When no HTTP status is present, toInt gives 0, which is not OK.
    auto isOk = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == kHttpOk; };

    connect(reply, &QNetworkReply::readyRead, this, [reply, exchange, isOk, failMalformed, finishWith] {
        // The body of a non-200 reply is left unread here so that finished can pass all of it to
        // refusalCode.
        if (exchange->over || !isOk()) return;  // a refusal is read whole at the end
        if (!exchange->reader.feed(reply->readAll())) {
            failMalformed();
            return;
        }
        // When the reader reports that it ended by error, the exchange ends without a final
        // callback from this service.
        if (exchange->reader.endedByError()) finishWith({});
    });
    connect(reply, &QNetworkReply::finished, this, [reply, exchange, isOk, failMalformed, finishWith] {
        if (exchange->over) return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool failed = reply->error() != QNetworkReply::NoError;
        // A status that is present takes priority over the network error, e.g. 401 with
        // {"error":"unauthorized"} reaches the sink as onError("unauthorized").
        if (status.isValid() && status.toInt() != kHttpOk) {
            const QString code = refusalCode(status.toInt(), reply->readAll());
            appLog(QStringLiteral("Mentor service: HTTP %1 (%2)").arg(status.toInt()).arg(code));
            finishWith([exchange, code] { exchange->sink.onError(code); });
            return;
        }
        // Feeds whatever bytes of a 200 reply readyRead has not yet consumed.
        if (isOk() && !exchange->reader.feed(reply->readAll())) {
            failMalformed();
            return;
        }
        if (exchange->reader.endedByError()) {
            finishWith({});
            return;
        }
        // Reached when no status was received or the status was 200; pieces of the answer may
        // already have gone to onData before the failure.
        if (failed) {
            if (isSocketFailure(reply->error())) {
                appLog(QStringLiteral("Mentor service: no connection"));
                finishWith([exchange] { exchange->sink.onError(QStringLiteral("no_connection")); });
            } else {
                const QString reason = reply->errorString();
                appLog(QStringLiteral("Mentor service error: ") + reason);
                finishWith([exchange, reason] { exchange->sink.onError(reason); });
            }
            return;
        }
        // Even after a clean network end, the reader must accept the end of the stream; if it
        // refuses, the same not-valid-UTF-8 error is reported.
        if (!exchange->reader.finish()) {
            failMalformed();
            return;
        }
        finishWith({});
    });
}

}  // namespace hueloom::app
