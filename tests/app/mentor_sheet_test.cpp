// The mentor sheet from the real QML module against a real streaming server
// on loopback: the tab labels with their counts, the send button and Enter
// for blank and real questions, the chips hidden while an answer arrives and
// back after it, the error bubble, the bookmark, and the Notes tab's undo.
#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include "scripted_http_server.h"
#include "web_service_test_config.h"
#include "screens/mentor_commands.h"
#include "screens/palette_session.h"
#include "screens/panel_presenter.h"
#include "screens/recipe_list_model.h"
#include "screens/screen_settings.h"
#include "services/mentor_service.h"
#include "services/preferences_store.h"

using namespace hueloom::app;
using hueloom::testing::configFor;
using hueloom::testing::HttpResponse;
using hueloom::testing::ScriptedHttpServer;

namespace {

// Depth-first, parent before children, returning the first visible match. A hidden item returns
// nullptr without its children being searched, so anything under a hidden parent counts as absent.
// The tests rely on this to check that something is not shown.
QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (!item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findIn(child, name)) return found;
    return nullptr;
}

// Every shown item of that name.
void findAllIn(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    // A hidden item cuts off its whole subtree, as in findIn.
    if (!item->isVisible()) return;
    if (item->objectName() == name) found.append(item);
    // Unlike findIn, the search goes on after a match, so a named item nested inside another of
    // the same name is collected too.
    for (QQuickItem* child : item->childItems()) findAllIn(child, name, found);
}

}  // namespace

// init rebuilds every object before each test function and cleanup tears it down, so no messages,
// notes or queued answers carry over between tests.
class MentorSheetTest : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    std::unique_ptr<PreferencesStore> _store;
    std::unique_ptr<ScriptedHttpServer> _server;
    std::unique_ptr<QNetworkAccessManager> _network;
    std::unique_ptr<MentorService> _service;
    std::unique_ptr<RecipeListModel> _recipes;
    std::unique_ptr<PaletteSession> _palette;
    std::unique_ptr<ScreenSettings> _settings;
    std::unique_ptr<PanelPresenter> _panels;
    std::unique_ptr<MentorCommands> _commands;
    std::unique_ptr<QQuickView> _view;
    // Points into the QML tree that the view shows, so it is only usable between init and the
    // reset of _view in cleanup.
    QQuickItem* _sheet = nullptr;
    // Each answer: its pieces, written 150 ms apart.
    QList<HttpResponse> _answers;

    // Searches from the view's content item, so only items currently visible anywhere in the
    // window are found.
    QQuickItem* find(const QString& name) const { return findIn(_view->contentItem(), name); }
    QList<QQuickItem*> findAll(const QString& name) const {
        QList<QQuickItem*> found;
        findAllIn(_view->contentItem(), name, found);
        return found;
    }
    MentorSession& mentor() const { return *_commands->session(); }

    // Waits until the item's scene position is unchanged on four checks in a row, so five equal
    // readings, before clicking. Clicks made while a sheet or list is still animating would
    // otherwise land on the wrong spot. QTRY_VERIFY calls the lambda again on each retry and spins
    // the event loop between calls.
    void click(QQuickItem* item) {
        QPointF previous(-1e9, -1e9);
        int sameLooks = 0;
        QTRY_VERIFY([&] {
            const QPointF now = item->mapToScene(QPointF(0, 0));
            // The first reading is compared with the far-off starting point, so the count can only
            // start growing from the second reading.
            sameLooks = now == previous ? sameLooks + 1 : 0;
            previous = now;
            return sameLooks >= 4;
        }());
        // For a QQuickView, scene coordinates are the window coordinates that QTest::mouseClick
        // expects.
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(_view.get(), Qt::LeftButton, Qt::NoModifier, centre);
    }
    void type(const QString& text) {
        // Sends one key click per character, converted to Latin-1, which suits the plain ASCII
        // text these tests type.
        for (const QChar c : text) QTest::keyClick(_view.get(), c.toLatin1());
    }
    QString tabLabel(int index) const {
        // Gives an empty string when the tab is hidden or missing, so a QCOMPARE against a label
        // fails instead of crashing.
        QQuickItem* tab = find(QStringLiteral("mentorTab%1").arg(index));
        if (!tab) return {};
        QObject* content = tab->property("contentItem").value<QObject*>();
        return content ? content->property("text").toString() : QString();
    }

    // A real (tiny) JPEG, so the cards can show it.
    static QString jpegBase64() {
        // An 8×6 image of one colour is encoded to JPEG in memory and then base64-encoded. This is
        // the form that sendCritique takes.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(QColor(120, 80, 40));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return QString::fromLatin1(bytes.toBase64());
    }

    static HttpResponse streamed(const QList<QByteArray>& pieces) {
        // Status 200 with an event-stream content type. Each piece is sent as its own write, 150
        // ms after the one before, so the stream stays open long enough for the tests to watch it.
        HttpResponse response{200, {}, "text/event-stream", 0, {}};
        response.pieces = pieces;
        response.pauseMs = 150;
        return response;
    }

