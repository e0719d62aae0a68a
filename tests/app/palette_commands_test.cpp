// The palette commands on a real preferences file: what the builder's result
// does to the stored palettes and the selection, deleting a palette (the
// selected one too) with its notice, the name and the limit of a palette made
// from the picture, its swatches shown, and palettes imported from a file
// (a bad entry refuses the whole file and changes nothing).
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

#include "common/task_pool.h"
#include "screens/image_viewport.h"
#include "screens/palette_commands.h"
#include "screens/palette_session.h"
#include "screens/panel_presenter.h"
#include "services/palette_storage.h"
#include "services/preferences_store.h"

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;

namespace {

// Palette ids made by the commands are "custom_" followed by this value, as in
// "custom_1700000000000" below.
constexpr qint64 kNow = 1700000000000;

// A flat picture of one colour, as the viewport holds a decoded one.
void showFlatPicture(ImageViewport& viewport, QColor colour) {
    // 40 by 30 pixels at 4 bytes each: 4800 bytes are copied into the PixelBuffer with the same
    // dimensions, and the QImage is passed alongside them.
    QImage image(40, 30, QImage::Format_RGBA8888);
    image.fill(colour);
    std::vector<std::uint8_t> bytes(image.constBits(), image.constBits() + image.sizeInBytes());
    viewport.showPicture(hueloom::imaging::PixelBuffer(std::move(bytes), 40, 30), image);
}

// Names are read back from the store, in stored order, so the tests check what was saved rather
// than what the session holds in memory.
QStringList storedNames(const PaletteStorage& storage) {
    QStringList names;
    for (const auto& data : storage.loadCustomPalettes()) names.append(QString::fromStdString(data.name));
    return names;
}

}  // namespace

class PaletteCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    // _store and _storage are rebuilt in init, the others in start. _commands holds raw pointers
    // to the session, viewport and panels; it is declared last, so it is destroyed first.
    std::unique_ptr<PreferencesStore> _store;
    std::unique_ptr<PaletteStorage> _storage;
    std::unique_ptr<PaletteSession> _session;
    std::unique_ptr<ImageViewport> _viewport;
    std::unique_ptr<PanelPresenter> _panels;
    std::unique_ptr<PaletteCommands> _commands;

    // Palettes stored before the session starts, then the session and its commands.
    void start(std::vector<pm::CustomPaletteData> stored, const QString& selected = QString()) {
        // The palettes and the selection are written before the session exists, so its load()
        // finds them. Without a selected id the session uses whatever selection it picks by
        // default.
        _storage->saveCustomPalettes(stored);
        if (!selected.isEmpty()) _storage->saveSelectedPaletteId(selected);
        _session = std::make_unique<PaletteSession>();
        // No mixes are needed here: every generation fails at once.
        _session->setDependencies({_storage.get(), _dir.filePath(QStringLiteral("cache")),
                                   []() -> std::vector<std::byte> {
                                       throw std::runtime_error("no weights in this test");
                                   },
                                   {}, 0});
        // load() runs only after the dependencies are set, reading the palettes just stored.
        _session->load();
        _viewport = std::make_unique<ImageViewport>();
        _panels = std::make_unique<PanelPresenter>();
        _commands = std::make_unique<PaletteCommands>(_session.get(), _viewport.get(), _panels.get());
        // A fixed clock makes the id of a palette made from the picture known in advance.
        _commands->setClock([] { return kNow; });
    }

