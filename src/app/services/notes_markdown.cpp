/*
 * Turns notes into one Markdown text plus a list of decoded pictures, then writes both into a
 * folder. notesAsMarkdown works only in memory; writeNotesExport does all the file work.
 */
#include "services/notes_markdown.h"

#include <QDir>
#include <system_error>

#include "common/atomic_file.h"

namespace hueloom::app {

namespace {
// Characters that would start Markdown structure inside a heading line.
QString headingText(const QString& text) {
    // simplified() folds line breaks and runs of spaces into single spaces, so "Mix #3\nwarm"
    // stays on one heading line as "Mix \#3 warm".
    QString flat = text.simplified();
    flat.replace(QLatin1Char('#'), QStringLiteral("\\#"));
    return flat;
}
}  // namespace

NotesExport notesAsMarkdown(const std::vector<MentorNote>& notes) {
    NotesExport out;
    QString& md = out.markdown;
    md += QStringLiteral("# Hueloom notes\n");
    for (const MentorNote& note : notes) {
        md += QStringLiteral("\n## ") + headingText(note.question) + QLatin1Char('\n');
        md += QStringLiteral("\n- Colour: ") + note.hexColor + QLatin1Char('\n');
        md += QStringLiteral("- Date: ") + formatNoteDate(note.createdAtMs) + QLatin1Char('\n');
        if (note.paletteName) md += QStringLiteral("- Palette: ") + *note.paletteName + QLatin1Char('\n');
        if (note.recipeSummary) md += QStringLiteral("- Recipe: ") + *note.recipeSummary + QLatin1Char('\n');
        if (note.imageBase64) {
            // Text that decodes to no bytes adds neither a file nor an image link; the picture
            // file is named after the note's id.
            const QByteArray bytes = QByteArray::fromBase64(note.imageBase64->toLatin1());
            if (!bytes.isEmpty()) {
                const QString name = note.id + QStringLiteral(".jpg");
                out.images.emplace_back(name, bytes);
                md += QStringLiteral("\n![Painting](") + name + QStringLiteral(")\n");
            }
        }
        // The answer is trimmed so each note's block ends with exactly one line break.
        md += QLatin1Char('\n') + note.response.trimmed() + QLatin1Char('\n');
    }
    return out;
}

QString writeNotesExport(const NotesExport& content, const QString& folder) {
    // Any failure to make the folder is reported as permission denied, whatever its actual cause.
    if (!QDir().mkpath(folder)) {
        throw std::system_error(std::make_error_code(std::errc::permission_denied), folder.toStdString());
    }
    const QDir dir(folder);
    // Pictures are written before the document, so notes.md appears only after every picture it
    // links has been written.
    for (const auto& [name, bytes] : content.images) {
        writeFileAtomically(dir.filePath(name).toStdString(), std::string_view(bytes.constData(), bytes.size()));
    }
    const QString path = dir.filePath(QStringLiteral("notes.md"));
    writeFileAtomically(path.toStdString(), content.markdown.toStdString());
    return path;
}

}  // namespace hueloom::app
