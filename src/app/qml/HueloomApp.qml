// The root of the application: the theme, and the one screen shown at a time.
import QtQuick
import QtQuick.Controls.Material
import Hueloom

Item {
    id: app

    required property AppServices services

    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.accent: AppTheme.accent
    Material.primary: AppTheme.primary
    Material.background: AppTheme.screenBackground
    Material.foreground: AppTheme.onSurface

    Navigator {
        id: navigator
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.screenBackground
    }

    // A screen is replaced without a transition; the old one is destroyed
    // with its view model, timers and pending callbacks.
    Loader {
        id: screenLoader
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (navigator.currentScreen) {
            case "OnboardingScreen": return onboardingScreen
            case "ColorPickerScreen": return colorPickerScreen
            default: return splashScreen
            }
        }
    }

    Component {
        id: splashScreen
        SplashScreen {
            services: app.services // qmllint disable unqualified
            onNextScreenChosen: screen => navigator.replaceWith(screen)
        }
    }
    Component {
        id: onboardingScreen
        OnboardingScreen {
            services: app.services // qmllint disable unqualified
            onNextScreenChosen: screen => navigator.replaceWith(screen)
        }
    }
    Component {
        id: colorPickerScreen
        ColorPickerScreen {
            services: app.services // qmllint disable unqualified
        }
    }
}
