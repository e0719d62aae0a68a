// Notes: the colour text, the note record and its JSON form, and the storage
// that never loses stored notes it cannot read.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

#include "common/errors.h"
#include "services/color_hex.h"
#include "services/mentor_note.h"
#include "services/note_storage.h"
#include "services/notes_markdown.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

using namespace hueloom::app;

namespace {

MentorNote note(const QString& id, qint64 createdAtMs, const QString& question = QStringLiteral("Why?")) {
    // The response and the colour are always the same. The last three optional fields are left
    // empty. The question defaults to "Why?".
    return MentorNote{id, question, QStringLiteral("Because."), QStringLiteral("#FF8000"), createdAtMs, {}, {}, {}};
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // An unreadable file yields the text "<missing>", so a comparison with expected content fails
    // visibly instead of matching empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void setTimeZone(const char* zone) {
    // Setting TZ and then calling tzset makes the C library's local-time conversions use the new
    // zone at once, for the whole process.
    qputenv("TZ", zone);
    tzset();
}

}  // namespace

class NotesTest : public QObject {
    Q_OBJECT

private slots:
    // Channels run from 0 to 1 and are scaled by 255, rounded, clamped, and written as two
    // upper-case hex digits each.
    void colorToHex_data() {
        QTest::addColumn<double>("red");
        QTest::addColumn<double>("green");
        QTest::addColumn<double>("blue");
        QTest::addColumn<QString>("hex");
        // 0.5 × 255 = 127.5, which rounds up to 128, or 0x80.
        QTest::newRow("half rounds up, upper case") << 1.0 << 0.5 << 0.0 << "#FF8000";
        // 0.999 × 255 = 254.745, which rounds to 255, so the result is not truncated to FE.
        QTest::newRow("red just below 1") << 0.999 << 0.0 << 0.0 << "#FF0000";
        // -0.002 clamps to 0, giving 00, and 0.2 × 255 = 51, which is 0x33.
        QTest::newRow("slightly below 0 clamps") << -0.002 << 0.2 << 1.0 << "#0033FF";
        QTest::newRow("above 1 clamps") << 1.2 << 0.0 << 0.0 << "#FF0000";
        // 0.02 × 255 = 5.1, which becomes 5, and 0.04 × 255 = 10.2, which becomes 10 (0A). Then
        // 0.06 × 255 = 15.3 becomes 15 (0F), each padded to two digits.
        QTest::newRow("single digit padded") << 0.02 << 0.04 << 0.06 << "#050A0F";
    }
    void colorToHex() {
        QFETCH(double, red);
        QFETCH(double, green);
        QFETCH(double, blue);
        QFETCH(QString, hex);
        QCOMPARE(hueloom::app::colorToHex(red, green, blue), hex);
    }

    // The QColor overload takes 8-bit channels, so 255, 128 and 0 map directly to FF, 80 and 00.
    void colorToHexOfAnEightBitColour() { QCOMPARE(hueloom::app::colorToHex(QColor(255, 128, 0)), "#FF8000"); }

