/*
 * Renders a GamutWheel with QPainter. wheelDisc rasterises the disc: it computes each cell's sRGB
 * colour once, maps every pixel's angle and radius to a hue and chroma cell, and shades that cell
 * by its reach distance through wheelReach and wheelShade. paintGamutWheel builds this image at
 * device resolution, then draws the rim, the paint dots with their code labels, and the picked
 * ring, in that order, so later marks lie on top. wheelDiscRect and wheelPosition share the disc
 * geometry, so dots and pixels line up.
 */
#include "views/gamut_wheel_painting.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/palette_reach.h"

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr int kHatchPeriod = 8;  // device pixels between the hatching's stripes
constexpr int kHatchWidth = 2;
constexpr double kPaintDotRadius = 6;
constexpr double kPickedRingRadius = 10;

// Channel-wise average of two colours with alpha dropped; this gives the half-greyed look of close
// cells.
QRgb blend(QRgb a, QRgb b) {
    return qRgb((qRed(a) + qRed(b)) / 2, (qGreen(a) + qGreen(b)) / 2, (qBlue(a) + qBlue(b)) / 2);
}

// Keeps a pixel on the rim, where r is exactly 1, or a hue rounding to 360 from one past the last
// step; for example r = 1 with 8 chroma steps gives 8, which is clamped to 7.
int clampIndex(int value, int steps) { return std::clamp(value, 0, steps - 1); }

void paintPaints(QPainter& painter, const pm::GamutWheel& wheel, const QRectF& area) {
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (const auto& paint : wheel.paints) {
        const QPointF at = wheelPosition(paint.point, wheel.maxChroma, area);
        painter.setPen(QPen(QColor(20, 20, 20), 1.5));
        painter.setBrush(QColor(QString::fromStdString(paint.hex)));
        painter.drawEllipse(at, kPaintDotRadius, kPaintDotRadius);
        // The code beside the dot, on a dark plate so it reads over any cell.
        const QString code = QString::fromStdString(paint.code);
        // The label starts 3 px right of the dot and is vertically centred; its 6 px of extra
        // width become 3 px of padding on each side under AlignCenter.
        QRectF label(at.x() + kPaintDotRadius + 3, at.y() - metrics.height() / 2, metrics.horizontalAdvance(code) + 6,
                     metrics.height());
        // Flips the label to the dot's left when it would overrun the area's right edge; moveRight
        // keeps its width.
        if (label.right() > area.right()) label.moveRight(at.x() - kPaintDotRadius - 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawRoundedRect(label, 3, 3);
        painter.setPen(QColor(240, 240, 240));
        painter.drawText(label, Qt::AlignCenter, code);
    }
}

void paintPicked(QPainter& painter, const pm::GamutWheel& wheel, const QRectF& area) {
    const QPointF at = wheelPosition(wheel.picked, wheel.maxChroma, area);
    painter.setBrush(Qt::NoBrush);
    // A 4 px black ring under a 2 px white one leaves a dark edge on both sides, so the pick shows
    // on light and dark cells alike.
    painter.setPen(QPen(QColor(0, 0, 0), 4));
    painter.drawEllipse(at, kPickedRingRadius, kPickedRingRadius);
    painter.setPen(QPen(QColor(255, 255, 255), 2));
    painter.drawEllipse(at, kPickedRingRadius, kPickedRingRadius);
}

}  // namespace

WheelReach wheelReach(float distance) {
    // Equality falls into the nearer band: a distance exactly at kReachClose is mixable.
    if (distance <= pm::kReachClose) return WheelReach::mixable;
    if (distance <= pm::kReachFair) return WheelReach::close;
    return WheelReach::outOfReach;
}

QRectF wheelDiscRect(const QRectF& area) {
    const double side = std::min(area.width(), area.height());
    return {area.center().x() - side / 2, area.center().y() - side / 2, side, side};
}

QPointF wheelPosition(const pm::WheelPoint& point, double maxChroma, const QRectF& area) {
    const QRectF disc = wheelDiscRect(area);
    // The chroma's share of maxChroma, capped at 1, times the disc radius; for example chroma 0.1
    // of maxChroma 0.2 on a 200 px disc lands 50 px from the centre.
    const double reach = std::min(point.chroma / maxChroma, 1.0) * disc.width() / 2;
    const double angle = point.hue * kRadians;
    // Screen y grows downwards; the wheel's b axis points up.
    return {disc.center().x() + reach * std::cos(angle), disc.center().y() - reach * std::sin(angle)};
}

