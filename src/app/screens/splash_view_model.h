#pragma once
// The splash screen: runs the start-up tasks, fades the title in, offers
// "Loading..." when start-up is slow, and on the first tap after start-up
// fades out and chooses the next screen. Lives exactly as long as the screen:
// timers and late task callbacks die with it.
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "screens/splash_tasks.h"

namespace hueloom::app {

class AppServices;

class SplashViewModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("services/app_services.h")
    QML_ELEMENT
    Q_PROPERTY(hueloom::app::AppServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(double screenOpacity READ screenOpacity NOTIFY screenOpacityChanged)
    Q_PROPERTY(double titleOpacity READ titleOpacity NOTIFY titleOpacityChanged)
    Q_PROPERTY(bool initComplete READ initComplete NOTIFY initCompleteChanged)
    Q_PROPERTY(bool isFading READ isFading NOTIFY isFadingChanged)
    Q_PROPERTY(bool showLoadingHint READ showLoadingHint NOTIFY showLoadingHintChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
public:
    static constexpr int kLoadingHintDelayMs = 3000;
    static constexpr int kTitleDelayMs = 1000;

    explicit SplashViewModel(QObject* parent = nullptr);

    AppServices* services() const { return _services; }
    // Takes the start-up tasks from the application's services.
    void setServices(AppServices* services);
    void setTasks(SplashTasks tasks) { _tasks = std::move(tasks); }

    double screenOpacity() const { return _screenOpacity; }
    double titleOpacity() const { return _titleOpacity; }
    bool initComplete() const { return _initComplete; }
    bool isFading() const { return _isFading; }
    bool showLoadingHint() const { return _showLoadingHint; }
    QString versionText() const { return _versionText; }

    // Starts the timers and the start-up tasks; runs once, later calls do nothing.
    Q_INVOKABLE void initializeSplash();
    // The whole window is the tap target.
    Q_INVOKABLE void handleTapToSkip();
    // The whole-screen opacity animation has ended a run.
    Q_INVOKABLE void onFadeComplete();

signals:
    void servicesChanged();
    void screenOpacityChanged();
    void titleOpacityChanged();
    void initCompleteChanged();
    void isFadingChanged();
    void showLoadingHintChanged();
    void versionTextChanged();
    // The splash is done; the named screen replaces it.
    void nextScreenChosen(const QString& screen);

private:
    void runConcurrentTasks();
    void loadVersionInfo(TaskDone done);
    void finishInitialization();
    void triggerFade();

    AppServices* _services = nullptr;
    SplashTasks _tasks;
    QTimer _loadingHintTimer;
    QTimer _titleTimer;
    double _screenOpacity = 1.0;
    double _titleOpacity = 0.0;
    bool _initComplete = false;
    bool _isFading = false;
    bool _showLoadingHint = false;
    bool _started = false;
    bool _routed = false;
    QString _versionText;
};

}  // namespace hueloom::app
