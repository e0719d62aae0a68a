/*
 * Backs the About section: reads the version once when services are given, runs one update check
 * at a time, and turns its outcome into an "Update Available" dialog or a short notice.
 * checkForUpdates marks a check as running; _finishCheck, called back only while this object
 * lives, clears that mark and consumes the service's update flag, so a finding is announced once.
 * announcePendingFinding consumes a finding that is already there in the same way, but emits from
 * the event loop.
 */
#include "screens/about_section.h"

#include <exception>

#include <QTimer>
#include <QUrl>

#include "platform/version_info.h"
#include "services/update_service.h"

namespace hueloom::app {

namespace {
const char* const kUpdateTitle = QT_TRANSLATE_NOOP("hueloom::app::AboutSection", "Update Available");
const char* const kLatestNotice = QT_TRANSLATE_NOOP("hueloom::app::AboutSection", "You're on the latest version.");
const char* const kNoDownloadPage = QT_TRANSLATE_NOOP("hueloom::app::AboutSection", "The download page could not be opened.");
constexpr int kProblemNoticeMs = 4000;
}  // namespace

QString updateAvailableMessage(const UpdateService& updates) {
    return AboutSection::tr("Hueloom %1 is available. You're on %2.").arg(updates.latestVersion(), updates.currentVersion());
}

AboutSection::AboutSection(QObject* parent) : QObject(parent) {}

void AboutSection::setServices(UpdateService* updates, VersionInfo* versionInfo, UrlLauncher* urlLauncher) {
    _updates = updates;
    _urlLauncher = urlLauncher;
    // Cleared first, so a later call without a version hides the version row again.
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
    QTimer::singleShot(0, this, [this, message] { emit updateFound(tr(kUpdateTitle), message); });
}

void AboutSection::openDownload() {
    if (!_updates || _updates->downloadUrl().isEmpty() || !_urlLauncher) return;
    // Nothing happens without a download address; a refused address and a desktop failure both end
    // in the same notice.
    if (!_urlLauncher->openUrl(QUrl(_updates->downloadUrl()))) emit noticeRequested(tr(kNoDownloadPage), kProblemNoticeMs);
}

void AboutSection::_finishCheck() {
    _isCheckingUpdate = false;
    emit changed();
    if (_updates && _updates->updateAvailable()) {
        _updates->setUpdateAvailable(false);
        emit updateFound(tr(kUpdateTitle), updateAvailableMessage(*_updates));
        return;
    }
    emit noticeRequested(tr(kLatestNotice), kLatestNoticeMs);
}

}  // namespace hueloom::app