QColor wheelCellColor(const pm::GamutWheel& wheel, int hue, int chroma) {
    // The +0.5 samples each cell's centre: with 36 hue steps, cell 0 is coloured at 5 degrees, not
    // 0.
    const double angle = (hue + 0.5) * 360.0 / wheel.hueSteps * kRadians;
    const double c = (chroma + 0.5) * wheel.maxChroma / wheel.chromaSteps;
    const auto rgb = pm::PaintMixer::oklabToSrgb(wheel.picked.lightness, c * std::cos(angle), c * std::sin(angle));
    return QColor::fromRgbF(static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]));
}

QRgb wheelShade(QRgb cellColor, WheelReach reach, bool hatched) {
    switch (reach) {
        case WheelReach::mixable: return cellColor;
        case WheelReach::close: return blend(cellColor, kOutOfReachGrey);
        case WheelReach::outOfReach: break;
    }
    // Only outOfReach gets here: stripe pixels take the darker hatch and the rest take the flat
    // grey.
    return hatched ? kOutOfReachHatch : kOutOfReachGrey;
}

QImage wheelDisc(const pm::GamutWheel& wheel, int side) {
    // At least 1x1, so a zero or negative side still gives a usable image; the transparent fill
    // leaves the corners outside the circle clear.
    QImage disc(std::max(side, 1), std::max(side, 1), QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    if (wheel.hueSteps < 1 || wheel.chromaSteps < 1) return disc;
    // Each cell's colour and reach once, then one look-up per pixel.
    std::vector<QRgb> cellColors(wheel.distance.size());
    for (int h = 0; h < wheel.hueSteps; ++h)
        for (int c = 0; c < wheel.chromaSteps; ++c)
            cellColors[static_cast<std::size_t>(h * wheel.chromaSteps + c)] = wheelCellColor(wheel, h, c).rgb();
    const double radius = disc.width() / 2.0;
    for (int y = 0; y < disc.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(disc.scanLine(y));
        for (int x = 0; x < disc.width(); ++x) {
            // Pixel centres are mapped to -1..1 with y flipped, so dy is positive above the
            // centre, matching wheelPosition's upward axis.
            const double dx = (x + 0.5 - radius) / radius;
            const double dy = (radius - (y + 0.5)) / radius;
            const double r = std::hypot(dx, dy);
            if (r > 1) continue;
            double hue = std::atan2(dy, dx) / kRadians;
            if (hue < 0) hue += 360;
            // The cell index h * chromaSteps + c follows the same layout used to fill cellColors
            // and to read wheel.distance.
            const int h = clampIndex(static_cast<int>(hue / 360.0 * wheel.hueSteps), wheel.hueSteps);
            const int c = clampIndex(static_cast<int>(r * wheel.chromaSteps), wheel.chromaSteps);
            const auto cell = static_cast<std::size_t>(h * wheel.chromaSteps + c);
            // Diagonal stripes: pixels where x + y modulo the period falls below the width, two of
            // every eight.
            const bool hatched = (x + y) % kHatchPeriod < kHatchWidth;
            line[x] = wheelShade(cellColors[cell], wheelReach(wheel.distance[cell]), hatched);
        }
    }
    return disc;
}

void paintGamutWheel(QPainter& painter, const pm::GamutWheel& wheel, const QRectF& area) {
    const QRectF discRect = wheelDiscRect(area);
    if (discRect.width() < 1) return;
    // Device pixels per logical pixel, so the disc is rasterised sharply; 1 when the painter has
    // no device.
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage disc = wheelDisc(wheel, static_cast<int>(std::lround(discRect.width() * scale)));
    // Tells drawImage that the image's logical size is discRect's, so it is not drawn scale times
    // too large.
    disc.setDevicePixelRatio(scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(discRect.topLeft(), disc);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1 px rim inside the disc's square.
    painter.drawEllipse(discRect.adjusted(0.5, 0.5, -0.5, -0.5));
    paintPaints(painter, wheel, area);
    paintPicked(painter, wheel, area);
    painter.restore();
}

}  // namespace hueloom::app
