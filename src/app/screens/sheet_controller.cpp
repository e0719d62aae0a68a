/*
 * Holds the sheet size within kMinSize..kMaxSize and changes it either at once through setSize or
 * over time with a QVariantAnimation owned by the controller. Both paths go through applySize,
 * which emits sizeChanged only when the clamped value differs. animatingChanged follows each state
 * change of the animation.
 */
#include "screens/sheet_controller.h"

#include <QPointF>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace hueloom::app {

namespace {

// For example, 1.3 becomes 1.0 and 0.05 becomes 0.1.
double clampSize(double size) { return std::clamp(size, SheetController::kMinSize, SheetController::kMaxSize); }

}  // namespace

SheetController::SheetController(QObject* parent) : QObject(parent), _animation(new QVariantAnimation(this)) {
    // Setting the key values of a stopped animation recomputes its value at
    // its old end time and announces it; only a running animation moves the sheet.
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (_animation->state() == QAbstractAnimation::Running) applySize(value.toDouble());
    });
    connect(_animation, &QAbstractAnimation::stateChanged, this, [this] { emit animatingChanged(); });
}

SheetController::~SheetController() = default;

bool SheetController::isAnimating() const { return _animation->state() == QAbstractAnimation::Running; }

void SheetController::setSize(double size) {
    if (std::isnan(size)) return;
    // The animation is stopped first, so its next step cannot overwrite the dragged size.
    stopAnimation();
    applySize(size);
}

void SheetController::applySize(double size) {
    const double clamped = clampSize(size);
    // Exact comparison: writing 0.0 while the size is already 0.1 clamps to 0.1 and emits nothing.
    if (clamped == _size) return;
    _size = clamped;
    emit sizeChanged(_size);
}

void SheetController::animateTo(double target, int durationMs, Curve curve) {
    if (std::isnan(target)) return;
    stopAnimation();
    const double end = clampSize(target);
    // A jump still goes through applySize, so it is clamped and announced the same way.
    if (durationMs <= 0) {
        applySize(end);
        return;
    }
    // Starts from the current size, so an interrupted animation continues from wherever the sheet
    // is.
    _animation->setStartValue(_size);
    _animation->setEndValue(end);
    _animation->setDuration(durationMs);
    _animation->setEasingCurve(easingFor(curve));
    _animation->start();
}

void SheetController::stopAnimation() {
    if (_animation->state() != QAbstractAnimation::Stopped) _animation->stop();
}

QEasingCurve SheetController::easingFor(Curve curve) {
    if (curve == Curve::Linear) return QEasingCurve(QEasingCurve::Linear);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return easeOut;
}

}  // namespace hueloom::app
