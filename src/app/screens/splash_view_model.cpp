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
    loadingHintTimer_.setSingleShot(true);
    loadingHintTimer_.setInterval(kLoadingHintDelayMs);
    titleTimer_.setSingleShot(true);
    titleTimer_.setInterval(kTitleDelayMs);
    connect(&loadingHintTimer_, &QTimer::timeout, this, [this] {
        if (initComplete_ || showLoadingHint_) return;
        showLoadingHint_ = true;
        emit showLoadingHintChanged();
    });
    connect(&titleTimer_, &QTimer::timeout, this, [this] {
        titleOpacity_ = 1.0;
        emit titleOpacityChanged();
    });
}

void SplashViewModel::setServices(AppServices* services) {
    if (services_ == services) return;
    services_ = services;
    if (services_) tasks_ = services_->splashTasks();
    emit servicesChanged();
}

void SplashViewModel::initializeSplash() {
    if (started_) return;
    started_ = true;
    loadingHintTimer_.start();
    titleTimer_.start();

    // Migration comes first: nothing else may read the store before it.
    QPointer<SplashViewModel> self(this);
    runGuarded(tasks_.migratePreferences, [self](const QString& error) {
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
    runGuarded(tasks_.restoreAccount, accountDone);
    runGuarded(tasks_.preloadPigments, pigmentsDone);
    loadVersionInfo(versionDone);
}

void SplashViewModel::loadVersionInfo(TaskDone done) {
    QString version;
    try {
        if (!tasks_.readVersion) throw std::runtime_error("no version information service");
        version = tasks_.readVersion();
    } catch (const std::exception& error) {
        appLog(kVersionErrorPrefix + QString::fromUtf8(error.what()));
        done(QString());
        return;
    }
    versionText_ = version;
    emit versionTextChanged();
    if (!tasks_.checkForUpdate) {
        done(QString());
        return;
    }
    try {
        tasks_.checkForUpdate(version, [done] { done(QString()); });
    } catch (const std::exception& error) {
        appLog(kVersionErrorPrefix + QString::fromUtf8(error.what()));
        done(QString());
    }
}

void SplashViewModel::finishInitialization() {
    if (initComplete_) return;
    initComplete_ = true;
    appLog(QStringLiteral("SplashScreen: start-up tasks finished; waiting for a tap"));
    emit initCompleteChanged();
}

void SplashViewModel::handleTapToSkip() {
    // A tap while start-up runs is dropped, not remembered for later.
    if (!initComplete_ || isFading_) return;
    triggerFade();
}

void SplashViewModel::triggerFade() {
    if (isFading_) return;
    isFading_ = true;
    screenOpacity_ = 0.0;
    emit isFadingChanged();
    emit screenOpacityChanged();
}

void SplashViewModel::onFadeComplete() {
    if (screenOpacity_ != 0.0 || routed_) return;
    routed_ = true;
    bool hasSeenOnboarding = false;
    try {
        if (tasks_.hasSeenOnboarding) hasSeenOnboarding = tasks_.hasSeenOnboarding().value_or(false);
    } catch (const std::exception& error) {
        // The introduction is the safe answer when the flag cannot be read.
        appLog(QStringLiteral("SplashScreen: cannot read the onboarding flag: %1").arg(QString::fromUtf8(error.what())));
    }
    emit nextScreenChosen(hasSeenOnboarding ? screens::kColorPicker : screens::kOnboarding);
}

}  // namespace hueloom::app
