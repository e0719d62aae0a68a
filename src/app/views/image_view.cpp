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
    if (image.cacheKey() == image_.cacheKey() && image.isNull() == image_.isNull()) return;
    image_ = image;
    emit imageChanged();
    relayout();
    restartEffects();
}

void ImageView::setBlurSigma(qreal sigma) {
    const qreal valid = std::isfinite(sigma) && sigma > 0 ? sigma : 0;
    if (valid == blurSigma_) return;
    blurSigma_ = valid;
    emit blurSigmaChanged();
    restartEffects();
}

void ImageView::setGrayscale(bool on) {
    if (on == grayscale_) return;
    grayscale_ = on;
    emit grayscaleChanged();
    restartEffects();
}

void ImageView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size()) return;
    relayout();
    // The blur is worked out at the drawn size.
    if (blurSigma_ > 0) restartEffects();
}

void ImageView::relayout() {
    const QRectF rect = image_.isNull() ? QRectF() : coverFit(size(), image_.size());
    if (rect != drawnRect_) {
        drawnRect_ = rect;
        emit drawnRectChanged();
    }
    update();
    if (!image_.isNull()) announceRect();
}

void ImageView::announceRect() {
    // Coalesced to one call once the current layout pass has finished.
    if (announcePending_) return;
    announcePending_ = true;
    QTimer::singleShot(0, this, [this] {
        announcePending_ = false;
        if (!image_.isNull()) emit imageRectChanged(drawnRect_);
    });
}

void ImageView::restartEffects() {
    ++effectsRequest_;
    if (image_.isNull()) {
        rendered_ = QImage();
        textureDirty_ = true;
        setProcessing(false);
        update();
        return;
    }
    if (blurSigma_ <= 0 && !grayscale_) {
        rendered_ = image_;
        textureDirty_ = true;
        setProcessing(false);
        update();
        return;
    }
    EffectsJob job{image_, blurSigma_, grayscale_, drawnRect_.size(), window() ? window()->effectiveDevicePixelRatio() : 1.0};
    if (rendered_.isNull() || rendered_.size() != image_.size()) {
        // Show the plain picture until the effect is ready rather than nothing.
        rendered_ = image_;
        textureDirty_ = true;
        update();
    }
    setProcessing(true);
    // A running job is not interrupted; its result is dropped as stale.
    runInBackground(
        this, [job] { return applyEffects(job); },
        [this, request = effectsRequest_](std::optional<QImage> image, std::exception_ptr error) {
            if (request != effectsRequest_) return;
            if (!image) appLog(QStringLiteral("ImageView: drawn effects failed: ") + backgroundErrorText(error));
            // Without the effect the plain picture stays on show.
            if (image) rendered_ = std::move(*image);
            textureDirty_ = true;
            setProcessing(false);
            update();
        });
}

void ImageView::setProcessing(bool on) {
    if (on == processing_) return;
    processing_ = on;
    emit processingChanged();
}

QSGNode* ImageView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (rendered_.isNull() || drawnRect_.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (node == nullptr) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        textureDirty_ = true;
    }
    if (textureDirty_) {
        node->setTexture(window()->createTextureFromImage(rendered_, QQuickWindow::TextureHasMipmaps));
        textureDirty_ = false;
    }
    // Bilinear with mipmaps: smooth when the picture is drawn smaller than its pixels.
    node->setFiltering(QSGTexture::Linear);
    node->setMipmapFiltering(QSGTexture::Linear);
    node->setRect(drawnRect_);
    return node;
}

}  // namespace hueloom::app
