#pragma once
// The application's long-lived services, created once at start from the
// platform services the host registered, and handed to each screen's view
// model. The one place where services are wired together.
#include <QNetworkAccessManager>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "screens/splash_tasks.h"
#include "services/web_service_config.h"

namespace hueloom::app {

class AiService;
class AuthService;
class MentorService;
class PlatformServices;
class PreferencesStore;
class SignInClient;
class UpdateService;
class FileDialogService;
class FileDropService;
class OpenFileRequests;
class UrlLauncher;
class VersionInfo;

class AppServices : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("services/update_service.h")
    QML_ELEMENT
    QML_UNCREATABLE("made by the application at start")
    Q_PROPERTY(hueloom::app::UpdateService* updates READ updates CONSTANT)
public:
    AppServices(PlatformServices& platform, WebServiceConfig webService, QObject* parent = nullptr);
    ~AppServices() override;

    // Absent when the host could not register the service.
    PreferencesStore* preferences() const;
    VersionInfo* versionInfo() const;
    UrlLauncher* urlLauncher() const;
    FileDialogService* fileDialog() const;
    FileDropService* fileDrop() const;
    OpenFileRequests* openFiles() const;

    AuthService* auth() const { return _auth; }
    UpdateService* updates() const { return _updates; }
    SignInClient* signInClient() const { return _signIn; }
    AiService* aiService() const { return _ai; }
    MentorService* mentor() const { return _mentor; }

    // The splash screen's start-up tasks on these services.
    SplashTasks splashTasks();

private:
    PlatformServices& _platform;
    QNetworkAccessManager _network;
    AuthService* _auth = nullptr;
    UpdateService* _updates = nullptr;
    SignInClient* _signIn = nullptr;
    AiService* _ai = nullptr;
    MentorService* _mentor = nullptr;
};

}  // namespace hueloom::app
