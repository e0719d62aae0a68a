/*
 * Loads and saves the painter's notes as one JSON list under a single preferences key, and
 * recovers when that stored text cannot be read. readNotes parses strictly and throws; loadNotes
 * catches its failures, copies the bad text to a file through keepAside, then removes the key, or
 * blocks saving when no copy could be written. saveNotes checks that block before rewriting the
 * whole list. The block is set only by loadNotes, so it guards the stored text only when loadNotes
 * runs before the first save.
 */
#include "services/note_storage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <system_error>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "services/app_log.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

namespace hueloom::app {

namespace {
const QString kLogPrefix = QStringLiteral("NoteStorage: ");
}

// An empty folder argument means the folder holding the preferences file, taken as an absolute
// path from the store's file path.
NoteStorage::NoteStorage(PreferencesStore& store, QString asideFolder)
    : _store(store),
      _asideFolder(asideFolder.isEmpty() ? QFileInfo(store.filePath()).absolutePath() : std::move(asideFolder)) {}

std::vector<MentorNote> NoteStorage::readNotes() const {
    // An absent key gives an empty list; a key holding a non-text value makes getString throw
    // PreferenceTypeError, which passes through to the caller.
    const std::optional<QString> text = _store.getString(prefs::kMentorNotes);
    if (!text) return {};
    const std::string bytes = text->toStdString();
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& error) {
        // Parse failures are rethrown as FormatError so callers catch one error type for bad
        // content.
        throw FormatError(std::string("notes: ") + error.what());
    }
    if (!parsed.is_array()) throw FormatError("notes: the stored text is not a list");
    std::vector<MentorNote> notes;
    notes.reserve(parsed.size());
    // Elements are converted in stored order and the vector is returned only after every one
    // converted, so a failing note never yields a partial list.
    for (const nlohmann::json& element : parsed) notes.push_back(MentorNote::fromJson(element));
    return notes;
}

NotesLoad NoteStorage::loadNotes() {
    NotesLoad load;
    // Success returns at once with unreadable left false; only the two caught errors fall through
    // to the recovery below, and any other exception propagates.
    try {
        load.notes = readNotes();
        return load;
    } catch (const FormatError& error) {
        appLog(kLogPrefix + QStringLiteral("the stored notes are unreadable: ") + QString::fromUtf8(error.what()));
    } catch (const PreferenceTypeError& error) {
        appLog(kLogPrefix + QStringLiteral("the stored notes are not text: ") + QString::fromUtf8(error.what()));
    }
    load.unreadable = true;
    QString text;
    // The text is read again because the failed read threw before handing it back; the same type
    // error can recur here.
    try {
        text = _store.getString(prefs::kMentorNotes).value_or(QString());
    } catch (const PreferenceTypeError&) {
        // A value of another type cannot be a painter's writing; nothing to keep beyond a mention.
        text = QStringLiteral("(the stored value was not text)");
    }
    // Example: a stored value of 42 fails both reads with PreferenceTypeError, so the copy holds
    // only the mention above, and the key is then removed.
    load.keptAsidePath = keepAside(text);
    // Without a copy, removing or overwriting the key would lose the text, so the key is left
    // alone and saving stays blocked for this object's lifetime.
    if (load.keptAsidePath.isEmpty()) {
        _savingBlocked = true;
        return load;
    }
    try {
        _store.remove(prefs::kMentorNotes);
    } catch (const PreferenceWriteError& error) {
        // The copy exists, so a later save over the old text loses nothing.
        appLog(kLogPrefix + QStringLiteral("could not remove the unreadable notes: ") + QString::fromUtf8(error.what()));
    }
    return load;
}

void NoteStorage::saveNotes(const std::vector<MentorNote>& notes) {
    if (_savingBlocked) {
        appLog(kLogPrefix + QStringLiteral("not saving: the unreadable stored notes could not be kept aside"));
        return;
    }
    // The whole list is rebuilt in the order given and replaces whatever was stored; an empty
    // vector stores an empty JSON list.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const MentorNote& note : notes) list.push_back(note.toJson());
    _store.setString(prefs::kMentorNotes, QString::fromStdString(list.dump()));
}

QString NoteStorage::keepAside(const QString& text) const {
    const QDir folder(_asideFolder);
    // The name carries the UTC time to the second; another copy in the same second gets a suffix
    // counting from 2, as mentor_notes.unreadable-<stamp>-2.json.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder.filePath(QStringLiteral("mentor_notes.unreadable-%1.json").arg(stamp));
    for (int suffix = 2; QFileInfo::exists(path); ++suffix) {
        path = folder.filePath(QStringLiteral("mentor_notes.unreadable-%1-%2.json").arg(stamp).arg(suffix));
    }
    try {
        writeFileAtomically(path.toStdString(), text.toStdString());
    } catch (const std::system_error& error) {
        appLog(kLogPrefix + QStringLiteral("could not keep the unreadable notes aside: ") + QString::fromUtf8(error.what()));
        // An empty path is the failure signal loadNotes checks; the error itself is only logged.
        return {};
    }
    appLog(kLogPrefix + QStringLiteral("kept the unreadable notes as ") + path);
    return path;
}

}  // namespace hueloom::app
