#pragma once
// The painter's notes as one Markdown document, newest first, each with its
// question as a heading, its colour, date, palette and recipe, the answer,
// and the critiqued painting as an image file beside the document.
#include <QByteArray>
#include <QString>
#include <vector>

#include "services/mentor_note.h"

namespace hueloom::app {

struct NotesExport {
    QString markdown;
    // The pictures to write beside the document: file name and JPEG bytes.
    std::vector<std::pair<QString, QByteArray>> images;
};

NotesExport notesAsMarkdown(const std::vector<MentorNote>& notes);

// Writes the export into `folder` (made when missing) as "notes.md" and its
// pictures, each file atomically. Gives the document's path; throws
// std::system_error when a file cannot be written.
QString writeNotesExport(const NotesExport& content, const QString& folder);

}  // namespace hueloom::app
