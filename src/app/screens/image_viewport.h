#pragma once
// The picture on the main screen and how it is looked at: the decoded image
// and what is displayed of it (a pixel filter's output, posterized, paint
// range or plain; what is displayed is what a pick samples), the view
// transform (a scene point p is drawn at p × zoom + pan), the sizes the view
// reports, the pick marker and the loupe, and the mapping of a view point to
// an image pixel.
//
// The pick is kept as a point of the image (in pixels, fractional), not of
// the view: when the window changes shape the image view fits the picture
// again (a new drawn rectangle), and the marker still sits on the picked spot.
//
//   viewport.setImageRect(drawn);             // reported by ImageView
//   auto pixel = viewport.imagePixelAt(tap);   // nothing beside the picture
//   viewport.setPick(tap);                     // the marker follows pans, zooms and re-fits
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "imaging/image_loader.h"
#include "screens/pixel_filter_run.h"
#include "services/background_task.h"

namespace hueloom::app {

class ImageViewport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main screen's viewport is made by ColorPickerViewModel")

    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    Q_PROPERTY(QImage displayImage READ displayImage NOTIFY imageChanged)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY imageChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY transformChanged)
    Q_PROPERTY(double panX READ panX NOTIFY transformChanged)
    Q_PROPERTY(double panY READ panY NOTIFY transformChanged)
    Q_PROPERTY(bool hasPick READ hasPick NOTIFY pickChanged)
    Q_PROPERTY(QPointF pickedPosition READ pickedPosition NOTIFY pickChanged)
    Q_PROPERTY(double markerOpacity READ markerOpacity NOTIFY markerOpacityChanged)
    Q_PROPERTY(bool isLongPressing READ isLongPressing NOTIFY magnifierChanged)
    Q_PROPERTY(bool shouldShowMagnifier READ shouldShowMagnifier NOTIFY magnifierChanged)
    Q_PROPERTY(QPointF magnifierPosition READ magnifierPosition NOTIFY magnifierChanged)

