/*
 * Fetches GET /version, and when the answer names a version newer than the running one, stores it
 * with its download URL and emits changed once. check arms a precise single-shot timer that aborts
 * the request, with a shared flag marking that abort as a timeout. The finished handler logs
 * timeouts and network failures and passes any HTTP answer to handleAnswer. handleAnswer ignores
 * non-200 answers and bodies without both fields, and logs malformed JSON. Comparison uses only
 * the first three numeric pieces of each version.
 */
#include "services/update_service.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "services/app_log.h"

namespace hueloom::app {

namespace {
const QString kVersionPath = QStringLiteral("/version");
const QString kLogPrefix = QStringLiteral("UpdateService: check failed: ");
constexpr int kHttpOk = 200;
constexpr int kComparedPieces = 3;

// Each piece must be a whole decimal number; anything else (a build suffix,
// a sign, an empty piece) makes the version unusable for comparison.
std::optional<std::array<qulonglong, kComparedPieces>> parseVersion(const QString& text) {
    const QStringList pieces = text.split(QLatin1Char('.'));
    // With fewer than three pieces, as in "1.2", the version cannot be compared, so isNewer
    // returns false.
    if (pieces.size() < kComparedPieces) return std::nullopt;
    std::array<qulonglong, kComparedPieces> numbers{};
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        bool digitsOnly = !piece.isEmpty();
        for (QChar c : piece) digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        // Overflow makes ok false, so an over-long number rejects the version too; the explicit
        // digit check rejects any character other than 0 to 9, whatever toULongLong would accept.
        const qulonglong value = piece.toULongLong(&ok);
        if (!digitsOnly || !ok) return std::nullopt;
        if (i < kComparedPieces) numbers[static_cast<std::size_t>(i)] = value;
    }
    return numbers;
}
}  // namespace

UpdateService::UpdateService(WebServiceConfig config, QNetworkAccessManager& network, QObject* parent)
    : QObject(parent), _config(std::move(config)), _network(network) {}

bool UpdateService::isNewer(const QString& latest, const QString& current) {
    const auto latestNumbers = parseVersion(latest);
    const auto currentNumbers = parseVersion(current);
    if (!latestNumbers || !currentNumbers) return false;
    for (int i = 0; i < kComparedPieces; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // The comparison is numeric, not textual: "1.10.0" against "1.9.3" differs first at 10
        // versus 9, so it is newer.
        if ((*latestNumbers)[index] != (*currentNumbers)[index]) {
            return (*latestNumbers)[index] > (*currentNumbers)[index];
        }
    }
    // Equal triples are not newer.
    return false;
}

void UpdateService::setUpdateAvailable(bool available) {
    // Emitting only on a real change means a caller resetting a flag that is already false
    // triggers no update.
    if (_updateAvailable == available) return;
    _updateAvailable = available;
    emit changed();
}

void UpdateService::check(const QString& runningVersion, std::function<void()> done) {
    // Without a running version nothing can be compared, so the request is skipped but done still
    // runs.
    if (runningVersion.isEmpty()) {
        if (done) done();
        return;
    }
    QNetworkRequest request(_config.endpoint(kVersionPath));
    QNetworkReply* reply = _network.get(request);

    // One overall limit: a server that trickles bytes must not hold the check longer.
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the limit is meant to the millisecond.
    limit->setTimerType(Qt::PreciseTimer);
    auto timedOut = std::make_shared<bool>(false);
    connect(limit, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    limit->start(kCheckTimeoutMs);

    connect(reply, &QNetworkReply::finished, this, [this, reply, runningVersion, timedOut, done = std::move(done)] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (*timedOut) {
            appLog(kLogPrefix + QStringLiteral("no answer within %1 ms").arg(kCheckTimeoutMs));
        } else if (!status.isValid()) {
            appLog(kLogPrefix + reply->errorString());
        } else {
            handleAnswer(runningVersion, status.toInt(), reply->readAll());
        }
        if (done) done();
    });
}

void UpdateService::handleAnswer(const QString& runningVersion, int status, const QByteArray& body) {
    // A non-200 answer ends the check quietly and leaves any earlier finding as it was.
    if (status != kHttpOk) return;
    std::string version;
    std::string url;
    try {
        const nlohmann::json answer = nlohmann::json::parse(body.constData(), body.constData() + body.size());
        if (!answer.is_object()) {
            appLog(kLogPrefix + QStringLiteral("the answer is not a JSON object"));
            return;
        }
        // A missing field is not logged; a field that is not text makes get throw, and that is
        // logged below.
        if (!answer.contains("version") || !answer.contains("url")) return;
        version = answer.at("version").get<std::string>();
        url = answer.at("url").get<std::string>();
    } catch (const nlohmann::json::exception& error) {
        appLog(kLogPrefix + QString::fromUtf8(error.what()));
        return;
    }
    const QString latest = QString::fromStdString(version);
    // All four values are set before the single emit, so listeners never see the flag without its
    // version and URL.
    if (!isNewer(latest, runningVersion)) return;
    _updateAvailable = true;
    _latestVersion = latest;
    _downloadUrl = QString::fromStdString(url);
    _currentVersion = runningVersion;
    emit changed();
}

}  // namespace hueloom::app
