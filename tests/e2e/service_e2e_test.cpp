// The real `hueloom` under Xvfb against the real `hueloom-service` on
// loopback, with no chat model configured: the account is made with the
// service's own command line, the painter signs in through the dialogs,
// "Ask Hueloom" brings the engine's advice into the AI card, the engine
// mentor answers a question chip and a typed question, a note is deleted and
// brought back, and the settings sign the painter out, then in again, and
// delete the account on the service. The service runs in a folder of the
// test's own and is stopped however the test ends.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "app_driver.h"
#include "service_process.h"
#include "xvfb_display.h"

using namespace hueloom::testing;

namespace {

constexpr int kStartLimitMs = 30000;
constexpr int kCloseWaitMs = 10000;
// The engine's advice is computed when asked; on the shared 2-core machine
// the first answer (the palette's mixtures made) can take a while.
constexpr int kEngineLimitMs = 60000;
// The title fades in between 1.0 and 1.5 s after the splash appears.
constexpr int kTitleVisibleAfterMs = 1800;
// Panels slide in and sheets rise within this.
constexpr int kAnimationSettleMs = 900;
const QString kScreenshots = QStringLiteral(HUELOOM_SCREENSHOT_DIR);

const QString kEmail = QStringLiteral("ada@example.org");
const QString kPassword = QStringLiteral("cold-pressed linseed 4711");
const QString kMixQuestion = QStringLiteral("How can I improve this mix?");
const QString kGapsQuestion = QStringLiteral("Which colours are missing from my palette?");

// The settings panel's content lies 16 in from either side of its 360.
constexpr int kSettingsLeft = 16;
constexpr int kSettingsRight = 344;

// "Delete Account" and the dialog's "Delete" are written in this red.
bool deleteRed(const QColor& c) { return near(c, QColor(0xE5, 0x39, 0x35), 30); }

// The number of suggestions and of those with a reason in the app's last
// "AiRecipe: N suggestions shown (M with a reason)" line; -1s when there is none.
QPair<int, int> shownSuggestions(const QByteArray& log) {
    static const QRegularExpression line(QStringLiteral("AiRecipe: (\\d+) suggestions shown \\((\\d+) with a reason\\)"));
    QRegularExpressionMatch last;
    auto matches = line.globalMatch(QString::fromUtf8(log));
    while (matches.hasNext()) last = matches.next();
    if (!last.hasMatch()) return {-1, -1};
    return {last.captured(1).toInt(), last.captured(2).toInt()};
}

// A label written in the theme's warm primary tone on a plain bar: the
// pixels that stand out from the bar's colour (at the area's top-left
// corner), found only when they are warm on average. A white label's
// anti-aliasing leaves orange and blue fringes that cancel out.
PixelBlob warmLabel(const QImage& shot, const QRect& area) {
    constexpr int kStandsOut = 40;
    constexpr int kWarmth = 60;  // mean red minus blue of a primary-toned label
    const QColor bar(shot.pixel(area.topLeft()));
    qint64 warmth = 0, count = 0;
    const PixelBlob label = findBlob(shot, area, [&](const QColor& c) {
        const bool drawn = !near(c, bar, kStandsOut);
        if (drawn) {
            warmth += c.red() - c.blue();
            ++count;
        }
        return drawn;
    });
    return count > 0 && warmth / count > kWarmth ? label : PixelBlob{};
}

}  // namespace

class ServiceEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void signsInAsksHueloomHearsTheEngineMentorAndLeaves() {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString serviceFolder = work.filePath(QStringLiteral("service"));
        QVERIFY(QDir().mkpath(serviceFolder));

        // The account, made on the service's command line (the password on standard input).
        ServiceProcess service(QStringLiteral(HUELOOM_SERVICE_PROGRAM), serviceFolder);
        QVERIFY(service.configure());
        QByteArray said;
        QVERIFY2(service.addAccount(kEmail, kPassword, &said), said.constData());
        QCOMPARE(service.accountEmails(), QStringList{kEmail});
        QVERIFY2(service.start(), service.log().constData());

        XvfbDisplay display;
        QVERIFY2(display.start(), "Xvfb did not start");
        const QString screen = display.name();

