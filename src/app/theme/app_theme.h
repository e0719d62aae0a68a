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
    // Limits reached and problems (a full palette's counter).
    QColor error;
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
    Q_PROPERTY(QColor error READ error CONSTANT)
    // Labels are written as they are spelled ("Download", "Later"), never in capitals.
    Q_PROPERTY(int labelCapitalization READ labelCapitalization CONSTANT)
    Q_PROPERTY(int themeChangeDuration READ themeChangeDuration CONSTANT)
    Q_PROPERTY(QString monospaceFamily READ monospaceFamily CONSTANT)
public:
    explicit AppTheme(QObject* parent = nullptr);
    static AppTheme* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool dark() const { return _colors.dark; }
    QColor accent() const { return _colors.accent; }
    QColor primary() const { return _colors.primary; }
    QColor onPrimary() const { return _colors.onPrimary; }
    QColor primaryContainer() const { return _colors.primaryContainer; }
    QColor surface() const { return _colors.surface; }
    QColor surfaceContainerHighest() const { return _colors.surfaceContainerHighest; }
    QColor onSurface() const { return _colors.onSurface; }
    QColor onSurfaceVariant() const { return _colors.onSurfaceVariant; }
    QColor outline() const { return _colors.outline; }
    QColor screenBackground() const { return _colors.screenBackground; }
    QColor onAccent() const { return _colors.onAccent; }
    QColor dialogSurface() const { return _colors.dialogSurface; }
    QColor paintRowTrack() const { return _colors.paintRowTrack; }
    QColor focusRing() const { return _colors.focusRing; }
    QColor error() const { return _colors.error; }
    int labelCapitalization() const;
    int themeChangeDuration() const { return _colors.themeChangeDurationMs; }
    // "Courier New", else "Menlo", else "Monaco", else the system's monospace face.
    QString monospaceFamily() const { return _monospaceFamily; }

private:
    ThemeColors _colors;
    QString _monospaceFamily;
};

}  // namespace hueloom::app
