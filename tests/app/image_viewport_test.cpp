// The main screen's viewport alone: a 200 × 100 picture (left half a warm
// red, right half a blue) drawn 400 × 200 at the scene's origin in a 400 × 300
// view. Where a view point lands in the picture, that the marker stays on the
// picked spot through pans, zooms and a new fit, the keyboard zoom around the
// centre, the marker's fade above the sheet and the loupe's zoom limit.
#include <QSignalSpy>
#include <QTest>

#include "common/task_pool.h"
#include "screens/image_viewport.h"

using namespace hueloom::app;
namespace imaging = hueloom::imaging;

namespace {

// The picture's size in pixels; drawn into the 400 × 200 rectangle, each pixel covers 2 × 2 scene
// units, so view point (300, 60) at zoom 1 lands on image point (150, 30).
constexpr int kWidth = 200;
constexpr int kHeight = 100;
// Exact colours of the two halves; the sampling checks compare against them directly, so any
// shading or posterizing shows up as a mismatch.
const QColor kLeft(200, 60, 50);
const QColor kRight(40, 70, 160);

// Builds the split picture as RGBA8888 and copies its raw bytes into the pixel buffer. A 200-pixel
// row is 800 bytes, already a multiple of four, so the copy has no row padding.
void showPicture(ImageViewport& viewport) {
    QImage image(kWidth, kHeight, QImage::Format_RGBA8888);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) image.setPixelColor(x, y, x < kWidth / 2 ? kLeft : kRight);
    }
    imaging::PixelBuffer pixels;
    pixels.width = kWidth;
    pixels.height = kHeight;
    pixels.bytes.assign(image.constBits(), image.constBits() + image.sizeInBytes());
    viewport.showPicture(std::move(pixels), image);
}

// The order matters: a new picture drops any drawn rectangle, so the rectangle is set after the
// picture, as the view would report it.
void showFixture(ImageViewport& viewport) {
    showPicture(viewport);
    viewport.setViewerSize(400, 300);
    viewport.setImageRect(QRectF(0, 0, 400, 200));
}

// Where the view shows image point `p` (in pixels) for the drawn rectangle `rect`.
QPointF viewPointOf(const ImageViewport& viewport, const QPointF& p, const QRectF& rect) {
    // Scales the image point into the drawn rectangle, then maps scene to view. For example (150,
    // 30) in an 800 × 400 rectangle becomes scene (300, 60).
    return viewport.sceneToView(
        QPointF(rect.left() + p.x() / kWidth * rect.width(), rect.top() + p.y() / kHeight * rect.height()));
}

}  // namespace

class ImageViewportTest : public QObject {
    Q_OBJECT
private slots:
    // Waits for background work started by one test, such as building derived views, so it cannot
    // finish during the next test.
    void cleanup() { hueloom::TaskPool::shared().waitUntilIdle(); }

