// The image view and the magnifier loupe drawn for real (GL under Xvfb,
// since offscreen rendering skips the loupe's circular mask): the loupe must
// show what is drawn under the pointer four times enlarged, in a circle with
// a white rim, and the image view must draw its grayscale effect on screen.
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <cstdio>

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

}  // namespace

class ImageOverlaysTest : public QObject {
    Q_OBJECT
private slots:
    void loupeMagnifiesWhatIsUnderThePointer() {
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(view.engine());
        component.setData(kScene, QUrl(QStringLiteral("qrc:/test/OverlayScene.qml")));
        auto* root = qobject_cast<QQuickItem*>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        view.setContent(QUrl(), &component, root);
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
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
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(view.engine());
        component.setData(kScene, QUrl(QStringLiteral("qrc:/test/OverlayScene.qml")));
        auto* root = qobject_cast<QQuickItem*>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        view.setContent(QUrl(), &component, root);
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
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
