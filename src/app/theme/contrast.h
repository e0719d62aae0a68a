#pragma once
// Legibility of text against what is drawn behind it, by the WCAG 2
// definitions: relative luminance, contrast ratio, and the 4.5 : 1 that
// normal-size text needs (level AA). Colours with alpha are first laid over
// their background the way the scene graph blends them (in sRGB values).
#include <QColor>
#include <initializer_list>

namespace hueloom::app {

inline constexpr double kTextContrastMinimum = 4.5;

// 0 (black) .. 1 (white); alpha is ignored.
double relativeLuminance(const QColor& color);
// (lighter + 0.05) / (darker + 0.05), 1 .. 21; alpha is ignored.
double contrastRatio(const QColor& a, const QColor& b);
// `over` at its own alpha times `opacity`, laid on the opaque `under`.
QColor composite(const QColor& over, double opacity, const QColor& under);
// The contrast a (possibly translucent) text colour has on an opaque background.
double textContrast(const QColor& text, const QColor& background);

// How a paint row writes its name and percentage. The bar (the paint's colour
// at barOpacity) lies over the row's track; the text may sit over the bar,
// over the track where the bar does not reach, or both. When no text colour
// reads on both, the text gets a backing plate in the track's colour.
struct RowTextStyle {
    QColor text;
    bool backed = false;
    QColor backing;  // valid when backed
};
inline constexpr double kPaintBarOpacity = 0.7;
RowTextStyle paintRowTextStyle(const QColor& paint, const QColor& track);

// The lowest contrast the style gives its text over every background it can
// be drawn on (the bar over the track, the track, or its backing).
double lowestRowTextContrast(const RowTextStyle& style, const QColor& paint, const QColor& track);

}  // namespace hueloom::app
