// The image view and the magnifier loupe drawn for real (GL under Xvfb,
// since offscreen rendering skips the loupe's circular mask): the loupe must
// show what is drawn under the pointer four times enlarged, in a circle with
// a white rim, and the image view must draw its grayscale effect on screen.
// The "Ask Hueloom" button's glow and the swatch overlay's round swatches
// are shader drawings too, checked here on screen.
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <cstdio>

#include "theme/app_theme.h"
#include "views/image_view.h"
#include "xvfb_display.h"

namespace {

constexpr int kStripe = 5;  // px of each vertical stripe of the picture
const QColor kRed(220, 30, 30);
const QColor kBlue(30, 30, 220);

constexpr auto kScene = R"(import QtQuick
import Hueloom
Item {
    width: 600; height: 400
    property alias imageView: view
    property alias loupe: loupe
    Item {
        id: area
        anchors.fill: parent
        ImageView { id: view; anchors.fill: parent }
    }
    MagnifierLoupe { id: loupe; sourceItem: area; samplingRadius: 5; visible: false }
}
)";

// The "Ask Hueloom" button while asking (its brightest glow) above a swatch
// overlay, on a mid-grey ground so both the glow and the dark box show.
constexpr auto kControlsScene = R"(import QtQuick
import Hueloom
Rectangle {
    width: 400; height: 400
    color: "#505050"
    property alias button: button
    PulsingGlowButton { id: button; x: 120; y: 60; asking: true; pressCallback: function() {} }
    AnalysisOverlay {
        y: 200; width: 400; height: 200
        paints: [{name: 'Green', hex: '#20A040'}]
    }
}
)";

// Searches the visual tree: items a Repeater makes may have no QObject parent.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

// Vertical red and blue stripes, 5 px each, the same size as the view so it is drawn 1:1.
QImage stripes() {
    QImage image(600, 400, QImage::Format_RGBA8888);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) image.setPixelColor(x, y, (x / kStripe) % 2 ? kBlue : kRed);
    return image;
}

bool isRedish(QRgb p) { return qRed(p) > 150 && qBlue(p) < 100; }
bool isBlueish(QRgb p) { return qBlue(p) > 150 && qRed(p) < 100; }

// Lengths of the runs of one colour along a row, ignoring blended edge pixels.
QList<int> runLengths(const QImage& frame, int y, int fromX, int toX) {
    QList<int> runs;
    int current = 0;
    bool red = isRedish(frame.pixel(fromX, y));
    for (int x = fromX; x < toX; ++x) {
        const QRgb p = frame.pixel(x, y);
        if ((red && isBlueish(p)) || (!red && isRedish(p))) {
            runs.append(current);
            current = 0;
            red = !red;
        }
        ++current;
    }
    return runs;
}

QImage grab(QQuickView& view, const QString& name) {
    QTest::qWait(300);
    const QImage frame = view.grabWindow().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QStringLiteral(HUELOOM_SCREENSHOT_DIR));
    frame.save(QStringLiteral(HUELOOM_SCREENSHOT_DIR "/") + name);
    return frame;
}

// Builds `qml` in the view and shows it at `size`; the scene's root, or null
// with the reason in `error`.
QQuickItem* showScene(QQuickView& view, const char* qml, const QString& name, QSize size, QString& error) {
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    auto* component = new QQmlComponent(view.engine(), &view);
    component->setData(qml, QUrl(QStringLiteral("qrc:/test/") + name));
    auto* root = qobject_cast<QQuickItem*>(component->create());
    if (root == nullptr) {
        error = component->errorString();
        return nullptr;
    }
    view.setContent(QUrl(), component, root);
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        error = QStringLiteral("the window was never exposed");
        return nullptr;
    }
    return root;
}

}  // namespace

