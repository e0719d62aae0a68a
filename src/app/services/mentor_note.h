#pragma once
// A note: a mentor answer or a painting critique the painter kept, with the
// colour it was about and what was on screen then. Two notes are the same
// note when their ids are equal.
//
// JSON form (keys in this order): "id", "question", "response", "hexColor",
// "createdAt" (milliseconds since 1970-01-01 UTC), "paletteName" (text or
// null), "recipeSummary" (text or null), and "imageBase64" only when there is
// an image.
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace hueloom::app {

struct MentorNote {
    QString id;  // "note_" + creation time in milliseconds
    QString question;
    QString response;
    QString hexColor;  // "#RRGGBB"
    qint64 createdAtMs = 0;
    std::optional<QString> paletteName;
    std::optional<QString> recipeSummary;
    std::optional<QString> imageBase64;

    // A note made now.
    static MentorNote create(const QString& hexColor, const QString& question, const QString& response,
                             std::optional<QString> paletteName = std::nullopt,
                             std::optional<QString> recipeSummary = std::nullopt,
                             std::optional<QString> imageBase64 = std::nullopt);

    nlohmann::ordered_json toJson() const;
    // Throws FormatError when a required key is missing or of the wrong type,
    // or "createdAt" is not a whole number of milliseconds that makes a date.
    static MentorNote fromJson(const nlohmann::json& object);

    // "MentorNote(<id>, <question length> chars)"; never the text itself.
    QString describe() const;

    bool operator==(const MentorNote& other) const { return id == other.id; }
};

// Newest first; notes made in the same millisecond keep their order.
void sortNewestFirst(std::vector<MentorNote>& notes);

// "Mar 7, 2025": the local date of a note's creation time.
QString formatNoteDate(qint64 createdAtMs);

}  // namespace hueloom::app
