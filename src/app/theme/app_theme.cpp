/*
 * Derives the app's dark colour scheme from one seed colour and exposes it to Qt Quick and to
 * widgets. Accent roles come from toneOf, which keeps the seed's hue at a requested L* and lowers
 * chroma until the colour fits sRGB. Neutral text and outline roles keep only a small share of the
 * seed's chroma, and the surfaces are fixed colours. materialStyleEnvironment and
 * applicationPalette turn the resulting ThemeColors into Material style variables and a QPalette.
 * AppTheme holds the colours and a monospace family for QML.
 */
#include "theme/app_theme.h"

#include <QFontDatabase>
#include <QQmlEngine>
#include <cmath>

#include "color_science/conversions.h"
#include "common/color_constants.h"

namespace hueloom::app {

namespace {

const QColor kSeed(0xE6, 0x95, 0x00);
const QColor kSurface(0x1A, 0x18, 0x16);
const QColor kSurfaceContainerHighest(0x2A, 0x26, 0x24);
const QColor kScreenBackground(0x1A, 0x18, 0x16);
// The dark scheme's error role: a light red that keeps 4.5 : 1 on the dialog surface.
const QColor kError(0xFF, 0xB4, 0xAB);
constexpr int kThemeChangeDurationMs = 200;

// Tones of the dark scheme's roles (L* of the tonal palette).
constexpr double kPrimaryTone = 80;
constexpr double kOnPrimaryTone = 20;
constexpr double kPrimaryContainerTone = 30;
constexpr double kOnPrimaryContainerTone = 90;
constexpr double kOnSurfaceTone = 90;
constexpr double kOnSurfaceVariantTone = 80;
constexpr double kOutlineTone = 60;
// Neutral roles keep a trace of the seed's hue, as a warm grey.
constexpr double kNeutralChromaShare = 0.08;
// Chroma shrinks by 5 % per step, at most 200 times, so the search always ends.
constexpr double kChromaStep = 0.95;
constexpr int kMaxChromaSteps = 200;
constexpr double kGamutTolerance = 1e-9;

const QStringList kMonospacePreference = {QStringLiteral("Courier New"), QStringLiteral("Menlo"),
                                          QStringLiteral("Monaco")};

bool inGamut(const color_science::LabColor& lab) {
    const color_science::XyzColor xyz = color_science::labToXyz(lab);
    // Linear sRGB of the XYZ; inside 0..1 means no channel was clipped.
    const auto& toLinear = color_constants::kXyzToSrgbSevenDigits;
    const double r = color_constants::applyRow(toLinear, 0, xyz.x(), xyz.y(), xyz.z());
    const double g = color_constants::applyRow(toLinear, 1, xyz.x(), xyz.y(), xyz.z());
    const double b = color_constants::applyRow(toLinear, 2, xyz.x(), xyz.y(), xyz.z());
    // The tolerance keeps values that are a rounding error past 0 or 1 from counting as outside.
    const auto inside = [](double v) { return v >= -kGamutTolerance && v <= 1 + kGamutTolerance; };
    return inside(r) && inside(g) && inside(b);
}

QColor toQColor(const color_science::LabColor& lab) {
    const color_science::SrgbColor rgb = color_science::xyzToSrgb(color_science::labToXyz(lab));
    return QColor(rgb.r, rgb.g, rgb.b);
}

QColor neutralTone(const QColor& seed, double tone) {
    const color_science::LabColor lab = color_science::colorToLab(seed.rgb());
    // Only 8 % of the seed's a and b survive: a seed with a = 20 and b = 70 gives a grey at a =
    // 1.6 and b = 5.6.
    return toQColor({tone, lab.a * kNeutralChromaShare, lab.b * kNeutralChromaShare});
}

}  // namespace

// Lightness stays at the requested tone and a and b shrink by the same factor, so the hue angle is
// kept; after 14 steps the share is about 0.49, roughly half the seed's chroma.
QColor toneOf(const QColor& seed, double tone) {
    const color_science::LabColor lab = color_science::colorToLab(seed.rgb());
    double share = 1.0;
    color_science::LabColor candidate{tone, lab.a, lab.b};
    for (int step = 0; step < kMaxChromaSteps && !inGamut(candidate); ++step) {
        share *= kChromaStep;
        candidate = {tone, lab.a * share, lab.b * share};
    }
    // If 200 steps still leave the colour outside the gamut, the last candidate is converted as it
    // is.
    return toQColor(candidate);
}

ThemeColors buildAppTheme() {
    ThemeColors theme;
    theme.dark = true;
    theme.seed = kSeed;
    theme.primary = toneOf(kSeed, kPrimaryTone);
    theme.onPrimary = toneOf(kSeed, kOnPrimaryTone);
    theme.primaryContainer = toneOf(kSeed, kPrimaryContainerTone);
    theme.onPrimaryContainer = toneOf(kSeed, kOnPrimaryContainerTone);
    // The amber itself marks selection and progress everywhere.
    theme.accent = kSeed;
    theme.onSurface = neutralTone(kSeed, kOnSurfaceTone);
    theme.onSurfaceVariant = neutralTone(kSeed, kOnSurfaceVariantTone);
    theme.outline = neutralTone(kSeed, kOutlineTone);
    theme.surface = kSurface;
    theme.surfaceContainerHighest = kSurfaceContainerHighest;
    theme.screenBackground = kScreenBackground;
    // The seed's own dark tone: about 6 : 1 on the amber, where white has 2.4 : 1.
    theme.onAccent = toneOf(kSeed, kOnPrimaryTone);
    theme.dialogSurface = kSurfaceContainerHighest;
    theme.paintRowTrack = kSurfaceContainerHighest;
    theme.focusRing = kSeed;
    theme.error = kError;
    theme.themeChangeDurationMs = kThemeChangeDurationMs;
    return theme;
}

// Returns pairs of variable name and value; the dark flag selects the Material Dark theme.
QList<QPair<QByteArray, QByteArray>> materialStyleEnvironment(const ThemeColors& theme) {
    // name(HexRgb) gives "#rrggbb" without alpha.
    const auto hex = [](const QColor& c) { return c.name(QColor::HexRgb).toLatin1(); };
    return {{"QT_QUICK_CONTROLS_MATERIAL_THEME", theme.dark ? "Dark" : "Light"},
            {"QT_QUICK_CONTROLS_MATERIAL_ACCENT", hex(theme.accent)},
            {"QT_QUICK_CONTROLS_MATERIAL_PRIMARY", hex(theme.primary)},
            {"QT_QUICK_CONTROLS_MATERIAL_BACKGROUND", hex(theme.dialogSurface)},
            {"QT_QUICK_CONTROLS_MATERIAL_FOREGROUND", hex(theme.onSurface)}};
}

QPalette applicationPalette(const ThemeColors& theme) {
    QPalette palette;
    // This is onSurface at half opacity, used for placeholder and disabled text.
    const QColor faint = QColor::fromRgbF(theme.onSurface.redF(), theme.onSurface.greenF(), theme.onSurface.blueF(), 0.5f);
    palette.setColor(QPalette::Window, theme.surface);
    palette.setColor(QPalette::WindowText, theme.onSurface);
    palette.setColor(QPalette::Base, theme.dialogSurface);
    palette.setColor(QPalette::AlternateBase, theme.surface);
    palette.setColor(QPalette::Text, theme.onSurface);
    palette.setColor(QPalette::PlaceholderText, faint);
    palette.setColor(QPalette::Button, theme.dialogSurface);
    palette.setColor(QPalette::ButtonText, theme.onSurface);
    palette.setColor(QPalette::BrightText, theme.onSurface);
    palette.setColor(QPalette::Highlight, theme.accent);
    palette.setColor(QPalette::HighlightedText, theme.onAccent);
    palette.setColor(QPalette::ToolTipBase, theme.dialogSurface);
    palette.setColor(QPalette::ToolTipText, theme.onSurface);
    palette.setColor(QPalette::Link, theme.primary);
    palette.setColor(QPalette::Light, theme.dialogSurface);
    palette.setColor(QPalette::Midlight, theme.dialogSurface);
    palette.setColor(QPalette::Mid, theme.surface);
    palette.setColor(QPalette::Dark, theme.surface);
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Text, faint);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, faint);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, faint);
    return palette;
}

// MixedCase leaves label text as written instead of upper-casing it.
int AppTheme::labelCapitalization() const { return QFont::MixedCase; }

QString pickFontFamily(const QStringList& preferred, const QStringList& installed, const QString& fallback) {
    for (const QString& family : preferred) {
        // The first preferred family that is installed wins, matched case-insensitively, and it is
        // returned in the preferred list's spelling; if none is installed, the fallback is used.
        if (installed.contains(family, Qt::CaseInsensitive)) return family;
    }
    return fallback;
}

AppTheme::AppTheme(QObject* parent)
    : QObject(parent),
      _colors(buildAppTheme()),
      _monospaceFamily(pickFontFamily(kMonospacePreference, QFontDatabase::families(),
                                      QFontDatabase::systemFont(QFontDatabase::FixedFont).family())) {}

// This is the factory for the QML singleton; the engine becomes the parent and so owns the
// instance.
AppTheme* AppTheme::create(QQmlEngine* engine, QJSEngine*) { return new AppTheme(engine); }

}  // namespace hueloom::app
