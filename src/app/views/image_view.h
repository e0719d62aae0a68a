#pragma once
// The reference picture, drawn so that it covers the view (cover fit,
// centred, overflow outside the view), with the effects the filter state asks
// for drawn over it: a Gaussian blur of `blurSigma` logical pixels and the
// Rec. 709 grayscale matrix. The effects never change what a pick samples.
//
// Effects are worked out in a background thread on a copy of the picture;
// until a result arrives the last one (or the plain picture) stays on screen,
// and a result for older inputs is dropped.
//
// QML:  ImageView { anchors.fill: parent; image: vm.displayImage; blurSigma: 5
//                   onImageRectChanged: (rect) => vm.setImageRect(rect) }
#include <QImage>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace hueloom::app {

class ImageView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(qreal blurSigma READ blurSigma WRITE setBlurSigma NOTIFY blurSigmaChanged)
    Q_PROPERTY(bool grayscale READ grayscale WRITE setGrayscale NOTIFY grayscaleChanged)
    Q_PROPERTY(QRectF drawnRect READ drawnRect NOTIFY drawnRectChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    // True while the effects for the current inputs are being worked out.
    Q_PROPERTY(bool processing READ processing NOTIFY processingChanged)
public:
    // A blur is worked out at a resolution where its sigma is at most this
    // many pixels, then scaled up by the renderer: a blurred picture has no
    // detail the lower resolution would lose, and the cost stays flat.
    static constexpr double kMaxWorkingSigma = 2.0;

    explicit ImageView(QQuickItem* parent = nullptr);
    ~ImageView() override;

    QImage image() const { return _image; }
    void setImage(const QImage& image);
    qreal blurSigma() const { return _blurSigma; }
    void setBlurSigma(qreal sigma);
    bool grayscale() const { return _grayscale; }
    void setGrayscale(bool on);
    QRectF drawnRect() const { return _drawnRect; }
    bool hasImage() const { return !_image.isNull(); }
    bool processing() const { return _processing; }

    // What is drawn into drawnRect now: the picture with its effects (for tests).
    QImage renderedImage() const { return _rendered; }

signals:
    void imageChanged();
    void blurSigmaChanged();
    void grayscaleChanged();
    void drawnRectChanged();
    void processingChanged();
    // The rectangle the picture occupies in the view's own coordinates
    // (before any zoom or pan), sent at the end of every layout of the view.
    void imageRectChanged(QRectF rect);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void relayout();
    void announceRect();
    void restartEffects();
    void setProcessing(bool on);

    QImage _image;
    qreal _blurSigma = 0;
    bool _grayscale = false;
    QRectF _drawnRect;
    QImage _rendered;
    bool _textureDirty = true;
    bool _processing = false;
    bool _announcePending = false;
    // Staleness: each effects run carries the number it was started with.
    // A worker works on copies only, so a run may outlive the view.
    quint64 _effectsRequest = 0;
};

}  // namespace hueloom::app
