// The fine-tuned card's part: what it shows once the tuning answers, the
// paint it offers only when the pick's recipe is far, and answers for an
// older pick dropped.
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

#include "screens/fine_tuned_recipe.h"

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;

namespace {

// Builds a paint with only its code, name and hex set; everything else keeps its default.
pm::PaintColor paint(const std::string& code, const std::string& name, const std::string& hex) {
    pm::PaintColor p;
    p.code = code;
    p.name = name;
    p.hex = hex;
    return p;
}

// A palette of three paints with an empty list of mixes, so the tuner and adviser stubs get the
// paints alone; the adviser stub below checks for exactly these three.
std::shared_ptr<const pm::PreparedMixes> zornLike() {
    std::vector<pm::PaintColor> paints = {paint("101", "Titanium White", "#F1F0EA"),
                                          paint("119", "Yellow Ochre", "#A7782B"),
                                          paint("504", "Cadmium Red", "#C6343E")};
    return std::make_shared<const pm::PreparedMixes>(std::make_shared<const std::vector<pm::MixedColor>>(), paints);
}

// The grid's best mix, 91 white to 9 ochre; the test's distance decides the case: 0.03 against the
// tuning's 0.0179 shows an improvement, and 0.09 or 0.035 drive the offer rows.
pm::ColorMatch gridBest(double distance) {
    pm::ColorMatch match;
    match.mixedColor.hex = "#EBD197";
    match.mixedColor.mix = {{"101", 91}, {"119", 9}};
    match.distance = distance;
    return match;
}

// The tuner's canned answer: parts 18:1:1, and a distance of 0.0179 that the card rounds to three
// places as "ΔE 0.018".
pm::TunedRecipe tunedSkin() {
    pm::TunedRecipe tuned;
    tuned.percent = {{"101", 90}, {"119", 5}, {"504", 5}};
    tuned.parts = {{"101", 18}, {"119", 1}, {"504", 1}};
    tuned.hex = "#FAC3B3";
    tuned.distance = 0.0179;
    return tuned;
}

// Advice with a single suggested paint at the given distance, so each row compares one suggestion
// against the tuning's 0.0179.
pm::PaintAdvice adviceOf(const std::string& code, const std::string& name, double distance) {
    pm::PaintAdvice advice;
    advice.reach = 0.09;
    pm::PaintSuggestion suggestion;
    suggestion.paint = paint(code, name, "#2050C0");
    suggestion.distance = distance;
    advice.suggestions.push_back(suggestion);
    return advice;
}

}  // namespace

class FineTunedRecipeTest : public QObject {
    Q_OBJECT
private slots:
    // The tuner stub answers at once, and the adviser stub only counts its calls and returns empty
    // advice.
    void showsTheTunedRecipeWithItsParts() {
        std::atomic<int> advised{0};
        FineTunedRecipe part(
            nullptr, [](const auto&, const auto&, const auto&) { return tunedSkin(); },
            [&](const auto&, const auto&) {
                ++advised;
                return pm::PaintAdvice{};
            });
        // Straight after start the card is tuning and not ready; ready is set only once the answer
        // has come back through the event loop, which QTRY_VERIFY spins.
        part.start(pm::LabColor{83, 11, 17}, zornLike(), gridBest(0.03));
        QVERIFY(part.isTuning());
        QVERIFY(!part.ready());
        QTRY_VERIFY(part.ready());
        QVERIFY(!part.isTuning());
        QCOMPARE(part.color(), QColor(QStringLiteral("#FAC3B3")));
        QCOMPARE(part.partsText(), QStringLiteral("18 : 1 : 1"));
        QCOMPARE(part.deltaEText(), QStringLiteral("ΔE 0.018"));
        QVERIFY(part.improved());
        const auto rows = part.paints();
        QCOMPARE(rows.size(), 3);
        const QStringList names = {"Titanium White", "Yellow Ochre", "Cadmium Red"};
        const QList<int> percents = {90, 5, 5}, parts = {18, 1, 1};
        for (int i = 0; i < 3; ++i) {
            const auto row = rows[i].toMap();
            QCOMPARE(row["name"].toString(), names[i]);
            QCOMPARE(row["percent"].toInt(), percents[i]);
            QCOMPARE(row["parts"].toInt(), parts[i]);
        }
        // Within 0.04 the card offers no paint, and none is looked for.
        QTest::qWait(50);
        // The 50 ms wait gives any background advice call time to have run before the count is
        // read.
        QCOMPARE(advised.load(), 0);
        QVERIFY(!part.offersPaint());
    }

