#pragma once
// Asks the web service for the newest released version and remembers whether
// it is newer than the running one. The check never raises: failures are logged.
#include <QNetworkAccessManager>
#include <QObject>
#include <functional>

#include "services/web_service_config.h"

namespace hueloom::app {

class UpdateService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool updateAvailable READ updateAvailable WRITE setUpdateAvailable NOTIFY changed)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY changed)
    Q_PROPERTY(QString downloadUrl READ downloadUrl NOTIFY changed)
    Q_PROPERTY(QString currentVersion READ currentVersion NOTIFY changed)
public:
    // The check gives up after this long, so start-up is never held longer by it.
    static constexpr int kCheckTimeoutMs = 5000;

    UpdateService(WebServiceConfig config, QNetworkAccessManager& network, QObject* parent = nullptr);

    // Asks GET /version; `done` runs once the check has ended, whatever the outcome.
    void check(const QString& runningVersion, std::function<void()> done = {});

    // True only when both are dotted triples of whole numbers (extra pieces
    // ignored) and latest is larger at the first position that differs.
    static bool isNewer(const QString& latest, const QString& current);

    bool updateAvailable() const { return _updateAvailable; }
    // A caller that shows the finding resets the flag first, so it is shown once.
    void setUpdateAvailable(bool available);
    QString latestVersion() const { return _latestVersion; }
    QString downloadUrl() const { return _downloadUrl; }
    QString currentVersion() const { return _currentVersion; }

signals:
    void changed();

private:
    void handleAnswer(const QString& runningVersion, int status, const QByteArray& body);

    WebServiceConfig _config;
    QNetworkAccessManager& _network;
    bool _updateAvailable = false;
    QString _latestVersion;
    QString _downloadUrl;
    QString _currentVersion;
};

}  // namespace hueloom::app
