// The image area's pieces and the recipe views, loaded from the real QML
// module and driven with simulated input on the offscreen platform.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "common/task_pool.h"
#include "palette_mixer/conversions.h"
#include "screens/gamut_wheel_session.h"
#include "screens/recipe_list_model.h"
#include "screens/recipe_presentation.h"
#include "screens/sheet_controller.h"
#include "theme/app_theme.h"
#include "views/drafting_grid.h"
#include "views/image_view.h"
#include "views/overlay_geometry.h"

using namespace hueloom::app;
using hueloom::palette_mixer::ColorMatch;
using hueloom::palette_mixer::PaintColor;

namespace {

// A window showing one QML scene of the Hueloom module.
class Scene {
public:
    // Prepends the QtQuick and Hueloom imports to the given QML body, compiles it from memory,
    // creates it in the view's root context and hands the created item to the view. Any failure
    // leaves ready_ false, so each test's QVERIFY(scene.ready()) stops it before the null root is
    // used. The default 400×800 size is the window most tests assume, for example the corner tap
    // at (5, 790).
    Scene(const QByteArray& body, QSize size = QSize(400, 800)) {
        // Adds the resource prefix qrc:/qt/qml to the module search path, so `import Hueloom`
        // loads the real module from the program's resources.
        view_.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(view_.engine());
        component.setData("import QtQuick\nimport Hueloom\n" + body, QUrl("qrc:/test/Scene.qml"));
        // Errors are only printed, not thrown. create() then returns null and ready() reports the
        // failure.
        if (component.isError()) qWarning() << component.errors();
        QObject* root = component.create(view_.rootContext());
        root_ = qobject_cast<QQuickItem*>(root);
        // A failed create, or a root that is not a visual item, returns here before the window is
        // shown.
        if (root_ == nullptr) return;
        // With an empty URL and no component, the view does not load anything itself. It just
        // shows the item already created above.
        view_.setContent(QUrl(), nullptr, root_);
        view_.resize(size);
        // The root gets the window's size directly, so geometry read right after construction
        // already matches the window.
        root_->setSize(QSizeF(size));
        view_.show();
        // Rendering, input and QTRY checks depend on a mapped window, so readiness waits until the
        // window is actually exposed.
        ready_ = QTest::qWaitForWindowExposed(&view_);
    }
    // Both conditions are needed. An exposed window with a null root (failed QML) is still not
    // ready.
    bool ready() const { return ready_ && root_ != nullptr; }
    QQuickItem* root() const { return root_; }
    QQuickView& view() { return view_; }
    // Searches the visual tree too: items a Repeater makes have no QObject parent.
    QQuickItem* find(const char* name) const { return findIn(root_, QString::fromLatin1(name)); }
    // Maps the item's centre into scene coordinates, which are also the view's coordinates because
    // the root fills the window. toPoint() rounds to whole pixels for QTest's mouse functions.
    QPoint centreOf(QQuickItem* item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // A left click with no modifiers at the item's rounded centre. Whatever item is topmost at
    // that point receives it.
    void click(QQuickItem* item) { QTest::mouseClick(&view_, Qt::LeftButton, Qt::NoModifier, centreOf(item)); }

private:
    // Depth-first search that returns the first match. It checks the item itself, then its QObject
    // children (findChild is recursive), then walks childItems(). Items created by a Repeater are
    // found only by this last walk. With duplicate names the earliest found wins; with no match it
    // returns null.
    static QQuickItem* findIn(QQuickItem* item, const QString& name) {
        if (item->objectName() == name) return item;
        if (auto* found = item->findChild<QQuickItem*>(name)) return found;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = findIn(child, name)) return found;
        return nullptr;
    }

    // Owns the window. root_ is handed to it in the constructor and is only borrowed here.
    QQuickView view_;
    QQuickItem* root_ = nullptr;
    // Set only by a successful window exposure.
    bool ready_ = false;
};

// Fills only the mixed colour's hex and recipe parts and the distance. Every other ColorMatch
// field keeps its default value.
ColorMatch match(const std::string& hex, double distance, hueloom::palette_mixer::RecipeParts mix) {
    ColorMatch m;
    m.mixedColor.hex = hex;
    m.mixedColor.mix = std::move(mix);
    m.distance = distance;
    return m;
}

// Two paints whose codes "1" and "2" are the ones the recipe parts in recipeList and the
// gamut-wheel mixes refer to.
std::vector<PaintColor> palettePaints() {
    PaintColor a;
    a.code = "1";
    a.name = "Cadmium Red";
    a.hex = "#D02020";
    PaintColor b;
    b.code = "2";
    b.name = "Titanium White";
    b.hex = "#F4F4F0";
    return {a, b};
}

// A recipe list holding `count` matches (empty: a palette without mixtures);
// it lives as long as the test program.
RecipeListModel* recipeList(int count) {
    // Match i alternates two hex colours: even i gets "#E08080", odd i gets "#C04040". Its
    // distance is 0.005·(i+1), so the first match shows as "dE 0.005". Its parts always sum to
    // 100, e.g. i = 2 gives {"1": 58, "2": 42}.
    std::vector<ColorMatch> matches;
    for (int i = 0; i < count; ++i)
        matches.push_back(match(i % 2 ? "#C04040" : "#E08080", 0.005 * (i + 1), {{"1", 60 - i}, {"2", 40 + i}}));
    // Parented to the application object, so every call leaks a fresh model until the program
    // exits. QML can keep using it after the scene that got it is gone.
    auto* model = new RecipeListModel(qApp);
    model->showResult(matches, 0, palettePaints());
    return model;
}

// Wraps the model as a QVariant so it can be assigned to a QML `matches` property with
// setProperty.
QVariant cards(int count) { return QVariant::fromValue(recipeList(count)); }

// A w×h RGBA image of one colour, used as a picture with known pixels.
QImage solidImage(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

}  // namespace

// Each private slot is one test. A slot ending in _data supplies the rows that the slot of the
// same name fetches with QFETCH.
class RecipeViewsTest : public QObject {
    Q_OBJECT
private slots:
    // Rows for a 1000×800 area. The expected rects follow scale = max(1000/w, 800/h), centred.
    // Wide 4000×1000: scale 0.8 gives 3200×800 at x = (1000−3200)/2 = −1100. Tall 1000×4000: scale
    // 1 gives y = (800−4000)/2 = −1600. 500×400 scales by 2 and 10×8 by 100, both landing exactly
    // on 1000×800.
    void coverFit_data() {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRectF>("drawn");
        QTest::newRow("wide picture overflows left and right") << QSize(4000, 1000) << QRectF(-1100, 0, 3200, 800);
        QTest::newRow("tall picture overflows top and bottom") << QSize(1000, 4000) << QRectF(0, -1600, 1000, 4000);
        QTest::newRow("same aspect fills exactly") << QSize(500, 400) << QRectF(0, 0, 1000, 800);
        QTest::newRow("small picture is enlarged") << QSize(10, 8) << QRectF(0, 0, 1000, 800);
    }
    // Checks that the free coverFit function and the ImageView item agree. drawnRect is correct as
    // soon as setImage returns. The imageRectChanged signal may arrive later, hence QTRY, but it
    // must come exactly once and carry the same rect.
    void coverFit() {
        QFETCH(QSize, image);
        QFETCH(QRectF, drawn);
        QCOMPARE(hueloom::app::coverFit(QSizeF(1000, 800), QSizeF(image)), drawn);

        Scene scene("ImageView { objectName: 'view' }", QSize(1000, 800));
        QVERIFY(scene.ready());
        auto* view = qobject_cast<ImageView*>(scene.root());
        QVERIFY(view);
        QSignalSpy reported(view, &ImageView::imageRectChanged);
        view->setImage(solidImage(image.width(), image.height(), Qt::darkCyan));
        QCOMPARE(view->drawnRect(), drawn);
        QTRY_COMPARE(reported.count(), 1);
        QCOMPARE(reported.first().first().toRectF(), drawn);
    }