    // 0.012 beats the tuning's 0.0179 and is offered, 0.02 does not beat it, and a grid distance
    // of 0.035 never offers one.
    void offersAPaintOnlyWhenItHelps_data() {
        QTest::addColumn<double>("gridDistance");
        QTest::addColumn<double>("suggestedDistance");
        QTest::addColumn<bool>("offered");
        QTest::newRow("far, a paint that helps") << 0.09 << 0.012 << true;
        QTest::newRow("far, a paint no better than the tuning") << 0.09 << 0.02 << false;
        QTest::newRow("near enough") << 0.035 << 0.005 << false;
    }
    void offersAPaintOnlyWhenItHelps() {
        QFETCH(double, gridDistance);
        QFETCH(double, suggestedDistance);
        QFETCH(bool, offered);
        FineTunedRecipe part(
            nullptr, [](const auto&, const auto&, const auto&) { return tunedSkin(); },
            [=](const auto&, const auto& paints) {
                // The adviser is handed the palette's own paints.
                return paints.size() == 3 ? adviceOf("506", "Cobalt Blue", suggestedDistance) : pm::PaintAdvice{};
            });
        // The spy records the paint code the card asks to add.
        QSignalSpy requested(&part, &FineTunedRecipe::addPaintRequested);
        part.start(pm::LabColor{70, -5, -30}, zornLike(), gridBest(gridDistance));
        QTRY_VERIFY(part.ready());
        if (offered) {
            QTRY_VERIFY(part.offersPaint());
            QCOMPARE(part.suggestedName(), QStringLiteral("Cobalt Blue"));
            QCOMPARE(part.gainText(), QStringLiteral("ΔE 0.018 → 0.012"));
            // Adding passes on the suggestion's code, "506", and not its name.
            part.addSuggestedPaint();
            QCOMPARE(requested.count(), 1);
            QCOMPARE(requested.at(0).at(0).toString(), QStringLiteral("506"));
        } else {
            QTest::qWait(50);
            QVERIFY(!part.offersPaint());
            // With nothing offered, adding must emit nothing.
            part.addSuggestedPaint();
            QCOMPARE(requested.count(), 0);
        }
    }

    // The tuner spins until it is released, so its answer can only arrive after clear() has
    // already dropped the pick; this card is built without an adviser.
    void anAnswerForAnOlderPickIsDropped() {
        std::atomic<bool> release{false};
        FineTunedRecipe part(nullptr, [&](const auto&, const auto&, const auto&) {
            while (!release) QThread::msleep(1);
            return tunedSkin();
        });
        part.start(pm::LabColor{83, 11, 17}, zornLike(), gridBest(0.03));
        part.clear();
        QVERIFY(!part.isTuning());
        // Releasing the tuner only now, and then waiting 100 ms, lets the stale answer come back;
        // the card must neither turn ready nor fill its rows from it.
        release = true;
        QTest::qWait(100);
        QVERIFY(!part.ready());
        QVERIFY(part.paints().isEmpty());
    }

    // A tuner that throws must still end the spinner and leave nothing to show.
    void aFailedTuningShowsNothing() {
        FineTunedRecipe part(nullptr, [](const auto&, const auto&, const auto&) -> pm::TunedRecipe {
            throw std::runtime_error("no weights");
        });
        part.start(pm::LabColor{50, 0, 0}, zornLike(), gridBest(0.03));
        QTRY_VERIFY(!part.isTuning());
        QVERIFY(!part.ready());
    }
};

// Runs the slots under a QCoreApplication, with no GUI application created.
QTEST_GUILESS_MAIN(FineTunedRecipeTest)
#include "fine_tuned_recipe_test.moc"
