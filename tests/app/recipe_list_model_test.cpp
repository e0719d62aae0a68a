// The recipe list model alone, under QAbstractItemModelTester: its rows and
// roles are the cards' values, the selection stays within the list, and the
// state around it (target, calculating, error, result or none) moves as a
// pick goes through its calculation.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "screens/recipe_list_model.h"
#include "screens/recipe_presentation.h"

using namespace hueloom::app;
using hueloom::palette_mixer::ColorMatch;
using hueloom::palette_mixer::PaintColor;

namespace {

// Builds a match from a hex, a distance and a mix, sets score to the same number as distance, and
// leaves every other field at its default.
ColorMatch match(const std::string& hex, double distance, hueloom::palette_mixer::RecipeParts mix) {
    ColorMatch m;
    m.mixedColor.hex = hex;
    m.mixedColor.mix = std::move(mix);
    m.distance = distance;
    m.score = distance;
    return m;
}

// Only codes 1 and 2 exist, so a mix entry with any other code has no paint to show.
std::vector<PaintColor> paints() {
    PaintColor red;
    red.code = "1";
    red.name = "Cadmium Red";
    red.hex = "#D02020";
    PaintColor white;
    white.code = "2";
    white.name = "Titanium White";
    white.hex = "#F4F4F0";
    return {red, white};
}

// The matches are not sorted by distance. The third mixes known code 1 with unknown code 9 at 0
// parts, so its card has a single paint row.
std::vector<ColorMatch> threeMatches() {
    return {match("#E08080", 0.015, {{"1", 40}, {"2", 60}}), match("#C04040", 0.005, {{"1", 70}, {"2", 30}}),
            match("#A02020", 0.09, {{"1", 100}, {"9", 0}})};
}

}  // namespace

class RecipeListModelTest : public QObject {
    Q_OBJECT
private slots:
    // QAbstractItemModelTester checks the model's invariants on every change and reports through
    // QtTest. One showResult must raise countChanged exactly once. Every role's value must equal
    // the key of the same name in presentMatch's map, so the model and the card builder cannot
    // drift apart.
    void rowsCarryTheCardsValues() {
        RecipeListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto matches = threeMatches();
        QSignalSpy counts(&model, &RecipeListModel::countChanged);
        model.showResult(matches, 1, paints());
        QCOMPARE(counts.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.count(), 3);
        const auto roles = model.roleNames();
        for (int row = 0; row < 3; ++row) {
            const QVariantMap card = presentMatch(matches[static_cast<std::size_t>(row)], paints());
            QCOMPARE(model.get(row), card);
            for (auto role = roles.cbegin(); role != roles.cend(); ++role) {
                QCOMPARE(model.data(model.index(row), role.key()), card.value(QString::fromLatin1(role.value())));
            }
        }
        // The paint rows of a match: largest share first, unknown codes left out.
        QCOMPARE(model.data(model.index(2), RecipeListModel::PaintsRole).toList().size(), 1);
        // Row 0 has distance 0.015, which falls in the band from 0.01 up to 0.02, hence 4 stars.
        QCOMPARE(model.data(model.index(0), RecipeListModel::StarsRole).toInt(), 4);
        QCOMPARE(model.data(model.index(1), RecipeListModel::ColorRole).value<QColor>(), QColor(0xC0, 0x40, 0x40));
        // Indexes outside 0 to 2 give an empty map, and DisplayRole is not served at all.
        QVERIFY(model.get(3).isEmpty());
        QVERIFY(model.get(-1).isEmpty());
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
        QCOMPARE(model.matches(), std::optional<std::vector<ColorMatch>>(matches));
    }

    // The starting selection is 1, the index given to showResult. Out-of-range requests leave it
    // unchanged.
    void theSelectionStaysWithinTheList_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("selected");
        QTest::newRow("another match") << 2 << 2;
        QTest::newRow("the shown one") << 1 << 1;
        QTest::newRow("before the first") << -1 << 1;
        QTest::newRow("past the last") << 3 << 1;
    }
    void theSelectionStaysWithinTheList() {
        QFETCH(int, asked);
        QFETCH(int, selected);
        RecipeListModel model;
        model.showResult(threeMatches(), 1, paints());
        QSignalSpy changes(&model, &RecipeListModel::selectedIndexChanged);
        model.selectMatch(asked);
        QCOMPARE(model.selectedIndex(), selected);
        // A change signal is expected only when the selection actually moves, not for a request of
        // the current index.
        QCOMPARE(changes.count(), selected == 1 ? 0 : 1);
    }

    // The given index is clamped into the list: with three rows, 7 becomes 2 and -3 becomes 0.
    void aResultKeepsItsIndexWithinTheList_data() {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("shown");
        QTest::newRow("inside") << 2 << 2;
        QTest::newRow("beyond the end") << 7 << 2;
        QTest::newRow("negative") << -3 << 0;
    }
    void aResultKeepsItsIndexWithinTheList() {
        QFETCH(int, given);
        QFETCH(int, shown);
        RecipeListModel model;
        model.showResult(threeMatches(), given, paints());
        QCOMPARE(model.selectedIndex(), shown);
    }

    // A pick's life: calculating, then a result or an error; a new pick
    // clears the error; a new picture clears everything.
    void theStateFollowsACalculation() {
        RecipeListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!model.hasTarget() && !model.hasResult() && !model.isCalculating());

        model.startCalculation(QColor(10, 20, 30));
        QVERIFY(model.hasTarget());
        QCOMPARE(model.targetColor(), QColor(10, 20, 30));
        QVERIFY(model.isCalculating());
        QVERIFY(!model.hasResult());

        model.showError(QStringLiteral("no luck"));
        QVERIFY(!model.isCalculating());
        QCOMPARE(model.errorMessage(), QStringLiteral("no luck"));

        QSignalSpy targets(&model, &RecipeListModel::targetChanged);
        // Repeating the same colour while an error shows emits no targetChanged, yet it still
        // clears the error and sets calculating again.
        model.startCalculation(QColor(10, 20, 30));
        QCOMPARE(targets.count(), 0);  // the same colour again
        QVERIFY(model.errorMessage().isEmpty());
        QVERIFY(model.isCalculating());

        model.showResult(threeMatches(), 0, paints());
        QVERIFY(model.hasResult());
        QVERIFY(!model.isCalculating());
        // A re-ranking keeps the held list on show until its result arrives.
        model.restartCalculation();
        QVERIFY(model.isCalculating());
        QCOMPARE(model.count(), 3);
        // stopCalculation only clears the calculating flag, and the held rows stay.
        model.stopCalculation();
        QVERIFY(!model.isCalculating());
        QCOMPARE(model.count(), 3);

        // A palette without mixtures: a result, but empty.
        model.showResult({}, 4, paints());
        QVERIFY(model.hasResult());
        QCOMPARE(model.count(), 0);
        // An empty list still counts as a result, and the given index 4 is clamped to 0 when there
        // are no rows.
        QCOMPARE(model.selectedIndex(), 0);

        // clear resets the target, result, rows and error together, back to the state the model
        // had when constructed.
        model.clear();
        QVERIFY(!model.hasTarget());
        QVERIFY(!model.hasResult());
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.errorMessage().isEmpty());
    }
};

QTEST_MAIN(RecipeListModelTest)
#include "recipe_list_model_test.moc"
