/*
 * Registers, under each service name, a factory that builds that platform service from what the
 * host holds: the window, its QML engine, the application version, the default preferences path or
 * the command line's files.
 */
#include "host_services.h"

#include <QCoreApplication>
#include <QQuickView>

#include "platform/file_dialog_service.h"
#include "platform/file_drop_service.h"
#include "platform/open_file_requests.h"
#include "platform/url_launcher.h"
#include "platform/version_info.h"
#include "services/preferences_store.h"

namespace hueloom::host {

void registerPlatformServices(app::PlatformServices& services, QQuickView& window, const QStringList& filesToOpen) {
    namespace names = app::service_names;
    // The factories keep references to window and filesToOpen, so a factory run after this returns
    // needs both to still exist.
    services.registerService(names::kFileDrop, [&window] { return new app::FileDropService(window); });
    services.registerService(names::kFileDialog, [&window] { return new app::FileDialogService(*window.engine()); });
    services.registerService(names::kVersionInfo,
                             [] { return new app::VersionInfo(QCoreApplication::applicationVersion()); });
    services.registerService(names::kPreferences,
                             [] { return new app::PreferencesStore(app::PreferencesStore::defaultFilePath()); });
    services.registerService(names::kUrlLauncher, [] { return new app::UrlLauncher(); });
    services.registerService(names::kOpenFiles, [&filesToOpen] { return new app::OpenFileRequests(filesToOpen); });
}

}  // namespace hueloom::host
