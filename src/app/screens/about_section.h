#pragma once
// The About section of the settings: the running version (hidden until the
// platform has given it) and "Check for Updates". One check runs at a time;
// its end announces a newer version once (the finding is cleared as it is
// announced) or says the version is the latest, which is also what a failed
// check ends in, since the update service then reports nothing newer.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "platform/url_launcher.h"
#include "services/update_service.h"

namespace hueloom::app {

class VersionInfo;

class AboutSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The about section is made by the settings content")

    Q_PROPERTY(QString appVersion READ appVersion NOTIFY changed)
    Q_PROPERTY(bool isCheckingUpdate READ isCheckingUpdate NOTIFY changed)

public:
    static constexpr int kLatestNoticeMs = 4000;

    explicit AboutSection(QObject* parent = nullptr);

    // Reads the version now; a platform without one leaves it empty.
    void setServices(UpdateService* updates, VersionInfo* versionInfo, UrlLauncher* urlLauncher);

    // Nothing without a version, without the update service, or while a check runs.
    Q_INVOKABLE void checkForUpdates();
    // A finding of the start-up check, announced once from the event loop
    // (the dialog needs the window it opens over); nothing without one.
    void announcePendingFinding();
    // Opens the found version's download page in the browser.
    Q_INVOKABLE void openDownload();

    QString appVersion() const { return _appVersion; }
    bool isCheckingUpdate() const { return _isCheckingUpdate; }

signals:
    void changed();
    // The "Update Available" dialog's title and text.
    void updateFound(const QString& title, const QString& message);
    void noticeRequested(const QString& text, int durationMs);

private:
    void _finishCheck();

    QPointer<UpdateService> _updates;
    QPointer<UrlLauncher> _urlLauncher;
    QString _appVersion;
    bool _isCheckingUpdate = false;
};

// The text of the "Update Available" dialog for a finding of the update service.
QString updateAvailableMessage(const UpdateService& updates);

}  // namespace hueloom::app
