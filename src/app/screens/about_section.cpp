#include "screens/about_section.h"

#include <exception>

#include "platform/version_info.h"
#include "services/update_service.h"

namespace hueloom::app {

namespace {
const QString kUpdateTitle = QStringLiteral("Update Available");
const QString kLatestNotice = QStringLiteral("You're on the latest version.");
}  // namespace

QString updateAvailableMessage(const UpdateService& updates) {
    return QStringLiteral("Hueloom %1 is available. You're on %2.").arg(updates.latestVersion(), updates.currentVersion());
}

AboutSection::AboutSection(QObject* parent) : QObject(parent) {}

void AboutSection::setServices(UpdateService* updates, VersionInfo* versionInfo) {
    _updates = updates;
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
