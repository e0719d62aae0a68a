#pragma once
// Where the image area's pieces are drawn: the cover fit of the picture, the
// drafting grid's lines, the magnifier loupe's placement and its crosshair's
// sampling circle. Plain functions; OverlayGeometry hands them to QML.
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace hueloom::app {

// The rectangle, in the area's coordinates, where an image of `imageSize`
// pixels is drawn so that it covers an area of `area` exactly, centred, the
// overflow on one axis lying outside (left or top zero or negative). Empty
// when the image or the area has no extent.
QRectF coverFit(QSizeF area, QSizeF imageSize);

inline constexpr double kGridSpacing = 20.0;
inline constexpr int kGridMajorEvery = 5;

struct GridLines {
    std::vector<double> minorX, minorY;  // every 20 px, skipping the major positions
    std::vector<double> majorX, majorY;  // every 100 px
};
// The drafting grid's lines over an area, anchored at its top-left; a line
// lies on the far edge too when the size is a multiple of the spacing.
GridLines draftingGridLines(double width, double height);

inline constexpr double kLoupeDiameter = 150.0;
inline constexpr double kLoupeMagnification = 4.0;
// Gap between the pointer and the loupe's top edge when it goes below.
inline constexpr double kLoupeGapBelow = 30.0;

struct LoupePlacement {
    QPointF topLeft;     // of the 150 × 150 loupe
    QPointF focalOffset; // from the loupe's centre to the magnified point (the pointer)
    bool below = false;
};
// Above the pointer when there is room (top = y − 150), else below it (top = y + 30).
LoupePlacement loupePlacement(QPointF pointer);

// The crosshair's circle: the sampling disc at the loupe's magnification
// (radius × 4); 0 (none) for a radius of 1 or less, where one pixel is sampled.
double crosshairCircleRadius(int samplingRadius);

class OverlayGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit OverlayGeometry(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QRectF coverFit(qreal areaWidth, qreal areaHeight, qreal imageWidth, qreal imageHeight) const;
    // {"minorX", "minorY", "majorX", "majorY"}: lists of positions.
    Q_INVOKABLE QVariantMap draftingGridLines(qreal width, qreal height) const;
    // {"left", "top", "focalX", "focalY", "below"}.
    Q_INVOKABLE QVariantMap loupePlacement(qreal x, qreal y) const;
    Q_INVOKABLE qreal crosshairCircleRadius(int samplingRadius) const;
};

}  // namespace hueloom::app
