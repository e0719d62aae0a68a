#include "screens/about_section.h"

#include <exception>

#include <QTimer>
#include <QUrl>

#include "platform/version_info.h"
#include "services/update_service.h"

namespace hueloom::app {

namespace {
const QString kUpdateTitle = QStringLiteral("Update Available");
const QString kLatestNotice = QStringLiteral("You're on the latest version.");
const QString kNoDownloadPage = QStringLiteral("The download page could not be opened.");
constexpr int kProblemNoticeMs = 4000;
}  // namespace

QString updateAvailableMessage(const UpdateService& updates) {
    return QStringLiteral("Hueloom %1 is available. You're on %2.").arg(updates.latestVersion(), updates.currentVersion());
}

AboutSection::AboutSection(QObject* parent) : QObject(parent) {}

void AboutSection::setServices(UpdateService* updates, VersionInfo* versionInfo, UrlLauncher* urlLauncher) {
    _updates = updates;
    _urlLauncher = urlLauncher;
    _appVersion.clear();
    if (versionInfo) {
        try {
            _appVersion = versionInfo->version();
        } catch (const std::exception&) {
            // No version from the platform: the version row and the check stay hidden.
        }
    }
    emit changed();
}

void AboutSection::checkForUpdates() {
    if (_appVersion.isEmpty() || !_updates || _isCheckingUpdate) return;
    _isCheckingUpdate = true;
    emit changed();
    _updates->check(_appVersion, [self = QPointer(this)] {
        if (self) self->_finishCheck();
    });
}

void AboutSection::announcePendingFinding() {
    if (!_updates || !_updates->updateAvailable()) return;
    _updates->setUpdateAvailable(false);
    const QString message = updateAvailableMessage(*_updates);
    QTimer::singleShot(0, this, [this, message] { emit updateFound(kUpdateTitle, message); });
}

void AboutSection::openDownload() {
    if (!_updates || _updates->downloadUrl().isEmpty() || !_urlLauncher) return;
    if (!_urlLauncher->openUrl(QUrl(_updates->downloadUrl()))) emit noticeRequested(kNoDownloadPage, kProblemNoticeMs);
}

void AboutSection::_finishCheck() {
    _isCheckingUpdate = false;
    emit changed();
    if (_updates && _updates->updateAvailable()) {
        _updates->setUpdateAvailable(false);
        emit updateFound(kUpdateTitle, updateAvailableMessage(*_updates));
        return;
    }
    emit noticeRequested(kLatestNotice, kLatestNoticeMs);
}

}  // namespace hueloom::app
