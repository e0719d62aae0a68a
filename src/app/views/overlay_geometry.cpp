/*
 * Computes where the image area's overlay pieces go as free functions that keep no state, so they
 * can be called in any order. Each OverlayGeometry method of the same name turns its Qt scalar
 * arguments into the free function's types. It then repackages the result as a rectangle, a number
 * or a QVariant map of plain lists and values that QML can read directly.
 */
#include "views/overlay_geometry.h"

#include <cmath>

namespace hueloom::app {

namespace {

// A position counts as major when it is this close to a multiple of 100.
constexpr double kMajorTolerance = 0.5;

// Copies each double into the list in order, so QML receives a plain array of numbers.
QVariantList toList(const std::vector<double>& values) {
    QVariantList list;
    for (double v : values) list.append(v);
    return list;
}

// Fills one axis. With an extent of 250 the minor list is 20, 40, 60, 80, 120, …, 240 and the
// major list is 0, 100, 200, because a position whose remainder by 100 is under the tolerance is
// left to the major list alone.
void fillAxis(double extent, std::vector<double>& minor, std::vector<double>& major) {
    const double majorSpacing = kGridSpacing * kGridMajorEvery;
    // The bound uses <=, so an extent of exactly 240 also gets a line at 240.
    for (int i = 0; i * kGridSpacing <= extent; ++i) {
        const double at = i * kGridSpacing;
        if (std::fmod(at, majorSpacing) >= kMajorTolerance) minor.push_back(at);
    }
    for (int i = 0; i * majorSpacing <= extent; ++i) major.push_back(i * majorSpacing);
}

}  // namespace

QRectF coverFit(QSizeF area, QSizeF imageSize) {
    const double W = area.width(), H = area.height();
    const double w = imageSize.width(), h = imageSize.height();
    // Written as a negation so that a NaN size, for which every comparison is false, also returns
    // the empty rectangle.
    if (!(W > 0 && H > 0 && w > 0 && h > 0)) return {};
    const double a = w / h;
    // A 400×100 image in a 200×100 area has aspect 4, above the area's 2, so it takes the area's
    // height. The rectangle is (−100, 0, 400, 100), overflowing by 100 on each side.
    if (a > W / H) return QRectF((W - a * H) / 2, 0, a * H, H);
    // Otherwise it takes the width: a 100×100 image in the same area gives (0, −50, 200, 200).
    return QRectF(0, (H - W / a) / 2, W, W / a);
}

GridLines draftingGridLines(double width, double height) {
    GridLines lines;
    fillAxis(width, lines.minorX, lines.majorX);
    fillAxis(height, lines.minorY, lines.majorY);
    return lines;
}

LoupePlacement loupePlacement(QPointF pointer) {
    const double half = kLoupeDiameter / 2;
    const double above = pointer.y() - kLoupeDiameter;
    // For a pointer at (300, 200) the top is 50, so the loupe spans x 225–375 with its centre at y
    // 125. The pointer lies 75 below that centre, which gives the focal offset (0, 75).
    if (above >= 0) return {QPointF(pointer.x() - half, above), QPointF(0, half), false};
    const double top = pointer.y() + kLoupeGapBelow;
    // For a pointer at (300, 100) the top is 130 and the centre is at y 205, so the pointer lies
    // 105 above it: focal offset (0, −105).
    return {QPointF(pointer.x() - half, top), QPointF(0, -(kLoupeGapBelow + half)), true};
}

double crosshairCircleRadius(int samplingRadius) {
    // A sampling radius of 3 gives a circle of radius 12 in the loupe; 1, 0 and negative radii
    // give 0.
    return samplingRadius > 1 ? samplingRadius * kLoupeMagnification : 0.0;
}

QRectF OverlayGeometry::coverFit(qreal areaWidth, qreal areaHeight, qreal imageWidth, qreal imageHeight) const {
    return hueloom::app::coverFit(QSizeF(areaWidth, areaHeight), QSizeF(imageWidth, imageHeight));
}

QVariantMap OverlayGeometry::draftingGridLines(qreal width, qreal height) const {
    const GridLines lines = hueloom::app::draftingGridLines(width, height);
    return {{"minorX", toList(lines.minorX)},
            {"minorY", toList(lines.minorY)},
            {"majorX", toList(lines.majorX)},
            {"majorY", toList(lines.majorY)}};
}

QVariantMap OverlayGeometry::loupePlacement(qreal x, qreal y) const {
    const LoupePlacement p = hueloom::app::loupePlacement(QPointF(x, y));
    return {{"left", p.topLeft.x()},
            {"top", p.topLeft.y()},
            {"focalX", p.focalOffset.x()},
            {"focalY", p.focalOffset.y()},
            {"below", p.below}};
}

qreal OverlayGeometry::crosshairCircleRadius(int samplingRadius) const {
    return hueloom::app::crosshairCircleRadius(samplingRadius);
}

}  // namespace hueloom::app
