#include "views/image_view.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "imaging/drawn_effects.h"
#include "services/app_log.h"
#include "services/background_task.h"
#include "views/overlay_geometry.h"

namespace hueloom::app {

namespace {

struct EffectsJob {
    QImage image;
    double blurSigma = 0;  // logical px of the drawn picture
    bool grayscale = false;
    QSizeF drawnSize;      // logical px
    qreal devicePixelRatio = 1;
};

QImage withBytes(const QImage& like, const std::vector<std::uint8_t>& bytes) {
    QImage out(like.width(), like.height(), QImage::Format_RGBA8888_Premultiplied);
    const qsizetype rowBytes = static_cast<qsizetype>(like.width()) * 4;
    for (int y = 0; y < like.height(); ++y)
        std::copy_n(bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes), rowBytes,
                    out.scanLine(y));
    return out;
}

std::vector<std::uint8_t> bytesOf(const QImage& image) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4);
    const qsizetype rowBytes = static_cast<qsizetype>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), rowBytes, bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes));
    return bytes;
}

// Runs in a worker on its own copy of the inputs.
QImage applyEffects(const EffectsJob& job) {
    QImage work = job.image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (job.grayscale) work = withBytes(work, imaging::grayscaleRec709Rgba(bytesOf(work)));
    if (job.blurSigma > 0 && job.drawnSize.width() > 0) {
        // Pixels of the working picture per logical pixel of the drawing:
        // the screen's density, lowered until the blur is a few pixels wide.
        const double scale = std::min(job.devicePixelRatio, ImageView::kMaxWorkingSigma / job.blurSigma);
        const QSize workSize(std::max(1, static_cast<int>(std::lround(job.drawnSize.width() * scale))),
                             std::max(1, static_cast<int>(std::lround(job.drawnSize.height() * scale))));
        // Only ever shrink: a larger copy would add no detail to blur.
        if (workSize.width() < work.width())
            work = work.scaled(workSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        const double sigmaInPixels = job.blurSigma * work.width() / job.drawnSize.width();
        work = withBytes(work, imaging::gaussianBlurRgba(bytesOf(work), work.width(), work.height(), sigmaInPixels));
    }
    return work;
}

}  // namespace

ImageView::ImageView(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

ImageView::~ImageView() = default;

void ImageView::setImage(const QImage& image) {
    if (image.cacheKey() == _image.cacheKey() && image.isNull() == _image.isNull()) return;
    _image = image;
    emit imageChanged();
    relayout();
    restartEffects();
}

void ImageView::setBlurSigma(qreal sigma) {
    const qreal valid = std::isfinite(sigma) && sigma > 0 ? sigma : 0;
    if (valid == _blurSigma) return;
    _blurSigma = valid;
    emit blurSigmaChanged();
    restartEffects();
}

void ImageView::setGrayscale(bool on) {
    if (on == _grayscale) return;
    _grayscale = on;
    emit grayscaleChanged();
    restartEffects();
}

void ImageView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size()) return;
    relayout();
    // The blur is worked out at the drawn size.
    if (_blurSigma > 0) restartEffects();
}

void ImageView::relayout() {
    const QRectF rect = _image.isNull() ? QRectF() : coverFit(size(), _image.size());
    if (rect != _drawnRect) {
        _drawnRect = rect;
        emit drawnRectChanged();
    }
    update();
    if (!_image.isNull()) announceRect();
}

void ImageView::announceRect() {
    // Coalesced to one call once the current layout pass has finished.
    if (_announcePending) return;
    _announcePending = true;
    QTimer::singleShot(0, this, [this] {
        _announcePending = false;
        if (!_image.isNull()) emit imageRectChanged(_drawnRect);
    });
}

void ImageView::restartEffects() {
    ++_effectsRequest;
    if (_image.isNull()) {
        _rendered = QImage();
        _textureDirty = true;
        setProcessing(false);
        update();
        return;
    }
    if (_blurSigma <= 0 && !_grayscale) {
        _rendered = _image;
        _textureDirty = true;
        setProcessing(false);
        update();
        return;
    }
    EffectsJob job{_image, _blurSigma, _grayscale, _drawnRect.size(), window() ? window()->effectiveDevicePixelRatio() : 1.0};
    if (_rendered.isNull() || _rendered.size() != _image.size()) {
        // Show the plain picture until the effect is ready rather than nothing.
        _rendered = _image;
        _textureDirty = true;
        update();
    }
    setProcessing(true);
    // A running job is not interrupted; its result is dropped as stale.
    runInBackground(
        this, [job] { return applyEffects(job); },
        [this, request = _effectsRequest](std::optional<QImage> image, std::exception_ptr error) {
            if (request != _effectsRequest) return;
            if (!image) appLog(QStringLiteral("ImageView: drawn effects failed: ") + backgroundErrorText(error));
            // Without the effect the plain picture stays on show.
            if (image) _rendered = std::move(*image);
            _textureDirty = true;
            setProcessing(false);
            update();
        });
}

void ImageView::setProcessing(bool on) {
    if (on == _processing) return;
    _processing = on;
    emit processingChanged();
}

QSGNode* ImageView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (_rendered.isNull() || _drawnRect.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (node == nullptr) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        _textureDirty = true;
    }
    if (_textureDirty) {
        node->setTexture(window()->createTextureFromImage(_rendered, QQuickWindow::TextureHasMipmaps));
        _textureDirty = false;
    }
    // Bilinear with mipmaps: smooth when the picture is drawn smaller than its pixels.
    node->setFiltering(QSGTexture::Linear);
    node->setMipmapFiltering(QSGTexture::Linear);
    node->setRect(_drawnRect);
    return node;
}

}  // namespace hueloom::app
