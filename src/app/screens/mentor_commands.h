#pragma once
// The main screen's side of the mentor and the notes: opening the mentor
// sheet and the notes sheet, the context sent with every question (taken
// from the pick, the palette, the shown recipe and the focus switches),
// saving answers and critiques as notes with what is on screen, and the
// painting a critique is asked for. It joins two parts QML binds to:
//   session  MentorSession  the conversation, the critiques, the sheet's state
//   notes    NotesBook      the notes, the saved marks, deleting with undo
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

#include "palette_mixer/recipe_matcher.h"
#include "screens/mentor_session.h"
#include "screens/notes_book.h"

class QQuickItem;

namespace hueloom::app {

class AuthService;
class FileDialogService;
class MentorService;
class PaletteSession;
class PanelPresenter;
class PreferencesStore;
class RecipeListModel;
class ScreenSettings;

class MentorCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main screen")
    Q_PROPERTY(hueloom::app::MentorSession* session READ session CONSTANT)
    Q_PROPERTY(hueloom::app::NotesBook* notes READ notes CONSTANT)
    Q_PROPERTY(bool notesSheetOpen READ notesSheetOpen NOTIFY notesSheetOpenChanged)

public:
    MentorCommands(RecipeListModel* recipes, PaletteSession* palette, ScreenSettings* settings,
                   PanelPresenter* panels, QObject* parent = nullptr);

    struct Services {
        MentorService* mentor = nullptr;
        AuthService* auth = nullptr;
        FileDialogService* fileDialog = nullptr;
    };
    void setServices(const Services& services);
    // Reads the stored notes (once the screen starts).
    void loadNotes(PreferencesStore* store, int inlineUndoMs = NotesBook::kInlineUndoMs);

    // The mentor sheet, after a pick only; the side panels close.
    Q_INVOKABLE void openMentorSheet();
    Q_INVOKABLE void openNotesSheet();
    Q_INVOKABLE void closeNotesSheet();
    // Closes the mentor sheet or the notes sheet; false when neither was open.
    bool closeOpenSheet();
    // Writes every note as Markdown, with the critiqued paintings beside it,
    // into a new folder under `exportRoot` (empty: the documents folder) and
    // tells the painter where.
    Q_INVOKABLE void exportNotes();
    void setExportRoot(const QString& folder) { _exportRoot = folder; }
    // The critique tab's "Upload Painting": the file dialog over `dialogParent`.
    Q_INVOKABLE void pickCritiquePainting(QQuickItem* dialogParent = nullptr);
    // While true, the file dialog's answer is the painting's, not a new picture.
    bool awaitingPainting() const { return _awaitingPainting; }
    void paintingChosen(const QString& path);
    void paintingPickCancelled();

    // The context of a question now: keys and their order as the service expects.
    nlohmann::ordered_json buildMentorContext() const;

    MentorSession* session() const { return _session; }
    NotesBook* notes() const { return _notes; }
    bool notesSheetOpen() const { return _notesSheetOpen; }

signals:
    void notesSheetOpenChanged();
    void noticeRequested(const QString& text, int durationMs);

private:
    void _onSaveNote(int messageIndex, const QString& question, const QString& response);
    void _onUnsaveNote(int messageIndex, const QString& response);
    void _onSaveCritique(int critiqueIndex, const QString& title, const QString& critiqueText,
                         const QString& imageBase64);
    std::optional<QString> _answerKeyOf(const QString& response) const;
    const palette_mixer::ColorMatch* _shownMatch() const;
    void _followAccount();

    RecipeListModel* _recipes;
    PaletteSession* _palette;
    ScreenSettings* _settings;
    PanelPresenter* _panels;
    MentorSession* _session;
    NotesBook* _notes;
    QPointer<AuthService> _auth;
    QPointer<FileDialogService> _fileDialog;
    bool _notesSheetOpen = false;
    bool _awaitingPainting = false;
    QString _exportRoot;
};

}  // namespace hueloom::app