    // The pixel column is a QVariant so that an empty one means no pixel. With zoom 2 about the
    // origin, view (400, 200) is scene (200, 100), which is pixel (100, 50). A pan of −100 puts
    // scene x 100, pixel 50, at the view's left edge.
    void viewPointsMapToPixels_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QVariant>("pixel");
        const QVariant none;
        QTest::newRow("origin") << 1.0 << QPointF() << QPointF(0, 0) << QVariant(QPoint(0, 0));
        // Just inside the 400 × 200 rectangle maps to the last pixel, while x = 400 in the next
        // row is already outside: the right edge is exclusive.
        QTest::newRow("last sliver") << 1.0 << QPointF() << QPointF(399.99, 199.99) << QVariant(QPoint(199, 99));
        QTest::newRow("right edge is outside") << 1.0 << QPointF() << QPointF(400, 10) << none;
        QTest::newRow("below the picture") << 1.0 << QPointF() << QPointF(10, 250) << none;
        QTest::newRow("zoomed twice") << 2.0 << QPointF() << QPointF(400, 200) << QVariant(QPoint(100, 50));
        QTest::newRow("panned left") << 1.0 << QPointF(-100, 0) << QPointF(0, 0) << QVariant(QPoint(50, 0));
    }
    void viewPointsMapToPixels() {
        QFETCH(double, zoom);
        QFETCH(QPointF, pan);
        QFETCH(QPointF, point);
        QFETCH(QVariant, pixel);
        ImageViewport viewport;
        showFixture(viewport);
        // Zooming about the view's origin keeps that point fixed, so before the pan a scene point
        // is simply the view point divided by the zoom.
        viewport.zoomAt(zoom, QPointF(0, 0));
        viewport.panBy(pan.x(), pan.y());
        const auto got = viewport.imagePixelAt(point);
        // The optional becomes a QVariant so that an empty QVariant matches a miss.
        QCOMPARE(got ? QVariant(*got) : QVariant(), pixel);
    }

    // Before any rectangle is known, nothing maps and a pick is ignored; the same holds again
    // after a new picture until setImageRect is called.
    void nothingMapsWithoutADrawnRectangle() {
        ImageViewport viewport;
        QVERIFY(!viewport.imagePixelAt(QPointF(1, 1)));
        showFixture(viewport);
        viewport.setPick(QPointF(10, 10));
        QVERIFY(viewport.hasPick());
        // A new picture drops the pick and is drawn nowhere until the view reports where.
        showPicture(viewport);
        QVERIFY(!viewport.hasPick());
        QVERIFY(!viewport.imagePixelAt(QPointF(1, 1)));
        viewport.setPick(QPointF(1, 1));
        QVERIFY(!viewport.hasPick());
        viewport.setImageRect(QRectF(0, 0, 400, 200));
        QCOMPARE(viewport.imagePixelAt(QPointF(1, 1)), std::optional<QPoint>(QPoint(0, 0)));
    }

    // Each step changes how the picture lies in the view; the marker must stay
    // on the picked spot (on the right half, so it also samples blue there).
    void theMarkerStaysOnThePickedSpot_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("zoom in around a point") << "zoom";
        QTest::newRow("pan") << "pan";
        QTest::newRow("the window grows: the picture is fitted again") << "refit";
        QTest::newRow("the window gets taller: cut at the sides") << "taller";
        QTest::newRow("fitted back by key") << "fit";
    }
    void theMarkerStaysOnThePickedSpot() {
        QFETCH(QString, step);
        ImageViewport viewport;
        showFixture(viewport);
        // x 300 lies on the right half of the drawn picture (x ≥ 200 in scene, ≥ 100 in pixels),
        // which is why the final sample must be kRight.
        viewport.setPick(QPointF(300, 60));
        const QPointF spot = *viewport.pickedImagePoint();
        QCOMPARE(spot, QPointF(150, 30));
        QSignalSpy moved(&viewport, &ImageViewport::pickChanged);
        QRectF rect(0, 0, 400, 200);
        if (step == "zoom") viewport.zoomAt(3, QPointF(50, 80));
        if (step == "pan") viewport.panBy(-70, 25);
        if (step == "refit") rect = QRectF(0, 0, 800, 400);
        // A rectangle starting at −200 stands for a view that cuts the picture at both sides.
        if (step == "taller") rect = QRectF(-200, 0, 800, 400);
        if (step == "fit") {
            viewport.zoomAt(2, QPointF(10, 10));
            viewport.panBy(30, 30);
            viewport.fitToWindow();
        }
        // Each step ends with the view reporting where the picture now lies. The zoom, pan and fit
        // steps keep the 400 × 200 rectangle.
        viewport.setImageRect(rect);
        QVERIFY(moved.count() > 0);
        QCOMPARE(*viewport.pickedImagePoint(), spot);
        // The marker's view position must be recomputed from the stored image point, not left
        // where it was on screen.
        QCOMPARE(viewport.pickedPosition(), viewPointOf(viewport, spot, rect));
        QCOMPARE(viewport.sampleAt(viewport.pickedPosition(), 1), std::optional<QColor>(kRight));
    }

    // Key zooms keep the scene point under the view's centre (200, 150) fixed. Two zoom-outs from
    // kKeyZoomStep leave 1/kKeyZoomStep. Forty steps in and eighty out are enough to hit each
    // clamp.
    void keysZoomAroundTheCentreWithinTheLimits() {
        ImageViewport viewport;
        showFixture(viewport);
        const QPointF centre(200, 150);
        const QPointF sceneAtCentre = viewport.viewToScene(centre);
        viewport.zoomIn();
        QCOMPARE(viewport.zoom(), ImageViewport::kKeyZoomStep);
        QCOMPARE(viewport.viewToScene(centre), sceneAtCentre);
        viewport.zoomOut();
        viewport.zoomOut();
        QCOMPARE(viewport.zoom(), 1 / ImageViewport::kKeyZoomStep);
        QCOMPARE(viewport.viewToScene(centre), sceneAtCentre);
        for (int i = 0; i < 40; ++i) viewport.zoomIn();
        QCOMPARE(viewport.zoom(), ImageViewport::kMaxZoom);
        for (int i = 0; i < 80; ++i) viewport.zoomOut();
        QCOMPARE(viewport.zoom(), ImageViewport::kMinZoom);
        viewport.panBy(12, -7);
        // A fit resets both zoom and pan, whatever came before.
        viewport.fitToWindow();
        QCOMPARE(viewport.zoom(), 1.0);
        QCOMPARE(QPointF(viewport.panX(), viewport.panY()), QPointF(0, 0));
    }

    // The haptic tick fires once when a gesture first presses against a zoom limit. Factors
    // compound: 7.95 then 1.01 push past the top for a single tick. 0.001 hits the bottom, a
    // different limit, for a second tick. A further 0.5 in the same gesture stays silent, and a
    // new gesture ticks again.
    void theZoomLimitsTickOncePerGesture() {
        ImageViewport viewport;
        showFixture(viewport);
        QSignalSpy ticks(&viewport, &ImageViewport::lightHapticRequested);
        viewport.beginInteraction();
        viewport.zoomAt(7.95, QPointF());
        viewport.zoomAt(1.01, QPointF());
        QCOMPARE(ticks.count(), 1);
        viewport.zoomAt(0.001, QPointF());
        QCOMPARE(ticks.count(), 2);
        viewport.zoomAt(0.5, QPointF());
        QCOMPARE(ticks.count(), 2);
        viewport.beginInteraction();
        viewport.zoomAt(0.5, QPointF());
        QCOMPARE(ticks.count(), 3);
    }

    // With the sheet's top at 160, the rows fit a linear fade over the 50 units above it. For
    // example 20 above gives 20/50 = 0.4, and 50 or more above is fully opaque.
    void theMarkerFadesAboveTheSheet_data() {
        QTest::addColumn<double>("markerY");
        QTest::addColumn<double>("opacity");
        // The sheet's top edge at 160 in the view.
        QTest::newRow("20 above the sheet") << 140.0 << 0.4;
        QTest::newRow("on the edge") << 160.0 << 0.0;
        QTest::newRow("under the sheet") << 190.0 << 0.0;
        QTest::newRow("50 above") << 110.0 << 1.0;
        QTest::newRow("far above") << 10.0 << 1.0;
    }
    void theMarkerFadesAboveTheSheet() {
        QFETCH(double, markerY);
        QFETCH(double, opacity);
        ImageViewport viewport;
        showFixture(viewport);
        // At zoom 1 with no pan, view y equals scene y, and every row stays within the picture's
        // 200 height.
        viewport.setPick(QPointF(100, markerY));
        QCOMPARE(viewport.markerOpacity(), 1.0);
        QSignalSpy fades(&viewport, &ImageViewport::markerOpacityChanged);
        viewport.setCoveringSheetTop(160.0);
        QCOMPARE(fades.count(), 1);
        QVERIFY2(qAbs(viewport.markerOpacity() - opacity) < 1e-9, qPrintable(QString::number(viewport.markerOpacity())));
        // Removing the sheet brings the marker back to full opacity.
        viewport.setCoveringSheetTop(std::nullopt);
        QCOMPARE(viewport.markerOpacity(), 1.0);
    }

    void theLoupeShowsOnlyBelowFourTimesZoom() {
        ImageViewport viewport;
        showFixture(viewport);
        viewport.startLongPress(QPointF(30, 40));
        QVERIFY(viewport.shouldShowMagnifier());
        QCOMPARE(viewport.magnifierPosition(), QPointF(30, 40));
        viewport.moveLongPress(QPointF(35, 45));
        QCOMPARE(viewport.magnifierPosition(), QPointF(35, 45));
        QSignalSpy loupe(&viewport, &ImageViewport::magnifierChanged);
        // At exactly four times zoom the loupe hides; 0.9 brings the zoom to 3.6 and it shows
        // again.
        viewport.zoomAt(4.0, QPointF());
        QVERIFY(loupe.count() > 0);
        QVERIFY(!viewport.shouldShowMagnifier());
        viewport.zoomAt(0.9, QPointF());
        QVERIFY(viewport.shouldShowMagnifier());
        viewport.endLongPress();
        QVERIFY(!viewport.shouldShowMagnifier());
        QVERIFY(!viewport.isLongPressing());
    }

    void thePosterizedViewIsShownAndSampledWhenSwitchedOn() {
        ImageViewport viewport;
        showFixture(viewport);
        const QImage plain = viewport.displayImage();
        viewport.setDisplayedViews(true, false);
        // Not worked out yet: the picture itself is shown.
        QCOMPARE(viewport.displayImage(), plain);
        // Built in the background; QTRY polls until the posterized image replaces the plain one.
        viewport.buildDerivedViews(false, true, 2);
        QTRY_VERIFY(viewport.displayImage() != plain);
        const auto posterized = viewport.sampleAt(QPointF(10, 10), 1);
        QVERIFY(posterized && *posterized != kLeft);
        // View (10, 10) is pixel (5, 5) at zoom 1, so the sample must equal the displayed image
        // there.
        QCOMPARE(viewport.displayImage().pixelColor(5, 5), *posterized);
        viewport.setDisplayedViews(false, false);
        QCOMPARE(viewport.displayImage(), plain);
        // Switched off, sampling reads the original picture again.
        QCOMPARE(viewport.sampleAt(QPointF(10, 10), 1), std::optional<QColor>(kLeft));
    }
};

QTEST_MAIN(ImageViewportTest)
#include "image_viewport_test.moc"
