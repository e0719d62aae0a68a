/*
 * Converts notes between the struct and their JSON form, orders lists of them and formats their
 * creation dates. create stamps both the id and createdAtMs from a single clock reading. fromJson
 * checks every key through helpers that throw FormatError naming the key. toJson writes keys in a
 * fixed order and represents absent optional texts as null or omits them, and fromJson accepts
 * both shapes.
 */
#include "services/mentor_note.h"

#include <QDateTime>
#include <algorithm>
#include <array>

#include "common/errors.h"

namespace hueloom::app {

namespace {
const QString kIdPrefix = QStringLiteral("note_");

// An empty string passes; only a missing key or a non-string value throws.
QString requiredText(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        throw FormatError(std::string("note: \"") + key + "\" must be text");
    }
    return QString::fromStdString(it->get<std::string>());
}

// A missing key and an explicit null both give nullopt, so toJson's null for paletteName and its
// omitted imageBase64 read back alike.
std::optional<QString> optionalText(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw FormatError(std::string("note: \"") + key + "\" must be text or null");
    return QString::fromStdString(it->get<std::string>());
}

// Only JSON integers are accepted, so a floating value such as 1.5 is refused even when it is
// whole.
qint64 requiredMilliseconds(const nlohmann::json& object) {
    const auto it = object.find("createdAt");
    if (it == object.end() || !(it->is_number_integer())) {
        throw FormatError("note: \"createdAt\" must be a whole number of milliseconds");
    }
    // An unsigned value above INT64_MAX is refused here because get<qint64> would otherwise turn
    // it into a negative number.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        throw FormatError("note: \"createdAt\" is not a date");
    }
    const qint64 ms = it->get<qint64>();
    // QDateTime rejects millisecond counts outside the range it can represent.
    if (!QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).isValid()) {
        throw FormatError("note: \"createdAt\" is not a date");
    }
    return ms;
}

nlohmann::ordered_json textOrNull(const std::optional<QString>& text) {
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json(nullptr);
}
}  // namespace

MentorNote MentorNote::create(const QString& hexColor, const QString& question, const QString& response,
                              std::optional<QString> paletteName, std::optional<QString> recipeSummary,
                              std::optional<QString> imageBase64) {
    // A single reading feeds both fields, e.g. 12345 gives id "note_12345" and createdAtMs 12345;
    // two notes made in the same millisecond get equal ids and therefore compare equal.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return MentorNote{kIdPrefix + QString::number(now), question, response, hexColor, now,
                      std::move(paletteName), std::move(recipeSummary), std::move(imageBase64)};
}

nlohmann::ordered_json MentorNote::toJson() const {
    nlohmann::ordered_json object;
    object["id"] = id.toStdString();
    object["question"] = question.toStdString();
    object["response"] = response.toStdString();
    object["hexColor"] = hexColor.toStdString();
    object["createdAt"] = createdAtMs;
    object["paletteName"] = textOrNull(paletteName);
    object["recipeSummary"] = textOrNull(recipeSummary);
    if (imageBase64) object["imageBase64"] = imageBase64->toStdString();
    return object;
}

MentorNote MentorNote::fromJson(const nlohmann::json& object) {
    if (!object.is_object()) throw FormatError("note: not a JSON object");
    // Braced initialisation evaluates the helpers left to right, so the first bad key in field
    // order is the one reported.
    return MentorNote{requiredText(object, "id"),          requiredText(object, "question"),
                      requiredText(object, "response"),    requiredText(object, "hexColor"),
                      requiredMilliseconds(object),        optionalText(object, "paletteName"),
                      optionalText(object, "recipeSummary"), optionalText(object, "imageBase64")};
}

QString MentorNote::describe() const {
    return QStringLiteral("MentorNote(%1, %2 chars)").arg(id).arg(question.size());
}

void sortNewestFirst(std::vector<MentorNote>& notes) {
    // Comparing with > and a stable sort means notes with equal createdAtMs keep their previous
    // relative order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const MentorNote& a, const MentorNote& b) { return a.createdAtMs > b.createdAtMs; });
}

QString formatNoteDate(qint64 createdAtMs) {
    // English month names whatever the system's language: the date reads the same everywhere.
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Stored milliseconds are turned into a local date, so near midnight the day shown depends on
    // the time zone. month() runs 1..12, which indexes kMonths 0..11.
    const QDate date = QDateTime::fromMSecsSinceEpoch(createdAtMs).toLocalTime().date();
    return QStringLiteral("%1 %2, %3")
        .arg(QLatin1String(kMonths[static_cast<std::size_t>(date.month() - 1)]))
        .arg(date.day())
        .arg(date.year());
}

}  // namespace hueloom::app
