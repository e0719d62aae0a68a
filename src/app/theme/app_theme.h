#pragma once
// The application's one theme: dark, seeded from the amber accent, with the
// surface overrides every screen shares. buildAppTheme() computes it;
// AppTheme hands it to QML as a singleton so every view reads the same colours.
#include <QColor>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPair>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace hueloom::app {

struct ThemeColors {
    bool dark = true;
    QColor seed;
    // Roles in the seed's hue, from its tonal palette.
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor accent;
    QColor surface;
    QColor surfaceContainerHighest;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor outline;
    QColor screenBackground;
    // Text and icons on the accent (filled buttons, the onboarding's main button).
    QColor onAccent;
    // Dialogs and other raised surfaces.
    QColor dialogSurface;
    // The slot a recipe's paint bar fills.
    QColor paintRowTrack;
    // The ring drawn around the control that has keyboard focus.
    QColor focusRing;
    int themeChangeDurationMs = 0;
};

ThemeColors buildAppTheme();

// The Material style's own settings (QT_QUICK_CONTROLS_MATERIAL_*) for the
// theme, so that controls Qt creates outside the application's items (the
// file dialog, popups) wear the same colours as the rest of the screen.
QList<QPair<QByteArray, QByteArray>> materialStyleEnvironment(const ThemeColors& theme);

// The application palette in the theme's colours. Parts of the dialogs Qt
// draws itself (the file dialog's folder bar and list) take their colours
// from the palette rather than from the style, which without a desktop is
// Qt's light default: light text on white.
QPalette applicationPalette(const ThemeColors& theme);

// A colour of the seed's hue and chroma at the given CIE L* tone (0..100);
// chroma is reduced until the colour fits in sRGB.
QColor toneOf(const QColor& seed, double tone);

// The first of the preferred families that is installed, else the system's fixed-pitch face.
QString pickFontFamily(const QStringList& preferred, const QStringList& installed, const QString& fallback);

class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor screenBackground READ screenBackground CONSTANT)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    Q_PROPERTY(QColor dialogSurface READ dialogSurface CONSTANT)
    Q_PROPERTY(QColor paintRowTrack READ paintRowTrack CONSTANT)
    Q_PROPERTY(QColor focusRing READ focusRing CONSTANT)
    // Labels are written as they are spelled ("Download", "Later"), never in capitals.
    Q_PROPERTY(int labelCapitalization READ labelCapitalization CONSTANT)
    Q_PROPERTY(int themeChangeDuration READ themeChangeDuration CONSTANT)
    Q_PROPERTY(QString monospaceFamily READ monospaceFamily CONSTANT)
public:
    explicit AppTheme(QObject* parent = nullptr);
    static AppTheme* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool dark() const { return colors_.dark; }
    QColor accent() const { return colors_.accent; }
    QColor primary() const { return colors_.primary; }
    QColor onPrimary() const { return colors_.onPrimary; }
    QColor primaryContainer() const { return colors_.primaryContainer; }
    QColor surface() const { return colors_.surface; }
    QColor surfaceContainerHighest() const { return colors_.surfaceContainerHighest; }
    QColor onSurface() const { return colors_.onSurface; }
    QColor onSurfaceVariant() const { return colors_.onSurfaceVariant; }
    QColor outline() const { return colors_.outline; }
    QColor screenBackground() const { return colors_.screenBackground; }
    QColor onAccent() const { return colors_.onAccent; }
    QColor dialogSurface() const { return colors_.dialogSurface; }
    QColor paintRowTrack() const { return colors_.paintRowTrack; }
    QColor focusRing() const { return colors_.focusRing; }
    int labelCapitalization() const;
    int themeChangeDuration() const { return colors_.themeChangeDurationMs; }
    // "Courier New", else "Menlo", else "Monaco", else the system's monospace face.
    QString monospaceFamily() const { return monospaceFamily_; }

private:
    ThemeColors colors_;
    QString monospaceFamily_;
};

}  // namespace hueloom::app