    // Without an image the view reports nothing and has an empty rect. Each new layout (new image,
    // then new size) reports once. Clearing the image empties both the rect and the rendered
    // image, and it is not reported.
    void imageViewReportsEveryLayoutAndTakesNoSpaceWithoutImage() {
        Scene scene("ImageView {}", QSize(1000, 800));
        QVERIFY(scene.ready());
        auto* view = qobject_cast<ImageView*>(scene.root());
        QSignalSpy reported(view, &ImageView::imageRectChanged);
        // A short event-loop turn gives any deferred emission the chance to happen before counting
        // zero.
        QTest::qWait(20);
        QCOMPARE(reported.count(), 0);
        QVERIFY(view->drawnRect().isEmpty());

        view->setImage(solidImage(4000, 1000, Qt::red));
        QTRY_COMPARE(reported.count(), 1);
        view->setSize(QSizeF(500, 800));
        QTRY_COMPARE(reported.count(), 2);
        // Same 4000×1000 picture in 500×800: scale = max(0.125, 0.8) = 0.8 gives 3200×800, and x =
        // (500−3200)/2 = −1350.
        QCOMPARE(reported.last().first().toRectF(), QRectF(-1350, 0, 3200, 800));

        view->setImage(QImage());
        QVERIFY(view->drawnRect().isEmpty());
        QVERIFY(view->renderedImage().isNull());
        QTest::qWait(20);
        // Still two: the cleared image produced no third report.
        QCOMPARE(reported.count(), 2);
    }

    void grayscaleAndBlurAreDrawnFromTheLatestInputs() {
        Scene scene("ImageView {}", QSize(200, 100));
        QVERIFY(scene.ready());
        auto* view = qobject_cast<ImageView*>(scene.root());
        // Left half red, right half blue.
        QImage picture = solidImage(200, 100, Qt::red);
        for (int y = 0; y < 100; ++y)
            for (int x = 100; x < 200; ++x) picture.setPixelColor(x, y, Qt::blue);
        view->setImage(picture);
        // With no effect set, the rendered image is the source itself right away, without waiting
        // on processing.
        QCOMPARE(view->renderedImage().pixelColor(10, 10), QColor(Qt::red));

        view->setGrayscale(true);
        // Effects are computed asynchronously. processing() stays true until the result is in
        // renderedImage().
        QTRY_VERIFY(!view->processing());
        const QImage gray = view->renderedImage();
        // Pure red and pure blue give different grays. The conversion therefore weights channels
        // unequally; a plain average would give 85 for both.
        QCOMPARE(gray.pixelColor(10, 10), QColor(54, 54, 54));
        QCOMPARE(gray.pixelColor(150, 10), QColor(18, 18, 18));

        view->setGrayscale(false);
        // Turning grayscale off in the same turn as setting the blur means the result must be
        // coloured again, which the red > 240 check far from the edge confirms.
        view->setBlurSigma(4);
        QTRY_VERIFY(!view->processing());
        const QImage blurred = view->renderedImage();
        // Across the edge the colours mix; far from it they stay.
        const QColor atEdge = blurred.pixelColor(blurred.width() / 2, blurred.height() / 2);
        // At the centre of the red/blue border, a sigma-4 blur must bring both channels above 40.
        QVERIFY2(atEdge.red() > 40 && atEdge.blue() > 40, qPrintable(atEdge.name()));
        QVERIFY(blurred.pixelColor(2, 2).red() > 240);

        // A blur still being worked out must not overwrite what came after it.
        view->setBlurSigma(9);
        // Sigma 0 needs no work, so processing() is already false. The 300 ms wait gives the
        // abandoned sigma-9 job time to finish. The crisp edge at x = 99/100 shows its late result
        // was dropped instead of replacing the unblurred picture.
        view->setBlurSigma(0);
        QVERIFY(!view->processing());
        QTest::qWait(300);
        QCOMPARE(view->renderedImage().pixelColor(99, 50), QColor(Qt::red));
        QCOMPARE(view->renderedImage().pixelColor(100, 50), QColor(Qt::blue));
    }

    void draftingGridLines() {
        // For 250×130: major lines every 100 from 0 up to the size (0, 100, 200). Minor lines
        // every 20 skip those positions. Along y only 0 and 100 fit as majors, with minors 20…80
        // and 120.
        const GridLines lines = hueloom::app::draftingGridLines(250, 130);
        QCOMPARE(QList<double>(lines.minorX.begin(), lines.minorX.end()),
                 (QList<double>{20, 40, 60, 80, 120, 140, 160, 180, 220, 240}));
        QCOMPARE(QList<double>(lines.majorX.begin(), lines.majorX.end()), (QList<double>{0, 100, 200}));
        QCOMPARE(QList<double>(lines.minorY.begin(), lines.minorY.end()), (QList<double>{20, 40, 60, 80, 120}));
        QCOMPARE(QList<double>(lines.majorY.begin(), lines.majorY.end()), (QList<double>{0, 100}));
        // A line lies on the far edge when the size is a multiple of the spacing.
        QCOMPARE(hueloom::app::draftingGridLines(200, 20).majorX.back(), 200.0);
    }

    // Paints the grid item directly onto a 250×60 canvas prefilled with magenta. A magenta-free
    // pixel at (30, 30) shows the grid paints its own dark background.
    void draftingGridPaintsFaintAndStrongLines() {
        DraftingGrid grid;
        grid.setSize(QSizeF(250, 60));
        QImage canvas(250, 60, QImage::Format_RGB32);
        canvas.fill(Qt::magenta);
        QPainter painter(&canvas);
        grid.paint(&painter);
        painter.end();
        // Takes the brightest gray among x−1, x, x+1 on row 30, so a line that antialiasing
        // spreads or shifts by one pixel still counts.
        auto brightnessNear = [&](int x) {
            int best = 0;
            for (int dx = -1; dx <= 1; ++dx) best = std::max(best, qGray(canvas.pixel(x + dx, 30)));
            return best;
        };
        const int background = qGray(canvas.pixel(30, 30));
        QCOMPARE(canvas.pixelColor(30, 30), QColor(0x14, 0x12, 0x10));
        QVERIFY(brightnessNear(20) > background);
        // Major line at x = 100 brighter than minor line at x = 20, which is brighter than plain
        // background. x = 50 has no line at all.
        QVERIFY(brightnessNear(100) > brightnessNear(20));
        QCOMPARE(brightnessNear(50), background);
    }