private slots:
    void init() {
        // _dir lives as long as the test object and is shared by every test, so the file left by
        // the previous test is removed to start each test with an empty store.
        const QString path = _dir.filePath(QStringLiteral("preferences.json"));
        QFile::remove(path);
        _store = std::make_unique<PreferencesStore>(path);
        _storage = std::make_unique<PaletteStorage>(*_store);
    }

    void cleanup() {
        // The commands go before the session they point to. Waiting for the shared pool and then
        // processing events lets any background analysis finish and deliver its result while the
        // objects still exist.
        _commands.reset();
        _session.reset();
        hueloom::TaskPool::shared().waitUntilIdle();
        QCoreApplication::processEvents();
    }

    // Each row is a finished result from the builder. A preset id only selects the preset. A known
    // custom id is selected, and with a new name it replaces that palette in place. An unknown id
    // is appended. In every row the selection is also persisted.
    void theBuildersResult_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("storedSelection");  // after the result
        QTest::addColumn<QStringList>("storedNames");
        QTest::newRow("a preset is selected and stored")
            << QStringList{"102", "129"} << "landscape" << "Landscape" << "landscape" << QStringList{"Mine"};
        QTest::newRow("an unchanged palette of the painter's is selected")
            << QStringList{"101", "504"} << "custom_1" << "Mine" << "custom_1" << QStringList{"Mine"};
        QTest::newRow("an edited palette replaces itself in place")
            << QStringList{"101", "129", "504"} << "custom_1" << "Mine Too" << "custom_1" << QStringList{"Mine Too"};
        QTest::newRow("a new palette is appended")
            << QStringList{"102", "504"} << "custom_99" << "Sunset" << "custom_99" << QStringList{"Mine", "Sunset"};
    }
    void theBuildersResult() {
        QFETCH(QStringList, codes);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, storedSelection);
        QFETCH(QStringList, storedNames);
        start({pm::CustomPaletteData::create("custom_1", "Mine", {"101", "504"})});
        QSignalSpy edited(_session.get(), &PaletteSession::selectionEdited);
        // Emitting the builder's signal by hand stands in for a finished sheet. Each result must
        // raise selectionEdited exactly once.
        emit _commands->builder()->finished(codes, id, name);
        QCOMPARE(_session->selectedPaletteId(), id);
        QCOMPARE(_session->paletteName(), name);
        QCOMPARE(::storedNames(*_storage), storedNames);
        // The palette chosen, made or edited is the one the next start opens with.
        QCOMPARE(_storage->loadSelectedPaletteId().value_or(QString()), storedSelection);
        QCOMPARE(edited.count(), 1);
        // Only the renamed row changes codes, so only it checks that the replacement's codes were
        // stored in the given order.
        if (id == "custom_1" && name == "Mine Too") {
            QCOMPARE(_storage->loadCustomPalettes()[0].paintCodes, (std::vector<std::string>{"101", "129", "504"}));
        }
    }

    void deletingThePaletteInUseFallsBackToZorn() {
        start({pm::CustomPaletteData::create("custom_1", "Mine", {"101", "504"}),
               pm::CustomPaletteData::create("custom_2", "Sunset", {"102", "504"})},
              "custom_2");
        // The stored selection custom_2 is restored on load, giving the name "Sunset".
        QCOMPARE(_session->paletteName(), QStringLiteral("Sunset"));
        QSignalSpy notices(_commands.get(), &PaletteCommands::noticeRequested);
        emit _commands->builder()->deleteRequested(QStringLiteral("custom_2"));
        // With the palette in use deleted, the selection falls back to the "zorn" preset, and the
        // notice names the deleted palette, with 3000 as its second argument.
        QCOMPARE(_session->selectedPaletteId(), QStringLiteral("zorn"));
        QCOMPARE(storedNames(*_storage), QStringList{"Mine"});
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Sunset deleted"));
        QCOMPARE(notices.at(0).at(1).toInt(), 3000);
        // Deleting another palette keeps the selection.
        QVERIFY(_session->selectPalette(QStringLiteral("earth")));
        emit _commands->builder()->deleteRequested(QStringLiteral("custom_1"));
        // A preset is selected here, so deleting the last custom palette empties storage but
        // leaves "earth" selected.
        QCOMPARE(_session->selectedPaletteId(), QStringLiteral("earth"));
        QVERIFY(storedNames(*_storage).isEmpty());
    }

    void theNameOfAPaletteFromThePicture_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        // Unlike the builder's " (n)" suffix, picture palettes are numbered "Image Palette 2",
        // "Image Palette 3". The plain name is used whenever it is free, even if "Image Palette 2"
        // exists.
        QTest::newRow("none") << QStringList{} << "Image Palette";
        QTest::newRow("the first taken") << QStringList{"Image Palette"} << "Image Palette 2";
        QTest::newRow("two taken") << QStringList{"Image Palette", "Image Palette 2"} << "Image Palette 3";
        QTest::newRow("only the second taken") << QStringList{"Image Palette 2"} << "Image Palette";
    }
    void theNameOfAPaletteFromThePicture() {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        std::vector<pm::CustomPaletteData> stored;
        // Ids are custom_1, custom_2, ... by position. Only the names matter to the naming rule.
        for (int i = 0; i < existing.size(); ++i) {
            stored.push_back(pm::CustomPaletteData::create("custom_" + std::to_string(i + 1),
                                                           existing[i].toStdString(), {"101", "504"}));
        }
        start(stored);
        QCOMPARE(_session->imagePaletteName(), expected);
    }

    void aPaletteFromThePicture() {
        start({pm::CustomPaletteData::create("custom_1", "Image Palette", {"101", "504"})});
        QSignalSpy notices(_commands.get(), &PaletteCommands::noticeRequested);
        // With no picture shown the call does nothing: no analysis starts and no notice is sent.
        _commands->analyzeImageForPalette();  // no picture: nothing
        QVERIFY(!_commands->isAnalyzing());
        QCOMPARE(notices.count(), 0);

        showFlatPicture(*_viewport, QColor(30, 60, 160));
        _commands->analyzeImageForPalette();
        // The analysis runs in the background: it is marked as running right after the call, and
        // QTRY waits for it to end.
        QVERIFY(_commands->isAnalyzing());
        QTRY_VERIFY(!_commands->isAnalyzing());
        QCOMPARE(notices.count(), 1);
        const auto stored = _storage->loadCustomPalettes();
        QCOMPARE(stored.size(), std::size_t{2});
        // The stored "Image Palette" takes the plain name, so the new one is appended as "Image
        // Palette 2" with the clock id. It also becomes the selection, in memory and on disk.
        QCOMPARE(stored[1].name, std::string("Image Palette 2"));
        QCOMPARE(stored[1].id, std::string("custom_1700000000000"));
        QCOMPARE(notices.at(0).at(0).toString(),
                 QStringLiteral("Image Palette 2 created (%1 paints)").arg(stored[1].paintCodes.size()));
        QCOMPARE(_session->selectedPaletteId(), QStringLiteral("custom_1700000000000"));
        QCOMPARE(_storage->loadSelectedPaletteId().value_or(QString()), QStringLiteral("custom_1700000000000"));
        // The proposed paints are shown over the picture, in the proposal's order.
        QVERIFY(_panels->analysisOverlayShown());
        // The overlay shows as many paints as the stored palette has.
        QCOMPARE(_panels->analysisOverlayPaints().size(), static_cast<int>(stored[1].paintCodes.size()));
    }

    void aSixthPaletteFromThePictureIsRefused() {
        std::vector<pm::CustomPaletteData> five;
        for (int i = 1; i <= 5; ++i) {
            five.push_back(pm::CustomPaletteData::create("custom_" + std::to_string(i), "P" + std::to_string(i),
                                                         {"101", "504"}));
        }
        start(five);
        showFlatPicture(*_viewport, QColor(30, 60, 160));
        QSignalSpy notices(_commands.get(), &PaletteCommands::noticeRequested);
        _commands->analyzeImageForPalette();
        // With five palettes stored the request is refused before any analysis starts, with a
        // notice whose second argument is 4000 and with storage left at five.
        QVERIFY(!_commands->isAnalyzing());
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Maximum palettes reached. Delete one first."));
        QCOMPARE(notices.at(0).at(1).toInt(), 4000);
        QCOMPARE(_storage->loadCustomPalettes().size(), std::size_t{5});
    }

    void palettesMoveThroughAFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("names");
        // The entry is valid, but its name "Mine" is already stored, so importing it must rename
        // it.
        const QByteArray good = R"({"id":"custom_5","name":"Mine","paintCodes":["102","504"],"createdAt":1})";
        QTest::newRow("two good palettes, one name taken")
            << "[" + good + "," + R"({"id":"custom_6","name":"Sky","paintCodes":["102"],"createdAt":2})" + "]"
            << "2 palettes imported" << QStringList{"Mine", "Mine (2)", "Sky"};
        // Here the second entry's paintCodes is a string, not a list; the notice counts entries
        // from 1. Every row but the first leaves only "Mine" stored: a file is taken whole or not
        // at all.
        QTest::newRow("a bad entry refuses the file")
            << "[" + good + "," + R"({"id":"custom_6","name":"Sky","paintCodes":"102","createdAt":2})" + "]"
            << "Palettes not imported: entry 2 is not a palette" << QStringList{"Mine"};
        QTest::newRow("not JSON") << QByteArray("[{") << "Palettes not imported: the file is not JSON"
                                  << QStringList{"Mine"};
        QTest::newRow("not a list") << good << "Palettes not imported: the file holds no list of palettes"
                                    << QStringList{"Mine"};
        // Five valid entries added to the one stored palette are refused with the "at most 5"
        // notice.
        QTest::newRow("too many") << "[" + good + "," + good + "," + good + "," + good + "," + good + "]"
                                  << "Palettes not imported: at most 5 palettes" << QStringList{"Mine"};
    }
    void palettesMoveThroughAFile() {
        QFETCH(QByteArray, content);
        QFETCH(QString, notice);
        QFETCH(QStringList, names);
        start({pm::CustomPaletteData::create("custom_1", "Mine", {"101", "504"})}, "custom_1");
        const QString path = _dir.filePath(QStringLiteral("palettes.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        // Imported from the builder's list: the open list follows.
        _commands->openPaletteBuilder();
        QSignalSpy notices(_commands.get(), &PaletteCommands::noticeRequested);
        _commands->importPalettes(QUrl::fromLocalFile(path));
        QCOMPARE(notices.count(), 1);
        // Only the start of the notice is compared, so text after it may vary.
        QVERIFY2(notices.at(0).at(0).toString().startsWith(notice), qPrintable(notices.at(0).at(0).toString()));
        QCOMPARE(storedNames(*_storage), names);
        QCOMPARE(_commands->builder()->customPalettes().size(), names.size());
        QVERIFY(_commands->builder()->isOpen());
        QCOMPARE(_session->selectedPaletteId(), QStringLiteral("custom_1"));
    }

    void anExportedFileImportsElsewhere() {
        start({pm::CustomPaletteData::create("custom_1", "Mine", {"101", "504"}),
               pm::CustomPaletteData::create("custom_2", "Sky", {"102", "129"})});
        const QString path = _dir.filePath(QStringLiteral("exported.json"));
        _commands->exportPalettes(QUrl::fromLocalFile(path));
        QVERIFY(QFile::exists(path));
        const auto before = _storage->loadCustomPalettes();
        // Another computer: an empty store.
        cleanup();
        init();
        start({});
        _commands->importPalettes(QUrl::fromLocalFile(path));
        const auto after = _storage->loadCustomPalettes();
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].name, before[i].name);
            QCOMPARE(after[i].paintCodes, before[i].paintCodes);
        }
    }
};

QTEST_MAIN(PaletteCommandsTest)
#include "palette_commands_test.moc"
