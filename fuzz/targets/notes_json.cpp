// The painter's notes as stored (a JSON list in one preference): any text
// reads as notes or fails with FormatError; what reads saves and reads back
// the same, field by field, and exports as Markdown.
// fuzz-links: hueloom_fuzz_app_services
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/errors.h"
#include "fuzz_support.h"
#include "services/mentor_note.h"
#include "services/note_storage.h"
#include "services/notes_markdown.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

namespace {

// MentorNote's == compares ids only; a save must keep every field.
bool sameFields(const hueloom::app::MentorNote& a, const hueloom::app::MentorNote& b) {
    return a.id == b.id && a.question == b.question && a.response == b.response && a.hexColor == b.hexColor &&
           a.createdAtMs == b.createdAtMs && a.paletteName == b.paletteName && a.recipeSummary == b.recipeSummary &&
           a.imageBase64 == b.imageBase64;
}

bool sameNotes(const std::vector<hueloom::app::MentorNote>& a, const std::vector<hueloom::app::MentorNote>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameFields(a[i], b[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz_support::scratchFolder() / "notes-preferences.json";
    std::filesystem::remove(file);
    hueloom::app::PreferencesStore store(QString::fromStdString(file.string()));
    store.setString(hueloom::app::prefs::kMentorNotes,
                    QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    hueloom::app::NoteStorage storage(store);
    std::vector<hueloom::app::MentorNote> notes;
    try {
        notes = storage.readNotes();
    } catch (const hueloom::FormatError&) {
        return 0;
    }
    storage.saveNotes(notes);
    if (!sameNotes(storage.readNotes(), notes)) std::abort();
    // The export takes any note that loads: its date, heading and picture.
    (void)hueloom::app::notesAsMarkdown(notes);
    return 0;
}