    // The loupe is 150×150 and centred horizontally on the pointer (x − 75). It sits above when
    // pointer.y ≥ 150, i.e. top = y − 150: 150 → 0 and 600 → 450. Otherwise it goes 30 below: y =
    // 100 gives top 130.
    void loupePlacementAndMagnifiedPoint_data() {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QPointF>("topLeft");
        QTest::newRow("no room above: below the finger") << QPointF(200, 100) << QPointF(125, 130);
        QTest::newRow("just enough room: above") << QPointF(200, 150) << QPointF(125, 0);
        QTest::newRow("far down: above") << QPointF(300, 600) << QPointF(225, 450);
    }
    void loupePlacementAndMagnifiedPoint() {
        QFETCH(QPointF, pointer);
        QFETCH(QPointF, topLeft);
        Scene scene(
            "Item { Rectangle { id: area; objectName: 'area'; anchors.fill: parent; color: 'teal' }\n"
            "MagnifierLoupe { objectName: 'loupe'; sourceItem: area; samplingRadius: 5 } }");
        QVERIFY(scene.ready());
        QQuickItem* loupe = scene.find("loupe");
        // The loupe's QML property called position takes the pointer. QQuickItem::position() on
        // the next line reads where the item was placed, and the two differ.
        loupe->setProperty("position", pointer);
        QCOMPARE(loupe->position(), topLeft);
        QCOMPARE(loupe->size(), QSizeF(150, 150));
        // Whichever side it is on, it magnifies the point under the finger.
        QCOMPARE(loupe->property("focalPoint").toPointF(), pointer);
        const QRectF magnified = loupe->property("magnifiedRect").toRectF();
        QCOMPARE(magnified.center(), pointer);
        // The magnified area is a quarter of the loupe's 150 px, 37.5 px wide and centred on the
        // pointer, i.e. a fourfold enlargement.
        QCOMPARE(magnified.width(), 150.0 / 4);
    }

    // Expected circle radius is four times the sampling radius (15 → 60, 5 → 20). A radius of 1
    // has no circle at all.
    void crosshairSamplingCircle_data() {
        QTest::addColumn<int>("radius");
        QTest::addColumn<double>("circle");
        QTest::newRow("15 px disc") << 15 << 60.0;
        QTest::newRow("5 px disc") << 5 << 20.0;
        QTest::newRow("single pixel: no circle") << 1 << 0.0;
    }
    void crosshairSamplingCircle() {
        QFETCH(int, radius);
        QFETCH(double, circle);
        Scene scene("LoupeCrosshair { samplingRadius: " + QByteArray::number(radius) + " }");
        QVERIFY(scene.ready());
        // circleRadius is read on the crosshair itself. The drawn circle is a separate child named
        // samplingCircle.
        QCOMPARE(scene.root()->property("circleRadius").toDouble(), circle);
        QQuickItem* drawn = scene.find("samplingCircle");
        QCOMPARE(drawn->isVisible(), circle > 0);
        // The drawn item is 2·circle + 1 wide, e.g. 121 px for a 60 px circle, so half its width
        // minus half a pixel equals the radius.
        if (circle > 0) QCOMPARE(drawn->width() / 2 - 0.5, circle);  // stroke centred on the radius
    }

