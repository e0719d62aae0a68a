#pragma once
// The painter's notes in the preferences store: one JSON text under
// "mentor_notes", the whole list, newest first as the screen keeps it.
//
// Notes are the painter's own writing, so stored text that cannot be read is
// never overwritten unseen: it is first copied to a file beside the
// preferences ("mentor_notes.unreadable-<time>.json"), and only then does
// the list start afresh. When even that copy cannot be written, the stored
// text stays where it is and this storage refuses to save over it.
#include <QString>
#include <vector>

#include "services/mentor_note.h"

namespace hueloom::app {

class PreferencesStore;

struct NotesLoad {
    std::vector<MentorNote> notes;
    // Set when stored notes were unreadable; then `keptAsidePath` names the copy,
    // or is empty when no copy could be made (the stored text was left alone).
    bool unreadable = false;
    QString keptAsidePath;
};

class NoteStorage {
public:
    // Unreadable notes are kept in `asideFolder`; empty: the preferences' folder.
    explicit NoteStorage(PreferencesStore& store, QString asideFolder = {});

    // The stored list; nothing stored gives an empty one. Throws FormatError
    // when the text is not a JSON list of valid notes (one bad note fails the
    // read); the store is left as it was.
    std::vector<MentorNote> readNotes() const;

    // readNotes, recovering from unreadable text as described above.
    NotesLoad loadNotes();

    // Replaces the stored list. Throws PreferenceWriteError when the store
    // cannot write; does nothing but log while unreadable notes could not be
    // kept aside (they would be lost).
    void saveNotes(const std::vector<MentorNote>& notes);

    bool savingBlocked() const { return _savingBlocked; }

private:
    QString keepAside(const QString& text) const;

    PreferencesStore& _store;
    QString _asideFolder;
    bool _savingBlocked = false;
};

}  // namespace hueloom::app
