// The main screen's mentor and notes: the context sent with a question, the
// chat against a real streaming server on loopback, saving answers and
// critiques as notes, deleting with both kinds of undo, and the notes of the
// picked colour.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "palette_mixer/paint_catalog.h"
#include "scripted_http_server.h"
#include "web_service_test_config.h"
#include "screens/mentor_commands.h"
#include "screens/mentor_context.h"
#include "screens/palette_session.h"
#include "screens/panel_presenter.h"
#include "screens/recipe_list_model.h"
#include "screens/screen_settings.h"
#include "services/mentor_service.h"
#include "services/note_storage.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;
using hueloom::testing::configFor;
using hueloom::testing::HttpResponse;
using hueloom::testing::ScriptedHttpServer;

namespace {

// The same data line as the client test builds, but from std::string so nlohmann dumps can be
// passed in.
QByteArray line(const std::string& json) { return QByteArray("data: ") + QByteArray::fromStdString(json) + '\n'; }

// A recipe of two paints, one the catalogue knows and one it does not, at a distance of 0.0123.
pm::ColorMatch twoPaintMatch() {
    pm::ColorMatch match;
    match.mixedColor.hex = "#FF8000";
    // The catalogue knows "102", and the context tests expect its full name; "999" is unknown and
    // shows up under its id.
    match.mixedColor.mix = {{"102", 60}, {"999", 40}};
    // The context tests expect this distance to appear as dE "0.012", three decimals.
    match.distance = 0.0123;
    match.score = 0.0123;
    return match;
}

MentorNote storedNote(const QString& id, qint64 ms, const QString& hex, const QString& response = QStringLiteral("r")) {
    // ms sets the note's place in the list: in these tests rows run from the largest ms to the
    // smallest.
    return MentorNote{id, QStringLiteral("q"), response, hex, ms, {}, {}, {}};
}

QStringList idsOf(const NotesBook& notes) {
    QStringList ids;
    for (const MentorNote& note : notes.notes()) ids << note.id;
    return ids;
}

// The main screen's parts that the mentor reads, a store, and a streaming service.
struct Screen {
    // Declared before the store, so the store is gone before the directory and its preferences
    // file are removed.
    QTemporaryDir dir;
    std::unique_ptr<PreferencesStore> store;
    ScriptedHttpServer server;
    QNetworkAccessManager network;
    std::unique_ptr<MentorService> service;
    RecipeListModel recipes;
    PaletteSession palette;
    ScreenSettings settings;
    PanelPresenter panels;
    std::unique_ptr<MentorCommands> commands;
    // Answers handed out one per request, oldest first; once it is empty the answer is empty text.
    QStringList answers{QStringLiteral("Add a touch of ochre.")};

    explicit Screen(int undoMs = NotesBook::kInlineUndoMs) {
        store = std::make_unique<PreferencesStore>(dir.filePath(QStringLiteral("preferences.json")));
        if (!server.start()) qFatal("no loopback port");
        server.setHandler([this](const hueloom::testing::HttpRequest&) {
            HttpResponse response{200, {}, "text/event-stream"};
            // The handler is called for each request, so every request uses up one queued answer.
            const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
            // Two pieces, so the answer arrives in parts.
            const qsizetype half = answer.size() / 2;
            // Dumping through nlohmann escapes the text; the second piece also carries the done
            // line.
            response.pieces = {line(nlohmann::json({{"text", answer.left(half).toStdString()}}).dump()),
                               line(nlohmann::json({{"text", answer.mid(half).toStdString()}}).dump()) +
                                   line(R"({"done":true})")};
            return response;
        });
        service = std::make_unique<MentorService>(configFor(server.baseUrl()), network,
                                                  [] { return std::optional<QString>(QStringLiteral("tok")); });
        // The settings need the store before the commands read them.
        settings.setStore(store.get());
        commands = std::make_unique<MentorCommands>(&recipes, &palette, &settings, &panels);
        // Only the mentor service is wired up; the other two slots stay null.
        commands->setServices({service.get(), nullptr, nullptr});
        // undoMs sets how long an inline delete can be undone.
        commands->loadNotes(store.get(), undoMs);
    }

    void pick(const QColor& color, bool withRecipe = true) {
        recipes.startCalculation(color);
        // Without a recipe only the colour is picked, with no match shown.
        if (withRecipe) recipes.showResult({twoPaintMatch()}, 0, pm::PaintCatalog::loadEmbedded());
    }