class ImageOverlaysTest : public QObject {
    Q_OBJECT
private slots:
    void loupeMagnifiesWhatIsUnderThePointer() {
        QQuickView view;
        QString error;
        QQuickItem* root = showScene(view, kScene, QStringLiteral("OverlayScene.qml"), QSize(600, 400), error);
        QVERIFY2(root, qPrintable(error));
        auto* imageView = root->property("imageView").value<hueloom::app::ImageView*>();
        imageView->setImage(stripes());
        QCOMPARE(imageView->drawnRect(), QRectF(0, 0, 600, 400));

        // Pointer in the middle of a red stripe; the loupe sits above it.
        const QPointF pointer(302, 300);
        QQuickItem* loupe = root->property("loupe").value<QQuickItem*>();
        loupe->setProperty("position", pointer);
        loupe->setVisible(true);
        QCOMPARE(loupe->position(), QPointF(227, 150));
        const QImage frame = grab(view, "loupe.png");

        // Unmagnified stripes are 5 px wide, inside the loupe 20 px.
        const QList<int> outside = runLengths(frame, 20, 10, 590);
        QVERIFY(outside.size() > 50);
        for (int run : outside.mid(1)) QVERIFY2(std::abs(run - kStripe) <= 1, qPrintable(QString::number(run)));
        const int loupeCentreY = 150 + 75;
        // Stay clear of the crosshair in the loupe's middle row.
        const QList<int> inside = runLengths(frame, loupeCentreY - 30, 302 - 60, 302 + 60);
        QVERIFY2(inside.size() >= 4, qPrintable(QString::number(inside.size())));
        for (int run : inside.mid(1)) QVERIFY2(std::abs(run - 4 * kStripe) <= 2, qPrintable(QString::number(run)));
        // The centre shows the colour under the pointer (just off the crosshair's lines).
        QVERIFY(isRedish(frame.pixel(302 + 4, loupeCentreY + 4)));

        // A white rim on the circle, and outside the circle the picture unmagnified.
        const QRgb rim = frame.pixel(302, 150);
        QVERIFY2(qGray(rim) > 200, qPrintable(QColor(rim).name()));
        const QRgb corner = frame.pixel(229, 152);
        QCOMPARE(QColor(corner).rgb(), frame.pixel(229, 20));
    }

    void grayscaleIsDrawnOnScreen() {
        QQuickView view;
        QString error;
        QQuickItem* root = showScene(view, kScene, QStringLiteral("OverlayScene.qml"), QSize(600, 400), error);
        QVERIFY2(root, qPrintable(error));
        auto* imageView = root->property("imageView").value<hueloom::app::ImageView*>();
        imageView->setImage(stripes());
        imageView->setGrayscale(true);
        QTRY_VERIFY(!imageView->processing());
        const QImage frame = grab(view, "grayscale.png");
        // Red (220, 30, 30) becomes about 70 in every channel.
        const QColor centreOfRed = frame.pixelColor(2, 200);
        QCOMPARE(centreOfRed.red(), centreOfRed.blue());
        QVERIFY2(std::abs(centreOfRed.red() - 70) <= 2, qPrintable(centreOfRed.name()));
    }

    void glowAndSwatchesAreDrawn() {
        QQuickView view;
        QString error;
        QQuickItem* root = showScene(view, kControlsScene, QStringLiteral("ControlsScene.qml"), QSize(400, 400), error);
        QVERIFY2(root, qPrintable(error));
        QQuickItem* button = root->property("button").value<QQuickItem*>();
        QQuickItem* box = findItem(root, QStringLiteral("analysisOverlayBox"));
        QVERIFY(button && box);
        QTRY_COMPARE(box->opacity(), 1.0);
        const QImage frame = grab(view, "glow_and_swatches.png");
        const QColor primary = hueloom::app::AppTheme().primary();
        const QColor background = frame.pixelColor(2, 2);

        // The button's box is filled with the primary colour, and its glow
        // tints the dark background just outside it.
        const QPoint boxLeft = button->mapToScene(QPointF(2, button->height() / 2)).toPoint();
        const QColor fill = frame.pixelColor(boxLeft);
        QVERIFY2(std::abs(fill.red() - primary.red()) <= 8 && std::abs(fill.green() - primary.green()) <= 8,
                 qPrintable(fill.name() + " " + primary.name()));
        const QColor glow = frame.pixelColor(boxLeft - QPoint(5, 0));
        QVERIFY2(glow.red() > background.red() + 20, qPrintable(glow.name() + " " + background.name()));
        const QColor far = frame.pixelColor(boxLeft - QPoint(60, 0));
        QVERIFY2(std::abs(far.red() - background.red()) <= 2, qPrintable(far.name()));

        // A round swatch in the paint's colour on the overlay's dark box.
        QQuickItem* circle = findItem(root, QStringLiteral("analysisSwatchCircle"));
        QVERIFY(circle);
        const QPointF origin = circle->mapToScene(QPointF(0, 0));
        QCOMPARE(frame.pixelColor((origin + QPointF(18, 18)).toPoint()), QColor(0x20, 0xA0, 0x40));
        // The square's corner lies outside the circle: the box shows there, darker than the background.
        const QColor corner = frame.pixelColor((origin + QPointF(2, 2)).toPoint());
        QVERIFY2(qGray(corner.rgb()) < qGray(background.rgb()), qPrintable(corner.name()));
    }
};

int main(int argc, char* argv[]) {
    // The test brings its own display so that GL really runs.
    hueloom::testing::XvfbDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "image_overlays_test: Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    ImageOverlaysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "image_overlays_test.moc"
