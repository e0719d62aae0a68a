// GlassPanel drawn for real (GL under Xvfb, since offscreen rendering skips
// shader effects): over a striped backdrop it must blur the stripes, darken
// them by about 30 %, round its corners and keep its content on top.
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <cstdio>

#include "xvfb_display.h"

namespace {

constexpr int kPanelX = 100;
constexpr int kPanelY = 80;
constexpr int kPanelWidth = 400;
constexpr int kPanelHeight = 240;
constexpr int kPanelRadius = 24;

constexpr auto kScene = R"(import QtQuick
import Hueloom
Item {
    width: 600; height: 400
    Item {
        id: backdrop
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: "black" }
        Repeater {
            model: 60
            Rectangle { required property int index; x: index * 10; width: 5; height: 400; color: "white" }
        }
    }
    GlassPanel {
        backdrop: backdrop
        x: 100; y: 80; width: 400; height: 240; radius: 24
        Rectangle { objectName: "content"; anchors.centerIn: parent; width: 40; height: 40; color: "#E69500" }
    }
}
)";

// Largest difference between neighbouring pixels along a row: sharp stripes give ~255.
int rowContrast(const QImage& image, int y, int fromX, int toX) {
    int largest = 0;
    for (int x = fromX; x < toX; ++x) {
        largest = std::max(largest, std::abs(qGray(image.pixel(x + 1, y)) - qGray(image.pixel(x, y))));
    }
    return largest;
}

double rowMean(const QImage& image, int y, int fromX, int toX) {
    double sum = 0;
    for (int x = fromX; x < toX; ++x) sum += qGray(image.pixel(x, y));
    return sum / (toX - fromX);
}

}  // namespace

class GlassPanelTest : public QObject {
    Q_OBJECT
private slots:
    void blursDarkensAndRoundsWhatLiesBehind() {
        QTemporaryDir dir;
        const QString scenePath = dir.filePath(QStringLiteral("GlassPanelScene.qml"));
        {
            QFile scene(scenePath);
            QVERIFY(scene.open(QIODevice::WriteOnly));
            scene.write(kScene);
        }
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view.setSource(QUrl::fromLocalFile(scenePath));
        QVERIFY2(view.status() == QQuickView::Ready, qPrintable(view.errors().value(0).toString()));
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(300);
        const QImage frame = view.grabWindow().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(frame.size(), QSize(600, 400));
        QDir().mkpath(QStringLiteral(HUELOOM_SCREENSHOT_DIR));
        frame.save(QStringLiteral(HUELOOM_SCREENSHOT_DIR "/glass-panel.png"));

        // Outside the panel the stripes are sharp; inside, blurred smooth.
        const int outsideRow = 40;
        const int insideRow = kPanelY + 30;
        QVERIFY(rowContrast(frame, outsideRow, 0, 590) > 200);
        const int insideContrast = rowContrast(frame, insideRow, kPanelX + 30, kPanelX + 150);
        QVERIFY2(insideContrast < 20, qPrintable(QString::number(insideContrast)));

        // Half the backdrop is white: blurred to about 50 % grey, darkened by 30 % to about 35 %.
        const double outsideMean = rowMean(frame, outsideRow, 100, 500);
        const double insideMean = rowMean(frame, insideRow, kPanelX + 30, kPanelX + 150);
        QVERIFY2(std::abs(insideMean - 0.7 * outsideMean) < 15,
                 qPrintable(QStringLiteral("inside %1, outside %2").arg(insideMean).arg(outsideMean)));

        // The very corner is outside the rounded rectangle: the backdrop shows unchanged.
        const QRgb corner = frame.pixel(kPanelX + 1, kPanelY + 1);
        const QRgb besideCorner = frame.pixel(kPanelX - 9, kPanelY + 1);  // same stripe phase, outside the panel
        QCOMPARE(qGray(corner), qGray(besideCorner));
        // Just inside the radius the panel's darkening applies again.
        const QRgb insideCorner = frame.pixel(kPanelX + kPanelRadius, kPanelY + kPanelRadius);
        QVERIFY(qGray(insideCorner) < 200);

        // The content is drawn on top, unblurred.
        const QColor centre = frame.pixelColor(kPanelX + kPanelWidth / 2, kPanelY + kPanelHeight / 2);
        QCOMPARE(centre, QColor(QStringLiteral("#E69500")));
    }
};

// Generated with the QML module; calling it also keeps the application
// library linked although nothing else here refers to it.
extern void qml_register_types_Hueloom();

int main(int argc, char* argv[]) {
    // The test brings its own display so that GL (and the blur shader) really run.
    hueloom::testing::XvfbDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "glass_panel_test: Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    qml_register_types_Hueloom();
    GlassPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "glass_panel_test.moc"
