#include "services/ai_service.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <exception>

#include "services/app_log.h"
#include "services/network_failure.h"

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {

const QString kRecipePath = QStringLiteral("/recipe");
constexpr int kHttpOk = 200;
constexpr int kHttpUnauthorized = 401;
constexpr int kHttpForbidden = 403;

AiRecipeResponse failure(AiRecipeError kind) { return AiRecipeResponse{std::nullopt, kind}; }

// What one finished attempt came to: an answer for the caller, or none when
// the attempt failed and may be made again.
std::optional<AiRecipeResponse> readAnswer(int status, const QByteArray& body, int attempt) {
    // A refused session is a refusal whatever the body says, so the painter is
    // asked to sign in rather than told the service is down.
    if (status == kHttpUnauthorized || status == kHttpForbidden) return failure(AiRecipeError::unauthorized);
    try {
        // Strict: invalid UTF-8 makes the answer unreadable too.
        const nlohmann::json answer = nlohmann::json::parse(body.constData(), body.constData() + body.size());
        if (!answer.is_object()) throw pm::AiRecipeFormatError("the answer is not a JSON object");
        if (status != kHttpOk) return failure(AiRecipeError::aiUnavailable);
        const auto error = answer.find("error");
        if (error != answer.end() && !error->is_null()) return failure(AiRecipeError::aiUnavailable);
        return AiRecipeResponse{pm::aiRecipeFromJson(answer), std::nullopt};
    } catch (const std::exception& error) {
        appLog(QStringLiteral("AI service error (attempt %1): HTTP %2: %3")
                   .arg(attempt)
                   .arg(status)
                   .arg(QString::fromUtf8(error.what())));
        return std::nullopt;
    }
}

}  // namespace

struct AiService::Request {
    QByteArray body;
    std::optional<QString> token;
    std::function<void(AiRecipeResponse)> done;
};

AiService::AiService(WebServiceConfig config, QNetworkAccessManager& network, TokenSource token, int timeoutMs,
                     QObject* parent)
    : QObject(parent), _config(std::move(config)), _network(network), _token(std::move(token)), _timeoutMs(timeoutMs) {}

void AiService::getAiRecipe(const QString& targetHex, const std::vector<pm::PaintColor>& palette,
                            const std::optional<QString>& mixHex, std::function<void(AiRecipeResponse)> done) {
    auto request = std::make_shared<Request>();
    request->done = std::move(done);
    try {
        const std::optional<std::string> mix = mixHex ? std::optional(mixHex->toStdString()) : std::nullopt;
        request->body = QByteArray::fromStdString(pm::aiRecipeRequestBody(targetHex.toStdString(), palette, mix).dump());
        request->token = _token ? _token() : std::nullopt;
    } catch (const std::exception& error) {
        // A paint name that is not valid UTF-8 cannot be sent; nothing is asked.
        appLog(QStringLiteral("AI service error (attempt 1): cannot build the request: ") + QString::fromUtf8(error.what()));
        // The answer still arrives asynchronously, as every other one does.
        QTimer::singleShot(0, this, [request] { request->done(failure(AiRecipeError::aiUnavailable)); });
        return;
    }
    _attempt(std::move(request), 1);
}

void AiService::_attempt(std::shared_ptr<Request> request, int attempt) {
    QNetworkRequest post(_config.endpoint(kRecipePath));
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (request->token) post.setRawHeader("Authorization", "Bearer " + request->token->toUtf8());
    // A redirect could carry the token to another host: answers are taken as they come.
    post.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = _network.post(post, request->body);

    // One limit on the whole exchange, so a service that trickles bytes is given up too.
    auto timedOut = std::make_shared<bool>(false);
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    limit->setTimerType(Qt::PreciseTimer);
    connect(limit, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    limit->start(_timeoutMs);

    connect(reply, &QNetworkReply::finished, this, [this, reply, timedOut, request, attempt] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (*timedOut) {
            appLog(QStringLiteral("AI service timeout (attempt %1)").arg(attempt));
            _attemptFailed(request, attempt);
            return;
        }
        if (!status.isValid()) {
            if (isConnectionFailure(reply->error())) {
                appLog(QStringLiteral("AI service: no connection (attempt %1)").arg(attempt));
                request->done(failure(AiRecipeError::noConnection));
                return;
            }
            appLog(QStringLiteral("AI service error (attempt %1): %2").arg(attempt).arg(reply->errorString()));
            _attemptFailed(request, attempt);
            return;
        }
        if (auto answer = readAnswer(status.toInt(), reply->readAll(), attempt)) {
            request->done(std::move(*answer));
            return;
        }
        _attemptFailed(request, attempt);
    });
}

void AiService::_attemptFailed(std::shared_ptr<Request> request, int attempt) {
    if (attempt < kMaxAttempts) {
        _attempt(std::move(request), attempt + 1);
        return;
    }
    request->done(failure(AiRecipeError::aiUnavailable));
}

}  // namespace hueloom::app
