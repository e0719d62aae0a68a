#include "screens/navigator.h"

#include "screens/screen_names.h"
#include "services/app_log.h"

namespace hueloom::app {

Navigator::Navigator(QObject* parent) : QObject(parent), currentScreen_(screens::kSplash) {
    appLog(QStringLiteral("Navigator: showing %1").arg(currentScreen_));
}

void Navigator::replaceWith(const QString& screen) {
    if (screen != screens::kSplash && screen != screens::kOnboarding && screen != screens::kColorPicker) {
        appLog(QStringLiteral("Navigator: no screen named \"%1\"").arg(screen));
        return;
    }
    if (screen == currentScreen_) return;
    currentScreen_ = screen;
    appLog(QStringLiteral("Navigator: showing %1").arg(currentScreen_));
    emit currentScreenChanged();
}

}  // namespace hueloom::app
