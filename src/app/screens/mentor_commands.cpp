/*
 * Connects the main screen's recipe list, palette session, settings and panels to a MentorSession
 * and a NotesBook, which it creates as its own Qt children. The constructor sets up callbacks in
 * both directions. The session asks this object for the question context. The chat asks the notes
 * whether an answer is saved, and the notes look up an answer's key by its text. The session's
 * save and unsave signals return here, where the current pick, palette and shown recipe are
 * attached before the notes store them. setServices supplies the mentor service, the file dialog
 * and the account to follow.
 */
#include "screens/mentor_commands.h"

#include "palette_mixer/paint_catalog.h"
#include "platform/file_dialog_service.h"
#include "screens/mentor_context.h"
#include "screens/palette_session.h"
#include "screens/panel_presenter.h"
#include "screens/recipe_list_model.h"
#include "screens/screen_settings.h"
#include "services/app_log.h"
#include "services/auth_service.h"
#include "services/color_hex.h"
#include "services/notes_markdown.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {
// A saved answer without a pick is about no colour in particular.
const QString kNoPickHex = QStringLiteral("#000000");
// How long the export success notice stays, in milliseconds; a failed export uses the notes book's
// problem duration instead.
constexpr int kConfirmationNoticeMs = 3000;
// A critique is about a painting, not the picked colour: medium grey.
const QString kCritiqueHex = QStringLiteral("#808080");

// Asks for the embedded catalogue at each use; a read failure is logged and gives an empty span,
// so contexts and summaries then show paint codes in place of names.
std::span<const pm::PaintColor> catalogue() {
    try {
        return pm::PaintCatalog::loadEmbedded();
    } catch (const std::exception& error) {
        appLog(QStringLiteral("Mentor: the paint catalogue is unreadable: ") + QString::fromUtf8(error.what()));
        return {};
    }
}
}  // namespace

// The four screen objects are only referred to, not owned.
MentorCommands::MentorCommands(RecipeListModel* recipes, PaletteSession* palette, ScreenSettings* settings,
                               PanelPresenter* panels, QObject* parent)
    : QObject(parent),
      _recipes(recipes),
      _palette(palette),
      _settings(settings),
      _panels(panels),
      _session(new MentorSession(this)),
      _notes(new NotesBook(this)) {
    // Called by the session for every question, so the context reflects the screen at the moment
    // of asking.
    _session->setContextBuilder([this] { return buildMentorContext(); });
    // The chat's saved mark for an answer is looked up in the notes by the message's note key.
    _session->chat()->setSavedCheck([this](const QString& key) { return _notes->isSaved(key); });
    // Lets the notes map an answer's text back to its message key through _answerKeyOf.
    _notes->setAnswerKeyLookup([this](const QString& response) { return _answerKeyOf(response); });
    connect(_notes, &NotesBook::savedKeysChanged, _session, &MentorSession::refreshBookmarks);
    connect(_notes, &NotesBook::noticeRequested, this, &MentorCommands::noticeRequested);
    // These requests come from the chat's bookmark toggle and from each finished critique.
    connect(_session, &MentorSession::saveAnswerRequested, this, &MentorCommands::_onSaveNote);
    connect(_session, &MentorSession::unsaveAnswerRequested, this, &MentorCommands::_onUnsaveNote);
    connect(_session, &MentorSession::saveCritiqueRequested, this, &MentorCommands::_onSaveCritique);
    // The notes of the picked colour are highlighted and marked on the recipe card.
    connect(_recipes, &RecipeListModel::targetChanged, this, [this] {
        const std::optional<QColor> target = _recipes->target();
        // Without a pick the current colour is cleared rather than left at the previous one.
        _notes->setCurrentColorHex(target ? std::optional<QString>(colorToHex(*target)) : std::nullopt);
    });
}

// Can be called again: the old account's connections to this object are dropped before the new one
// is connected.
void MentorCommands::setServices(const Services& services) {
    _session->setService(services.mentor);
    _fileDialog = services.fileDialog;
    // Without this, a replaced account service would still drive _followAccount.
    if (_auth) disconnect(_auth, nullptr, this, nullptr);
    _auth = services.auth;
    if (_auth) connect(_auth, &AuthService::authStateChanged, this, &MentorCommands::_followAccount);
    // Run at once so the signed-in state matches the new account even if it never emits a change.
    _followAccount();
}

void MentorCommands::loadNotes(PreferencesStore* store, int inlineUndoMs) { _notes->load(store, inlineUndoMs); }

void MentorCommands::openMentorSheet() {
    // The mentor sheet is about the picked colour, so without a pick nothing opens and no panel
    // closes.
    if (!_recipes->hasTarget()) return;
    _panels->closeOpenPanel();
    _notes->forgetInlineUndo();
    _session->setSheetOpen(true);
}

void MentorCommands::openNotesSheet() {
    // Guarded so notesSheetOpenChanged fires only on a real change; the same holds for closing.
    if (_notesSheetOpen) return;
    _notesSheetOpen = true;
    emit notesSheetOpenChanged();
}

void MentorCommands::closeNotesSheet() {
    if (!_notesSheetOpen) return;
    _notesSheetOpen = false;
    emit notesSheetOpenChanged();
}

// The mentor sheet wins. If both sheets are open, the first call closes only the mentor sheet and
// a second call closes the notes sheet.
bool MentorCommands::closeOpenSheet() {
    if (_session->sheetOpen()) {
        _session->setSheetOpen(false);
        return true;
    }
    if (_notesSheetOpen) {
        closeNotesSheet();
        return true;
    }
    return false;
}

