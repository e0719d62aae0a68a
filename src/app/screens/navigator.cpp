/*
 * Keeps the name of the screen that fills the window, starting at the splash screen; replaceWith
 * accepts only the three known names and logs each real change.
 */
#include "screens/navigator.h"

#include "screens/screen_names.h"
#include "services/app_log.h"

namespace hueloom::app {

Navigator::Navigator(QObject* parent) : QObject(parent), _currentScreen(screens::kSplash) {
    appLog(QStringLiteral("Navigator: showing %1").arg(_currentScreen));
}

void Navigator::replaceWith(const QString& screen) {
    if (screen != screens::kSplash && screen != screens::kOnboarding && screen != screens::kColorPicker) {
        appLog(QStringLiteral("Navigator: no screen named \"%1\"").arg(screen));
        return;
    }
    // Asking for the screen already shown neither logs nor emits currentScreenChanged.
    if (screen == _currentScreen) return;
    _currentScreen = screen;
    appLog(QStringLiteral("Navigator: showing %1").arg(_currentScreen));
    emit currentScreenChanged();
}

}  // namespace hueloom::app
