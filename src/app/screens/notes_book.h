#pragma once
// The painter's notes as the main screen keeps them: the list (newest first),
// shown by the notes sheet and the mentor sheet's Notes tab; the marks of
// saved mentor answers and critiques; saving, deleting and the two kinds of
// undo. Every change writes the whole list back (NoteStorage).
//
// The mentor sheet's undo lasts 4 s and brings back only the latest deletion;
// the notes sheet's undo is the notice's "Undo" and lasts until the notice goes.
#include <QAbstractListModel>
#include <QColor>
#include <QSet>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "services/mentor_note.h"

namespace hueloom::app {

class NoteStorage;
class PreferencesStore;

class NotesBook : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notes are kept by the main screen")

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString currentColorHex READ currentColorHex NOTIFY currentColorChanged)
    Q_PROPERTY(bool hasNotesForColor READ hasNotesForColor NOTIFY highlightChanged)
    Q_PROPERTY(bool inlineUndoAvailable READ inlineUndoAvailable NOTIFY inlineUndoChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        QuestionRole,
        ResponseRole,
        HexColorRole,
        NoteColorRole,
        DateTextRole,
        PaletteNameRole,
        RecipeSummaryRole,
        ImageSourceRole,
        HighlightedRole,
    };
    Q_ENUM(Role)

    // How long the mentor sheet offers to undo a deletion.
    static constexpr int kInlineUndoMs = 4000;
    static constexpr int kProblemNoticeMs = 4000;

    explicit NotesBook(QObject* parent = nullptr);
    ~NotesBook() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Reads the stored notes; unreadable ones are kept aside and the painter is told once.
    void load(PreferencesStore* store, int inlineUndoMs = kInlineUndoMs);

    // The picked colour in the notes' hex form, or none before a pick.
    void setCurrentColorHex(const std::optional<QString>& hex);

    // Saving from the mentor sheet (the screen gathers the note's fields).
    void saveAnswer(const QString& noteKey, MentorNote note);
    void unsaveAnswer(const QString& noteKey, const QString& response);
    void saveCritique(const QString& critiqueKey, MentorNote note);
    bool isSaved(const QString& key) const { return _savedKeys.contains(key); }

    // Finds the mark of the first mentor answer whose text is `response`.
    using AnswerKeyLookup = std::function<std::optional<QString>(const QString& response)>;
    void setAnswerKeyLookup(AnswerKeyLookup lookup) { _answerKeyOf = std::move(lookup); }

    // The mentor sheet's Notes tab: delete, and undo within 4 s.
    Q_INVOKABLE void deleteInline(int row);
    Q_INVOKABLE void undoInlineDelete();
    // A new opening of the mentor sheet starts without an undo.
    Q_INVOKABLE void forgetInlineUndo();

    // The notes sheet: delete (a "Note deleted" notice offers undo), undo.
    Q_INVOKABLE void deleteFromSheet(int row);
    Q_INVOKABLE void undoSheetDelete();

    // The first note of the picked colour, or -1.
    Q_INVOKABLE int firstHighlightedRow() const;

    int count() const { return static_cast<int>(_notes.size()); }
    const std::vector<MentorNote>& notes() const { return _notes; }
    QString currentColorHex() const { return _currentColorHex.value_or(QString()); }
    bool hasNotesForColor() const { return firstHighlightedRow() >= 0; }
    bool inlineUndoAvailable() const { return _inlineDeleted.has_value(); }

signals:
    void countChanged();
    void currentColorChanged();
    void highlightChanged();
    void inlineUndoChanged();
    // Any change of the saved marks: the bookmarks redraw.
    void savedKeysChanged();
    // A note left the list from the notes sheet: the screen shows "Note deleted" with "Undo".
    void sheetDeleteNoticeRequested();
    void noticeRequested(const QString& text, int durationMs);

private:
    struct Removed {
        MentorNote note;
        int position = 0;
    };

    void _setNotes(std::vector<MentorNote> notes);
    void _addSorted(MentorNote note);
    void _putBack(const Removed& removed);
    std::optional<Removed> _removeAt(int row);
    void _save();

    std::vector<MentorNote> _notes;
    QSet<QString> _savedKeys;
    std::optional<QString> _currentColorHex;
    std::unique_ptr<NoteStorage> _storage;
    AnswerKeyLookup _answerKeyOf;
    std::optional<Removed> _inlineDeleted;
    std::optional<Removed> _sheetDeleted;
    QTimer _inlineUndoTimer;
};

}  // namespace hueloom::app
