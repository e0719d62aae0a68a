/*
 * Holds the web service base URL, reads it from and writes it to a small JSON file, and builds
 * endpoint URLs from it. loadFrom and saveTo both go through isAcceptableBaseUrl, so a stored URL
 * that fails the check is replaced by the default on load and is never written on save. Reading
 * falls back to the default on every problem and logs each one except a missing file.
 */
#include "services/web_service_config.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSaveFile>
#include <QDir>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

#include "services/app_log.h"

namespace hueloom::app {

namespace {
constexpr auto kFileName = "web_service.json";
constexpr auto kBaseUrlKey = "baseUrl";

QString configFile(const QString& folder) { return folder + QLatin1Char('/') + QLatin1String(kFileName); }
}  // namespace

const QString WebServiceConfig::kDefaultBaseUrl = QStringLiteral("https://api.hueloom.app");

WebServiceConfig::WebServiceConfig() : _baseUrl(kDefaultBaseUrl) {}

QString WebServiceConfig::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

bool WebServiceConfig::isAcceptableBaseUrl(const QUrl& url) {
    // A query, a fragment or user info is refused, whatever the scheme.
    if (!url.isValid() || url.host().isEmpty() || !url.query().isEmpty() || !url.fragment().isEmpty()) return false;
    if (!url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

WebServiceConfig WebServiceConfig::loadFrom(const QString& folder) {
    QFile file(configFile(folder));
    if (!file.exists()) return WebServiceConfig();
    if (!file.open(QIODevice::ReadOnly)) {
        appLog(QStringLiteral("WebServiceConfig: cannot read %1: %2; using %3")
                   .arg(file.fileName(), file.errorString(), kDefaultBaseUrl));
        return WebServiceConfig();
    }
    const QByteArray bytes = file.readAll();
    QString problem;
    try {
        const nlohmann::json document = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
        // A document that is not an object is treated like one without the key, so both log the
        // same problem.
        const auto it = document.is_object() ? document.find(kBaseUrlKey) : document.end();
        if (it == document.end() || !it->is_string()) {
            problem = QStringLiteral("no \"baseUrl\" text");
        } else {
            // Strict mode turns malformed text into an invalid URL instead of repairing it, and
            // the validity check then rejects it.
            const QUrl url(QString::fromStdString(it->get<std::string>()), QUrl::StrictMode);
            if (isAcceptableBaseUrl(url)) return WebServiceConfig(url);
            problem = QStringLiteral("\"%1\" is not an https URL or an http URL of this computer")
                          .arg(url.toString());
        }
    } catch (const nlohmann::json::exception& error) {
        problem = QString::fromUtf8(error.what());
    }
    appLog(QStringLiteral("WebServiceConfig: ignoring %1 (%2); using %3").arg(file.fileName(), problem, kDefaultBaseUrl));
    return WebServiceConfig();
}

bool WebServiceConfig::saveTo(const QString& folder, const QString& baseUrl) {
    if (!isAcceptableBaseUrl(QUrl(baseUrl, QUrl::StrictMode))) return false;
    // The folder may not exist yet on a first save.
    if (!QDir().mkpath(folder)) return false;
    const std::string text = nlohmann::json{{kBaseUrlKey, baseUrl.toStdString()}}.dump(2) + "\n";
    QSaveFile file(configFile(folder));
    if (!file.open(QIODevice::WriteOnly)) return false;
    // On a short write the temporary file is discarded and the existing file stays untouched.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QUrl WebServiceConfig::endpoint(const QString& path) const {
    QUrl url = _baseUrl;
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/'))) basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

}  // namespace hueloom::app
