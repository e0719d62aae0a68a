// The gamut wheel: the part that works it out in the background for the pick
// (only while open, again for a new pick or new mixes, late answers dropped)
// and the drawing of a tiny hand-made wheel (each cell's shade for its reach,
// the paints' dots and the picked colour's ring where they belong).
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>
#include <numbers>

#include "common/task_pool.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "screens/gamut_wheel_session.h"
#include "views/gamut_wheel_painting.h"

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;

namespace {

pm::PaintColor paint(const std::string& code, const std::string& hex) {
    pm::PaintColor p;
    p.code = code;
    p.name = code;
    p.hex = hex;
    return p;
}

pm::OkLabColor okLabOf(const std::string& hex) { return pm::labToOkLab(pm::rgbToLab(pm::RgbColor::fromHex(hex))); }

// Mixes whose "mixtures" are the paints themselves: enough for the wheel,
// which only measures how far each cell is from the nearest one.
std::shared_ptr<const pm::PreparedMixes> mixesOf(const std::vector<pm::PaintColor>& paints) {
    auto mixes = std::make_shared<std::vector<pm::MixedColor>>();
    for (const auto& p : paints) {
        pm::MixedColor mixed;
        mixed.hex = p.hex;
        mixed.lab = pm::rgbToLab(pm::RgbColor::fromHex(p.hex));
        mixed.okLab = pm::labToOkLab(mixed.lab);
        mixed.name = p.name;
        mixed.mix = {{p.code, 100}};
        mixes->push_back(mixed);
    }
    return std::make_shared<const pm::PreparedMixes>(mixes, paints);
}

std::vector<std::string> codesOf(const pm::GamutWheel& wheel) {
    std::vector<std::string> codes;
    for (const auto& p : wheel.paints) codes.push_back(p.code);
    return codes;
}

// Four hue sectors of two rings on a rim of chroma 0.2, cut at lightness 0.6;
// the outer ring is mixable at hue 0–90, close at 90–180, out of reach beyond.
pm::GamutWheel tinyWheel() {
    pm::GamutWheel wheel;
    wheel.hueSteps = 4;
    wheel.chromaSteps = 2;
    wheel.maxChroma = 0.2;
    wheel.picked = {45, 0.15, 0.6};
    // hue-major: (h, inner), (h, outer)
    wheel.distance = {0.01f, 0.01f, 0.01f, 0.03f, 0.01f, 0.3f, 0.01f, 0.3f};
    wheel.paints.push_back({"504", "#C6343E", {90, 0.1, 0.5}});
    return wheel;
}

bool isGrey(const QColor& c) { return c.red() == c.green() && c.green() == c.blue(); }

}  // namespace

class GamutWheelTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        hueloom::TaskPool::shared().waitUntilIdle();
        QCoreApplication::processEvents();
    }

    void isWorkedOutOnlyWhileOpen() {
        GamutWheelSession session;
        QSignalSpy available(&session, &GamutWheelSession::availableChanged);
        session.openWheel();
        QVERIFY(!session.isOpen());  // nothing picked: nothing to open

        const auto mixes = mixesOf({paint("101", "#F1F0EA"), paint("119", "#A7782B"), paint("504", "#C6343E")});
        const auto picked = okLabOf("#C89678");
        session.setSource(picked, mixes);
        QCOMPARE(available.count(), 1);
        QVERIFY(session.available());
        QVERIFY(!session.busy());
        QVERIFY(!session.ready());

        session.openWheel();
        QVERIFY(session.isOpen());
        QVERIFY(session.busy());
        QTRY_VERIFY(session.ready());
        QVERIFY(!session.busy());
        QCOMPARE(session.wheel()->picked.lightness, picked.L);
        QCOMPARE(session.lightnessPercent(), static_cast<int>(std::lround(picked.L * 100)));
        QVERIFY(codesOf(*session.wheel()) == (std::vector<std::string>{"101", "119", "504"}));

        // The same pick on the same mixes is not worked out again.
        QSignalSpy changed(&session, &GamutWheelSession::wheelChanged);
        session.setSource(picked, mixes);
        QTest::qWait(20);
        QCOMPARE(changed.count(), 0);

        // No pick any more: it closes and is no longer offered.
        session.clearSource();
        QVERIFY(!session.isOpen());
        QVERIFY(!session.available());
        QVERIFY(!session.ready());
        QCOMPARE(available.count(), 2);
    }

    void followsNewMixesAndDropsLateAnswers() {
        GamutWheelSession session;
        const auto zorn = mixesOf({paint("101", "#F1F0EA"), paint("119", "#A7782B"), paint("504", "#C6343E")});
        const auto blues = mixesOf({paint("101", "#F1F0EA"), paint("302", "#1F3C8C")});
        const auto skin = okLabOf("#C89678");
        const auto sky = okLabOf("#8FB3DA");
        session.setSource(skin, zorn);
        session.openWheel();
        // Overtaken at once by a new pick on another palette: only its wheel is shown.
        session.setSource(sky, blues);
        QList<double> shown;
        connect(&session, &GamutWheelSession::wheelChanged, this, [&] {
            if (session.ready()) shown.append(session.wheel()->picked.lightness);
        });
        QTRY_VERIFY(session.ready());
        hueloom::TaskPool::shared().waitUntilIdle();
        QCoreApplication::processEvents();
        QCOMPARE(shown, QList<double>{sky.L});
        QVERIFY(codesOf(*session.wheel()) == (std::vector<std::string>{"101", "302"}));

        // Closed, a new pick waits; opening brings the wheel up to date.
        session.closeWheel();
        session.setSource(skin, blues);
        QTest::qWait(20);
        QCOMPARE(session.wheel()->picked.lightness, sky.L);
        session.openWheel();
        QTRY_VERIFY(session.ready());
        QCOMPARE(session.wheel()->picked.lightness, skin.L);

        // Another palette chosen: its mixes are on their way, the open wheel waits for them.
        session.setSource(skin, nullptr);
        QVERIFY(session.isOpen());
        QVERIFY(session.busy());
        QVERIFY(!session.ready());
        QVERIFY(!session.available());
        session.setSource(skin, zorn);
        QTRY_VERIFY(session.ready());
        QVERIFY(codesOf(*session.wheel()) == (std::vector<std::string>{"101", "119", "504"}));
    }

    void positionsFollowHueAndChroma_data() {
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("chroma");
        QTest::addColumn<QPointF>("expected");
        // Disc of radius 100 centred at (100, 100), rim at chroma 0.2.
        QTest::newRow("red axis, right") << 0.0 << 0.1 << QPointF(150, 100);
        QTest::newRow("yellow axis, up") << 90.0 << 0.2 << QPointF(100, 0);
        QTest::newRow("green axis, left") << 180.0 << 0.05 << QPointF(75, 100);
        QTest::newRow("blue axis, down") << 270.0 << 0.1 << QPointF(100, 150);
        QTest::newRow("beyond the rim, on it") << 0.0 << 0.5 << QPointF(200, 100);
        QTest::newRow("grey, the centre") << 45.0 << 0.0 << QPointF(100, 100);
    }
    void positionsFollowHueAndChroma() {
        QFETCH(double, hue);
        QFETCH(double, chroma);
        QFETCH(QPointF, expected);
        // A wide area: the disc is the square in its middle.
        const QPointF at = wheelPosition({hue, chroma, 0.5}, 0.2, QRectF(-50, 0, 300, 200));
        QVERIFY2(std::abs(at.x() - expected.x()) < 1e-9 && std::abs(at.y() - expected.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));
    }

    void aCellIsTheColourItStandsFor() {
        const auto wheel = tinyWheel();
        // Back to OkLab: the cell's lightness and the hue and chroma of its centre.
        const struct {
            int hue, chroma;
        } cells[] = {{0, 0}, {0, 1}, {1, 1}, {3, 0}};
        for (const auto& cell : cells) {
            const QColor color = wheelCellColor(wheel, cell.hue, cell.chroma);
            const auto back = pm::PaintMixer::srgbToOklab(color.redF(), color.greenF(), color.blueF());
            const auto point = pm::wheelPoint({back[0], back[1], back[2]});
            QVERIFY2(std::abs(back[0] - 0.6) < 0.005, qPrintable(color.name()));
            QVERIFY2(std::abs(point.hue - (cell.hue + 0.5) * 90) < 2, qPrintable(color.name()));
            QVERIFY2(std::abs(point.chroma - (cell.chroma + 0.5) * 0.1) < 0.005, qPrintable(color.name()));
        }
    }

    void theDiscIsShadedByReach_data() {
        QTest::addColumn<double>("angle");  // degrees, at three quarters of the radius (the outer ring)
        QTest::addColumn<int>("hueCell");
        QTest::addColumn<int>("reach");
        QTest::newRow("mixable") << 45.0 << 0 << static_cast<int>(WheelReach::mixable);
        QTest::newRow("close") << 135.0 << 1 << static_cast<int>(WheelReach::close);
        QTest::newRow("out of reach") << 225.0 << 2 << static_cast<int>(WheelReach::outOfReach);
        QTest::newRow("out of reach, last sector") << 315.0 << 3 << static_cast<int>(WheelReach::outOfReach);
    }
    void theDiscIsShadedByReach() {
        QFETCH(double, angle);
        QFETCH(int, hueCell);
        QFETCH(int, reach);
        const auto wheel = tinyWheel();
        const QImage disc = wheelDisc(wheel, 200);
        const double radians = angle * std::numbers::pi / 180;
        const int x = static_cast<int>(100 + 75 * std::cos(radians));
        const int y = static_cast<int>(100 - 75 * std::sin(radians));
        const QColor pixel = disc.pixelColor(x, y);
        const QColor cell = wheelCellColor(wheel, hueCell, 1);
        QVERIFY(!isGrey(cell));  // the fixture's cells are coloured: grey can only come from the shading
        switch (static_cast<WheelReach>(reach)) {
            case WheelReach::mixable:
                QCOMPARE(pixel.rgb(), cell.rgb());
                break;
            case WheelReach::close: {
                const QColor grey = QColor::fromRgb(kOutOfReachGrey);
                QVERIFY2(std::abs(pixel.red() - (cell.red() + grey.red()) / 2) <= 1 &&
                             std::abs(pixel.green() - (cell.green() + grey.green()) / 2) <= 1 &&
                             std::abs(pixel.blue() - (cell.blue() + grey.blue()) / 2) <= 1,
                         qPrintable(pixel.name() + QLatin1Char(' ') + cell.name()));
                break;
            }
            case WheelReach::outOfReach:
                QVERIFY2(isGrey(pixel) && (pixel.rgb() == QColor::fromRgb(kOutOfReachGrey).rgb() ||
                                           pixel.rgb() == QColor::fromRgb(kOutOfReachHatch).rgb()),
                         qPrintable(pixel.name()));
                break;
        }
        // Outside the circle nothing is drawn.
        QCOMPARE(disc.pixelColor(2, 2).alpha(), 0);
    }

    void thePaintsAndThePickSitWhereTheyBelong() {
        const auto wheel = tinyWheel();
        QImage picture(200, 200, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        {
            QPainter painter(&picture);
            paintGamutWheel(painter, wheel, QRectF(0, 0, 200, 200));
        }
        // The cadmium red at hue 90, chroma 0.1: half way up from the centre, in its own colour.
        QCOMPARE(picture.pixelColor(100, 50).rgb(), QColor(QStringLiteral("#C6343E")).rgb());
        // The pick at hue 45, chroma 0.15: a white ring of radius 10 around
        // (153, 47), hollow, so its own cell shows through.
        const QColor ring = picture.pixelColor(163, 47);
        QVERIFY2(ring.red() > 200 && ring.green() > 200 && ring.blue() > 200, qPrintable(ring.name()));
        QCOMPARE(picture.pixelColor(153, 47).rgb(), wheelCellColor(wheel, 0, 1).rgb());
        // Nowhere near the ring, the disc is just the cell's colour.
        QCOMPARE(picture.pixelColor(120, 130).rgb(), wheelCellColor(wheel, 3, 0).rgb());
    }
};

QTEST_MAIN(GamutWheelTest)
#include "gamut_wheel_test.moc"