public:
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 8.0;
    // At 4× and more the view is magnified enough; no loupe.
    static constexpr double kMagnifierMaxZoom = 4.0;
    // One press of + or − zooms by this factor around the view's centre.
    static constexpr double kKeyZoomStep = 1.25;

    explicit ImageViewport(QObject* parent = nullptr);

    void setBackgroundWorkObserver(BackgroundWorkObserver observer) { _observer = std::move(observer); }

    // A newly decoded picture: the derived views, the pick and the drawn
    // rectangle of the previous one are dropped; the transform is kept.
    void showPicture(imaging::PixelBuffer pixels, QImage image);
    // Which derived view is displayed (and sampled), when it exists.
    void setDisplayedViews(bool posterized, bool paintRange);
    // Works out the paint-range and posterized pixels the switches ask for,
    // in the background; the displayed image follows when they arrive. With
    // the paint range on, the posterization is made from its pixels once
    // they exist, while posterized pixels are shown (setDisplayedViews).
    void buildDerivedViews(bool paintRange, bool posterization, int posterizationLevel);
    // The posterization made again at `level`, from the paint-range pixels
    // while those are used (a switch or the level changed).
    void rebuildPosterization(int level, bool paintRange);
    // The paint range switched: on makes its pixels (once) and the
    // posterization from them; off makes the posterization from the picture.
    void switchPaintRange(bool on, bool posterization, int posterizationLevel);
    // True while a posterization or paint range is being made; derivedViewsSettled follows.
    bool derivedViewsPending() const { return _derivedViewsPending > 0; }

    // The pixels a pixel filter starts from: the paint-range copy while it is
    // shown, else the picture. Nothing without a picture.
    std::optional<PixelFilterSource> pixelFilterSource() const;
    // Keeps a filter's output to show and sample; false (nothing kept) when it
    // was made from a picture that has since been replaced.
    bool showFilterOutput(const PixelFilterOutput& output);
    void clearFilterOutput();
    // Whether the filter output, when there is one, is what is shown.
    void setFilteredViewShown(bool shown);

    // Reported by the view.
    Q_INVOKABLE void setViewerSize(double width, double height);
    Q_INVOKABLE void setImageRect(const QRectF& rect);
    std::optional<QSizeF> viewerSize() const { return _viewerSize; }
    std::optional<QRectF> imageRect() const { return _imageRect; }

    // Pan and zoom (zoom kept to 0.1 … 8.0, panning unbounded).
    Q_INVOKABLE void panBy(double dx, double dy);
    Q_INVOKABLE void zoomAt(double factor, const QPointF& focus);
    Q_INVOKABLE void zoomIn() { _zoomAroundCentre(kKeyZoomStep); }
    Q_INVOKABLE void zoomOut() { _zoomAroundCentre(1.0 / kKeyZoomStep); }
    // The photo fitted to the window again: zoom 1, no pan.
    Q_INVOKABLE void fitToWindow();
    // A pan or zoom gesture starts: the zoom limits may tick once more.
    void beginInteraction();

    // The pixel under a point of the view, or nothing beside the picture.
    std::optional<QPoint> imagePixelAt(const QPointF& viewPoint) const;
    // The colour the user sees there, averaged over a disc of `radius`.
    std::optional<QColor> sampleAt(const QPointF& viewPoint, int radius) const;

    void setPick(const QPointF& viewPoint);
    void clearPick();
    bool hasPick() const { return _pickedImagePoint.has_value() && _imageRect.has_value(); }
    // Where the marker is drawn, in view coordinates.
    QPointF pickedPosition() const;
    // The picked spot in image pixels (fractional).
    std::optional<QPointF> pickedImagePoint() const { return _pickedImagePoint; }

    // The portrait recipe sheet's top edge in view coordinates, or nothing
    // when no sheet covers the view. The marker fades above it.
    void setCoveringSheetTop(std::optional<double> top);
    double markerOpacity() const;

    void startLongPress(const QPointF& position);
    void moveLongPress(const QPointF& position);
    void endLongPress();
    bool isLongPressing() const { return _isLongPressing; }
    bool shouldShowMagnifier() const;
    QPointF magnifierPosition() const { return _magnifierPosition.value_or(QPointF()); }

    bool hasImage() const { return !_image.isNull(); }
    QImage displayImage() const;
    QSize imageSize() const { return _image.size(); }
    double zoom() const { return _zoom; }
    double panX() const { return _pan.x(); }
    double panY() const { return _pan.y(); }
    QPointF viewToScene(const QPointF& view) const { return (view - _pan) / _zoom; }
    QPointF sceneToView(const QPointF& scene) const { return scene * _zoom + _pan; }

signals:
    void imageChanged();
    void transformChanged();
    void pickChanged();
    void markerOpacityChanged();
    void magnifierChanged();
    // The posterization and paint range asked for have all arrived (or failed).
    void derivedViewsSettled();
    // A gesture reached a zoom limit (one light haptic tick per gesture and limit).
    void lightHapticRequested();

private:
    void _onTransformChanged();
    void _tickAtZoomLimits();
    void _zoomAroundCentre(double factor);
    void _createPaintRangeImage();
    void _createPosterizedImage();
    void _buildPosterization(int level, bool paintRange);
    void _buildPaintRange();
    void _derivedViewStarted() { ++_derivedViewsPending; }
    void _derivedViewFinished();

    imaging::ImageLoader _imageLoader;
    BackgroundWorkObserver _observer;
    QImage _image;
    QImage _posterizedImage;
    QImage _paintRangeImage;
    QImage _filteredImage;
    bool _showFiltered = false;
    bool _showPosterized = false;
    bool _showPaintRange = false;

    // Counts posterization runs; only the newest one's pixels are kept.
    quint64 _posterizationRequest = 0;
    int _derivedViewsPending = 0;
    // The level of the posterization last asked for.
    int _posterizationLevel = 0;
    // The paint-range pixels of the open picture are being made.
    bool _paintRangeRunning = false;

    std::optional<QSizeF> _viewerSize;
    std::optional<QRectF> _imageRect;
    double _zoom = 1.0;
    QPointF _pan;
    bool _maxZoomHapticFired = false;
    bool _minZoomHapticFired = false;

    std::optional<QPointF> _pickedImagePoint;
    std::optional<double> _coveringSheetTop;
    std::optional<QPointF> _magnifierPosition;
    bool _isLongPressing = false;
};

}  // namespace hueloom::app