    void hexToColor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor orange(0xFF, 0x80, 0x00);
        // Exactly six hex digits are accepted in either case, with at most one '#', even in the
        // middle. Every other text falls back to kUnreadableHexGrey.
        QTest::newRow("lower case") << "#ff8000" << orange;
        QTest::newRow("no hash") << "FF8000" << orange;
        QTest::newRow("hash in the middle") << "FF#8000" << orange;
        // Three-digit shorthand is not expanded. It counts as unreadable.
        QTest::newRow("three digits") << "#F80" << kUnreadableHexGrey;
        QTest::newRow("two hashes") << "##FF8000" << kUnreadableHexGrey;
        QTest::newRow("not hex") << "#GG8000" << kUnreadableHexGrey;
        // A sign character is rejected even though a number parser might accept it.
        QTest::newRow("sign") << "+F8000" << kUnreadableHexGrey;
        QTest::newRow("empty") << "" << kUnreadableHexGrey;
        QTest::newRow("eight digits") << "#FF8000AA" << kUnreadableHexGrey;
    }
    void hexToColor() {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        const QColor parsed = hueloom::app::hexToColor(text);
        // Comparing rgba includes alpha, so the fallback grey has to match exactly, alpha
        // included.
        QCOMPARE(parsed.rgba(), color.rgba());
    }

    void noteWithoutImageWritesNullsAndNoImageKey() {
        const MentorNote plain = note(QStringLiteral("note_5"), 5);
        // Because the JSON is ordered, keys come out in a fixed order. A missing palette name and
        // recipe summary are written as null, and a missing image leaves its key out entirely.
        const nlohmann::ordered_json json = plain.toJson();
        QCOMPARE(QString::fromStdString(json.dump()),
                 QStringLiteral(R"({"id":"note_5","question":"Why?","response":"Because.","hexColor":"#FF8000",)"
                                R"("createdAt":5,"paletteName":null,"recipeSummary":null})"));
        const MentorNote back = MentorNote::fromJson(nlohmann::json::parse(json.dump()));
        // Both null and absent fields read back as empty optionals.
        QVERIFY(!back.paletteName && !back.recipeSummary && !back.imageBase64);
        QCOMPARE(back.createdAtMs, 5);
    }

    void noteWithEveryFieldSurvivesItsJsonForm() {
        // Non-ASCII text, a newline and embedded quotes must all survive being written and parsed
        // back.
        const MentorNote full{QStringLiteral("note_1741300000000"), QStringLiteral("Wie mische ich Ocker? ✓"),
                              QStringLiteral("Line one\nline \"two\""), QStringLiteral("#808080"), 1741300000000,
                              QStringLiteral("Zorn"), QStringLiteral("Titanium White 60%, Yellow Ochre 40%"),
                              QStringLiteral("/9j/4AAQ")};
        const MentorNote back = MentorNote::fromJson(nlohmann::json::parse(full.toJson().dump()));
        QCOMPARE(back.id, full.id);
        QCOMPARE(back.question, full.question);
        QCOMPARE(back.response, full.response);
        QCOMPARE(back.hexColor, full.hexColor);
        QCOMPARE(back.createdAtMs, full.createdAtMs);
        QCOMPARE(back.paletteName, full.paletteName);
        QCOMPARE(back.recipeSummary, full.recipeSummary);
        QCOMPARE(back.imageBase64, full.imageBase64);
        // When present, imageBase64 is written after recipeSummary.
        QCOMPARE(QString::fromStdString(full.toJson().dump()).indexOf("imageBase64") >
                     QString::fromStdString(full.toJson().dump()).indexOf("recipeSummary"),
                 true);
    }

    // Each row breaks one rule: the root is not an object, or a required field is missing or of
    // the wrong type, or createdAt is not a whole number, or an optional field has a type other
    // than string or null.
    void unreadableNoteObjectsFail_data() {
        QTest::addColumn<QString>("json");
        const QString base = QStringLiteral(R"("question":"q","response":"r","hexColor":"#000000","createdAt":1)");
        QTest::newRow("not an object") << "[1]";
        QTest::newRow("missing id") << "{" + base + "}";
        QTest::newRow("id is a number") << R"({"id":7,)" + base + "}";
        QTest::newRow("createdAt is text")
            << R"({"id":"n","question":"q","response":"r","hexColor":"#000000","createdAt":"1"})";
        QTest::newRow("createdAt has a fraction")
            << R"({"id":"n","question":"q","response":"r","hexColor":"#000000","createdAt":1.5})";
        QTest::newRow("createdAt missing") << R"({"id":"n","question":"q","response":"r","hexColor":"#000000"})";
        QTest::newRow("paletteName is a number") << R"({"id":"n",)" + base + R"(,"paletteName":3})";
        // false is not accepted in place of a missing or null image.
        QTest::newRow("image is false") << R"({"id":"n",)" + base + R"(,"imageBase64":false})";
    }
    void unreadableNoteObjectsFail() {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(hueloom::FormatError, MentorNote::fromJson(nlohmann::json::parse(json.toStdString())));
    }

    void notesWithTheSameIdAreEqual() {
        // Equality looks only at the id. Differing times and questions still compare equal.
        QVERIFY(note(QStringLiteral("note_1"), 1, QStringLiteral("a")) == note(QStringLiteral("note_1"), 2, QStringLiteral("b")));
        QVERIFY(!(note(QStringLiteral("note_1"), 1) == note(QStringLiteral("note_2"), 1)));
    }

    void describeNamesTheIdAndTheQuestionLength() {
        // "Four" is 4 characters long, so the description counts the characters of the question.
        QCOMPARE(note(QStringLiteral("note_9"), 9, QStringLiteral("Four")).describe(), "MentorNote(note_9, 4 chars)");
    }

    void createStampsTheIdWithTheCreationTime() {
        const MentorNote made = MentorNote::create(QStringLiteral("#123456"), QStringLiteral("q"), QStringLiteral("r"));
        QCOMPARE(made.id, QStringLiteral("note_") + QString::number(made.createdAtMs));
        // The time must be within a minute of now, which allows for a slow run while still proving
        // that the current time is used.
        QVERIFY(qAbs(made.createdAtMs - QDateTime::currentMSecsSinceEpoch()) < 60'000);
    }

    void sortKeepsNewestFirstAndTiesInOrder() {
        // Sorting is by createdAtMs, newest first. Equal times keep their input order: b(3) and
        // d(2) come first, then a and c, both at 1, in the order given.
        std::vector<MentorNote> notes{note("a", 1), note("b", 3), note("c", 1), note("d", 2)};
        sortNewestFirst(notes);
        QStringList ids;
        for (const MentorNote& n : notes) ids << n.id;
        QCOMPARE(ids, QStringList({"b", "d", "a", "c"}));
    }

    void dateForm_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        // Dates are formatted in the local zone given by TZ.
        QTest::newRow("epoch in UTC") << QByteArray("UTC") << qint64(0) << "Jan 1, 1970";
        // Epoch 0 is 19:00 on the previous day in New York, so the date falls back into 1969.
        QTest::newRow("epoch west of UTC") << QByteArray("America/New_York") << qint64(0) << "Dec 31, 1969";
        // The day is written as 7, not 07.
        QTest::newRow("no leading zero") << QByteArray("UTC") << qint64(1741305600000) << "Mar 7, 2025";
    }
    void dateForm() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        const QByteArray before = qgetenv("TZ");
        setTimeZone(zone.constData());
        const QString formatted = formatNoteDate(ms);
        // TZ is restored after formatting. If it was unset before, it is set to "UTC" rather than
        // removed.
        setTimeZone(before.isEmpty() ? "UTC" : before.constData());
        QCOMPARE(formatted, text);
    }

    void savedNotesReadBackInOrder() {
        QTemporaryDir dir;
        PreferencesStore store(dir.filePath(QStringLiteral("preferences.json")));
        NoteStorage storage(store);
        QVERIFY(storage.readNotes().empty());
        // The notes are saved in the order given and read back through a second store opened on
        // the same file.
        storage.saveNotes({note("note_3", 3), note("note_9", 9)});
        PreferencesStore reopened(dir.filePath(QStringLiteral("preferences.json")));
        const NotesLoad load = NoteStorage(reopened).loadNotes();
        QVERIFY(!load.unreadable);
        QCOMPARE(load.notes.size(), std::size_t(2));
        // Reading does not re-sort, so note_3 comes back before the newer note_9.
        QCOMPARE(load.notes[0].id, "note_3");
        QCOMPARE(load.notes[1].id, "note_9");
    }

    void unreadableNotesAreKeptAsideAndReportedOnce_data() {
        QTest::addColumn<QString>("stored");
        // Truncated JSON, an object instead of a list, and a list holding one bad element each
        // make the whole stored value unreadable.
        QTest::newRow("not JSON") << "[{\"id\": \"note_1\", \"question\": ";
        QTest::newRow("an object, not a list") << R"({"id":"note_1"})";
        QTest::newRow("one bad note among good ones")
            << R"([{"id":"note_1","question":"q","response":"r","hexColor":"#000000","createdAt":1},{"id":2}])";
    }
    void unreadableNotesAreKeptAsideAndReportedOnce() {
        QFETCH(QString, stored);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        PreferencesStore store(path);
        store.setString(prefs::kMentorNotes, stored);
        NoteStorage storage(store);
        // readNotes only throws. It neither moves nor clears the stored text.
        QVERIFY_THROWS_EXCEPTION(hueloom::FormatError, storage.readNotes());
        QCOMPARE(store.getString(prefs::kMentorNotes), stored);  // a plain read changes nothing

        // loadNotes reports the value as unreadable, returns no notes, and copies the raw text
        // into a file in the same directory as the preferences file.
        const NotesLoad first = storage.loadNotes();
        QVERIFY(first.unreadable);
        QVERIFY(first.notes.empty());
        QVERIFY(!first.keptAsidePath.isEmpty());
        QCOMPARE(QFileInfo(first.keptAsidePath).absolutePath(), QFileInfo(path).absolutePath());
        QCOMPARE(QString::fromUtf8(readAll(first.keptAsidePath)), stored);

        // The next start finds a fresh list and says nothing more.
        PreferencesStore reopened(path);
        // A store reopened after the kept-aside load finds a readable, fresh list and reports
        // nothing unreadable.
        NoteStorage again(reopened);
        const NotesLoad second = again.loadNotes();
        QVERIFY(!second.unreadable);
        again.saveNotes({note("note_4", 4)});
        QCOMPARE(again.readNotes().size(), std::size_t(1));
        // Later saves leave the kept-aside copy unchanged.
        QCOMPARE(QString::fromUtf8(readAll(first.keptAsidePath)), stored);
    }

    void notesThatCannotBeKeptAsideAreNeverOverwritten() {
        QTemporaryDir dir;
        PreferencesStore store(dir.filePath(QStringLiteral("preferences.json")));
        const QString stored = QStringLiteral("my notes, damaged");
        store.setString(prefs::kMentorNotes, stored);
        // A plain file is created here, so the kept-aside path below, which points inside it, can
        // never be created.
        QFile blocker(dir.filePath(QStringLiteral("a-file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The second argument is where unreadable notes are to be kept aside.
        NoteStorage storage(store, dir.filePath(QStringLiteral("a-file/inside")));

        const NotesLoad load = storage.loadNotes();
        // Since the copy could not be made, no path is returned and saving is blocked.
        QVERIFY(load.unreadable);
        QVERIFY(load.keptAsidePath.isEmpty());
        QVERIFY(storage.savingBlocked());
        storage.saveNotes({note("note_1", 1)});
        // The blocked save leaves the damaged stored text exactly as it was.
        QCOMPARE(store.getString(prefs::kMentorNotes), stored);
    }

    void exportWritesMarkdownAndPicturesBesideIt() {
        const QByteArray jpeg("\xFF\xD8\xFF\xE0 not really a picture \xFF\xD9", 28);
        MentorNote critique{QStringLiteral("note_2"), QStringLiteral("Painting Critique"), QStringLiteral("Strong values.\n"),
                            QStringLiteral("#808080"), 86'400'000, {}, {}, QString::fromLatin1(jpeg.toBase64())};
        MentorNote answer{QStringLiteral("note_1"), QStringLiteral("Why # so muddy?"), QStringLiteral("Too many paints."),
                          QStringLiteral("#FF8000"), 0, QStringLiteral("Zorn"),
                          QStringLiteral("Yellow Ochre 60%, Ivory Black 40%"), {}};
        const QByteArray before = qgetenv("TZ");
        // Export dates are formatted in local time, so UTC is set to fix them. 86,400,000 ms is
        // one day, which gives Jan 2, 1970.
        setTimeZone("UTC");
        const NotesExport content = notesAsMarkdown({critique, answer});
        setTimeZone(before.isEmpty() ? "UTC" : before.constData());
        // Notes keep their input order. A '#' in a heading is escaped. The image link is named
        // after the note id. Palette and recipe lines appear only when those fields are set.
        QCOMPARE(content.markdown,
                 QStringLiteral("# Hueloom notes\n"
                                "\n## Painting Critique\n\n- Colour: #808080\n- Date: Jan 2, 1970\n"
                                "\n![Painting](note_2.jpg)\n\nStrong values.\n"
                                "\n## Why \\# so muddy?\n\n- Colour: #FF8000\n- Date: Jan 1, 1970\n- Palette: Zorn\n"
                                "- Recipe: Yellow Ochre 60%, Ivory Black 40%\n\nToo many paints.\n"));
        // Only the note that has an image produces a file. Its name and decoded bytes are returned
        // alongside the markdown.
        QCOMPARE(content.images.size(), std::size_t(1));
        QCOMPARE(content.images[0].first, "note_2.jpg");
        QCOMPARE(content.images[0].second, jpeg);

        QTemporaryDir dir;
        // The nested directory does not exist yet, so writeNotesExport has to create it. It
        // returns the path of the markdown file, and the picture is written beside that file.
        const QString path = writeNotesExport(content, dir.filePath(QStringLiteral("export/inner")));
        QCOMPARE(QString::fromUtf8(readAll(path)), content.markdown);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("export/inner/note_2.jpg"))), jpeg);
    }
};

// No GUI application object is created. QColor is used only as a value type.
QTEST_GUILESS_MAIN(NotesTest)
#include "notes_test.moc"
