#pragma once
// The portrait recipe sheet's gesture rules, apart from the view so they can
// be checked without a window. Sizes are fractions of the available height.
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace hueloom::app {

// A tap on the drag handle: a sheet above this size collapses, else it opens fully.
inline constexpr double kHandleCollapseAbove = 0.25;
inline constexpr int kHandleAnimationMs = 300;
// A downward fling faster than this (logical px/s) outside the middle zone closes the sheet.
inline constexpr double kFlingCloseVelocity = 300.0;
inline constexpr double kFlingMiddleZoneLow = 0.2;
inline constexpr double kFlingMiddleZoneHigh = 0.5;
inline constexpr int kFlingCloseAnimationMs = 300;
// A size this close to a snap size counts as resting on it.
inline constexpr double kSnapZone = 0.02;
// After a drag without a fling, the sheet settles on its nearest snap size;
// a flick faster than this (logical px/s) carries it on to the next one.
inline constexpr double kSnapFlickVelocity = 700.0;
inline constexpr int kSnapSettleAnimationMs = 250;

// 0.1 when the sheet is open beyond a quarter (or its size is not a number), else 1.0.
double handleTapTarget(double size);

// End of a vertical drag with downward velocity `downwardVelocity`: 0.1 when
// the sheet should be flung closed (eased out, with a selection tick), else
// nothing and the snapping decides.
std::optional<double> flingCloseTarget(double size, double downwardVelocity);

// Where the sheet settles after a drag that flingCloseTarget left alone: the
// nearest snap size, or with a flick the next snap size in its direction.
double snapSettleTarget(double size, double downwardVelocity);

// Whether a size change of the sheet gives a haptic tick: arriving within
// 0.02 of a snap size ticks; moving on inside that zone ticks again only
// after a move of more than 0.02 from where the last tick was given; leaving
// every zone forgets the last tick.
class SnapTickRule {
public:
    // True when this change should tick.
    bool onSizeChanged(double size);
    std::optional<double> lastSnapSize() const { return _lastSnapSize; }

private:
    std::optional<double> _lastSnapSize;
};

// SnapTickRule for the sheet's view: feed it every size, it emits tick().
class SheetSnapTicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SheetSnapTicker(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE void sizeChanged(double size) {
        if (_rule.onSizeChanged(size)) emit tick();
    }

signals:
    void tick();

private:
    SnapTickRule _rule;
};

}  // namespace hueloom::app
