// The palette builder sheet from the real QML module, driven with the
// keyboard and the mouse on the offscreen platform: typing filters at once,
// a tile click chooses a paint, the counter turns to the error colour at 15,
// Enter asks for a new palette's name and creates it, Esc closes the sheet.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include "palette_mixer/paint_data.h"
#include "screens/palette_builder_model.h"
#include "theme/app_theme.h"

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;

namespace {

// The shown item of that name, found through the visual tree only: a search
// rebuilds the tiles, and the replaced ones linger as QObject children until
// they are deleted, at places where other paints now sit.
QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (!item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findIn(child, name)) return found;
    return nullptr;
}

}  // namespace

class PaletteBuilderSheetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickView> _view;
    std::unique_ptr<PaletteBuilderModel> _builder;
    QQuickItem* _sheet = nullptr;

    void type(const QString& text) {
        for (const QChar c : text) QTest::keyClick(_view.get(), c.toLatin1());
    }
    QQuickItem* find(const QString& name) const { return findIn(_view->contentItem(), name); }
    // Clicks the item's centre once it has stopped moving: the sheet slides in
    // and the tiles are laid out again after every keystroke, and a loaded
    // machine may still be animating when the item first exists.
    void click(QQuickItem* item) {
        // Settled: the same place over five looks, a quarter of a second.
        QPointF previous(-1e9, -1e9);
        int sameLooks = 0;
        QTRY_VERIFY([&] {
            const QPointF now = item->mapToScene(QPointF(0, 0));
            sameLooks = now == previous ? sameLooks + 1 : 0;
            previous = now;
            return sameLooks >= 4;
        }());
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(_view.get(), Qt::LeftButton, Qt::NoModifier, centre);
    }

private slots:
    void init() {
        _builder = std::make_unique<PaletteBuilderModel>();
        _view = std::make_unique<QQuickView>();
        _view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(_view->engine());
        component.setData("import QtQuick\nimport Hueloom\nPaletteBuilderSheet {}", QUrl("qrc:/test/Sheet.qml"));
        _sheet = qobject_cast<QQuickItem*>(component.create(_view->rootContext()));
        QVERIFY2(_sheet, qPrintable(component.errorString()));
        _sheet->setProperty("builder", QVariant::fromValue(_builder.get()));
        _view->setContent(QUrl(), nullptr, _sheet);
        _view->resize(900, 700);
        _sheet->setSize(QSizeF(900, 700));
        _view->show();
        QVERIFY(QTest::qWaitForWindowExposed(_view.get()));
        PaletteBuilderInputs inputs;
        inputs.currentName = QStringLiteral("Zorn");
        inputs.existingNames = {QStringLiteral("Zorn")};
        inputs.currentCodes = {"101", "119", "504", "129"};
        _builder->open(inputs);
        QTRY_VERIFY(_sheet->isVisible());
    }
    void cleanup() {
        _view.reset();
        _builder.reset();
    }

    void typingFiltersAtOnceAndATileChoosesAPaint() {
        type(QStringLiteral("cad"));
        QTRY_COMPARE(_builder->searchQuery(), QStringLiteral("cad"));
        QTRY_VERIFY(find(QStringLiteral("paintTile_401")) != nullptr);
        QVERIFY(find(QStringLiteral("paintTile_102")) == nullptr);  // a white without "cad"
        QQuickItem* counter = find(QStringLiteral("paintCounter"));
        QCOMPARE(counter->property("text").toString(), QStringLiteral("4/15 paints"));
        click(find(QStringLiteral("paintTile_401")));
        QTRY_COMPARE(counter->property("text").toString(), QStringLiteral("5/15 paints"));
        QVERIFY2(_builder->selectedCodes().contains(QStringLiteral("401")), qPrintable(_builder->selectedCodes().join(QLatin1Char(' '))));
    }

    void theCounterTurnsToTheErrorColourAtFifteen() {
        QQuickItem* counter = find(QStringLiteral("paintCounter"));
        const QColor normal = counter->property("color").value<QColor>();
        for (const auto& paint : pm::PaintData::load().paints()) {
            if (_builder->atLimit()) break;
            _builder->toggle(QString::fromStdString(paint.code));
        }
        QTRY_COMPARE(counter->property("text").toString(), QStringLiteral("15/15 paints"));
        const QColor error = AppTheme().error();
        QCOMPARE(counter->property("color").value<QColor>(), error);
        QVERIFY(normal != error);
    }

    void enterAsksForTheNameAndCreates() {
        QSignalSpy finished(_builder.get(), &PaletteBuilderModel::finished);
        QTest::keyClick(_view.get(), Qt::Key_Return);
        QTRY_VERIFY(find(QStringLiteral("paletteNameInput")) != nullptr &&
                    find(QStringLiteral("paletteNameInput"))->hasActiveFocus());
        type(QStringLiteral("Sunset"));
        QTest::keyClick(_view.get(), Qt::Key_Return);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("Sunset"));
        QTRY_VERIFY(!_sheet->isVisible());
    }

    void escClosesWithNothing() {
        QSignalSpy finished(_builder.get(), &PaletteBuilderModel::finished);
        QSignalSpy dismissed(_builder.get(), &PaletteBuilderModel::dismissed);
        QTest::keyClick(_view.get(), Qt::Key_Escape);
        QTRY_COMPARE(dismissed.count(), 1);
        QCOMPARE(finished.count(), 0);
        QTRY_VERIFY(!_sheet->isVisible());
    }
};

QTEST_MAIN(PaletteBuilderSheetTest)
#include "palette_builder_sheet_test.moc"
