#include "screens/image_viewport.h"

#include <algorithm>
#include <cmath>

#include "services/app_log.h"

namespace hueloom::app {

namespace {

// The zoom at which a gesture gives its one haptic tick at either limit.
constexpr double kMaxZoomHapticAt = 7.9;
constexpr double kMinZoomHapticAt = 0.11;
// The marker fades over this many logical pixels above the recipe sheet.
constexpr double kMarkerFadeDistance = 50;

QImage imageFromBytes(const std::vector<std::uint8_t>& bytes, int width, int height) {
    if (width <= 0 || height <= 0 ||
        bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * imaging::kBytesPerPixel) {
        return {};
    }
    return QImage(bytes.data(), width, height, width * imaging::kBytesPerPixel, QImage::Format_RGBA8888).copy();
}

}  // namespace

ImageViewport::ImageViewport(QObject* parent) : QObject(parent) {}

// ---------------------------------------------------------------- picture

void ImageViewport::showPicture(imaging::PixelBuffer pixels, QImage image) {
    _imageLoader.clearCache();
    _imageLoader.cacheByteData(std::move(pixels));
    _image = std::move(image);
    _posterizedImage = QImage();
    _paintRangeImage = QImage();
    _filteredImage = QImage();
    _paintRangeRunning = false;
    // The new picture reports where it is drawn at the view's next layout.
    _imageRect.reset();
    _pickedImagePoint.reset();
    emit imageChanged();
    emit pickChanged();
    emit markerOpacityChanged();
}

void ImageViewport::setDisplayedViews(bool posterized, bool paintRange) {
    if (_showPosterized == posterized && _showPaintRange == paintRange) return;
    _showPosterized = posterized;
    _showPaintRange = paintRange;
    emit imageChanged();
}

void ImageViewport::setFilteredViewShown(bool shown) {
    if (_showFiltered == shown) return;
    _showFiltered = shown;
    emit imageChanged();
}

// What is on screen is what a pick samples, in the loader's order: the pixel
// filter's output, else the posterized pixels, else the paint-range pixels,
// else the picture.
QImage ImageViewport::displayImage() const {
    if (_showFiltered && !_filteredImage.isNull()) return _filteredImage;
    if (_showPosterized && !_posterizedImage.isNull()) return _posterizedImage;
    if (_showPaintRange && !_paintRangeImage.isNull()) return _paintRangeImage;
    return _image;
}

// ---------------------------------------------------------------- pixel filters

std::optional<PixelFilterSource> ImageViewport::pixelFilterSource() const {
    if (!hasImage() || !_imageLoader.cachedByteData()) return std::nullopt;
    PixelFilterSource source;
    source.data = _showPaintRange && _imageLoader.paintRangeData() ? _imageLoader.paintRangeData()
                                                                    : _imageLoader.cachedByteData();
    source.width = _imageLoader.cachedWidth();
    source.height = _imageLoader.cachedHeight();
    source.imageNumber = _imageLoader.imageNumber();
    return source;
}

bool ImageViewport::showFilterOutput(const PixelFilterOutput& output) {
    if (output.imageNumber != _imageLoader.imageNumber() || !output.data) return false;
    // The loader wants a size only where it differs from the picture's (the geometric cutout).
    const bool ownSize = output.width != _imageLoader.cachedWidth() || output.height != _imageLoader.cachedHeight();
    _imageLoader.cacheFilteredData(output.data, ownSize ? std::optional<int>(output.width) : std::nullopt,
                                   ownSize ? std::optional<int>(output.height) : std::nullopt);
    _filteredImage = output.image;
    emit imageChanged();
    return true;
}

void ImageViewport::clearFilterOutput() {
    _imageLoader.clearFilteredData();
    if (_filteredImage.isNull()) return;
    _filteredImage = QImage();
    emit imageChanged();
}

// ---------------------------------------------------------------- posterization and paint range

void ImageViewport::buildDerivedViews(bool paintRange, bool posterization, int posterizationLevel) {
    if (paintRange) {
        _posterizationLevel = posterizationLevel;
        _buildPaintRange();
    } else if (posterization) {
        _buildPosterization(posterizationLevel, false);
    }
}

void ImageViewport::rebuildPosterization(int level, bool paintRange) {
    if (hasImage()) _buildPosterization(level, paintRange);
}

void ImageViewport::switchPaintRange(bool on, bool posterization, int posterizationLevel) {
    if (!hasImage()) return;
    // A posterization held now was made from the other pixels: it is made
    // again when shown, even if it is off at the moment.
    ++_posterizationRequest;
    _imageLoader.clearPosterization();
    _posterizedImage = QImage();
    _posterizationLevel = posterizationLevel;
    if (on) {
        _buildPaintRange();
    } else if (posterization) {
        _buildPosterization(posterizationLevel, false);
    }
}

// The posterization follows the compressed pixels while the paint range is
// on: whenever they arrive, a shown posterization is made again from them.
void ImageViewport::_buildPaintRange() {
    const auto posterizeFromCompressed = [this] {
        if (!_showPosterized || _posterizationLevel <= 0) return;
        _imageLoader.clearPosterization();
        _buildPosterization(_posterizationLevel, true);
    };
    auto job = _imageLoader.computePaintRange();
    if (!job) {
        _createPaintRangeImage();
        posterizeFromCompressed();
        return;
    }
    _paintRangeRunning = true;
    _derivedViewStarted();
    runInBackground(
        this,
        [observer = _observer, job = *job] {
            if (observer) observer("paint_range");
            return imaging::runPaintRange(job);
        },
        [this, posterizeFromCompressed, imageNumber = job->imageNumber](
            std::optional<imaging::PaintRangeResult> result, std::exception_ptr error) {
            if (imageNumber == _imageLoader.imageNumber()) _paintRangeRunning = false;
            if (!result) {
                appLog(QStringLiteral("ImageLoader: paint range failed: ") + backgroundErrorText(error));
            } else if (_imageLoader.storePaintRange(std::move(*result))) {
                _createPaintRangeImage();
                posterizeFromCompressed();
            }
            _derivedViewFinished();
        });
}

void ImageViewport::_buildPosterization(int level, bool paintRange) {
    // Every request overtakes the runs before it, also one the loader can
    // answer at once from the pixels it holds.
    const quint64 request = ++_posterizationRequest;
    _posterizationLevel = level;
    // Made once the compressed pixels it starts from have arrived.
    if (paintRange && _paintRangeRunning) return;
    auto job = _imageLoader.computePosterization(level, paintRange);
    if (!job) {
        _createPosterizedImage();
        return;
    }
    _derivedViewStarted();
    runInBackground(
        this,
        [observer = _observer, job = *job] {
            if (observer) observer("posterize");
            return imaging::runPosterization(job);
        },
        [this, request](std::optional<imaging::PosterizationResult> result, std::exception_ptr error) {
            if (!result) {
                appLog(QStringLiteral("ImageLoader: posterization failed: ") + backgroundErrorText(error));
            } else if (request == _posterizationRequest && _imageLoader.storePosterization(std::move(*result))) {
                _createPosterizedImage();
            }
            _derivedViewFinished();
        });
}

void ImageViewport::_derivedViewFinished() {
    if (--_derivedViewsPending == 0) emit derivedViewsSettled();
}

void ImageViewport::_createPaintRangeImage() {
    const auto& data = _imageLoader.paintRangeData();
    _paintRangeImage = data ? imageFromBytes(*data, _imageLoader.cachedWidth(), _imageLoader.cachedHeight()) : QImage();
    emit imageChanged();
}

void ImageViewport::_createPosterizedImage() {
    const auto& data = _imageLoader.posterizedData();
    _posterizedImage = data ? imageFromBytes(*data, _imageLoader.cachedWidth(), _imageLoader.cachedHeight()) : QImage();
    emit imageChanged();
}

// ---------------------------------------------------------------- layout and transform

void ImageViewport::setViewerSize(double width, double height) { _viewerSize = QSizeF(width, height); }

void ImageViewport::setImageRect(const QRectF& rect) {
    if (_imageRect == rect) return;
    _imageRect = rect;
    // A re-fit moves the picked spot on screen; the marker goes with it.
    if (_pickedImagePoint) {
        emit pickChanged();
        emit markerOpacityChanged();
    }
}

void ImageViewport::panBy(double dx, double dy) {
    _pan += QPointF(dx, dy);
    _onTransformChanged();
}

void ImageViewport::zoomAt(double factor, const QPointF& focus) {
    if (!(factor > 0)) return;
    // The scene point under the focus stays under it.
    const QPointF scene = viewToScene(focus);
    _zoom = std::clamp(_zoom * factor, kMinZoom, kMaxZoom);
    _pan = focus - scene * _zoom;
    _onTransformChanged();
    _tickAtZoomLimits();
}

void ImageViewport::_zoomAroundCentre(double factor) {
    const QSizeF size = _viewerSize.value_or(QSizeF());
    zoomAt(factor, QPointF(size.width() / 2, size.height() / 2));
}

void ImageViewport::fitToWindow() {
    _zoom = 1.0;
    _pan = QPointF();
    _onTransformChanged();
}

void ImageViewport::beginInteraction() {
    _maxZoomHapticFired = false;
    _minZoomHapticFired = false;
}

void ImageViewport::_tickAtZoomLimits() {
    if (_zoom >= kMaxZoomHapticAt && !_maxZoomHapticFired) {
        _maxZoomHapticFired = true;
        emit lightHapticRequested();
    } else if (_zoom <= kMinZoomHapticAt && !_minZoomHapticFired) {
        _minZoomHapticFired = true;
        emit lightHapticRequested();
    }
}

void ImageViewport::_onTransformChanged() {
    emit transformChanged();
    if (_magnifierPosition) emit magnifierChanged();  // the loupe depends on the zoom
    if (!hasPick()) return;
    emit pickChanged();
    emit markerOpacityChanged();
}

// ---------------------------------------------------------------- points and pixels

std::optional<QPoint> ImageViewport::imagePixelAt(const QPointF& viewPoint) const {
    if (!_imageRect || _image.isNull()) return std::nullopt;
    const QPointF scene = viewToScene(viewPoint);
    const QRectF& rect = *_imageRect;
    if (!(scene.x() >= rect.left() && scene.x() < rect.right() && scene.y() >= rect.top() && scene.y() < rect.bottom())) {
        return std::nullopt;
    }
    // The pixel under the pointer: rounding to the nearest index would sample
    // the right-hand neighbour from the right half of every pixel.
    const double px = std::floor((scene.x() - rect.left()) / rect.width() * _image.width());
    const double py = std::floor((scene.y() - rect.top()) / rect.height() * _image.height());
    return QPoint(std::clamp(static_cast<int>(px), 0, _image.width() - 1),
                  std::clamp(static_cast<int>(py), 0, _image.height() - 1));
}

std::optional<QColor> ImageViewport::sampleAt(const QPointF& viewPoint, int radius) const {
    const auto pixel = imagePixelAt(viewPoint);
    if (!pixel) return std::nullopt;
    const auto sampled = _imageLoader.getAveragedColor(pixel->x(), pixel->y(), radius, _showFiltered,
                                                       _showPaintRange, _showPosterized);
    if (!sampled) return std::nullopt;
    return QColor(sampled->r, sampled->g, sampled->b);
}

void ImageViewport::setPick(const QPointF& viewPoint) {
    if (!_imageRect || _image.isNull() || _imageRect->isEmpty()) return;
    const QRectF& rect = *_imageRect;
    const QPointF scene = viewToScene(viewPoint);
    _pickedImagePoint = QPointF((scene.x() - rect.left()) / rect.width() * _image.width(),
                                (scene.y() - rect.top()) / rect.height() * _image.height());
    emit pickChanged();
    emit markerOpacityChanged();
}

void ImageViewport::clearPick() {
    if (!_pickedImagePoint) return;
    _pickedImagePoint.reset();
    emit pickChanged();
    emit markerOpacityChanged();
}

QPointF ImageViewport::pickedPosition() const {
    if (!hasPick() || _image.isNull()) return {};
    const QRectF& rect = *_imageRect;
    const QPointF scene(rect.left() + _pickedImagePoint->x() / _image.width() * rect.width(),
                        rect.top() + _pickedImagePoint->y() / _image.height() * rect.height());
    return sceneToView(scene);
}

void ImageViewport::setCoveringSheetTop(std::optional<double> top) {
    if (_coveringSheetTop == top) return;
    _coveringSheetTop = top;
    if (hasPick()) emit markerOpacityChanged();
}

// The marker fades out over the 50 logical pixels above the sheet's top edge
// and is invisible under the sheet.
double ImageViewport::markerOpacity() const {
    if (!hasPick() || !_coveringSheetTop) return 1.0;
    const double markerY = pickedPosition().y();
    if (markerY > *_coveringSheetTop - kMarkerFadeDistance) {
        return std::clamp((*_coveringSheetTop - markerY) / kMarkerFadeDistance, 0.0, 1.0);
    }
    return 1.0;
}

// ---------------------------------------------------------------- loupe

void ImageViewport::startLongPress(const QPointF& position) {
    _isLongPressing = true;
    _magnifierPosition = position;
    emit magnifierChanged();
}

void ImageViewport::moveLongPress(const QPointF& position) {
    _magnifierPosition = position;
    emit magnifierChanged();
}

void ImageViewport::endLongPress() {
    _isLongPressing = false;
    _magnifierPosition.reset();
    emit magnifierChanged();
}

bool ImageViewport::shouldShowMagnifier() const {
    return _isLongPressing && _magnifierPosition.has_value() && _zoom < kMagnifierMaxZoom;
}

}  // namespace hueloom::app
