// The palette builder's rules on the shipped catalogue: the name a palette is
// saved under, the 15-paint limit, when a palette can be made, the codes
// coming back in family display order, the search, edit mode, and the
// palette list (loading a preset or a palette of the painter's, editing,
// deleting, a preset edited as a palette of one's own).
#include <QSignalSpy>
#include <QTest>

#include "palette_mixer/paint_data.h"
#include "screens/palette_builder_model.h"

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;

namespace {

// A fixed clock reading given to the builder through setClock, so a palette it creates gets a
// predictable id: the tests below expect "custom_1700000000123".
constexpr qint64 kNow = 1700000000123;

// Fifteen distinct catalogue codes, then a sixteenth.
QStringList catalogueCodes(int count) {
    QStringList codes;
    // Walks the catalogue in its stored order and breaks once count codes are collected. A
    // catalogue shorter than count yields all of its codes, so indexing codes[15] below needs at
    // least sixteen paints.
    for (const auto& paint : pm::PaintData::load().paints()) {
        if (codes.size() == count) break;
        codes.append(QString::fromStdString(paint.code));
    }
    return codes;
}

// Inputs for a new palette: no existingId is set, so the builder opens outside edit mode. "Zorn"
// is both the current name and a taken one, which is why saving under "Zorn" resolves to "Zorn
// (2)". The one palette of the painter's, custom_7 named "Mine", stores 504 before 102, an order
// the edit tests look for.
PaletteBuilderInputs newPaletteInputs() {
    PaletteBuilderInputs inputs;
    inputs.currentName = QStringLiteral("Zorn");
    inputs.existingNames = {QStringLiteral("Zorn"), QStringLiteral("Earth"), QStringLiteral("Mine")};
    inputs.currentCodes = {"101", "119", "504", "129"};
    inputs.customPalettes = {pm::CustomPaletteData::create("custom_7", "Mine", {"504", "102"})};
    return inputs;
}

// Returns the position in kColorFamilies of the first family that lists the code, or -1 if no
// family lists it. byFamily().at throws for a family with no entry. Codes come back in display
// order when these indexes never decrease.
int familyIndexOf(const pm::PaintData& data, const std::string& code) {
    for (std::size_t i = 0; i < pm::kColorFamilies.size(); ++i) {
        for (const auto& paint : data.byFamily().at(pm::kColorFamilies[i])) {
            if (paint.code == code) return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

class PaletteBuilderModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PaletteBuilderModel> openBuilder(PaletteBuilderInputs inputs) {
        // The clock is set before open so every id the builder makes in a test is "custom_"
        // followed by kNow.
        auto builder = std::make_unique<PaletteBuilderModel>();
        builder->setClock([] { return kNow; });
        builder->open(std::move(inputs));
        return builder;
    }

private slots:
    // Rules shown by the rows: the typed text is trimmed; blank text becomes "Custom Palette"; a
    // taken name gets " (n)" with the lowest free n from 2, so {"Zorn", "Zorn (3)"} gives "Zorn
    // (2)". The reference name is exempt only in edit mode: "Mine" editing "Mine" stays "Mine",
    // but a new palette typed "Zorn" while "Zorn" is the reference still becomes "Zorn (2)".
    void theNameAPaletteIsSavedUnder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        const QStringList zorn{"Zorn"};
        QTest::newRow("a free name") << "Sunset" << false << "" << zorn << "Sunset";
        QTest::newRow("white space trimmed") << "  Sunset \t" << false << "" << zorn << "Sunset";
        QTest::newRow("taken once") << "Zorn" << false << "" << zorn << "Zorn (2)";
        QTest::newRow("taken twice") << "Zorn" << false << "" << QStringList{"Zorn", "Zorn (2)"} << "Zorn (3)";
        QTest::newRow("a gap is filled") << "Zorn" << false << "" << QStringList{"Zorn", "Zorn (3)"} << "Zorn (2)";
        QTest::newRow("empty") << "" << false << "" << zorn << "Custom Palette";
        QTest::newRow("blank, default taken") << "   " << false << "" << QStringList{"Custom Palette"}
                                               << "Custom Palette (2)";
        QTest::newRow("edit mode keeps its own name") << "Mine" << true << "Mine" << QStringList{"Zorn", "Mine"}
                                                      << "Mine";
        QTest::newRow("edit mode renamed to a taken name") << "Zorn" << true << "Mine"
                                                           << QStringList{"Zorn", "Mine"} << "Zorn (2)";
        QTest::newRow("a new palette named like the selected one") << "Zorn" << false << "Zorn" << zorn << "Zorn (2)";
    }
    void theNameAPaletteIsSavedUnder() {
        QFETCH(QString, typed);
        QFETCH(bool, editMode);
        QFETCH(QString, reference);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QCOMPARE(PaletteBuilderModel::resolveName(typed, editMode, reference, existing), expected);
    }

    void theSixteenthPaintIsNotTaken() {
        PaletteBuilderInputs inputs = newPaletteInputs();
        // The four Zorn codes are dropped so the count starts at zero. Otherwise they would take
        // four of the fifteen places.
        inputs.currentCodes.clear();
        auto builder = openBuilder(inputs);
        const QStringList codes = catalogueCodes(16);
        for (int i = 0; i < 15; ++i) builder->toggle(codes[i]);
        QCOMPARE(builder->selectedCount(), 15);
        QVERIFY(builder->atLimit());
        // The spy starts only after the limit is reached, so it counts only what the refused
        // sixteenth toggle emits: nothing.
        QSignalSpy changed(builder.get(), &PaletteBuilderModel::changed);
        builder->toggle(codes[15]);
        QCOMPARE(builder->selectedCount(), 15);
        QCOMPARE(changed.count(), 0);
        QVERIFY(std::find(builder->selection().begin(), builder->selection().end(), codes[15].toStdString()) ==
                builder->selection().end());
        // Taking one away makes room again.
        builder->toggle(codes[0]);
        QVERIFY(!builder->atLimit());
        builder->toggle(codes[15]);
        QCOMPARE(builder->selectedCount(), 15);
        // After one paint is removed and another is added, the new one is last in selectedPaints,
        // so that list follows the order of tapping here, not display order.
        QCOMPARE(builder->selectedPaints().last().toMap().value("code").toString(), codes[15]);
    }

    void aPaletteNeedsTwoPaints() {
        PaletteBuilderInputs inputs = newPaletteInputs();
        // A single paint: canCreate is false, and submitWithName emits no finished signal while it
        // stays false.
        inputs.currentCodes = {"504"};
        auto builder = openBuilder(inputs);
        QVERIFY(!builder->canCreate());
        QSignalSpy finished(builder.get(), &PaletteBuilderModel::finished);
        builder->submitWithName(QStringLiteral("One"));
        QCOMPARE(finished.count(), 0);
        builder->toggle(QStringLiteral("129"));
        QVERIFY(builder->canCreate());
        // clearAll empties the whole selection in one call, taking canCreate back to false.
        builder->clearAll();
        QCOMPARE(builder->selectedCount(), 0);
        QVERIFY(!builder->canCreate());
    }

    void aNewPaletteComesBackInDisplayOrder() {
        PaletteBuilderInputs inputs = newPaletteInputs();
        inputs.currentCodes.clear();
        auto builder = openBuilder(inputs);
        // With no existingId the sheet is in create mode: a load-or-create title and an empty name
        // field.
        QVERIFY(!builder->editMode());
        QCOMPARE(builder->title(), QStringLiteral("Load or Create New Palette"));
        QVERIFY(builder->nameText().isEmpty());
        // Tapped red, black, white, yellow.
        for (const char* code : {"504", "129", "102", "401"}) builder->toggle(QString::fromLatin1(code));
        QSignalSpy finished(builder.get(), &PaletteBuilderModel::finished);
        // Outside edit mode, submit alone emits nothing. Only submitWithName finishes, with the
        // signal's arguments in the order codes, id, name.
        builder->submit();  // without edit mode the sheet asks for a name first
        QCOMPARE(finished.count(), 0);
        builder->submitWithName(QStringLiteral("Zorn"));
        QCOMPARE(finished.count(), 1);
        const QStringList codes = finished.at(0).at(0).toStringList();
        QCOMPARE(codes.size(), 4);
        const auto data = pm::PaintData::load();
        // The tap order was red, black, white, yellow. The result must be sorted by family, so
        // each code's family index is at most the next one's.
        for (int i = 1; i < codes.size(); ++i) {
            QVERIFY2(familyIndexOf(data, codes[i - 1].toStdString()) <= familyIndexOf(data, codes[i].toStdString()),
                     qPrintable(codes.join(',')));
        }
        QCOMPARE(codes.first(), QStringLiteral("102"));  // the white leads
        QCOMPARE(codes.last(), QStringLiteral("504"));   // the red comes after the yellow
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("custom_%1").arg(kNow));
        // "Zorn" is among existingNames, so the typed name is saved as "Zorn (2)", as resolveName
        // gives.
        QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("Zorn (2)"));
        QVERIFY(!builder->isOpen());
    }