private slots:
    void init() {
        // Each test starts from a preferences file in the fixture's temporary directory, emptied,
        // so notes from an earlier test never reach the sheet.
        _store = std::make_unique<PreferencesStore>(_dir.filePath(QStringLiteral("preferences.json")));
        _store->clear();
        _server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(_server->start());
        _answers.clear();
        // Each request takes the oldest queued answer, and each answer is used only once. With the
        // queue empty the server answers 500, so any request a test did not plan for turns into an
        // error rather than a success.
        _server->setHandler([this](const hueloom::testing::HttpRequest&) {
            return _answers.isEmpty() ? HttpResponse{500, "{}", "application/json", 0, {}} : _answers.takeFirst();
        });
        _network = std::make_unique<QNetworkAccessManager>();
        _service = std::make_unique<MentorService>(configFor(_server->baseUrl()), *_network,
                                                   [] { return std::optional<QString>(); });
        _recipes = std::make_unique<RecipeListModel>();
        _palette = std::make_unique<PaletteSession>();
        _settings = std::make_unique<ScreenSettings>();
        _panels = std::make_unique<PanelPresenter>();
        _commands = std::make_unique<MentorCommands>(_recipes.get(), _palette.get(), _settings.get(), _panels.get());
        _commands->setServices({_service.get(), nullptr, nullptr});
        _commands->loadNotes(_store.get());
        _recipes->startCalculation(QColor(200, 150, 120));

        _view = std::make_unique<QQuickView>();
        _view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The sheet is wrapped in an Item whose alias exposes it as the property "sheet". The qrc
        // URL gives the inline component a base location inside the resources where the Hueloom
        // module was added to the import path.
        QQmlComponent component(_view->engine());
        component.setData("import QtQuick\nimport Hueloom\nItem { property alias sheet: s\n MentorSheet { id: s } }",
                          QUrl("qrc:/test/Mentor.qml"));
        QQuickItem* root = qobject_cast<QQuickItem*>(component.create(_view->rootContext()));
        // On failure, the component's error text is shown in the test output.
        QVERIFY2(root, qPrintable(component.errorString()));
        _sheet = root->property("sheet").value<QQuickItem*>();
        // The session and notes objects come from the same MentorCommands that the tests query, so
        // the QML and the assertions see the same state.
        _sheet->setProperty("session", QVariant::fromValue(_commands->session()));
        _sheet->setProperty("notes", QVariant::fromValue(_commands->notes()));
        _view->setContent(QUrl(), nullptr, root);
        // The view and the root item are both set to 800×900, so the sheet lays out at a known
        // size.
        _view->resize(800, 900);
        root->setSize(QSizeF(800, 900));
        _view->show();
        // Key and mouse events sent before the window is exposed could be lost, so the tests wait
        // for it here.
        QVERIFY(QTest::qWaitForWindowExposed(_view.get()));
        _commands->openMentorSheet();
        _sheet->setProperty("open", true);
    }

    void cleanup() {
        // The view, which holds the session and notes in QML properties, is destroyed before the
        // commands those objects came from. The service is destroyed before the network server it
        // talks to.
        _view.reset();
        _commands.reset();
        _service.reset();
        _server.reset();
    }

    void blankTextCannotBeSentAndAQuestionGoesOnEnter() {
        QQuickItem* send = find(QStringLiteral("mentorSendButton"));
        QVERIFY(send);
        // With an empty input the send button starts disabled.
        QVERIFY(!send->isEnabled());
        click(find(QStringLiteral("mentorInput")));
        type(QStringLiteral("   "));
        QVERIFY(!send->isEnabled());
        QTest::keyClick(_view.get(), Qt::Key_Return);
        // A short wait gives a wrongly accepted Enter the chance to reach the session or the
        // server before the counts are checked.
        QTest::qWait(100);
        QCOMPARE(mentor().messageCount(), 0);
        QCOMPARE(_server->requests().size(), 0);

        // The answer is queued only now, so any request made earlier would have received the 500
        // response.
        _answers << streamed({"data: {\"text\": \"Use ochre.\"}\n"});
        type(QStringLiteral("Why?"));
        QVERIFY(send->isEnabled());
        QTest::keyClick(_view.get(), Qt::Key_Return);
        QTRY_COMPARE(_server->requests().size(), 1);
        // The stored question is exactly "Why?".
        QCOMPARE(mentor().state().messages.front().content, "Why?");
    }

    void whileAnAnswerArrivesTheChipsHideThenComeBackWithABookmark() {
        QVERIFY(find(QStringLiteral("questionChips")));
        // The leading empty piece delays the first text by 150 ms. Together with the later pauses,
        // this keeps the answer streaming while the chips, the input and the send button are
        // checked.
        _answers << streamed({"", "data: {\"text\": \"Add \"}\n", "data: {\"text\": \"white.\"}\n"});
        click(find(QStringLiteral("questionChip0")));
        QTRY_VERIFY(find(QStringLiteral("streamingBubble")));
        QVERIFY(!find(QStringLiteral("questionChips")));
        click(find(QStringLiteral("mentorInput")));
        type(QStringLiteral("More?"));
        // While an answer is streaming, typed text does not enable sending.
        QVERIFY(!find(QStringLiteral("mentorSendButton"))->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!mentor().isStreaming(), 10000);
        QTRY_VERIFY(find(QStringLiteral("questionChips")));
        QVERIFY(!find(QStringLiteral("streamingBubble")));
        QVERIFY(find(QStringLiteral("mentorSendButton"))->isEnabled());
        // The first chip asked its question; the answer carries the one bookmark.
        QCOMPARE(mentor().state().messages.front().content, "How can I improve this mix?");
        // Exactly one visible bookmark button exists. It belongs to the single answer, and the
        // question bubble has none.
        const QList<QQuickItem*> bookmarks = findAll(QStringLiteral("bookmarkButton"));
        QCOMPARE(bookmarks.size(), 1);
        click(bookmarks.front());
        // The bookmark saves asynchronously, and the Notes tab label then shows the new count.
        QTRY_COMPARE(_commands->notes()->count(), 1);
        QCOMPARE(tabLabel(2), "Notes (1)");
    }

    void anErrorShowsItsBubbleFollowedByTheChips() {
        // An HTML error page with status 500 is the failure the sheet has to present as an error
        // bubble.
        _answers << HttpResponse{500, "<html></html>", "text/html", 0, {}};
        click(find(QStringLiteral("questionChip1")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("errorBubble")), 10000);
        QQuickItem* bubble = find(QStringLiteral("errorBubble"));
        QQuickItem* chips = find(QStringLiteral("questionChips"));
        QVERIFY(chips);
        // A larger scene y means lower in the window, so the chips sit below the error bubble.
        QVERIFY(chips->mapToScene(QPointF(0, 0)).y() > bubble->mapToScene(QPointF(0, 0)).y());
    }

    void tabLabelsCountNotesAndFinishedCritiquesOnly() {
        // With nothing counted, the labels carry no number in brackets.
        QCOMPARE(tabLabel(0), "Chat");
        QCOMPARE(tabLabel(1), "Critique");
        QCOMPARE(tabLabel(2), "Notes");
        _answers << streamed({"data: {\"text\": \"Balanced.\"}\n"});
        // The critique is started on the session directly, not through the sheet's controls.
        mentor().sendCritique(jpegBase64());
        // Read straight after the call, before the event loop runs, so the critique is still
        // unfinished and not yet counted.
        QCOMPARE(tabLabel(1), "Critique");  // running, not finished
        QTRY_COMPARE_WITH_TIMEOUT(tabLabel(1), QStringLiteral("Critique (1)"), 10000);
        // A finished critique is added to the notes without a bookmark, so the Notes count rises
        // as well.
        QCOMPARE(tabLabel(2), "Notes (1)");  // a finished critique is saved by itself
    }

    void theNotesTabOffersUndoAfterADelete() {
        _answers << streamed({"data: {\"text\": \"Balanced.\"}\n"});
        mentor().sendCritique(jpegBase64());
        QTRY_COMPARE_WITH_TIMEOUT(_commands->notes()->count(), 1, 10000);
        click(find(QStringLiteral("mentorTab2")));
        QTRY_VERIFY(find(QStringLiteral("mentorNoteCard0")));
        QVERIFY(!find(QStringLiteral("noteUndoBar")));
        // The delete button is searched for only inside the first note card, not elsewhere in the
        // window.
        click(findIn(find(QStringLiteral("mentorNoteCard0")), QStringLiteral("noteDeleteButton")));
        QTRY_VERIFY(find(QStringLiteral("noteUndoBar")));
        // The empty state appears while the undo bar is visible, so the note is already gone from
        // the list before undo.
        QVERIFY(find(QStringLiteral("notesEmptyState")));
        click(find(QStringLiteral("noteUndoButton")));
        QTRY_VERIFY(find(QStringLiteral("mentorNoteCard0")));
        QVERIFY(!find(QStringLiteral("noteUndoBar")));
        // Undo puts the same single note back rather than adding a second one.
        QCOMPARE(_commands->notes()->count(), 1);
    }
};

// QTEST_MAIN creates a GUI application object, which the QQuickView needs.
QTEST_MAIN(MentorSheetTest)
#include "mentor_sheet_test.moc"
