/*
 * Sends the e-mail and password as a compact JSON body to the login endpoint and turns the reply
 * into a SignInResult. A single-shot timer parented to the reply aborts it after the time limit,
 * and a shared flag tells the finished handler that the abort came from the timer. The handler
 * then picks one outcome: a timeout, no HTTP answer, a 200 whose body sessionFrom must validate,
 * or another status worded by signInFailureMessage. Each branch logs only a status or the network
 * error text, never the body.
 */
#include "services/sign_in_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

#include "services/app_log.h"
#include "services/network_failure.h"

namespace hueloom::app {

namespace {
const QString kLoginPath = QStringLiteral("/auth/login");
const QString kLogPrefix = QStringLiteral("SignInClient: ");
// These are marked with the class's translation context and translated only when used, so tr at
// the use sites must keep that same context.
const char* const kNoConnection = QT_TRANSLATE_NOOP("hueloom::app::SignInClient", "No internet connection.");
const char* const kNoAnswer = QT_TRANSLATE_NOOP("hueloom::app::SignInClient", "The service did not answer. Try again later.");
const char* const kUnreadableAnswer = QT_TRANSLATE_NOOP("hueloom::app::SignInClient", "The service's answer could not be read. Try again later.");
constexpr int kHttpOk = 200;
constexpr int kHttpUnauthorized = 401;
constexpr int kHttpTooManyRequests = 429;

// The 200 answer: {"token": ..., "user": {"id", "email", "provider"}}, every value text.
std::optional<AccountSession> sessionFrom(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) return std::nullopt;
    const QJsonObject answer = document.object();
    const QJsonValue user = answer.value(QStringLiteral("user"));
    if (!answer.value(QStringLiteral("token")).isString() || !user.isObject()) return std::nullopt;
    const QJsonObject fields = user.toObject();
    // Each of the three user fields must be text; a number, null or missing field rejects the
    // whole answer.
    for (const char* key : {"id", "email", "provider"}) {
        if (!fields.value(QLatin1String(key)).isString()) return std::nullopt;
    }
    // Brace initialisation is positional, so this order (token, email, provider, id) must follow
    // the member order of AccountSession.
    AccountSession session{answer.value(QStringLiteral("token")).toString(),
                           fields.value(QStringLiteral("email")).toString(),
                           fields.value(QStringLiteral("provider")).toString(),
                           fields.value(QStringLiteral("id")).toString()};
    // A token that is present but empty counts as unreadable; an empty e-mail, provider or id is
    // accepted.
    if (session.token.isEmpty()) return std::nullopt;
    return session;
}
}  // namespace

QString signInFailureMessage(int httpStatus, const QByteArray& retryAfter) {
    if (httpStatus == kHttpUnauthorized) return QStringLiteral("Wrong e-mail or password.");
    if (httpStatus == kHttpTooManyRequests) {
        bool ok = false;
        // Retry-After is read only as whole seconds: " 30 " gives "Try again in 30 s.", while a
        // date form or a negative number falls back to the general wording.
        const int seconds = retryAfter.trimmed().toInt(&ok);
        if (ok && seconds >= 0) return SignInClient::tr("Too many attempts. Try again in %1 s.").arg(seconds);
        return SignInClient::tr("Too many attempts. Try again later.");
    }
    // Any other status, such as 503 or a 302 left unfollowed by the manual redirect policy, is
    // reported with its number.
    return QStringLiteral("The service is unavailable (HTTP %1). Try again later.").arg(httpStatus);
}

SignInClient::SignInClient(WebServiceConfig config, QNetworkAccessManager& network, int timeoutMs, QObject* parent)
    : QObject(parent), _config(std::move(config)), _network(network), _timeoutMs(timeoutMs) {}

QString SignInClient::serviceAddress() const { return _config.baseUrl().toString(); }

void SignInClient::signIn(const QString& email, const QString& password, std::function<void(SignInResult)> done) {
    QNetworkRequest request(_config.endpoint(kLoginPath));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // A redirect could carry the password elsewhere: answers are taken as they come.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("email"), email},
                                                      {QStringLiteral("password"), password}})
                                .toJson(QJsonDocument::Compact);
    QNetworkReply* reply = _network.post(request, body);

    // One overall limit, so a server that never answers ends the attempt.
    auto timedOut = std::make_shared<bool>(false);
    // The timer is parented to the reply, so it is destroyed along with the reply and needs no
    // cleanup of its own.
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    // Aborting makes the reply finish with an error and no status, so the flag is what lets the
    // handler report a timeout rather than a failed request.
    connect(limit, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    limit->start(_timeoutMs);

    connect(reply, &QNetworkReply::finished, this, [reply, timedOut, done = std::move(done)] {
        // Deferred deletion keeps the reply readable for the rest of this handler.
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        SignInResult result;
        if (*timedOut) {
            appLog(kLogPrefix + QStringLiteral("no answer in time"));
            result.errorMessage = SignInClient::tr(kNoAnswer);
        } else if (!status.isValid()) {
            appLog(kLogPrefix + QStringLiteral("request failed: ") + reply->errorString());
            result.errorMessage = SignInClient::tr(isConnectionFailure(reply->error()) ? kNoConnection : kNoAnswer);
        } else if (status.toInt() == kHttpOk) {
            result.session = sessionFrom(reply->readAll());
            if (!result.session) {
                appLog(kLogPrefix + QStringLiteral("the answer to a sign-in could not be read"));
                result.errorMessage = SignInClient::tr(kUnreadableAnswer);
            }
        } else {
            appLog(kLogPrefix + QStringLiteral("sign-in answered HTTP %1").arg(status.toInt()));
            result.errorMessage = signInFailureMessage(status.toInt(), reply->rawHeader("Retry-After"));
        }
        done(std::move(result));
    });
}

}  // namespace hueloom::app