        // Left half a warm skin tone, right half a deep blue the default
        // palette (Zorn's four paints) cannot reach.
        const QColor skin(200, 150, 120), blue(40, 60, 140);
        const QString configHome = work.filePath(QStringLiteral("home"));
        const QString photo = work.filePath(QStringLiteral("reference.png"));
        QVERIFY(saveTwoHalvesPicture(photo, skin, blue));
        QVERIFY(prepareConfiguration(configHome, service.baseUrl(), {{"last_image_path", photo.toStdString()}}));

        // The notes export goes to the documents folder, kept inside the test's folder.
        const QString documents = work.filePath(QStringLiteral("documents"));
        QVERIFY(QDir().mkpath(documents));
        {
            QFile userDirs(configHome + QStringLiteral("/user-dirs.dirs"));
            QVERIFY(userDirs.open(QIODevice::WriteOnly));
            userDirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documents).toUtf8());
        }

        HueloomRun app(screen, configHome);
        QVERIFY(app.start());
        QVERIFY2(app.waitForLog("SplashScreen: start-up tasks finished", kStartLimitMs), app.log().constData());
        const QString window = findWindow(screen);
        QVERIFY(!window.isEmpty());
        const WindowFrame frame = windowFrame(screen, window);
        const QPoint onBlue(frame.x + frame.width * 3 / 4, frame.y + frame.height / 2);
        QTest::qWait(kTitleVisibleAfterMs);
        QVERIFY(clickAt(screen, onBlue.x(), onBlue.y()));
        QVERIFY2(app.waitForLog("ColorPickerScreen: opened a 1600 x 1000 picture", kStartLimitMs), app.log().constData());
        QVERIFY2(app.waitForLog("mixes ready", kStartLimitMs), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        const QImage plain = screenshot(screen, frame, kScreenshots, QStringLiteral("svc-01-main-screen"));
        const QList<QPoint> left = toolbarButtons(plain, skin, false);
        QVERIFY2(!left.isEmpty(), "no settings control in the left toolbar column");

        // The start-up version check reached the service.
        QVERIFY2(!app.log().contains("UpdateService: check failed"), app.log().constData());

        // A pick on the blue half.
        QVERIFY(clickAt(screen, onBlue.x(), onBlue.y()));
        QVERIFY2(app.waitForLog("recipes for #283C8C"), app.log().constData());
        QTest::qWait(kAnimationSettleMs);
        const QImage picked = screenshot(screen, frame, kScreenshots, QStringLiteral("svc-02-picked"));

        // Signed out, "Ask Hueloom" asks for a sign-in first: the prompt's
        // filled "Sign in" button leads on to the sign-in dialog.
        const QPoint askHueloom(frame.x + frame.width / 2, frame.y + kToolbarTop + 20);
        QVERIFY(clickAt(screen, askHueloom.x(), askHueloom.y()));
        const QRect dialogArea(frame.width / 2 - 220, frame.height / 4, 440, frame.height / 2);
        const auto promptButton = [&](const QImage& shot) { return findBlob(shot, dialogArea, accentColour, 400); };
        const QImage prompt = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-03-sign-in-required"),
                                            [&](const QImage& shot) { return !promptButton(shot).box.isEmpty(); });
        const PixelBlob signInChoice = promptButton(prompt);
        QVERIFY2(!signInChoice.box.isEmpty(), "no \"Sign in required\" prompt after Ask Hueloom");
        QVERIFY2(!app.log().contains("AiRecipe: "), "an AI recipe was shown without an account");
        QTest::qWait(kAnimationSettleMs);
        QVERIFY(clickAt(screen, frame.x + signInChoice.centre.x(), frame.y + signInChoice.centre.y()));
        QTest::qWait(kAnimationSettleMs);
        const QImage signInDialog = screenshot(screen, frame, kScreenshots, QStringLiteral("svc-04-sign-in-dialog"));
        QVERIFY2(changedShare(prompt, signInDialog, dialogArea) > 0.05, "the prompt's Sign in opened no sign-in dialog");

        // The e-mail field has the keyboard; Tab moves on to the password, Return sends.
        QVERIFY(typeText(screen, kEmail));
        QVERIFY(pressKey(screen, window, QStringLiteral("Tab")));
        QVERIFY(typeText(screen, kPassword));
        QVERIFY(pressKey(screen, window, QStringLiteral("Return")));
        static const QRegularExpression serviceToken(QStringLiteral("^[0-9a-f]{64}$"));
        QTRY_VERIFY2_WITH_TIMEOUT(serviceToken.match(QString::fromStdString(
                                                         storedPreferences(configHome).value("session_token", ""))).hasMatch(),
                                  app.log().constData(), kStartLimitMs);
        const nlohmann::json session = storedPreferences(configHome);
        QCOMPARE(QString::fromStdString(session.value("user_email", "")), kEmail);
        QCOMPARE(QString::fromStdString(session.value("user_provider", "")), QStringLiteral("password"));
        QVERIFY(!session.value("user_id", "").empty());
        const QByteArray token = QByteArray::fromStdString(session.value("session_token", ""));
        QTest::qWait(kAnimationSettleMs);
        const QImage signedIn = screenshot(screen, frame, kScreenshots, QStringLiteral("svc-05-signed-in"));
        QVERIFY2(changedShare(signInDialog, signedIn, dialogArea) > 0.05, "the sign-in dialog did not close");

        // "Ask Hueloom" again: the engine's advice, every suggestion with its
        // reason, arrives in the AI card under the recipe.
        QVERIFY(clickAt(screen, askHueloom.x(), askHueloom.y()));
        QTRY_VERIFY2_WITH_TIMEOUT(shownSuggestions(app.log()).first >= 0, app.log().constData(), kEngineLimitMs);
        const QPair<int, int> suggestions = shownSuggestions(app.log());
        QVERIFY2(suggestions.first >= 1, app.log().constData());
        QCOMPARE(suggestions.second, suggestions.first);
        const QRect panel(16, 100, 330, frame.height - 110);
        const auto cardSurface = [](const QColor& c) { return near(c, QColor(0x2A, 0x26, 0x24), 6); };
        const double surfaceBefore = shareOf(picked, panel, cardSurface);
        const QImage card = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-06-ai-card"), [&](const QImage& shot) {
            return shareOf(shot, panel, cardSurface) > surfaceBefore + 0.08;
        });
        QVERIFY2(shareOf(card, panel, cardSurface) > surfaceBefore + 0.08, "no AI card drawn in the recipe panel");

        // The mentor: its button is the last of the right column once a colour is picked.
        const QList<QPoint> right = toolbarButtons(picked, blue, true);
        QCOMPARE(right.size(), 4);
        QVERIFY(clickAt(screen, frame.x + right[3].x(), frame.y + right[3].y()));
        const int sheetTop = qRound(frame.height * (1 - kMentorSheetSize));
        const int listTop = sheetTop + kMentorContentBelowSheetTop;
        const QImage opened = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-07-mentor"), [&](const QImage& shot) {
            return dark(QColor(shot.pixel(frame.width - 4, sheetTop + 14)));
        });
        QVERIFY2(dark(QColor(opened.pixel(frame.width - 4, sheetTop + 14))), "the mentor sheet did not open");
        QTest::qWait(kAnimationSettleMs);
        const QImage settled = screenshot(screen, frame, kScreenshots, QStringLiteral("svc-07-mentor"));
        const QColor sheetColour(settled.pixel(frame.width - 4, sheetTop + 14));
        const QColor bubbleColour(settled.pixel(kChatProbeX, listTop + 12));
        QVERIFY2(!near(sheetColour, bubbleColour, 6), "no greeting bubble at the top of the chat");
        const auto isBubble = [&](const QColor& c) { return near(c, bubbleColour, 6); };
        const auto isSheet = [&](const QColor& c) { return near(c, sheetColour, 6); };
        const QList<QPair<int, int>> greeting = runsDown(settled, kChatProbeX, listTop, frame.height - 1, isBubble);
        QVERIFY(!greeting.isEmpty());
        // Below the greeting, the first thing on the probe line is the first chip's outline.
        const QList<QPair<int, int>> chips = runsDown(settled, kChatProbeX, greeting[0].second + 1, frame.height - 1,
                                                      [&](const QColor& c) { return !isSheet(c); });
        QVERIFY2(!chips.isEmpty(), "no question chips under the greeting");
        QVERIFY(clickAt(screen, frame.x + kChatProbeX + 40, frame.y + chips[0].first + 18));

        // The engine mentor's answer streams in: a second bubble, then the
        // chips back under it when it has ended.
        const auto answeredScreen = [&](const QImage& shot) {
            const auto bubbles = runsDown(shot, kChatProbeX, listTop, frame.height - 1, isBubble);
            return bubbles.size() >= 2 && !runsDown(shot, kChatProbeX, bubbles[1].second + 40, frame.height - 80,
                                                    [&](const QColor& c) { return !isSheet(c); })
                                               .isEmpty();
        };
        const QImage answered =
            waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-08-mentor-answered"), answeredScreen, kEngineLimitMs);
        QVERIFY2(answeredScreen(answered), "the engine mentor's answer did not arrive and end");
        QVERIFY2(!app.log().contains("Mentor service"), app.log().constData());

        // Its bookmark keeps it as a note: the stored answer is the engine's,
        // worked out from the picked colour and the mix on screen.
        const QList<QPair<int, int>> bubbles = runsDown(answered, kChatProbeX, listTop, frame.height - 1, isBubble);
        QVERIFY(clickAt(screen, frame.x + 32, frame.y + bubbles[1].second + 2 + 16));
        QTRY_VERIFY_WITH_TIMEOUT(storedPreferences(configHome).contains("mentor_notes"), kStepLimitMs);
        const auto notes = nlohmann::json::parse(storedPreferences(configHome).at("mentor_notes").get<std::string>());
        QCOMPARE(notes.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(notes[0].value("question", "")), kMixQuestion);
        const QString answer = QString::fromStdString(notes[0].value("response", ""));
        QVERIFY2(answer.contains(QStringLiteral("#283C8C")) && answer.contains(QStringLiteral("ΔE")), qPrintable(answer));
        QVERIFY2(!answer.contains(QStringLiteral("language model")), qPrintable(answer));

        // A question of one's own: typed into the input, the send button
        // lights up, and a click sends it; the engine mentor answers the
        // palette's gaps, and that answer is kept as a second note.
        const QRect sendArea(frame.width - 60, frame.height - 60, 60, 60);
        QVERIFY2(findBlob(answered, sendArea, primaryTone).box.isEmpty(), "the send button is lit with nothing to send");
        QVERIFY(clickAt(screen, frame.x + frame.width / 2, frame.y + frame.height - 30));
        QVERIFY(typeText(screen, kGapsQuestion));
        const QImage typed = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-09-mentor-typed"),
                                           [&](const QImage& shot) { return !findBlob(shot, sendArea, primaryTone).box.isEmpty(); });
        const PixelBlob send = findBlob(typed, sendArea, primaryTone);
        QVERIFY2(!send.box.isEmpty(), "the send button did not light up for a typed question");
        QVERIFY(clickAt(screen, frame.x + send.centre.x(), frame.y + send.centre.y()));
        // The chat ends above the input field, whose box has a bubble's colour.
        const int chatBottom = frame.height - 70;
        // Ended when the chips are back under the last answer, which is not
        // the one before (the chips are hidden while an answer streams in).
        const auto lastMentorBubble = [&](const QImage& shot) {
            const auto runs = runsDown(shot, kChatProbeX, listTop, chatBottom, isBubble);
            return runs.isEmpty() ? QPair<int, int>(-1, -1) : runs.last();
        };
        const auto secondAnswer = [&](const QImage& shot) {
            const auto mentorBubbles = runsDown(shot, kChatProbeX, listTop, chatBottom, isBubble);
            return !mentorBubbles.isEmpty() && mentorBubbles.last() != lastMentorBubble(typed) &&
                   !runsDown(shot, kChatProbeX, mentorBubbles.last().second + 20, chatBottom,
                             [&](const QColor& c) { return !isSheet(c); })
                        .isEmpty();
        };
        const QImage answeredAgain = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-10-mentor-second-answer"),
                                                   secondAnswer, kEngineLimitMs);
        QVERIFY2(secondAnswer(answeredAgain), "no answer to the typed question");
        const auto lastBubble = lastMentorBubble(answeredAgain);
        QVERIFY(clickAt(screen, frame.x + 32, frame.y + lastBubble.second + 2 + 16));
        const auto storedNotes = [&] {
            const nlohmann::json stored = storedPreferences(configHome);
            return stored.contains("mentor_notes")
                       ? nlohmann::json::parse(stored.at("mentor_notes").get<std::string>(), nullptr, false)
                       : nlohmann::json::array();
        };
        QTRY_VERIFY_WITH_TIMEOUT(storedNotes().size() == 2, kStepLimitMs);
        const nlohmann::json twoNotes = storedNotes();
        const auto gapsNote = std::find_if(twoNotes.begin(), twoNotes.end(), [&](const nlohmann::json& note) {
            return QString::fromStdString(note.value("question", "")) == kGapsQuestion;
        });
        QVERIFY2(gapsNote != twoNotes.end(), twoNotes.dump().c_str());
        const QString gapsAnswer = QString::fromStdString(gapsNote->value("response", ""));
        QVERIFY2(gapsAnswer.contains(QStringLiteral("probe colours")), qPrintable(gapsAnswer));

        // The Notes tab: the bin on the first card deletes it (stored at
        // once) and "Undo" in the bar below brings it back.
        QVERIFY(clickAt(screen, frame.x + frame.width * 5 / 6, frame.y + sheetTop + 24 + 8 + 20));
        const auto noteStrips = [&](const QImage& shot) {
            return runsDown(shot, 13, listTop, frame.height - 60, [&](const QColor& c) { return near(c, blue, 10); });
        };
        const QImage notesTab = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-11-notes-tab"),
                                              [&](const QImage& shot) { return noteStrips(shot).size() == 2; });
        const auto strips = noteStrips(notesTab);
        QVERIFY2(strips.size() == 2, "the Notes tab does not list the two notes");
        // The card's bin: 36 px, 4 in from the card's right edge (12 in from the sheet's), 6 below its top.
        QVERIFY(clickAt(screen, frame.x + frame.width - 12 - 4 - 18, frame.y + strips[0].first + 6 + 18));
        QTRY_VERIFY_WITH_TIMEOUT(storedNotes().size() == 1, kStepLimitMs);
        const QRect undoBar(frame.width / 2, frame.height - 48, frame.width / 2, 48);
        const auto undoLabel = [&](const QImage& shot) { return warmLabel(shot, undoBar); };
        const QImage deleted = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-12-note-deleted"),
                                             [&](const QImage& shot) { return !undoLabel(shot).box.isEmpty(); });
        const PixelBlob undo = undoLabel(deleted);
        QVERIFY2(!undo.box.isEmpty(), "no Undo after deleting a note");
        QCOMPARE(noteStrips(deleted).size(), qsizetype{1});
        QVERIFY(clickAt(screen, frame.x + undo.centre.x(), frame.y + undo.centre.y()));
        QTRY_VERIFY_WITH_TIMEOUT(storedNotes().size() == 2, kStepLimitMs);
        QVERIFY2(storedNotes() == twoNotes, storedNotes().dump().c_str());
        const QImage restored = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-13-note-restored"),
                                              [&](const QImage& shot) { return noteStrips(shot).size() == 2; });
        QCOMPARE(noteStrips(restored).size(), qsizetype{2});

        // Esc closes the mentor; the recipe panel's "Saved notes" under the
        // card opens the notes sheet, whose "Export" writes both notes as
        // Markdown into the documents folder and says so.
        QVERIFY(pressKey(screen, window, QStringLiteral("Escape")));
        QTest::qWait(kAnimationSettleMs);
        QVERIFY2(left.size() == 3, "the left column is not settings, filters, recipe panel");
        QVERIFY(clickAt(screen, frame.x + left[2].x(), frame.y + left[2].y()));
        // The button is the lowest mark in the primary colour in the middle of
        // the 360 px side panel (the selected swatch's ring is above it).
        const QColor primary(254, 185, 96);
        const auto savedNotesButton = [&](const QImage& shot) {
            for (int y = shot.height() - 1; y >= 0; --y) {
                for (int x = 170; x <= 210; ++x) {
                    if (near(QColor(shot.pixel(x, y)), primary, 12)) return QPoint(196, y - 8);
                }
            }
            return QPoint();
        };
        QTest::qWait(kAnimationSettleMs);
        const QImage recipePanel = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-14-saved-notes-button"),
                                                 [&](const QImage& shot) { return !savedNotesButton(shot).isNull(); });
        const QPoint notesButton = savedNotesButton(recipePanel);
        QVERIFY2(!notesButton.isNull(), "no saved-notes button under the recipe");
        QVERIFY(clickAt(screen, frame.x + notesButton.x(), frame.y + notesButton.y()));
        // "Export" in the sheet's header, right, in the Material style's light label colour.
        const QRect exportArea(frame.width - 140, frame.height / 4, 130, frame.height / 4);
        const auto light = [](const QColor& c) { return c.red() > 180 && c.green() > 180 && c.blue() > 180; };
        const auto exportLabel = [&](const QImage& shot) { return findBlob(shot, exportArea, light); };
        QVERIFY2(!exportLabel(waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-15-notes-sheet"),
                                            [&](const QImage& shot) { return !exportLabel(shot).box.isEmpty(); }))
                      .box.isEmpty(),
                 "no Export in the notes sheet");
        QTest::qWait(kAnimationSettleMs);
        const QImage notesSheet = screenshot(screen, frame, kScreenshots, QStringLiteral("svc-15-notes-sheet"));
        const PixelBlob exportButton = exportLabel(notesSheet);
        QVERIFY(!exportButton.box.isEmpty());
        QVERIFY(clickAt(screen, frame.x + exportButton.centre.x(), frame.y + exportButton.centre.y()));
        QVERIFY2(app.waitForLog("Notes exported to "), app.log().constData());
        const QByteArray exportedLine = app.log().mid(app.log().lastIndexOf("Notes exported to ") + qstrlen("Notes exported to "));
        const QString exportedPath = QString::fromUtf8(exportedLine.left(exportedLine.indexOf('\n')));
        QVERIFY2(exportedPath.startsWith(documents + QLatin1Char('/')), qPrintable(exportedPath));
        QFile exported(exportedPath);
        QVERIFY2(exported.open(QIODevice::ReadOnly), qPrintable(exportedPath));
        const QString markdown = QString::fromUtf8(exported.readAll());
        QVERIFY2(markdown.contains(kMixQuestion) && markdown.contains(kGapsQuestion), qPrintable(markdown));
        const QImage exportNotice = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-16-notes-exported"),
                                                  [&](const QImage& shot) {
                                                      return changedShare(notesSheet, shot, QRect(0, frame.height - 120, frame.width, 120)) > 0.02;
                                                  });
        QVERIFY2(changedShare(notesSheet, exportNotice, QRect(0, frame.height - 120, frame.width, 120)) > 0.02,
                 "no notice of the export");
        QVERIFY(pressKey(screen, window, QStringLiteral("Escape")));
        QTest::qWait(kAnimationSettleMs);

        // The settings' "Sign Out" (left of the red "Delete Account") ends the session.
        QVERIFY(clickAt(screen, frame.x + left[0].x(), frame.y + left[0].y()));
        const QRect settingsArea(kSettingsLeft, 0, kSettingsRight - kSettingsLeft, frame.height);
        const auto deleteLabel = [&](const QImage& shot) { return findBlob(shot, settingsArea, deleteRed); };
        QVERIFY2(!deleteLabel(waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-17-settings-signed-in"),
                                            [&](const QImage& shot) { return !deleteLabel(shot).box.isEmpty(); }))
                      .box.isEmpty(),
                 "no Delete Account in the settings of a signed-in painter");
        // Looked at once the panel has slid fully in.
        QTest::qWait(kAnimationSettleMs);
        const QImage settings = screenshot(screen, frame, kScreenshots, QStringLiteral("svc-17-settings-signed-in"));
        const PixelBlob deleteAccount = deleteLabel(settings);
        QVERIFY(!deleteAccount.box.isEmpty());
        const QRect buttonRow(kSettingsLeft, deleteAccount.box.top() - 4, deleteAccount.box.left() - kSettingsLeft,
                              deleteAccount.box.height() + 8);
        const PixelBlob signOut = findBlob(settings, buttonRow, primaryTone);
        QVERIFY2(!signOut.box.isEmpty(), "no Sign Out beside Delete Account");
        QVERIFY(clickAt(screen, frame.x + signOut.centre.x(), frame.y + signOut.centre.y()));
        QTRY_VERIFY2_WITH_TIMEOUT(!storedPreferences(configHome).contains("session_token"), app.log().constData(),
                                  kStepLimitMs);
        QVERIFY(!storedPreferences(configHome).contains("user_email"));
        const QImage signedOut = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-18-signed-out"),
                                               [&](const QImage& shot) { return deleteLabel(shot).box.isEmpty(); });
        QVERIFY2(deleteLabel(signedOut).box.isEmpty(), "the settings still show the account after Sign Out");

        // Signed in again from the settings' own "Sign in" (right of "Not
        // signed in", where the account's rows were), then "Delete Account"
        // and the dialog's red "Delete": the service has no account left.
        const QRect accountRow(kSettingsRight / 2, deleteAccount.box.top() - 80, kSettingsRight / 2, 100);
        const PixelBlob signInAgain = findBlob(signedOut, accountRow, primaryTone);
        QVERIFY2(!signInAgain.box.isEmpty(), "no Sign in in the settings of a signed-out painter");
        QVERIFY(clickAt(screen, frame.x + signInAgain.centre.x(), frame.y + signInAgain.centre.y()));
        QTest::qWait(kAnimationSettleMs);
        const QImage secondDialog = screenshot(screen, frame, kScreenshots, QStringLiteral("svc-19-sign-in-from-settings"));
        QVERIFY2(changedShare(signedOut, secondDialog, dialogArea) > 0.05, "the settings' Sign in opened no dialog");
        QVERIFY(typeText(screen, kEmail));
        QVERIFY(pressKey(screen, window, QStringLiteral("Tab")));
        QVERIFY(typeText(screen, kPassword));
        QVERIFY(pressKey(screen, window, QStringLiteral("Return")));
        QTRY_VERIFY2_WITH_TIMEOUT(serviceToken.match(QString::fromStdString(
                                                         storedPreferences(configHome).value("session_token", ""))).hasMatch(),
                                  app.log().constData(), kStartLimitMs);
        const QByteArray secondToken = QByteArray::fromStdString(storedPreferences(configHome).value("session_token", ""));
        QVERIFY(secondToken != token);
        QVERIFY2(!deleteLabel(waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-20-signed-in-again"),
                                            [&](const QImage& shot) { return !deleteLabel(shot).box.isEmpty(); }))
                      .box.isEmpty(),
                 "no Delete Account after signing in again");
        QTest::qWait(kAnimationSettleMs);
        const PixelBlob deleteAgain = deleteLabel(screenshot(screen, frame, kScreenshots, QStringLiteral("svc-20-signed-in-again")));
        QVERIFY(!deleteAgain.box.isEmpty());
        QVERIFY(clickAt(screen, frame.x + deleteAgain.centre.x(), frame.y + deleteAgain.centre.y()));
        const auto confirmLabel = [&](const QImage& shot) { return findBlob(shot, dialogArea, deleteRed); };
        QVERIFY2(!confirmLabel(waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-21-delete-account-dialog"),
                                             [&](const QImage& shot) { return !confirmLabel(shot).box.isEmpty(); }))
                      .box.isEmpty(),
                 "no Delete Account? dialog");
        QTest::qWait(kAnimationSettleMs);
        const PixelBlob confirm = confirmLabel(screenshot(screen, frame, kScreenshots, QStringLiteral("svc-21-delete-account-dialog")));
        QVERIFY(!confirm.box.isEmpty());
        QCOMPARE(service.accountEmails(), QStringList{kEmail});
        QVERIFY(clickAt(screen, frame.x + confirm.centre.x(), frame.y + confirm.centre.y()));
        QTRY_VERIFY2_WITH_TIMEOUT(!storedPreferences(configHome).contains("session_token"), app.log().constData(),
                                  kStepLimitMs);
        QCOMPARE(service.accountEmails(), QStringList{});
        QVERIFY2(!app.log().contains("AuthService: account deletion"), app.log().constData());
        const QImage deletedAccount = waitForScreen(screen, frame, kScreenshots, QStringLiteral("svc-22-account-deleted"),
                                                    [&](const QImage& shot) { return deleteLabel(shot).box.isEmpty(); });
        QVERIFY2(deleteLabel(deletedAccount).box.isEmpty(), "the settings still show the deleted account");

        // Neither the password nor the token ever reached the log.
        for (const QByteArray& secret : {kPassword.toUtf8(), token, secondToken}) {
            QVERIFY2(!app.log().contains(secret), app.log().constData());
            QVERIFY2(!service.log().contains(secret), service.log().constData());
        }
        QVERIFY2(!app.log().contains("Binding loop"), app.log().constData());

        QVERIFY(requestClose(screen, window));
        QVERIFY2(app.waitForExit(kCloseWaitMs), app.log().constData());
        QVERIFY2(service.stop(), service.log().constData());
    }
};

QTEST_MAIN(ServiceEndToEndTest)
#include "service_e2e_test.moc"
