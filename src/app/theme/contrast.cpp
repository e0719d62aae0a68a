#include "theme/contrast.h"

#include <algorithm>
#include <cmath>

namespace hueloom::app {

namespace {

// WCAG 2 relative luminance.
constexpr double kLinearThreshold = 0.03928;
constexpr double kLinearSlope = 12.92;
constexpr double kGammaOffset = 0.055;
constexpr double kGammaScale = 1.055;
constexpr double kGammaExponent = 2.4;
constexpr double kRedWeight = 0.2126;
constexpr double kGreenWeight = 0.7152;
constexpr double kBlueWeight = 0.0722;
constexpr double kFlare = 0.05;

// The row's two text colours: white as the rest of the card writes, and a
// near-black for light bars.
constexpr double kTextOpacity = 0.95;
const QColor kLightText = QColor::fromRgbF(1, 1, 1, kTextOpacity);
const QColor kDarkText = QColor::fromRgbF(0.07, 0.07, 0.07, kTextOpacity);

double linearChannel(double channel) {
    return channel <= kLinearThreshold ? channel / kLinearSlope
                                       : std::pow((channel + kGammaOffset) / kGammaScale, kGammaExponent);
}

double readsOnBoth(const QColor& text, const QColor& a, const QColor& b) {
    return std::min(textContrast(text, a), textContrast(text, b));
}

}  // namespace

double relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return kRedWeight * linearChannel(rgb.redF()) + kGreenWeight * linearChannel(rgb.greenF()) +
           kBlueWeight * linearChannel(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + kFlare) / (std::min(la, lb) + kFlare);
}

QColor composite(const QColor& over, double opacity, const QColor& under) {
    const QColor top = over.toRgb();
    const QColor bottom = under.toRgb();
    const double a = std::clamp(top.alphaF() * opacity, 0.0, 1.0);
    const auto mix = [a](double t, double b) { return t * a + b * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(top.redF(), bottom.redF())),
                            static_cast<float>(mix(top.greenF(), bottom.greenF())),
                            static_cast<float>(mix(top.blueF(), bottom.blueF())));
}

double textContrast(const QColor& text, const QColor& background) {
    return contrastRatio(composite(text, 1.0, background), background);
}

RowTextStyle paintRowTextStyle(const QColor& paint, const QColor& track) {
    const QColor bar = composite(paint, kPaintBarOpacity, track);
    // Light text first: it is what the rest of the card writes in.
    for (const QColor& text : {kLightText, kDarkText}) {
        if (readsOnBoth(text, bar, track) >= kTextContrastMinimum) return {text, false, {}};
    }
    // A light bar over a dark track: the text keeps its colour on a plate of
    // the track's colour, whichever of the two lies behind it.
    const QColor text = textContrast(kLightText, track) >= textContrast(kDarkText, track) ? kLightText : kDarkText;
    QColor backing = track.toRgb();
    backing.setAlphaF(1);
    return {text, true, backing};
}

double lowestRowTextContrast(const RowTextStyle& style, const QColor& paint, const QColor& track) {
    if (style.backed) return textContrast(style.text, style.backing);
    return readsOnBoth(style.text, composite(paint, kPaintBarOpacity, track), track);
}

}  // namespace hueloom::app
