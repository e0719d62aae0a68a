/*
 * A painted item that draws its session's current wheel through paintGamutWheel and repaints
 * whenever the session's wheelChanged signal fires.
 */
#include "views/gamut_wheel_view.h"

#include <QPainter>

#include "views/gamut_wheel_painting.h"

namespace hueloom::app {

GamutWheelView::GamutWheelView(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void GamutWheelView::setSession(GamutWheelSession* session) {
    if (_session == session) return;
    // Drops every connection from the old session to this item, so that session's changes no
    // longer repaint here.
    if (_session) disconnect(_session, nullptr, this, nullptr);
    _session = session;
    if (_session) connect(_session, &GamutWheelSession::wheelChanged, this, [this] { update(); });
    emit sessionChanged();
    update();
}

QColor GamutWheelView::outOfReachColor() const { return QColor::fromRgb(kOutOfReachGrey); }

void GamutWheelView::paint(QPainter* painter) {
    // The session is held in a QPointer, so it reads null once the session is destroyed, and the
    // item then paints nothing.
    const auto wheel = _session ? _session->wheel() : nullptr;
    if (!wheel) return;
    paintGamutWheel(*painter, *wheel, QRectF(0, 0, width(), height()));
}

}  // namespace hueloom::app