    // The MouseArea below the marker counts taps reaching the picture.
    void markerWithoutOpacityNeitherShowsNorBlocksTaps() {
        Scene scene(
            "Item { property int taps: 0\n"
            "MouseArea { anchors.fill: parent; onClicked: parent.taps++ }\n"
            "PickMarker { objectName: 'marker'; position: Qt.point(100, 100); markerVisible: true; markerOpacity: 0 } }");
        QVERIFY(scene.ready());
        QQuickItem* marker = scene.find("marker");
        // Placed at (100, 100), the marker's top-left sits 6 px up and left of that point.
        QCOMPARE(marker->position(), QPointF(94, 94));
        // markerVisible is true, but zero opacity alone hides it.
        QVERIFY(!marker->isVisible());
        QTest::mouseClick(&scene.view(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        // Hidden, it takes no tap. The click at its point reaches the area below.
        QCOMPARE(scene.root()->property("taps").toInt(), 1);
        // Shown, it still lets taps through to the picture.
        marker->setProperty("markerOpacity", 1.0);
        QVERIFY(marker->isVisible());
        QTest::mouseClick(&scene.view(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QCOMPARE(scene.root()->property("taps").toInt(), 2);
    }

    // Three file URLs are dragged in. Only the first is reported on drop, as a file: URL string.
    void dropZoneTakesTheFirstFileOnly() {
        Scene scene(
            "ImageDropZone { property var dropped: []\n"
            "onImageDropped: file => dropped = dropped.concat([file.toString()]) }");
        QVERIFY(scene.ready());
        QQuickItem* zone = scene.root();
        QQuickItem* overlay = scene.find("dropOverlay");
        // The events below keep a pointer to this mime data, so it must outlive them; it does,
        // since everything stays in this scope.
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile("/tmp/a.png"), QUrl::fromLocalFile("/tmp/b.jpg"),
                       QUrl::fromLocalFile("/tmp/c.webp")});
        const QPoint at(200, 300);

        QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QGuiApplication::sendEvent(&scene.view(), &enter);
        // Entering with files turns on isDragging and shows the overlay immediately, without
        // waiting for a frame.
        QVERIFY(zone->property("isDragging").toBool());
        QVERIFY(overlay->isVisible());
        // Dragging back out leaves no overlay.
        QDragLeaveEvent leave;
        QGuiApplication::sendEvent(&scene.view(), &leave);
        QVERIFY(!zone->property("isDragging").toBool());
        QVERIFY(!overlay->isVisible());

        // A fresh enter is needed after the leave, so the drop lands on a drag the zone accepted.
        QDragEnterEvent again(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QGuiApplication::sendEvent(&scene.view(), &again);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QGuiApplication::sendEvent(&scene.view(), &drop);
        // One entry holding only a.png: the other two URLs were ignored.
        QCOMPARE(zone->property("dropped").toStringList(), QStringList{"file:///tmp/a.png"});
        QVERIFY(!overlay->isVisible());

        // A drop with nothing in it does nothing.
        QMimeData nothing;
        // Text without URLs: the zone must neither report a drop nor stay in the dragging state.
        nothing.setText("just text");
        QDragEnterEvent enterEmpty(at, Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
        QGuiApplication::sendEvent(&scene.view(), &enterEmpty);
        QDropEvent emptyDrop(QPointF(at), Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
        QGuiApplication::sendEvent(&scene.view(), &emptyDrop);
        QCOMPARE(zone->property("dropped").toStringList().size(), 1);
        QVERIFY(!zone->property("isDragging").toBool());
    }

    void emptyStateAnswersTapsAnywhere() {
        // The tap is counted on the EmptyState root through its tapped signal.
        Scene scene("EmptyState { property int taps: 0; onTapped: taps++ }");
        QVERIFY(scene.ready());
        // Far from the centred box, in a corner.
        QTest::mouseClick(&scene.view(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 790));
        QTest::mouseClick(&scene.view(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 400));
        QCOMPARE(scene.root()->property("taps").toInt(), 2);
    }

    // States in priority order: noTarget, error, calculating, waiting, empty, card. The first row
    // has an error and a running calculation, yet shows noTarget because no target colour is set.
    // emptyResult rows also get an empty match list. The "waiting" row leaves matches unset, which
    // is what separates it from "empty".
    void recipeSectionShowsTheFirstApplyingState_data() {
        QTest::addColumn<QByteArray>("inputs");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("shownItem");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("emptyResult");
        QTest::newRow("no pick wins over everything")
            << QByteArray("errorMessage: 'boom'; isCalculating: true") << "noTarget" << "sectionMessage"
            << "Tap image to pick color" << true;
        QTest::newRow("an error wins over a running calculation")
            << QByteArray("targetColor: 'red'; errorMessage: 'boom'; isCalculating: true") << "error"
            << "sectionMessage" << "Error: boom" << false;
        QTest::newRow("a running calculation wins over held matches")
            << QByteArray("targetColor: 'red'; isCalculating: true") << "calculating"
            << "calculatingMessage" << "Finding recipe..." << true;
        QTest::newRow("no result yet") << QByteArray("targetColor: 'red'") << "waiting" << "sectionMessage"
                                       << "Waiting for recipe..." << false;
        QTest::newRow("a palette without mixtures")
            << QByteArray("targetColor: 'red'") << "empty" << "emptyPaletteState" << "" << true;
    }
    void recipeSectionShowsTheFirstApplyingState() {
        QFETCH(QByteArray, inputs);
        QFETCH(QString, display);
        QFETCH(QString, shownItem);
        QFETCH(QString, message);
        QFETCH(bool, emptyResult);
        Scene scene("RecipeSection { width: 360; " + inputs + " }");
        QVERIFY(scene.ready());
        // An empty model means a result with no mixtures, unlike the unset matches of the waiting
        // row.
        if (emptyResult) scene.root()->setProperty("matches", cards(0));
        QCOMPARE(scene.root()->property("display").toString(), display);
        // Exactly the one piece for this state is visible.
        for (const char* name : {"sectionMessage", "calculatingMessage", "emptyPaletteState", "recipeCard"}) {
            QQuickItem* item = scene.find(name);
            QVERIFY2(item, name);
            QCOMPARE(item->isVisible(), shownItem == QLatin1String(name));
        }
        // The empty-palette row has no expected text, so it skips this check.
        if (!message.isEmpty())
            QCOMPARE(scene.find(qPrintable(shownItem))->property("text").toString(), message);
    }

    void recipeSectionShowsTheCard() {
        Scene scene("RecipeSection { width: 360; targetColor: 'red'; paletteName: 'Zorn'; selectedIndex: 1 }");
        QVERIFY(scene.ready());
        // Three matches move the section to its card state.
        scene.root()->setProperty("matches", cards(3));
        QCOMPARE(scene.root()->property("display").toString(), QString("card"));
        // The card's content appears after the property change, not within it, hence the retry.
        QTRY_VERIFY(scene.find("recipeCard") != nullptr);
        QCOMPARE(scene.find("paletteName")->property("text").toString(), QString("Zorn"));
        // With more than one match, the alternatives row is shown.
        QVERIFY(scene.find("alternatives")->isVisible());
    }

    // "Gamut Wheel" under the card shows only while its session has a pick
    // and mixes; a click opens the sheet, whose close button closes it.
    void gamutWheelControlOpensAndClosesTheSheet() {
        namespace pm = hueloom::palette_mixer;
        // The sheet is a sibling bound to the section's gamutWheel session, so setting that
        // property on the section also feeds the sheet.
        Scene scene("Item { width: 400; height: 800\n"
                    "RecipeSection { id: section; objectName: 'section'; width: 360; targetColor: 'red'; paletteName: 'Zorn' }\n"
                    "GamutWheelSheet { objectName: 'sheet'; session: section.gamutWheel } }");
        QVERIFY(scene.ready());
        QQuickItem* section = scene.find("section");
        QVERIFY(section);
        section->setProperty("matches", cards(2));
        GamutWheelSession session;
        // Replaces the section's session with the local one. The button stays hidden while this
        // session has no source.
        section->setProperty("gamutWheel", QVariant::fromValue(&session));
        QQuickItem* button = scene.find("gamutWheelButton");
        QVERIFY(button);
        QVERIFY(!button->isVisible());
        // Recorded to show that the revealed button adds to the section's height.
        const double heightWithout = section->implicitHeight();

        // One prepared mix per palette paint, each 100% of that single paint. Its Lab and OkLab
        // values are derived from the paint's hex through the palette mixer's conversions.
        auto mixes = std::make_shared<std::vector<pm::MixedColor>>();
        for (const auto& paint : palettePaints()) {
            pm::MixedColor mixed;
            mixed.hex = paint.hex;
            mixed.lab = pm::rgbToLab(pm::RgbColor::fromHex(paint.hex));
            mixed.okLab = pm::labToOkLab(mixed.lab);
            mixed.mix = {{paint.code, 100}};
            mixes->push_back(mixed);
        }
        // The pick is "#E08080", the first match colour from recipeList, given in OkLab. Setting a
        // source with mixes is what makes the button appear.
        session.setSource(pm::labToOkLab(pm::rgbToLab(pm::RgbColor::fromHex("#E08080"))),
                          std::make_shared<const pm::PreparedMixes>(mixes, palettePaints()));
        QVERIFY(button->isVisible());
        QVERIFY(section->implicitHeight() > heightWithout);  // the control takes its own room

        QQuickItem* sheet = scene.find("sheet");
        QVERIFY(!sheet->isVisible());
        // Opening is synchronous: the session is open and the sheet visible when click returns.
        scene.click(button);
        QVERIFY(session.isOpen());
        QVERIFY(sheet->isVisible());
        // The wheel's data is prepared in the background. The lightness control is checked only
        // once the session is ready.
        QTRY_VERIFY(session.ready());
        QVERIFY(scene.find("gamutWheelLightness")->isVisible());
        scene.click(scene.find("gamutWheelCloseButton"));
        QVERIFY(!session.isOpen());
        QVERIFY(!sheet->isVisible());
        // Lets work queued on the shared task pool finish before the local session and the scene
        // are destroyed at the end of this scope.
        hueloom::TaskPool::shared().waitUntilIdle();
    }

    void ratingTapShowsDeltaEForTwoSecondsAfterTheLastTap() {
        // MixerRecipeCard is tested on its own, without the surrounding section.
        Scene scene("MixerRecipeCard { width: 360; targetColor: 'red' }");
        QVERIFY(scene.ready());
        scene.root()->setProperty("matches", cards(1));
        QTRY_VERIFY(scene.find("qualityIndicator") != nullptr);
        // The delta-E flag lives on the card's current content item, not on the card.
        QQuickItem* content = scene.root()->property("currentContent").value<QQuickItem*>();
        QVERIFY(content);
        // The first match's distance 0.005 is shown as "dE 0.005".
        QCOMPARE(scene.find("deltaEText")->property("text").toString(), QString("dE 0.005"));
        QVERIFY(!content->property("showDeltaE").toBool());

        QElapsedTimer sinceSecondTap;
        scene.click(scene.find("qualityIndicator"));
        QVERIFY(content->property("showDeltaE").toBool());
        QTest::qWait(1200);
        scene.click(scene.find("qualityIndicator"));
        sinceSecondTap.start();
        // 1.2 s plus 1.2 s is 2.4 s after the first tap, beyond two seconds. It is still shown
        // only because the second tap restarted the timer.
        QTest::qWait(1200);
        // 2.4 s after the first tap: the second tap restarted the two seconds.
        QVERIFY(content->property("showDeltaE").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!content->property("showDeltaE").toBool(), 3000);
        // Up to 100 ms of slack below the two seconds, for timer and event-loop granularity.
        QVERIFY(sinceSecondTap.elapsed() >= 1900);
    }

    void singleMatchHasNoSwipeNorSwatches() {
        // The asked list records every index the card requests through matchIndexChanged.
        Scene scene("MixerRecipeCard { width: 360; targetColor: 'red'; property var asked: []\n"
                    "onMatchIndexChanged: index => asked = asked.concat([index]) }");
        QVERIFY(scene.ready());
        scene.root()->setProperty("matches", cards(1));
        QTRY_VERIFY(scene.find("alternatives") != nullptr);
        QVERIFY(!scene.find("alternatives")->isVisible());
        // Calls the card's QML swipe handler directly with a 500 px leftward distance. With a
        // single match it must request nothing.
        QMetaObject::invokeMethod(scene.root(), "handleSwipe", Q_ARG(QVariant, -500.0));
        QVERIFY(scene.root()->property("asked").toList().isEmpty());
    }

    void swipesAskForTheNeighbouringMatch() {
        // The Connections block counts Haptics.selectionClicked, to check that a tick accompanies
        // each request.
        Scene scene("MixerRecipeCard { width: 360; targetColor: 'red'; property var asked: []; property int ticks: 0\n"
                    "onMatchIndexChanged: index => asked = asked.concat([index])\n"
                    "Connections { target: Haptics; function onSelectionClicked() { ticks++ } } }");
        QVERIFY(scene.ready());
        scene.root()->setProperty("matches", cards(9));
        scene.root()->setProperty("selectedIndex", 8);
        // A 150 px leftward swipe from the last of nine matches asks for index 0, wrapping past
        // the end. The 100 px swipe the other way asks for nothing.
        QMetaObject::invokeMethod(scene.root(), "handleSwipe", Q_ARG(QVariant, -150.0));
        QMetaObject::invokeMethod(scene.root(), "handleSwipe", Q_ARG(QVariant, 100.0));
        QCOMPARE(scene.root()->property("asked").toList(), QVariantList{0});
        // One tick, matching the one request.
        QCOMPARE(scene.root()->property("ticks").toInt(), 1);

        // A real quick drag to the left over the card.
        scene.root()->setProperty("selectedIndex", 3);
        // Waits for the card's content to lay out, so the drag lands on it.
        QTRY_VERIFY(scene.root()->height() > 100);
        // Starting 80 px right of the centre keeps the whole 160 px drag inside the 360-wide card:
        // from x = 260 to x = 100.
        const QPoint start = scene.centreOf(scene.root()) + QPoint(80, 0);
        QTest::mousePress(&scene.view(), Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 8; ++step) QTest::mouseMove(&scene.view(), start - QPoint(step * 20, 0), 10);
        // Eight 20 px steps 10 ms apart make a quick leftward drag that asks for index 4, the one
        // after 3.
        QTest::mouseRelease(&scene.view(), Qt::LeftButton, Qt::NoModifier, start - QPoint(160, 0), 10);
        QCOMPARE(scene.root()->property("asked").toList(), (QVariantList{0, 4}));
    }

    void selectionCrossFadesToTheNewMatch() {
        Scene scene("MixerRecipeCard { width: 360; targetColor: 'red' }");
        QVERIFY(scene.ready());
        RecipeListModel* model = recipeList(4);
        scene.root()->setProperty("matches", QVariant::fromValue(model));
        // currentContent is replaced, not updated, when the selection changes.
        QQuickItem* first = scene.root()->property("currentContent").value<QQuickItem*>();
        scene.root()->setProperty("selectedIndex", 1);
        QQuickItem* second = scene.root()->property("currentContent").value<QQuickItem*>();
        QVERIFY(first != second);
        // Index 1 is odd, so the new content shows "#C04040", the same as the model's row 1.
        QCOMPARE(second->property("match").toMap().value("hex"), model->get(1).value("hex"));
        // A QPointer turns null when the old content is deleted, which is how the end of the fade
        // is detected.
        QPointer<QQuickItem> old(first);
        // Both are on screen while the fade runs; the old one is gone after it.
        QVERIFY(old->opacity() > 0.5 && second->opacity() < 0.5);
        QTRY_VERIFY(old.isNull());
        QCOMPARE(second->opacity(), 1.0);
    }

    void swatchRowStylesAndTaps() {
        // Four matches with index 0 selected. The asked list records each requested index.
        Scene scene("AlternativeSwatchesRow { width: 360; selectedIndex: 0; property var asked: []\n"
                    "onMatchIndexChanged: index => asked = asked.concat([index]) }");
        QVERIFY(scene.ready());
        scene.root()->setProperty("matches", cards(4));
        QTRY_VERIFY(scene.find("swatch3") != nullptr);
        // Each swatchN delegate's first child item is the coloured swatch with the border and
        // width read below.
        auto swatchOf = [&](const char* name) { return scene.find(name)->childItems().first(); };
        // The middle (index 2) keeps the accent border although 0 is selected.
        const QColor primaryBorder = swatchOf("swatch2")->property("border").value<QObject*>()->property("color").value<QColor>();
        const QColor plainBorder = swatchOf("swatch1")->property("border").value<QObject*>()->property("color").value<QColor>();
        // alphaF() returns a float, so the comparison uses 0.9f.
        QCOMPARE(primaryBorder.alphaF(), 0.9f);
        QVERIFY(primaryBorder.rgb() != plainBorder.rgb());
        // Widths: the middle swatch (index 2) 34, the selected one 30, the others 26. QTRY allows
        // for any size animation.
        QTRY_COMPARE(swatchOf("swatch2")->width(), 34.0);
        QTRY_COMPARE(swatchOf("swatch0")->width(), 30.0);
        QTRY_COMPARE(swatchOf("swatch1")->width(), 26.0);

        // Tapping the already selected swatch requests nothing, so only 3 is recorded.
        scene.click(scene.find("swatch0"));  // the selected one: ignored
        scene.click(scene.find("swatch3"));
        QCOMPARE(scene.root()->property("asked").toList(), QVariantList{3});
    }

    // The chip hugs the palette's name, up to the room the rating leaves,
    // with no binding loop between their widths.
    void paletteChipHugsItsName_data() {
        // Names chosen so that one fits the row and one must be elided.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << QStringLiteral("Zorn") << false;
        QTest::newRow("too long for the row")
            << QStringLiteral("My very own palette of earth colours for portraits in the north light studio") << true;
    }
    void paletteChipHugsItsName() {
        QFETCH(QString, name);
        QFETCH(bool, elided);
        // Any "Binding loop" warning during this test fails it, which is how the absence of a loop
        // between chip and text widths is checked.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        Scene scene("RecipeSection { width: 360; targetColor: 'red'; selectedIndex: 0 }");
        QVERIFY(scene.ready());
        scene.root()->setProperty("paletteName", name);
        scene.root()->setProperty("matches", cards(3));
        QTRY_VERIFY(scene.find("paletteChip") != nullptr);
        QQuickItem* chip = scene.find("paletteChip");
        QQuickItem* text = scene.find("paletteName");
        QQuickItem* rating = scene.find("qualityIndicator");
        const double implicitText = text->implicitWidth();
        // Even a short name leaves the chip wider than 18 px.
        QVERIFY(chip->width() > 18);
        if (elided) {
            QVERIFY(text->width() < implicitText);
            // An elided name keeps the chip from overlapping the rating: its right edge stays at
            // or left of the rating's x, within half a pixel.
            QVERIFY(chip->x() + chip->width() <= rating->x() + 0.5);
        } else {
            QCOMPARE(text->width(), implicitText);
        }
        // The name lies inside the chip's outline.
        const QPointF textEnd = text->mapToItem(chip, QPointF(text->width(), 0));
        QVERIFY(textEnd.x() <= chip->width());
        // A click on the chip asks for the palette builder.
        QSignalSpy asked(scene.root(), SIGNAL(paletteChipClicked()));
        scene.click(chip);
        QCOMPARE(asked.count(), 1);
    }

    void paintRowPlateFollowsTheStyle() {
        // One row in the default style and one with text backings and explicit colours, so each
        // style's pieces can be compared.
        Scene scene("Column { width: 300\n"
                    "RecipePaintRow { objectName: 'plain'; width: 300; name: 'Ivory Black'; percent: 40\n"
                    "  paintColor: '#231F20' }\n"
                    "RecipePaintRow { objectName: 'backed'; width: 300; name: 'Titanium White'; percent: 60\n"
                    "  paintColor: '#F4F2EA'; textBacked: true; backingColor: '#2A2624'; textColor: '#F2FFFFFF' } }");
        QVERIFY(scene.ready());
        const auto child = [&](const char* row, const char* name) {
            // Searches only the QObject tree under the named row, so same-named children of the
            // other row are not picked up.
            return scene.find(row)->findChild<QQuickItem*>(QString::fromLatin1(name));
        };
        QVERIFY(!child("plain", "nameBacking")->isVisible());
        QVERIFY(child("backed", "nameBacking")->isVisible());
        QVERIFY(child("backed", "percentBacking")->isVisible());
        QCOMPARE(child("backed", "nameBacking")->property("color").value<QColor>(), QColor(0x2A, 0x26, 0x24));
        // QColor::fromRgba takes AARRGGBB, the same layout as the QML '#F2FFFFFF' given to
        // textColor.
        QCOMPARE(child("backed", "paintName")->property("color").value<QColor>(), QColor::fromRgba(0xF2FFFFFF));
        // The slot the bar fills is the colour the text was chosen against.
        QCOMPARE(child("plain", "track")->property("color").value<QColor>(), paintRowTrack());
    }

    // The update dialog: the theme's surface, "Download" on the accent in
    // the accent's dark tone, labels as spelled, and no binding loop.
    void updateDialogWearsTheTheme() {
        // Fails the test on any binding-loop warning while the dialog lays out.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        // The message string escapes the apostrophe twice: once for C++ and once for the QML
        // string literal.
        Scene scene("Item { UpdateDialog { objectName: 'dialog'; anchors.centerIn: parent; title: 'Update Available'\n"
                    "  message: 'Hueloom 9.9.9 is available. You\\'re on 0.1.0.' } }",
                    QSize(800, 600));
        QVERIFY(scene.ready());
        QObject* dialog = scene.root()->findChild<QObject*>(QStringLiteral("dialog"));
        QVERIFY(dialog != nullptr);
        // The dialog is opened through its QML open method. opened turns true once it has finished
        // opening, hence QTRY.
        QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(dialog->property("width").toDouble() <= 420);
        // Expected colours come from the same C++ theme builder the QML theme is compared against.
        const ThemeColors theme = buildAppTheme();
        auto* download = dialog->findChild<QQuickItem*>(QStringLiteral("updateDownloadButton"));
        auto* later = dialog->findChild<QQuickItem*>(QStringLiteral("updateLaterButton"));
        QVERIFY(download != nullptr && later != nullptr);
        const auto labelOf = [](QQuickItem* button) { return button->property("contentItem").value<QQuickItem*>(); };
        const auto backgroundOf = [](QQuickItem* button) { return button->property("background").value<QQuickItem*>(); };
        QCOMPARE(backgroundOf(download)->property("color").value<QColor>(), theme.accent);
        QCOMPARE(labelOf(download)->property("color").value<QColor>(), theme.onAccent);
        // MixedCase means the label keeps the case it was given and is not shown in capitals.
        QCOMPARE(labelOf(download)->property("font").value<QFont>().capitalization(), QFont::MixedCase);
        QCOMPARE(labelOf(later)->property("text").toString(), QStringLiteral("Later"));
        QCOMPARE(dialog->property("background").value<QQuickItem*>()->property("color").value<QColor>(), theme.dialogSurface);

        QSignalSpy accepted(dialog, SIGNAL(accepted()));
        scene.click(download);
        // Clicking Download accepts the dialog once. QTRY allows the signal to arrive after the
        // click returns.
        QTRY_COMPARE(accepted.count(), 1);
    }

    void paintRowBarAndScrollingName() {
        Scene scene("Column { width: 300\n"
                    "RecipePaintRow { objectName: 'short'; width: 300; name: 'Ochre'; percent: 25 }\n"
                    "RecipePaintRow { objectName: 'long'; width: 300; percent: 75\n"
                    "  name: 'Permanent Alizarin Crimson Hue Extra Long Name For Scrolling Tests' } }");
        QVERIFY(scene.ready());
        auto barOf = [&](const char* row) { return scene.find(row)->findChild<QQuickItem*>("shareBar"); };
        // The bar fills the unused share from the right: 25% leaves 75 px of 300 starting at x =
        // 225. For 75%, the 225 px bar starts at x = 75.
        QCOMPARE(barOf("short")->width(), 75.0);
        QCOMPARE(barOf("short")->x(), 225.0);  // anchored at the right edge
        QCOMPARE(barOf("long")->x(), 75.0);
        QQuickItem* shortName = scene.find("short")->findChild<QQuickItem*>("paintName");
        QQuickItem* longName = scene.find("long")->findChild<QQuickItem*>("paintName");
        QCOMPARE(scene.find("long")->findChild<QQuickItem*>("paintPercent")->property("text").toString(), QString("75%"));
        // 600 ms in, the long name must not have moved yet, since it holds still for 0.8 s first.
        QTest::qWait(600);
        QCOMPARE(longName->x(), 0.0);  // waits 0.8 s before moving
        // It then scrolls left, past −5 within two more seconds. The short name, which fits, never
        // moves.
        QTRY_VERIFY_WITH_TIMEOUT(longName->x() < -5, 2000);
        QCOMPARE(shortName->x(), 0.0);
    }

    void sheetHandleAndFling() {
        // The haptic handler records the sheet size at each tick, so the fling's ticks can be
        // checked against sizes.
        Scene real("Item { id: root; property int ticks: 0; property var tickSizes: []; property alias controller: ctl\n"
                   "SheetController { id: ctl }\n"
                   "Connections { target: Haptics\n"
                   "  function onSelectionClicked() { ticks++; root.tickSizes = root.tickSizes.concat([ctl.size]) } }\n"
                   "RecipePanel { objectName: 'sheet'; sheetController: ctl } }");
        QVERIFY(real.ready());
        auto* sheet = real.root()->property("controller").value<SheetController*>();
        QVERIFY(sheet);
        QQuickItem* panel = real.find("sheet");
        // Collapsed, the panel is 80 px of the 800 px window, matching size 0.1.
        QCOMPARE(panel->height(), 80.0);

        // A tap on the handle from collapsed opens fully: size 1.0 is the whole 800 px.
        real.click(real.find("dragHandle"));
        QTRY_COMPARE(sheet->size(), 1.0);
        QCOMPARE(panel->height(), 800.0);
        const int ticksAtFull = real.root()->property("ticks").toInt();
        QVERIFY(ticksAtFull >= 1);  // arriving at 1.0

        // The handle chooses by current size: from 0.25 it still goes to full, from 0.26 it
        // collapses to 0.1.
        sheet->setSize(0.25);
        real.click(real.find("dragHandle"));
        QTRY_COMPARE(sheet->size(), 1.0);
        sheet->setSize(0.26);
        real.click(real.find("dragHandle"));
        QTRY_COMPARE(sheet->size(), 0.1);

        // A quick downward drag from full height flings the sheet closed.
        sheet->setSize(1.0);
        const int ticksBefore = real.root()->property("ticks").toInt();
        const QPoint start(200, 300);
        QTest::mousePress(&real.view(), Qt::LeftButton, Qt::NoModifier, start);
        // Six 15 px steps 10 ms apart: a 90 px drag quick enough to count as a fling.
        for (int step = 1; step <= 6; ++step) QTest::mouseMove(&real.view(), start + QPoint(0, step * 15), 10);
        QTest::mouseRelease(&real.view(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 90), 10);
        QTRY_COMPARE(sheet->size(), 0.1);
        // The fling's own tick where the drag ended, then ticks while passing
        // through 0.4 and on arriving at 0.1; none from a jump to an old size.
        const QVariantList tickSizes = real.root()->property("tickSizes").toList().mid(ticksBefore);
        QVERIFY2(tickSizes.size() >= 3, qPrintable(QString::number(tickSizes.size())));
        // The first tick comes where the drag let go, about 1.0 − 90/800 ≈ 0.89. Every later one
        // is below 0.42.
        QVERIFY(tickSizes.first().toDouble() > 0.8);
        for (qsizetype i = 1; i < tickSizes.size(); ++i)
            QVERIFY2(tickSizes.at(i).toDouble() < 0.42, qPrintable(tickSizes.at(i).toString()));
        // The second tick is within 0.02 of 0.4, the stop passed on the way down.
        QVERIFY(std::abs(tickSizes.at(1).toDouble() - 0.4) < 0.02);
        // Arriving ticks on entering 0.1's zone, not again on the last step.
        QVERIFY(std::abs(tickSizes.last().toDouble() - 0.1) < 0.02);
    }

    void sheetSettlesOnTheNearestSnapAfterASlowDrag() {
        // No haptics are recorded here. Only the final size is checked.
        Scene scene("Item { property alias controller: ctl\n"
                    "SheetController { id: ctl }\n"
                    "RecipePanel { sheetController: ctl } }");
        QVERIFY(scene.ready());
        auto* sheet = scene.root()->property("controller").value<SheetController*>();
        // Drag the collapsed sheet up by 200 px (0.1 → 0.35), slowly.
        const QPoint start(200, 760);
        QTest::mousePress(&scene.view(), Qt::LeftButton, Qt::NoModifier, start);
        // Twenty 10 px steps 60 ms apart keep the drag slow. The 100 ms pause and the repeated
        // move at the same point before release leave no speed for a fling.
        for (int step = 1; step <= 20; ++step) QTest::mouseMove(&scene.view(), start - QPoint(0, step * 10), 60);
        QTest::qWait(100);
        QTest::mouseMove(&scene.view(), start - QPoint(0, 200), 100);
        // 0.1 + 200/800 = 0.35: the sheet follows the finger while dragged.
        QVERIFY(std::abs(sheet->size() - 0.35) < 0.02);
        QTest::mouseRelease(&scene.view(), Qt::LeftButton, Qt::NoModifier, start - QPoint(0, 200), 100);
        // Released at 0.35, it settles on 0.4.
        QTRY_COMPARE(sheet->size(), 0.4);
    }

    void sidePanelSlidesAndCloses() {
        // A 1200×800 window. topOffset 139 pushes the panel down from the top.
        Scene scene("Item { property alias side: side; property int closes: 0\n"
                    "SideRecipePanel { id: side; topOffset: 139; onCloseRequested: closes++ } }", QSize(1200, 800));
        QVERIFY(scene.ready());
        QQuickItem* side = scene.root()->property("side").value<QQuickItem*>();
        QQuickItem* surface = scene.find("sidePanelSurface");
        // 360 wide, starting at y = 139 and filling the remaining 800 − 139 = 661 px.
        QCOMPARE(side->width(), 360.0);
        QCOMPARE(side->y(), 139.0);
        QCOMPARE(side->height(), 800.0 - 139);
        // While hidden, the surface sits one panel width to the left, off screen, and slides to 0
        // once isVisible is set.
        QCOMPARE(surface->x(), -360.0);
        side->setProperty("isVisible", true);
        QTRY_COMPARE(surface->x(), 0.0);
        scene.click(scene.find("closeButton"));
        // The close button asks once through closeRequested; the count is not left to the test.
        QCOMPARE(scene.root()->property("closes").toInt(), 1);
    }

    void generationOverlayForms() {
        // A MouseArea below counts taps that get through. The calls list records the overlay's
        // close and retry requests in order.
        Scene scene("Item { property alias overlay: overlay; property var calls: []; property int underneath: 0\n"
                    "MouseArea { anchors.fill: parent; onClicked: underneath++ }\n"
                    "GenerationOverlay { id: overlay; shown: true\n"
                    "  onCloseRequested: calls = calls.concat(['close'])\n"
                    "  onRetryRequested: calls = calls.concat(['retry']) } }");
        QVERIFY(scene.ready());
        QObject* overlay = scene.root()->property("overlay").value<QObject*>();
        // Shown without a failure, the overlay displays its preparing message.
        QCOMPARE(scene.find("overlayMessage")->property("text").toString(), QString("Preparing palette..."));
        QVERIFY(scene.find("overlayMessage")->isVisible());
        // The barrier takes taps and Escape; nothing below reacts and it stays.
        QTest::mouseClick(&scene.view(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Neither a tap at (5, 5) nor Escape reaches below or asks the overlay to close.
        QTest::keyClick(&scene.view(), Qt::Key_Escape);
        QCOMPARE(scene.root()->property("underneath").toInt(), 0);
        QVERIFY(scene.root()->property("calls").toList().isEmpty());

        overlay->setProperty("failed", true);
        // A failure with no errorMessage shows a default text. An errorMessage, once set, replaces
        // it.
        QCOMPARE(scene.find("failureMessage")->property("text").toString(), QString("An error occurred"));
        overlay->setProperty("errorMessage", "Failed to generate palette: disk full");
        QCOMPARE(scene.find("failureMessage")->property("text").toString(),
                 QString("Failed to generate palette: disk full"));
        // Retry asks for close first, then retry, in that order.
        scene.click(scene.find("retryButton"));
        QCOMPARE(scene.root()->property("calls").toList(), (QVariantList{"close", "retry"}));

        overlay->setProperty("canRetry", false);
        // With canRetry false, the same button only asks for close.
        scene.click(scene.find("retryButton"));
        QCOMPARE(scene.root()->property("calls").toList(), (QVariantList{"close", "retry", "close"}));
    }

    void analysisOverlayWrapsCentredRowsAndLetsTapsThrough() {
        // Five paints in a 300×400 window, one with a very long name, to check wrapping and line
        // limits.
        Scene scene("Item { property alias overlay: overlay; property int underneath: 0\n"
                    "MouseArea { anchors.fill: parent; onClicked: underneath++ }\n"
                    "AnalysisOverlay { id: overlay; anchors.fill: parent; paints: [\n"
                    "  {name: 'Titanium White', hex: '#F4F4F0'}, {name: 'Yellow Ochre', hex: '#C8962E'},\n"
                    "  {name: 'Permanent Alizarin Crimson Hue Extra Deep', hex: '#7A1E2C'},\n"
                    "  {name: 'Ivory Black', hex: '#1C1C1C'}, {name: 'Burnt Umber', hex: '#5A3A22'}] } }",
                    QSize(300, 400));
        QVERIFY(scene.ready());
        QQuickItem* box = scene.find("analysisOverlayBox");
        QVERIFY(box);
        // 300 wide leaves room for three 56-wide swatches 12 apart inside the margins and padding.
        QCOMPARE(box->width(), 3 * 56.0 + 2 * 12 + 2 * 16);
        // Centring snaps to whole pixels.
        const auto near = [](double a, double b) { return std::abs(a - b) <= 0.5; };
        const QPointF boxCentre = box->mapToScene(QPointF(box->width() / 2, box->height() / 2));
        // The box centre must lie within half a pixel of the window centre (150, 200).
        QVERIFY2(near(boxCentre.x(), 150) && near(boxCentre.y(), 200), qPrintable(QString("%1,%2").arg(boxCentre.x()).arg(boxCentre.y())));
        const auto centreX = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, 0)).x(); };
        const auto top = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).y(); };
        QList<QQuickItem*> swatches;
        for (int i = 0; i < 5; ++i) swatches.append(scene.find(qPrintable(QStringLiteral("analysisSwatch%1").arg(i))));
        QVERIFY(!swatches.contains(nullptr));
        QCOMPARE(top(swatches[1]), top(swatches[0]));
        QCOMPARE(top(swatches[2]), top(swatches[0]));
        // Centres on one row are 56 + 12 = 68 apart. The middle of the three sits at x = 150.
        QCOMPARE(centreX(swatches[1]) - centreX(swatches[0]), 56.0 + 12);
        QVERIFY(near(centreX(swatches[1]), 150));
        // The last two wrap to a second row, 10 below the first, centred under it.
        QCOMPARE(top(swatches[3]), top(swatches[0]) + swatches[0]->height() + 10);
        QCOMPARE(top(swatches[4]), top(swatches[3]));
        QVERIFY(near((centreX(swatches[3]) + centreX(swatches[4])) / 2, 150));
        // The first row begins 12 px below the box's top.
        QVERIFY(near(top(swatches[0]) - top(box), 12));

        QQuickItem* circle = swatches[1]->findChild<QQuickItem*>(QStringLiteral("analysisSwatchCircle"));
        QVERIFY(circle);
        QCOMPARE(circle->size(), QSizeF(36, 36));
        QCOMPARE(circle->property("color").value<QColor>(), QColor("#C8962E"));
        // A long name is cut after two lines.
        QQuickItem* longName = swatches[2]->findChild<QQuickItem*>(QStringLiteral("analysisSwatchName"));
        QVERIFY(longName);
        // The longest name is cut to two lines and flagged as truncated.
        QCOMPARE(longName->property("lineCount").toInt(), 2);
        QVERIFY(longName->property("truncated").toBool());

        // It fades in to the asked opacity and out again, and never takes a tap.
        QTRY_COMPARE(box->opacity(), 1.0);
        scene.click(box);
        QCOMPARE(scene.root()->property("underneath").toInt(), 1);
        auto* overlay = scene.root()->property("overlay").value<QQuickItem*>();
        overlay->setProperty("targetOpacity", 0.0);
        // Just after targetOpacity drops to 0, the box is still mostly visible: the change is
        // animated, not immediate.
        QVERIFY(box->opacity() > 0.5);
        QTRY_COMPARE(box->opacity(), 0.0);

        // Two paints: one row, the box only as wide as they are.
        overlay->setProperty("paints", QVariantList{QVariantMap{{"name", "A"}, {"hex", "#FF0000"}},
                                                    QVariantMap{{"name", "B"}, {"hex", "#00FF00"}}});
        // Two swatches: 2·56 + 12 + 2·16 = 156 wide, and no third delegate remains.
        QTRY_COMPARE(box->width(), 2 * 56.0 + 12 + 2 * 16);
        QVERIFY(!scene.find("analysisSwatch2"));
    }

    void glowButtonPulsesAndAsks() {
        // Presses are counted through the JavaScript pressCallback.
        Scene scene("PulsingGlowButton { property int presses: 0; pressCallback: function() { presses++ } }");
        QVERIFY(scene.ready());
        QQuickItem* button = scene.root();
        QQuickItem* glow = scene.find("glow");
        QVERIFY(glow);
        QCOMPARE(scene.find("askLabel")->property("text").toString(), QString("Ask Hueloom"));
        QVERIFY(!scene.find("askingSpinner")->isVisible());

        // The glow follows the pulse at every moment; the pulse runs up to 1 and back down.
        const auto pulse = [button] { return button->property("pulse").toDouble(); };
        // Checks that glowRadius = blurSlope·v + blurBase and that the glow alpha is
        // opacitySlope·v + opacityBase within 1e-3. For example, at rest v = 0.5 gives radius 7
        // and alpha 0.275.
        const auto checkGlow = [&](double v, double blurSlope, double blurBase, double opacitySlope, double opacityBase) {
            QVERIFY(v >= 0 && v <= 1);
            QCOMPARE(glow->property("glowRadius").toDouble(), blurSlope * v + blurBase);
            const double alpha = glow->property("color").value<QColor>().alphaF();
            QVERIFY2(std::abs(alpha - (opacitySlope * v + opacityBase)) < 1e-3, qPrintable(QString::number(alpha)));
        };
        double highest = 0;
        bool fellBack = false;
        QElapsedTimer clock;
        clock.start();
        // Samples every 40 ms for at most six seconds, until the pulse has gone above 0.9 and then
        // fallen 0.2 below its peak.
        while (!fellBack && clock.elapsed() < 6000) {
            const double v = pulse();
            checkGlow(v, 6, 4, 0.35, 0.1);
            // A failed QVERIFY inside the lambda only leaves the lambda, so the test returns here
            // itself.
            if (QTest::currentTestFailed()) return;
            highest = std::max(highest, v);
            fellBack = highest > 0.9 && v < highest - 0.2;
            QTest::qWait(40);
        }
        QVERIFY2(fellBack, qPrintable(QString::number(highest)));

        // Asking switches the label and shows a 14×14 spinner.
        button->setProperty("asking", true);
        QCOMPARE(scene.find("askLabel")->property("text").toString(), QString("Asking..."));
        QVERIFY(scene.find("askingSpinner")->isVisible());
        QCOMPARE(scene.find("askingSpinner")->size(), QSizeF(14, 14));
        for (int i = 0; i < 5; ++i) {
            // While asking, the glow grows: radius 16v + 12 and alpha 0.5v + 0.3, e.g. 20 and 0.55
            // at v = 0.5.
            checkGlow(pulse(), 16, 12, 0.5, 0.3);
            if (QTest::currentTestFailed()) return;
            QTest::qWait(60);
        }

        scene.click(scene.find("askButton"));
        QCOMPARE(button->property("presses").toInt(), 1);
        // Without a callback a press does nothing, not even the pressed look.
        button->setProperty("pressCallback", QVariant());
        QQuickItem* ask = scene.find("askButton");
        QTest::mousePress(&scene.view(), Qt::LeftButton, Qt::NoModifier, scene.centreOf(ask));
        QVERIFY(!ask->property("pressed").toBool());
        QTest::mouseRelease(&scene.view(), Qt::LeftButton, Qt::NoModifier, scene.centreOf(ask));
        QCOMPARE(button->property("presses").toInt(), 1);
    }
};

// QTEST_MAIN supplies main and creates the application object that recipeList parents its models
// to.
QTEST_MAIN(RecipeViewsTest)
#include "recipe_views_test.moc"