void MentorCommands::exportNotes() {
    const QString root = _exportRoot.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : _exportRoot;
    // The folder is named after the local time down to the second.
    const QString folder = QDir(root).filePath(
        QStringLiteral("Hueloom notes ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
    // The Markdown is built now from the current notes and captured by value; only the writing
    // runs in the background. The result callback gets the written path, or no path together with
    // the exception.
    runInBackground(
        this, [content = notesAsMarkdown(_notes->notes()), folder] { return writeNotesExport(content, folder); },
        [this](std::optional<QString> path, std::exception_ptr error) {
            // No path means the write failed: the reason goes to the log, and the painter sees a
            // generic notice.
            if (!path) {
                appLog(QStringLiteral("Notes export failed: ") + backgroundErrorText(error));
                emit noticeRequested(tr("The notes could not be exported."), NotesBook::kProblemNoticeMs);
                return;
            }
            appLog(QStringLiteral("Notes exported to ") + *path);
            emit noticeRequested(tr("Notes exported to %1").arg(QDir::toNativeSeparators(*path)), kConfirmationNoticeMs);
        });
}

void MentorCommands::pickCritiquePainting(QQuickItem* dialogParent) {
    // The session refuses while a pick or either stream is running; then the dialog never opens.
    if (!_session->beginCritiquePick()) return;
    // Set before the dialog opens, so the dialog's answer is routed to the painting.
    _awaitingPainting = true;
    // A missing dialog service, or one that cannot open, counts as a cancelled pick so the
    // session's picking flag is cleared.
    if (!_fileDialog || !_fileDialog->pickImage(dialogParent)) {
        appLog(QStringLiteral("Mentor: no file dialog for the painting"));
        paintingPickCancelled();
    }
}

void MentorCommands::paintingChosen(const QString& path) {
    _awaitingPainting = false;
    _session->critiqueFileChosen(path);
}

void MentorCommands::paintingPickCancelled() {
    _awaitingPainting = false;
    _session->critiquePickCancelled();
}

nlohmann::ordered_json MentorCommands::buildMentorContext() const {
    MentorContextInputs inputs;
    inputs.pickedColor = _recipes->target();
    // Palette names are sent only when a palette is selected; otherwise the key is left out.
    if (const auto& palette = _palette->selectedPalette()) {
        std::vector<std::string> names;
        for (const auto& pigment : palette->pigments) names.push_back(pigment.name);
        inputs.paletteNames = std::move(names);
    }
    inputs.shownMatch = _shownMatch();
    inputs.fleshFocus = _settings->fleshFocusEnabled();
    inputs.landscapeFocus = _settings->landscapeFocusEnabled();
    return app::buildMentorContext(inputs, catalogue());
}

// The index is checked against the current messages, and an out-of-range row is ignored. The note
// is keyed by the stored message, not by the text passed in.
void MentorCommands::_onSaveNote(int messageIndex, const QString& question, const QString& response) {
    const auto& messages = _session->state().messages;
    if (messageIndex < 0 || static_cast<std::size_t>(messageIndex) >= messages.size()) return;
    const std::optional<QColor> target = _recipes->target();
    // With no pick, the note is filed under kNoPickHex.
    const QString hex = target ? colorToHex(*target) : kNoPickHex;
    const std::optional<QString> paletteName =
        _palette->hasSelectedPalette() ? std::optional<QString>(_palette->paletteName()) : std::nullopt;
    _notes->saveAnswer(messages[static_cast<std::size_t>(messageIndex)].noteKey(),
                       MentorNote::create(hex, question, response, paletteName, recipeSummary(_shownMatch(), catalogue())));
}

void MentorCommands::_onUnsaveNote(int messageIndex, const QString& response) {
    const auto& messages = _session->state().messages;
    if (messageIndex < 0 || static_cast<std::size_t>(messageIndex) >= messages.size()) return;
    _notes->unsaveAnswer(messages[static_cast<std::size_t>(messageIndex)].noteKey(), response);
}

// A critique note carries the grey hex and the painting but no palette or recipe.
void MentorCommands::_onSaveCritique(int critiqueIndex, const QString& title, const QString& critiqueText,
                                     const QString& imageBase64) {
    const auto& critiques = _session->state().critiques;
    if (critiqueIndex < 0 || static_cast<std::size_t>(critiqueIndex) >= critiques.size()) return;
    _notes->saveCritique(critiques[static_cast<std::size_t>(critiqueIndex)].noteKey(),
                         MentorNote::create(kCritiqueHex, title, critiqueText, std::nullopt, std::nullopt, imageBase64));
}

// Returns the key of the first answer whose text matches exactly, so identical answers share the
// earliest one's key. Returns nothing when no answer matches.
std::optional<QString> MentorCommands::_answerKeyOf(const QString& response) const {
    for (const ChatMessage& message : _session->state().messages) {
        if (!message.isUser && message.content == response) return message.noteKey();
    }
    return std::nullopt;
}

// Points into the recipe list's matches, so the pointer is only good while that list is unchanged.
// It is null when there are no matches or the selection is out of range, for example -1.
const pm::ColorMatch* MentorCommands::_shownMatch() const {
    const auto& matches = _recipes->matches();
    if (!matches || matches->empty()) return nullptr;
    const int index = _recipes->selectedIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= matches->size()) return nullptr;
    return &(*matches)[static_cast<std::size_t>(index)];
}

// Signed in only when an account service is set and holds a session token; a destroyed service
// clears the QPointer and counts as signed out.
void MentorCommands::_followAccount() { _session->setSignedIn(_auth && _auth->sessionToken().has_value()); }

}  // namespace hueloom::app