    MentorSession& mentor() { return *commands->session(); }
    NotesBook& notes() { return *commands->notes(); }

    // Asks and waits until the answer is in.
    bool ask(const QString& question) {
        const int before = mentor().messageCount();
        mentor().sendQuestion(question);
        // A finished exchange adds two messages, question and answer; an error adds only the
        // question, so the wait then times out and this returns false.
        return QTest::qWaitFor([&] { return !mentor().isStreaming() && mentor().messageCount() == before + 2; }, 10000);
    }

    // Reads the notes back from the store, so tests check what was persisted, not just the
    // in-memory list.
    std::vector<MentorNote> stored() const { return NoteStorage(*store).readNotes(); }
};

}  // namespace

class MentorCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void contextOfAnOrangePickWithATwoPaintRecipe() {
        Screen screen;
        screen.settings.setFleshFocusEnabled(true);
        screen.pick(QColor(255, 128, 0));
        // Keys come in a fixed order: hex, recipe (binary for two paints, dE to three decimals,
        // paints by catalogue name or id), fleshFocus from the settings, and entryPoint last.
        QCOMPARE(QString::fromStdString(screen.commands->buildMentorContext().dump()),
                 QStringLiteral(R"({"hex":"#FF8000","recipe":{"mixType":"binary","dE":"0.012","paints":[)"
                                R"j({"name":"Titanium White No.2 (Linseed Oil)","percent":60},{"name":"999","percent":40}]},)j"
                                R"("fleshFocus":true,"entryPoint":"mentor_icon"})"));
    }

    void contextWithoutAPickHoldsOnlyTheEntryPoint() {
        Screen screen;
        // With no pick only the entry point is sent, with no hex or recipe.
        QCOMPARE(QString::fromStdString(screen.commands->buildMentorContext().dump()),
                 QStringLiteral(R"({"entryPoint":"mentor_icon"})"));
    }

    void contextKeysKeepTheirOrderWithEverythingPresent() {
        pm::ColorMatch match = twoPaintMatch();
        // "119" is the catalogue's Yellow Ochre; three paints make the mix ternary.
        match.mixedColor.mix = {{"119", 50}, {"102", 30}, {"999", 20}};
        MentorContextInputs inputs;
        inputs.pickedColor = QColor(1, 2, 3);
        inputs.paletteNames = std::vector<std::string>{"Yellow Ochre", "Ivory Black"};
        inputs.shownMatch = &match;
        inputs.fleshFocus = true;
        inputs.landscapeFocus = true;
        // Every input present shows the full order: hex, palette, recipe, fleshFocus,
        // landscapeFocus, entryPoint.
        QCOMPARE(QString::fromStdString(buildMentorContext(inputs, pm::PaintCatalog::loadEmbedded()).dump()),
                 QStringLiteral(R"({"hex":"#010203","palette":["Yellow Ochre","Ivory Black"],)"
                                R"("recipe":{"mixType":"ternary","dE":"0.012","paints":[{"name":"Yellow Ochre","percent":50},)"
                                R"j({"name":"Titanium White No.2 (Linseed Oil)","percent":30},{"name":"999","percent":20}]},)j"
                                R"("fleshFocus":true,"landscapeFocus":true,"entryPoint":"mentor_icon"})"));
        inputs.pickedColor.reset();
        inputs.shownMatch = nullptr;
        inputs.fleshFocus = inputs.landscapeFocus = false;
        // Focus flags that are false are left out rather than written as false; an empty catalogue
        // does no harm with no recipe to name.
        QCOMPARE(QString::fromStdString(buildMentorContext(inputs, {}).dump()),
                 QStringLiteral(R"({"palette":["Yellow Ochre","Ivory Black"],"entryPoint":"mentor_icon"})"));
    }

    void mixTypeByPaintCount_data() {
        QTest::addColumn<int>("paints");
        QTest::addColumn<QString>("type");
        // One paint is still called binary, as is two.
        QTest::newRow("one") << 1 << "binary";
        QTest::newRow("two") << 2 << "binary";
        QTest::newRow("three") << 3 << "ternary";
        QTest::newRow("four") << 4 << "quaternary";
    }
    void mixTypeByPaintCount() {
        QFETCH(int, paints);
        QFETCH(QString, type);
        QCOMPARE(QString::fromStdString(mixTypeOf(static_cast<std::size_t>(paints))), type);
    }

    void questionsCarryTheContextAndTheConversation() {
        Screen screen;
        screen.answers << QStringLiteral("Darker: burnt umber.");
        screen.pick(QColor(255, 128, 0));
        // The spaces around the question are trimmed before sending.
        QVERIFY(screen.ask(QStringLiteral("  How can I improve this mix?  ")));
        QVERIFY(screen.ask(QStringLiteral("And darker?")));
        QCOMPARE(screen.server.requests().size(), 2);
        const auto first = nlohmann::json::parse(screen.server.requests()[0].body.toStdString());
        QCOMPARE(first.value("question", ""), std::string("How can I improve this mix?"));
        QCOMPARE(first["context"].value("hex", ""), std::string("#FF8000"));
        const auto second = nlohmann::json::parse(screen.server.requests()[1].body.toStdString());
        // The follow-up sends the whole conversation instead: question, answer and the new
        // question, three messages.
        QVERIFY(!second.contains("question"));
        QCOMPARE(second["messages"].size(), std::size_t(3));
        QCOMPARE(second["messages"][1].value("content", ""), std::string("Add a touch of ochre."));
        // The chat model holds both questions and both answers.
        QCOMPARE(screen.mentor().chat()->rowCount(), 4);
        QCOMPARE(screen.mentor().chat()->index(3).data(MentorChatModel::ContentRole).toString(),
                 "Darker: burnt umber.");
    }

    void sendingFollowsTheTrimmedTextAndTheStream_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sendable");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only spaces") << "   \n " << false;
        QTest::newRow("a question") << " Why? " << true;
    }
    void sendingFollowsTheTrimmedTextAndTheStream() {
        QFETCH(QString, text);
        QFETCH(bool, sendable);
        Screen screen;
        // canSend goes by the trimmed text: empty or whitespace-only text cannot be sent.
        QCOMPARE(screen.mentor().canSend(text), sendable);
        screen.mentor().sendQuestion(text);
        // Text that cannot be sent adds no message and starts no exchange.
        QCOMPARE(screen.mentor().messageCount(), sendable ? 1 : 0);
        // While the answer arrives nothing more can be sent and no critique started.
        QCOMPARE(screen.mentor().isStreaming(), sendable);
        QCOMPARE(screen.mentor().canSend(QStringLiteral("Another")), !sendable);
        // A critique cannot start while an answer is streaming.
        QCOMPARE(screen.mentor().beginCritiquePick(), !sendable);
    }

    void errorsShowTheirBubbleAndTheNextQuestionClearsThem_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("bubble");
        QTest::newRow("service failure") << 500 << "Something went wrong. Please try again.";
        // Status 0 stands for the refused-connection case set up below.
        QTest::newRow("no connection") << 0 << "No internet connection. This feature requires internet.";
    }
    void errorsShowTheirBubbleAndTheNextQuestionClearsThem() {
        QFETCH(int, status);
        QFETCH(QString, bubble);
        Screen screen;
        if (status == 0) {
            // A service pointed at a port where nothing listens, so the connection is refused.
            screen.service = std::make_unique<MentorService>(
                configFor(QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::refusedPort())),
                screen.network, [] { return std::optional<QString>(); });
        } else {
            screen.server.answerAlways(HttpResponse{status, "<html>down</html>", "text/html"});
        }
        // The commands keep the service handed to them, so the replacement has to be passed in
        // again.
        screen.commands->setServices({screen.service.get(), nullptr, nullptr});
        screen.mentor().sendQuestion(QStringLiteral("Why?"));
        QTRY_VERIFY_WITH_TIMEOUT(screen.mentor().hasError(), 10000);
        QCOMPARE(screen.mentor().errorText(), bubble);
        QVERIFY(!screen.mentor().isStreaming());
        QCOMPARE(screen.mentor().messageCount(), 1);  // the question stays, no answer
        screen.mentor().sendQuestion(QStringLiteral("Again?"));
        // The new question clears the error at once, before any reply arrives.
        QVERIFY(!screen.mentor().hasError());
    }

    void savingAnAnswerBeforeAnyPick() {
        Screen screen;
        QVERIFY(screen.ask(QStringLiteral("What gaps does my palette have?")));
        // Only answer rows offer a bookmark; the question row does not.
        QVERIFY(screen.mentor().chat()->index(1).data(MentorChatModel::HasBookmarkRole).toBool());
        QVERIFY(!screen.mentor().chat()->index(0).data(MentorChatModel::HasBookmarkRole).toBool());
        screen.mentor().toggleBookmark(1);
        QCOMPARE(screen.notes().count(), 1);
        const MentorNote note = screen.notes().notes().front();
        // Before any pick the note gets "#000000" and no recipe, palette name or image.
        QCOMPARE(note.hexColor, "#000000");
        QCOMPARE(note.question, "What gaps does my palette have?");
        QCOMPARE(note.response, "Add a touch of ochre.");
        QVERIFY(!note.recipeSummary && !note.paletteName && !note.imageBase64);
        // The answer row shows as saved and the note is stored at once.
        QVERIFY(screen.mentor().chat()->index(1).data(MentorChatModel::SavedRole).toBool());
        QCOMPARE(screen.stored().size(), std::size_t(1));

        screen.mentor().toggleBookmark(1);  // saved: the tap unsaves
        QCOMPARE(screen.notes().count(), 0);
        QVERIFY(!screen.mentor().chat()->index(1).data(MentorChatModel::SavedRole).toBool());
        QVERIFY(screen.stored().empty());
    }

    void savingAnAnswerAfterAPickKeepsTheColourAndTheRecipe() {
        Screen screen;
        screen.pick(QColor(255, 128, 0));
        QVERIFY(screen.ask(QStringLiteral("How can I improve this mix?")));
        screen.mentor().toggleBookmark(1);
        const MentorNote note = screen.notes().notes().front();
        QCOMPARE(note.hexColor, "#FF8000");
        // The summary lists each paint as name and percent, joined by commas, with the unknown
        // paint under its id.
        QCOMPARE(note.recipeSummary, QStringLiteral("Titanium White No.2 (Linseed Oil) 60%, 999 40%"));
        QVERIFY(screen.notes().hasNotesForColor());
        screen.pick(QColor(0, 0, 255), false);
        // Picking another colour without a recipe leaves no notes for the picked colour.
        QVERIFY(!screen.notes().hasNotesForColor());
    }

    void aFinishedCritiqueIsSavedAsANote() {
        Screen screen;
        screen.answers = {QStringLiteral("Strong values; the sky is too busy.")};
        screen.mentor().sendCritique(QStringLiteral("/9j/IMAGE"));
        QVERIFY(screen.mentor().isCritiqueStreaming());
        // The count only grows when a critique has finished.
        QCOMPARE(screen.mentor().critiqueCount(), 0);  // a running critique is not counted
        QTRY_COMPARE_WITH_TIMEOUT(screen.mentor().critiqueCount(), 1, 10000);
        QVERIFY(!screen.mentor().isCritiqueStreaming());
        const auto body = nlohmann::json::parse(screen.server.requests().constLast().body.toStdString());
        QCOMPARE(body["context"].value("image", ""), std::string("/9j/IMAGE"));
        // A critique is sent as an ordinary question carrying the fixed critique question and the
        // image in its context.
        QCOMPARE(body.value("question", ""), MentorSession::kCritiqueQuestion.toStdString());
        QCOMPARE(screen.notes().count(), 1);
        const MentorNote note = screen.notes().notes().front();
        // Critique notes get "#808080" and the title "Painting Critique", with the image kept.
        QCOMPARE(note.hexColor, "#808080");
        QCOMPARE(note.question, "Painting Critique");
        QCOMPARE(note.response, "Strong values; the sky is too busy.");
        QCOMPARE(note.imageBase64, QStringLiteral("/9j/IMAGE"));
        // The saved mark is under the critique's key, so it uses the "critique_" prefix.
        QVERIFY(screen.notes().isSaved(screen.mentor().state().critiques[0].noteKey()));
    }

    void inlineDeleteUnmarksTheAnswerAndUndoRestoresBoth() {
        Screen screen;
        QVERIFY(screen.ask(QStringLiteral("Why is this color hard to mix?")));
        screen.mentor().toggleBookmark(1);
        const QString key = screen.mentor().state().messages[1].noteKey();
        QVERIFY(screen.notes().isSaved(key));

        // An inline delete also drops the saved mark and removes the note from the store.
        screen.notes().deleteInline(0);
        QCOMPARE(screen.notes().count(), 0);
        QVERIFY(!screen.notes().isSaved(key));
        QVERIFY(screen.notes().inlineUndoAvailable());
        QVERIFY(screen.stored().empty());

        // Undo puts back the row, the mark and the stored note, and can only be used once.
        screen.notes().undoInlineDelete();
        QCOMPARE(screen.notes().count(), 1);
        QVERIFY(screen.notes().isSaved(key));
        QVERIFY(!screen.notes().inlineUndoAvailable());
        QCOMPARE(screen.stored().size(), std::size_t(1));
    }

    void inlineUndoBringsBackOnlyTheLatestDeletion() {
        Screen screen;
        NoteStorage(*screen.store).saveNotes({storedNote("c", 3, "#111111"), storedNote("b", 2, "#111111"),
                                              storedNote("a", 1, "#111111")});
        screen.commands->loadNotes(screen.store.get());
        screen.notes().deleteInline(0);  // c
        // After c is gone the list is b, a, so row 1 is a; the inline undo now remembers only a.
        screen.notes().deleteInline(1);  // a
        screen.notes().undoInlineDelete();
        QCOMPARE(idsOf(screen.notes()), (QStringList{"b", "a"}));
        screen.notes().undoInlineDelete();  // nothing left to undo
        QCOMPARE(idsOf(screen.notes()), (QStringList{"b", "a"}));
    }

    void inlineUndoEndsAfterItsTime() {
        // A 50 ms undo window; the notes are loaded again below with the same window after the
        // store is seeded.
        Screen screen(50);
        NoteStorage(*screen.store).saveNotes({storedNote("a", 1, "#111111")});
        screen.commands->loadNotes(screen.store.get(), 50);
        screen.notes().deleteInline(0);
        QVERIFY(screen.notes().inlineUndoAvailable());
        // QTRY_VERIFY polls the event loop until the window has run out.
        QTRY_VERIFY(!screen.notes().inlineUndoAvailable());
        // After the window an undo does nothing.
        screen.notes().undoInlineDelete();
        QCOMPARE(screen.notes().count(), 0);
    }

    void undoAfterTheListShrankAppendsThenSorts() {
        Screen screen;
        NoteStorage(*screen.store).saveNotes({storedNote("c", 3, "#111111"), storedNote("b", 2, "#111111"),
                                              storedNote("a", 1, "#111111")});
        screen.commands->loadNotes(screen.store.get());
        // Rows are c, b, a, so row 2 is a.
        screen.notes().deleteFromSheet(2);  // a, remembered at position 2
        screen.notes().deleteInline(0);     // c: now only b is left
        screen.notes().forgetInlineUndo();
        // The remembered position 2 lies past the end of the one-row list, so a is appended and
        // the list sorted again, giving b, a.
        screen.notes().undoSheetDelete();
        QCOMPARE(idsOf(screen.notes()), (QStringList{"b", "a"}));
    }

    void sheetDeleteAndUndoRestoreThePlaceAndKeepTheMarks() {
        Screen screen;
        QVERIFY(screen.ask(QStringLiteral("Can my palette handle skin tones well?")));
        screen.mentor().toggleBookmark(1);
        const QString key = screen.mentor().state().messages[1].noteKey();
        // The bookmarked note is seeded between one with a very large ms and one with ms 1, so it
        // sits in the middle row.
        NoteStorage(*screen.store).saveNotes({storedNote("note_9000000000000", 9000000000000, "#111111"),
                                              screen.notes().notes().front(),
                                              storedNote("note_1", 1, "#111111")});
        screen.commands->loadNotes(screen.store.get());
        const QStringList before = idsOf(screen.notes());
        // Counts the notices a sheet delete asks to show.
        QSignalSpy notices(&screen.notes(), &NotesBook::sheetDeleteNoticeRequested);

        screen.notes().deleteFromSheet(1);
        QCOMPARE(notices.size(), 1);
        QVERIFY(screen.notes().isSaved(key));  // the sheet's delete leaves the marks alone
        // The sheet delete removes the note from the store even though its mark stays.
        QCOMPARE(screen.stored().size(), std::size_t(2));
        screen.notes().undoSheetDelete();
        // Undo puts the note back at its old row and writes it to the store again.
        QCOMPARE(idsOf(screen.notes()), before);
        QCOMPARE(screen.stored().size(), std::size_t(3));

        // A second delete replaces the first: undo brings back only the second.
        screen.notes().deleteFromSheet(0);
        screen.notes().deleteFromSheet(0);
        // One notice per delete: one earlier and two here.
        QCOMPARE(notices.size(), 3);
        screen.notes().undoSheetDelete();
        // The second delete took before[1] from row 0, so undo puts it back there ahead of
        // before[2]; before[0] stays deleted.
        QCOMPARE(idsOf(screen.notes()), (QStringList{before[1], before[2]}));
    }

    void notesOfThePickedColourAreFound() {
        Screen screen;
        NoteStorage(*screen.store).saveNotes({storedNote("c", 3, "#111111"), storedNote("b", 2, "#FF8000"),
                                              storedNote("a", 1, "#FF8000")});
        screen.commands->loadNotes(screen.store.get());
        // With no pick nothing is highlighted and the first highlighted row is -1.
        QCOMPARE(screen.notes().firstHighlightedRow(), -1);
        QVERIFY(!screen.notes().hasNotesForColor());
        screen.pick(QColor(255, 128, 0), false);
        // Rows are c, b, a; b is the first row whose colour matches the pick.
        QCOMPARE(screen.notes().firstHighlightedRow(), 1);
        QVERIFY(screen.notes().hasNotesForColor());
        QVERIFY(screen.notes().index(1).data(NotesBook::HighlightedRole).toBool());
        QVERIFY(!screen.notes().index(0).data(NotesBook::HighlightedRole).toBool());
    }

    void unreadableStoredNotesAreToldOnce() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        {
            PreferencesStore store(path);
            // Text that is not complete JSON, so the notes cannot be read.
            store.setString(prefs::kMentorNotes, QStringLiteral("[{\"id\":"));
        }
        for (int start = 0; start < 2; ++start) {
            PreferencesStore store(path);
            NotesBook notes;
            QSignalSpy notices(&notes, &NotesBook::noticeRequested);
            notes.load(&store);
            // Lets a notice that is not sent straight away arrive before it is counted.
            QTest::qWait(20);
            // Only the first load reports the unreadable notes; a second load from the same file
            // reports nothing.
            QCOMPARE(notices.size(), start == 0 ? 1 : 0);
            if (start == 0) {
                QCOMPARE(notices[0][0].toString(), "Saved notes could not be read; a copy was kept.");
            }
        }
    }

    void openingTheMentorNeedsAPickAndClosesTheSidePanels() {
        Screen screen;
        screen.panels.setLayoutSize(1200, 800, 0);
        screen.panels.setContent(true, true, true, true);
        screen.commands->openMentorSheet();
        // Without a picked colour the sheet does not open.
        QVERIFY(!screen.mentor().sheetOpen());
        screen.pick(QColor(10, 20, 30), false);
        screen.panels.toggleFiltersPanel();
        QVERIFY(screen.panels.filtersPanelOpen());
        screen.commands->openMentorSheet();
        QVERIFY(screen.mentor().sheetOpen());
        // Opening the mentor closes the filters, recipe and settings panels.
        QVERIFY(!screen.panels.filtersPanelOpen() && !screen.panels.recipePanelOpen() &&
                !screen.panels.settingsPanelOpen());
    }

    void relativeTimes_data() {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        // Under a minute reads as "Just now"; after that whole minutes, hours and days, rounded
        // down, so 3599 s is "59m ago" and 9 days and 5 s is "9d ago".
        QTest::newRow("now") << qint64(0) << "Just now";
        QTest::newRow("59 s") << qint64(59) << "Just now";
        QTest::newRow("1 min") << qint64(60) << "1m ago";
        QTest::newRow("59 min 59 s") << qint64(3599) << "59m ago";
        QTest::newRow("1 h") << qint64(3600) << "1h ago";
        QTest::newRow("23 h 59 min") << qint64(86399) << "23h ago";
        QTest::newRow("1 day") << qint64(86400) << "1d ago";
        QTest::newRow("9 days") << qint64(9 * 86400 + 5) << "9d ago";
    }
    void relativeTimes() {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // A fixed "now" keeps the results independent of the clock.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
        QCOMPARE(formatRelativeTime(now.addSecs(-secondsAgo), now), text);
    }
};

// QTEST_MAIN supplies main with the application object that the loopback server and network
// manager need.
QTEST_MAIN(MentorCommandsTest)
#include "mentor_commands_test.moc"
