#pragma once
// How a gamut wheel is drawn: a disc whose cells carry the colour they stand
// for at the wheel's lightness where the palette mixes it, that colour half
// greyed where a mixture comes close, and hatched grey beyond; the paints as
// dots in their own colour with their codes beside, and a ring on the picked
// colour. Hue 0 (OkLab +a) points right and hue grows counter-clockwise, as
// on a painter's colour wheel drawn on paper; chroma grows outwards.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include "palette_mixer/gamut_wheel.h"

namespace hueloom::app {

enum class WheelReach { mixable, close, outOfReach };

// The flat grey of what the palette cannot reach, and its hatching.
inline constexpr QRgb kOutOfReachGrey = qRgb(58, 58, 58);
inline constexpr QRgb kOutOfReachHatch = qRgb(44, 44, 44);

WheelReach wheelReach(float distance);

// The square the disc fills: the largest one centred in `area`.
QRectF wheelDiscRect(const QRectF& area);

// Where a hue and chroma sit on the disc drawn in `area`; a chroma beyond the
// wheel's rim is drawn on the rim.
QPointF wheelPosition(const palette_mixer::WheelPoint& point, double maxChroma, const QRectF& area);

// The sRGB colour cell (hue, chroma) stands for at the wheel's lightness
// (clamped into sRGB where it falls outside).
QColor wheelCellColor(const palette_mixer::GamutWheel& wheel, int hue, int chroma);

// What a cell shows for its reach: its colour, half greyed, or the grey
// (hatched where `hatched`).
QRgb wheelShade(QRgb cellColor, WheelReach reach, bool hatched);

// The shaded disc alone, `side` pixels square, transparent outside the circle.
QImage wheelDisc(const palette_mixer::GamutWheel& wheel, int side);

// The whole picture in `area`: the disc, its rim, the paints and the pick.
void paintGamutWheel(QPainter& painter, const palette_mixer::GamutWheel& wheel, const QRectF& area);

}  // namespace hueloom::app
