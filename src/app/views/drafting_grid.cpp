/*
 * Paints the backdrop: it fills the item with the grid colour, then asks draftingGridLines for the
 * line positions at the current size, and draws the minor lines before the major ones. The major
 * lines are drawn second, at twice the minor lines' alpha, so they lie on top.
 */
#include "views/drafting_grid.h"

#include <QPainter>

#include "views/overlay_geometry.h"

namespace hueloom::app {

namespace {

const QColor kGridBackground(0x14, 0x12, 0x10);
const QColor kMinorLine(255, 255, 255, 12);
const QColor kMajorLine(255, 255, 255, 24);
constexpr qreal kLineWidth = 0.5;

void drawLines(QPainter* painter, const std::vector<double>& xs, const std::vector<double>& ys, qreal width,
               qreal height, const QColor& color) {
    QPen pen(color, kLineWidth);
    painter->setPen(pen);
    for (double x : xs) painter->drawLine(QPointF(x, 0), QPointF(x, height));
    for (double y : ys) painter->drawLine(QPointF(0, y), QPointF(width, y));
}

}  // namespace

DraftingGrid::DraftingGrid(QQuickItem* parent) : QQuickPaintedItem(parent) {
    // Opaque painting is declared because paint fills the whole rectangle first, so nothing
    // beneath needs to show through.
    setOpaquePainting(true);
    setAntialiasing(true);
}

void DraftingGrid::paint(QPainter* painter) {
    const qreal w = width(), h = height();
    painter->fillRect(QRectF(0, 0, w, h), kGridBackground);
    const GridLines lines = draftingGridLines(w, h);
    drawLines(painter, lines.minorX, lines.minorY, w, h, kMinorLine);
    drawLines(painter, lines.majorX, lines.majorY, w, h, kMajorLine);
}

}  // namespace hueloom::app
