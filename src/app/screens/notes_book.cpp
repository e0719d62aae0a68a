/*
 * Holds the notes in memory, newest first, and serves them to views through the list-model roles.
 * Each change either builds a new sorted vector and resets the model, or removes one row; then
 * _save writes the whole list through the NoteStorage made by load. A deletion keeps the note and
 * its row in one of two undo slots: a single-shot timer clears the inline slot, and the sheet slot
 * lasts until the next sheet deletion replaces it. The saved marks in _savedKeys follow saves,
 * unsaves and, through the answer-key lookup, inline deletions and their undo.
 */
#include "screens/notes_book.h"

#include "services/app_log.h"
#include "services/color_hex.h"
#include "services/note_storage.h"
#include "services/preferences_store.h"

namespace hueloom::app {

namespace {
const QString kLogPrefix = QStringLiteral("Notes: ");
}

NotesBook::NotesBook(QObject* parent) : QAbstractListModel(parent) {
    // Fires once after the delay to drop the inline undo; load may set another interval.
    _inlineUndoTimer.setSingleShot(true);
    _inlineUndoTimer.setInterval(kInlineUndoMs);
    connect(&_inlineUndoTimer, &QTimer::timeout, this, &NotesBook::forgetInlineUndo);
}

NotesBook::~NotesBook() = default;

int NotesBook::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant NotesBook::data(const QModelIndex& index, int role) const {
    // Rows outside the list give an empty QVariant, so a view never reads past the vector.
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const MentorNote& note = _notes[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole: return note.id;
    case QuestionRole: return note.question;
    case ResponseRole: return note.response;
    case HexColorRole: return note.hexColor;
    case NoteColorRole: return hexToColor(note.hexColor);
    case DateTextRole: return formatNoteDate(note.createdAtMs);
    case PaletteNameRole: return note.paletteName.value_or(QString());
    case RecipeSummaryRole: return note.recipeSummary.value_or(QString());
    case ImageSourceRole:
        // Prefixing the stored base64 text makes a data URL an Image can load directly; a note
        // without an image gives an empty string.
        return note.imageBase64 ? QStringLiteral("data:image/jpeg;base64,") + *note.imageBase64 : QString();
    // False for every note until a colour has been picked.
    case HighlightedRole: return _currentColorHex && note.hexColor == *_currentColorHex;
    default: return {};
    }
}

QHash<int, QByteArray> NotesBook::roleNames() const {
    return {{IdRole, "noteId"},
            {QuestionRole, "question"},
            {ResponseRole, "response"},
            {HexColorRole, "hexColor"},
            {NoteColorRole, "noteColor"},
            {DateTextRole, "dateText"},
            {PaletteNameRole, "paletteName"},
            {RecipeSummaryRole, "recipeSummary"},
            {ImageSourceRole, "imageSource"},
            {HighlightedRole, "highlighted"}};
}

void NotesBook::load(PreferencesStore* store, int inlineUndoMs) {
    // The interval is set even without a store; with no store the list stays as it is, and _save
    // writes nothing.
    _inlineUndoTimer.setInterval(inlineUndoMs);
    if (!store) return;
    _storage = std::make_unique<NoteStorage>(*store);
    NotesLoad loaded = _storage->loadNotes();
    // Sorted here, so the stored order does not matter.
    sortNewestFirst(loaded.notes);
    _setNotes(std::move(loaded.notes));
    // A readable load ends here with no notice.
    if (!loaded.unreadable) return;
    // An empty keptAsidePath means no copy was kept, so the painter is told that new notes are not
    // saved.
    const QString message =
        loaded.keptAsidePath.isEmpty()
            ? tr("Saved notes could not be read; new notes are not saved until this is fixed.")
            : tr("Saved notes could not be read; a copy was kept.");
    // Queued, so the screen's views, still being made at start, are there to show it.
    QMetaObject::invokeMethod(
        this, [this, message] { emit noticeRequested(message, kProblemNoticeMs); }, Qt::QueuedConnection);
}

void NotesBook::setCurrentColorHex(const std::optional<QString>& hex) {
    if (_currentColorHex == hex) return;
    _currentColorHex = hex;
    // Any row's highlight may flip, so the whole range is refreshed for that one role; an empty
    // list is skipped because index(count() - 1) would be row -1.
    if (!_notes.empty()) emit dataChanged(index(0), index(count() - 1), {HighlightedRole});
    emit currentColorChanged();
    emit highlightChanged();
}

void NotesBook::saveAnswer(const QString& noteKey, MentorNote note) {
    // A QSet ignores a repeated key, but the note is still added, so saving twice gives two notes
    // under one mark.
    _savedKeys.insert(noteKey);
    emit savedKeysChanged();
    _addSorted(std::move(note));
    _save();
}

void NotesBook::unsaveAnswer(const QString& noteKey, const QString& response) {
    _savedKeys.remove(noteKey);
    emit savedKeysChanged();
    std::vector<MentorNote> kept;
    // Notes are matched by response text, not by key: every note with this exact text goes.
    for (const MentorNote& note : _notes) {
        if (note.response != response) kept.push_back(note);
    }
    _setNotes(std::move(kept));
    _save();
}

void NotesBook::saveCritique(const QString& critiqueKey, MentorNote note) {
    _savedKeys.insert(critiqueKey);
    emit savedKeysChanged();
    _addSorted(std::move(note));
    _save();
}

void NotesBook::deleteInline(int row) {
    std::optional<Removed> removed = _removeAt(row);
    if (!removed) return;
    // Each deletion restarts the window from zero and replaces any earlier inline deletion, so
    // only the latest can come back.
    _inlineUndoTimer.stop();
    // Without a lookup, the saved marks stay as they are.
    if (_answerKeyOf) {
        if (const std::optional<QString> key = _answerKeyOf(removed->note.response)) {
            _savedKeys.remove(*key);
            emit savedKeysChanged();
        }
    }
    _inlineDeleted = std::move(removed);
    emit inlineUndoChanged();
    _save();
    _inlineUndoTimer.start();
}

void NotesBook::undoInlineDelete() {
    _inlineUndoTimer.stop();
    if (!_inlineDeleted) return;
    // The slot is emptied before the note returns, so a second undo finds nothing.
    const Removed removed = *std::exchange(_inlineDeleted, std::nullopt);
    emit inlineUndoChanged();
    _putBack(removed);
    if (_answerKeyOf) {
        if (const std::optional<QString> key = _answerKeyOf(removed.note.response)) {
            _savedKeys.insert(*key);
            emit savedKeysChanged();
        }
    }
    _save();
}

void NotesBook::forgetInlineUndo() {
    _inlineUndoTimer.stop();
    if (!_inlineDeleted) return;
    _inlineDeleted.reset();
    emit inlineUndoChanged();
}

void NotesBook::deleteFromSheet(int row) {
    std::optional<Removed> removed = _removeAt(row);
    if (!removed) return;
    // Replaces any earlier sheet deletion, whose undo is then lost; unlike the inline path, the
    // saved marks are not touched.
    _sheetDeleted = std::move(removed);
    _save();
    emit sheetDeleteNoticeRequested();
}

void NotesBook::undoSheetDelete() {
    if (!_sheetDeleted) return;
    const Removed removed = *std::exchange(_sheetDeleted, std::nullopt);
    _putBack(removed);
    _save();
}

int NotesBook::firstHighlightedRow() const {
    if (!_currentColorHex) return -1;
    // A linear scan in the current newest-first order, so the row found is the newest note of that
    // colour.
    for (std::size_t i = 0; i < _notes.size(); ++i) {
        if (_notes[i].hexColor == *_currentColorHex) return static_cast<int>(i);
    }
    return -1;
}

void NotesBook::_setNotes(std::vector<MentorNote> notes) {
    // Compared before the move, while _notes still holds the old list.
    const bool countMoved = notes.size() != _notes.size();
    beginResetModel();
    _notes = std::move(notes);
    endResetModel();
    if (countMoved) emit countChanged();
    // Emitted on every change, because any new list can change whether a note of the picked colour
    // exists.
    emit highlightChanged();
}

void NotesBook::_addSorted(MentorNote note) {
    std::vector<MentorNote> next = _notes;
    next.push_back(std::move(note));
    sortNewestFirst(next);
    _setNotes(std::move(next));
}

// Back at its old place when that still exists, else at the end; then in date order.
void NotesBook::_putBack(const Removed& removed) {
    std::vector<MentorNote> next = _notes;
    const auto position = static_cast<std::size_t>(removed.position);
    // For example, a note removed from row 2 of five goes back at row 2 when four remain; if only
    // one note remains, 2 is past the end and it is appended. The sort that follows puts it in
    // date order anyway.
    if (removed.position >= 0 && position <= next.size()) {
        next.insert(next.begin() + removed.position, removed.note);
    } else {
        next.push_back(removed.note);
    }
    sortNewestFirst(next);
    _setNotes(std::move(next));
}

std::optional<NotesBook::Removed> NotesBook::_removeAt(int row) {
    if (row < 0 || row >= count()) return std::nullopt;
    // The row is recorded before the erase, for _putBack to use.
    Removed removed{_notes[static_cast<std::size_t>(row)], row};
    beginRemoveRows(QModelIndex(), row, row);
    _notes.erase(_notes.begin() + row);
    endRemoveRows();
    emit countChanged();
    emit highlightChanged();
    return removed;
}

// A failed write is logged, not shown: the list in memory stays as it is and
// the next change writes it whole again.
void NotesBook::_save() {
    // Without a storage from load, changes live only in memory.
    if (!_storage) return;
    try {
        _storage->saveNotes(_notes);
    } catch (const std::exception& error) {
        appLog(kLogPrefix + QStringLiteral("saving failed: ") + QString::fromUtf8(error.what()));
    }
}

}  // namespace hueloom::app
