#pragma once
// What the splash screen runs at start-up, handed in so the screen can be
// tried with quick or slow, failing or succeeding tasks. Each task reports
// its end through its callback: an empty text for success, else the error.
#include <QString>
#include <functional>
#include <optional>

namespace hueloom::app {

using TaskDone = std::function<void(const QString& error)>;
using StartupTask = std::function<void(TaskDone done)>;

struct SplashTasks {
    StartupTask migratePreferences;
    StartupTask restoreAccount;
    // Loads the default brand's pigments on a worker so later loads are instant.
    StartupTask preloadPigments;
    // Throws when the platform has no version information.
    std::function<QString()> readVersion;
    // Runs the update check for the running version; calls done when it has ended.
    std::function<void(const QString& version, std::function<void()> done)> checkForUpdate;
    // The stored "has seen onboarding" flag; throws on a read error.
    std::function<std::optional<bool>()> hasSeenOnboarding;
};

}  // namespace hueloom::app
