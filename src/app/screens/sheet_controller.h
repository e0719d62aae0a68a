#pragma once
// The size of the portrait recipe sheet, as a fraction of the height it may
// take (0.1 collapsed … 1.0 full), owned by the main screen's view model and
// shared with the sheet's view. The view writes `size` while the user drags;
// the view model and the view animate it with animateTo().
//
//   SheetController sheet;               // size() == 0.1
//   sheet.animateTo(1.0, 300);            // linear, 300 ms
//   sheet.animateTo(0.1, 300, SheetController::Curve::EaseOut);
//   connect(&sheet, &SheetController::sizeChanged, ...);
#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace hueloom::app {

class SheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(double minSize READ minSize CONSTANT)
    Q_PROPERTY(double maxSize READ maxSize CONSTANT)
    Q_PROPERTY(double initialSize READ initialSize CONSTANT)
    Q_PROPERTY(QList<double> snapSizes READ snapSizes CONSTANT)
    Q_PROPERTY(bool animating READ isAnimating NOTIFY animatingChanged)
public:
    enum class Curve { Linear, EaseOut };
    Q_ENUM(Curve)

    static constexpr double kMinSize = 0.1;
    static constexpr double kMaxSize = 1.0;
    static constexpr double kInitialSize = 0.1;
    // The resting size between collapsed and full.
    static constexpr double kMiddleSnapSize = 0.4;

    explicit SheetController(QObject* parent = nullptr);
    ~SheetController() override;

    double size() const { return _size; }
    // Clamped to minSize..maxSize; a size that is not a number is ignored.
    // Stops a running animation: the user's drag takes over.
    void setSize(double size);

    double minSize() const { return kMinSize; }
    double maxSize() const { return kMaxSize; }
    double initialSize() const { return kInitialSize; }
    // 0.1, 0.4, 1.0.
    QList<double> snapSizes() const { return {kMinSize, kMiddleSnapSize, kMaxSize}; }
    bool isAnimating() const;

    // Moves the size to `target` (clamped) over `durationMs`, replacing any
    // running animation; a duration of 0 or less jumps. sizeChanged follows
    // every step.
    Q_INVOKABLE void animateTo(double target, int durationMs, hueloom::app::SheetController::Curve curve = Curve::Linear);
    Q_INVOKABLE void stopAnimation();

    // The easing of Curve::EaseOut: a cubic that starts fast and settles (0, 0, 0.58, 1).
    static QEasingCurve easingFor(Curve curve);

signals:
    void sizeChanged(double size);
    void animatingChanged();

private:
    void applySize(double size);

    double _size = kInitialSize;
    QVariantAnimation* _animation = nullptr;
};

}  // namespace hueloom::app