    void editingThePaintersOwnPalette() {
        PaletteBuilderInputs inputs = newPaletteInputs();
        inputs.currentName = QStringLiteral("Mine");
        inputs.currentCodes = {"504", "102"};
        // Setting existingId is what puts the builder in edit mode, with the current name
        // prefilled.
        inputs.existingId = QStringLiteral("custom_7");
        auto builder = openBuilder(inputs);
        QVERIFY(builder->editMode());
        QCOMPARE(builder->title(), QStringLiteral("Edit Palette"));
        QCOMPARE(builder->nameText(), QStringLiteral("Mine"));
        builder->toggle(QStringLiteral("129"));
        QSignalSpy finished(builder.get(), &PaletteBuilderModel::finished);
        builder->submit();
        QCOMPARE(finished.count(), 1);
        // The stored order 504, 102 plus the tapped 129 comes back sorted by family as 102, 129,
        // 504. The id and name stay the same, and "Mine" is not suffixed although it is among
        // existingNames.
        QCOMPARE(finished.at(0).at(0).toStringList(), (QStringList{"102", "129", "504"}));
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("custom_7"));
        QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("Mine"));
    }

    void theSearchShowsMatchingPaintsOnly() {
        auto builder = openBuilder(newPaletteInputs());
        const int allFamilies = static_cast<int>(builder->families().size());
        QCOMPARE(allFamilies, static_cast<int>(pm::kColorFamilies.size()));
        // Mixed case "CaD" must match names containing "cad", so the match ignores case. Each
        // family left shown must hold at least one matching paint.
        builder->setSearchQuery(QStringLiteral("CaD"));
        int shown = 0;
        QStringList labels;
        for (const QVariant& family : builder->families()) {
            labels.append(family.toMap().value("label").toString());
            const QVariantList paints = family.toMap().value("paints").toList();
            QVERIFY(!paints.isEmpty());
            for (const QVariant& paint : paints) {
                QVERIFY2(paint.toMap().value("name").toString().toLower().contains("cad"),
                         qPrintable(paint.toMap().value("name").toString()));
                ++shown;
            }
        }
        // The expected count is recomputed from the catalogue with the same lowercase substring
        // test, so a name matched twice or missed fails the comparison.
        int expected = 0;
        for (const auto& paint : pm::PaintData::load().paints()) {
            if (QString::fromStdString(paint.name).toLower().contains("cad")) ++expected;
        }
        QCOMPARE(shown, expected);
        QVERIFY(builder->families().size() < allFamilies);
        QVERIFY(!labels.contains(QStringLiteral("Whites")));
        // The search never narrows what is saved.
        builder->setSearchQuery(QStringLiteral("zzz"));
        QVERIFY(builder->families().isEmpty());
        QCOMPARE(builder->selectedCount(), 4);
    }

    void thePaletteList() {
        auto builder = openBuilder(newPaletteInputs());
        QCOMPARE(builder->customPalettes().size(), 1);
        // Each entry in the list carries a "count" of its paints: 2 for "Mine".
        QCOMPARE(builder->customPalettes()[0].toMap().value("count").toInt(), 2);
        QCOMPARE(builder->presets().size(), static_cast<int>(pm::palettePresets().size()));

        // A preset loaded: its codes in display order, its id and name.
        QSignalSpy finished(builder.get(), &PaletteBuilderModel::finished);
        // Loading a preset finishes at once, with no name step: 8 codes, white 102 first, and the
        // preset's own id and name.
        builder->loadPalette(QStringLiteral("landscape"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("landscape"));
        QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("Landscape"));
        QCOMPARE(finished.at(0).at(0).toStringList().size(), 8);
        QCOMPARE(finished.at(0).at(0).toStringList().first(), QStringLiteral("102"));

        // "Edit" on the painter's palette: edit mode, its stored order and name.
        builder = openBuilder(newPaletteInputs());
        // Editing from the list switches to edit mode. selection() keeps the stored order 504,
        // 102; sorting happens only in the finished result.
        builder->editCustomPalette(QStringLiteral("custom_7"));
        QVERIFY(builder->editMode());
        QCOMPARE(builder->nameText(), QStringLiteral("Mine"));
        QCOMPARE(builder->selection(), (std::vector<std::string>{"504", "102"}));
        QSignalSpy saved(builder.get(), &PaletteBuilderModel::finished);
        // In edit mode submit finishes directly, keeping the palette's id and name.
        builder->submit();
        QCOMPARE(saved.at(0).at(1).toString(), QStringLiteral("custom_7"));
        QCOMPARE(saved.at(0).at(2).toString(), QStringLiteral("Mine"));

        // "Delete": reported, gone from the list, the sheet still open.
        builder = openBuilder(newPaletteInputs());
        QSignalSpy deleted(builder.get(), &PaletteBuilderModel::deleteRequested);
        // Delete reports the id through deleteRequested and removes the entry from the builder's
        // own list, leaving the sheet open.
        builder->deleteCustomPalette(QStringLiteral("custom_7"));
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.at(0).at(0).toString(), QStringLiteral("custom_7"));
        QVERIFY(builder->customPalettes().isEmpty());
        QVERIFY(builder->isOpen());
        // The id is already gone from the list, so a second delete emits nothing more.
        builder->deleteCustomPalette(QStringLiteral("custom_7"));
        QCOMPARE(deleted.count(), 1);

        // A preset edited as one's own: a new palette under "<name> (Custom)".
        builder->editPresetAsCustom(QStringLiteral("earth"));
        // A preset taken as one's own is a new palette, not an edit. Its name is "<preset name>
        // (Custom)", its 10 paints are preselected, and saving it gets a fresh clock-based id.
        QVERIFY(!builder->editMode());
        QCOMPARE(builder->nameText(), QStringLiteral("Earth (Custom)"));
        QCOMPARE(builder->selectedCount(), 10);
        QSignalSpy created(builder.get(), &PaletteBuilderModel::finished);
        builder->submitWithName(builder->nameText());
        QCOMPARE(created.at(0).at(1).toString(), QStringLiteral("custom_%1").arg(kNow));
        QCOMPARE(created.at(0).at(2).toString(), QStringLiteral("Earth (Custom)"));
    }

    void dismissingReturnsNothing() {
        auto builder = openBuilder(newPaletteInputs());
        QSignalSpy finished(builder.get(), &PaletteBuilderModel::finished);
        QSignalSpy dismissed(builder.get(), &PaletteBuilderModel::dismissed);
        builder->setSearchQuery(QStringLiteral("red"));
        // Dismissing emits dismissed, not finished, closes the sheet and clears the search typed
        // before it.
        builder->dismiss();
        QCOMPARE(finished.count(), 0);
        QCOMPARE(dismissed.count(), 1);
        QVERIFY(!builder->isOpen());
        QVERIFY(builder->searchQuery().isEmpty());
    }
};

QTEST_MAIN(PaletteBuilderModelTest)
#include "palette_builder_model_test.moc"
