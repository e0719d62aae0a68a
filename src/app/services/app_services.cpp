#include "services/app_services.h"

#include <stdexcept>

#include "color_science/pigment_loader.h"

#include "platform/file_dialog_service.h"
#include "platform/file_drop_service.h"
#include "platform/open_file_requests.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "platform/version_info.h"
#include "services/ai_service.h"
#include "services/auth_service.h"
#include "services/background_task.h"
#include "services/mentor_service.h"
#include "services/palette_storage.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "services/sign_in_client.h"
#include "services/update_service.h"

namespace hueloom::app {

namespace {

// Until the host's store is registered there is nothing to persist to, and
// every feature that needs it fails when used, with this message.
PreferencesStore& requireStore(PreferencesStore* store) {
    if (!store) throw std::runtime_error("the preferences store is not available");
    return *store;
}

// Without the host's store the account service still exists, on an empty
// store without a file: nothing is restored and storing a session fails.
PreferencesStore& storeOrScratch(PreferencesStore* store, QObject* owner) {
    if (store) return *store;
    return *new PreferencesStore(QString(), owner);
}

}  // namespace

AppServices::AppServices(PlatformServices& platform, WebServiceConfig webService, QObject* parent)
    : QObject(parent), _platform(platform) {
    _auth = new AuthService(storeOrScratch(preferences(), this), webService, _network, this);
    _updates = new UpdateService(webService, _network, this);
    _signIn = new SignInClient(webService, _network, SignInClient::kTimeoutMs, this);
    _ai = new AiService(webService, _network, [auth = _auth] { return auth->sessionToken(); }, AiService::kTimeoutMs, this);
    _mentor = new MentorService(webService, _network, [auth = _auth] { return auth->sessionToken(); }, this);
}

AppServices::~AppServices() = default;

PreferencesStore* AppServices::preferences() const {
    return _platform.get<PreferencesStore>(service_names::kPreferences);
}
VersionInfo* AppServices::versionInfo() const { return _platform.get<VersionInfo>(service_names::kVersionInfo); }
UrlLauncher* AppServices::urlLauncher() const { return _platform.get<UrlLauncher>(service_names::kUrlLauncher); }
FileDialogService* AppServices::fileDialog() const {
    return _platform.get<FileDialogService>(service_names::kFileDialog);
}
FileDropService* AppServices::fileDrop() const { return _platform.get<FileDropService>(service_names::kFileDrop); }
OpenFileRequests* AppServices::openFiles() const {
    return _platform.get<OpenFileRequests>(service_names::kOpenFiles);
}

SplashTasks AppServices::splashTasks() {
    SplashTasks tasks;
    tasks.migratePreferences = [this](TaskDone done) {
        PaletteStorage(requireStore(preferences())).migrateIfNeeded();
        done(QString());
    };
    tasks.restoreAccount = [this](TaskDone done) {
        _auth->init();
        done(QString());
    };
    tasks.preloadPigments = [this](TaskDone done) {
        // Parsing the spectra takes a moment: it runs on a worker, and the
        // loader keeps the list, so the main screen's later load is instant.
        runInBackground(
            this,
            [] {
                color_science::loadPigments();
                return true;
            },
            [done = std::move(done)](std::optional<bool> loaded, std::exception_ptr error) {
                done(loaded ? QString() : backgroundErrorText(error));
            });
    };
    tasks.readVersion = [this] {
        VersionInfo* info = versionInfo();
        if (!info) throw std::runtime_error("the version information service is not available");
        return info->version();
    };
    tasks.checkForUpdate = [this](const QString& version, std::function<void()> done) {
        _updates->check(version, std::move(done));
    };
    tasks.hasSeenOnboarding = [this] { return requireStore(preferences()).getBool(prefs::kHasSeenOnboarding); };
    return tasks;
}

}  // namespace hueloom::app
