#pragma once
// The screens the navigation can show; each replaces the one before it.
#include <QString>

namespace hueloom::app::screens {
inline const QString kSplash = QStringLiteral("SplashScreen");
inline const QString kOnboarding = QStringLiteral("OnboardingScreen");
inline const QString kColorPicker = QStringLiteral("ColorPickerScreen");
}  // namespace hueloom::app::screens
