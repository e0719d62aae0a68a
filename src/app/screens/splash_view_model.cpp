#include "screens/splash_view_model.h"

#include <QPointer>
#include <exception>
#include <memory>

#include "screens/screen_names.h"
#include "services/app_log.h"
#include "services/app_services.h"

namespace hueloom::app {

namespace {

const QString kInitErrorPrefix = QStringLiteral("SplashScreen: Initialization error: ");
const QString kVersionErrorPrefix = QStringLiteral("SplashScreen: Failed to load version info: ");

// Runs a task, turning an exception thrown while it starts into its error.
void runGuarded(const StartupTask& task, const TaskDone& done) {
    if (!task) {
        done(QString());
        return;
    }
    try {
        task(done);
    } catch (const std::exception& error) {
        done(QString::fromUtf8(error.what()));
    }
}

// Several tasks in flight together: each runs to its end, and the first
// failure among them is what the group reports once all have ended.
struct TaskGroup {
    int pending = 0;
    QString firstError;
    std::function<void(const QString&)> whenAllDone;

    TaskDone member(std::shared_ptr<TaskGroup> self) {
        ++pending;
        auto reported = std::make_shared<bool>(false);
        return [self, reported](const QString& error) {
            if (*reported) return;  // a task that reports twice still counts once
            *reported = true;
            if (!error.isEmpty() && self->firstError.isEmpty()) self->firstError = error;
            if (--self->pending == 0 && self->whenAllDone) self->whenAllDone(self->firstError);
        };
    }
};

}  // namespace

SplashViewModel::SplashViewModel(QObject* parent) : QObject(parent) {
    _loadingHintTimer.setSingleShot(true);
    _loadingHintTimer.setInterval(kLoadingHintDelayMs);
    _titleTimer.setSingleShot(true);
    _titleTimer.setInterval(kTitleDelayMs);
    connect(&_loadingHintTimer, &QTimer::timeout, this, [this] {
        if (_initComplete || _showLoadingHint) return;
        _showLoadingHint = true;
        emit showLoadingHintChanged();
    });
    connect(&_titleTimer, &QTimer::timeout, this, [this] {
        _titleOpacity = 1.0;
        emit titleOpacityChanged();
    });
}

void SplashViewModel::setServices(AppServices* services) {
    if (_services == services) return;
    _services = services;
    if (_services) _tasks = _services->splashTasks();
    emit servicesChanged();
}

void SplashViewModel::initializeSplash() {
    if (_started) return;
    _started = true;
    _loadingHintTimer.start();
    _titleTimer.start();

    // Migration comes first: nothing else may read the store before it.
    QPointer<SplashViewModel> self(this);
    runGuarded(_tasks.migratePreferences, [self](const QString& error) {
        if (!self) return;
        if (!error.isEmpty()) {
            // The other tasks would read a store of unknown layout: skip them.
            appLog(kInitErrorPrefix + error);
            self->finishInitialization();
            return;
        }
        self->runConcurrentTasks();
    });
}

void SplashViewModel::runConcurrentTasks() {
    auto group = std::make_shared<TaskGroup>();
    QPointer<SplashViewModel> self(this);
    group->whenAllDone = [self](const QString& firstError) {
        if (!self) return;
        if (!firstError.isEmpty()) appLog(kInitErrorPrefix + firstError);
        self->finishInitialization();
    };
    // Members are created before any task starts, so a task that finishes at
    // once cannot end the group while others are still to be started.
    TaskDone accountDone = group->member(group);
    TaskDone pigmentsDone = group->member(group);
    TaskDone versionDone = group->member(group);
    runGuarded(_tasks.restoreAccount, accountDone);
    runGuarded(_tasks.preloadPigments, pigmentsDone);
    loadVersionInfo(versionDone);
}

void SplashViewModel::loadVersionInfo(TaskDone done) {
    QString version;
    try {
        if (!_tasks.readVersion) throw std::runtime_error("no version information service");
        version = _tasks.readVersion();
    } catch (const std::exception& error) {
        appLog(kVersionErrorPrefix + QString::fromUtf8(error.what()));
        done(QString());
        return;
    }
    _versionText = version;
    emit versionTextChanged();
    if (!_tasks.checkForUpdate) {
        done(QString());
        return;
    }
    try {
        _tasks.checkForUpdate(version, [done] { done(QString()); });
    } catch (const std::exception& error) {
        appLog(kVersionErrorPrefix + QString::fromUtf8(error.what()));
        done(QString());
    }
}

void SplashViewModel::finishInitialization() {
    if (_initComplete) return;
    _initComplete = true;
    appLog(QStringLiteral("SplashScreen: start-up tasks finished; waiting for a tap"));
    emit initCompleteChanged();
}

void SplashViewModel::handleTapToSkip() {
    // A tap while start-up runs is dropped, not remembered for later.
    if (!_initComplete || _isFading) return;
    triggerFade();
}

void SplashViewModel::triggerFade() {
    if (_isFading) return;
    _isFading = true;
    _screenOpacity = 0.0;
    emit isFadingChanged();
    emit screenOpacityChanged();
}

void SplashViewModel::onFadeComplete() {
    if (_screenOpacity != 0.0 || _routed) return;
    _routed = true;
    bool hasSeenOnboarding = false;
    try {
        if (_tasks.hasSeenOnboarding) hasSeenOnboarding = _tasks.hasSeenOnboarding().value_or(false);
    } catch (const std::exception& error) {
        // The introduction is the safe answer when the flag cannot be read.
        appLog(QStringLiteral("SplashScreen: cannot read the onboarding flag: %1").arg(QString::fromUtf8(error.what())));
    }
    emit nextScreenChosen(hasSeenOnboarding ? screens::kColorPicker : screens::kOnboarding);
}

}  // namespace hueloom::app
