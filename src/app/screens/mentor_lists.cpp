/*
 * Provides two formatting helpers and two list models that read the session's MentorState by
 * reference. Each model keeps its own row count, which starts at the state's size when it is
 * built. Rows appear only when the session reports growth at the end with messagesAdded or
 * critiquesAdded. Saved marks come through a callback, and bookmarksChanged refreshes them for
 * every row at once.
 */
#include "screens/mentor_lists.h"

namespace hueloom::app {

namespace {
constexpr qint64 kSecondsPerMinute = 60;
constexpr qint64 kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr qint64 kSecondsPerDay = 24 * kSecondsPerHour;
}  // namespace

QString formatRelativeTime(const QDateTime& then, const QDateTime& now) {
    // Positive when `then` is earlier; a timestamp in the future gives a negative count and reads
    // "Just now".
    const qint64 seconds = then.secsTo(now);
    if (seconds < kSecondsPerMinute) return QStringLiteral("Just now");
    if (seconds < kSecondsPerHour) return QStringLiteral("%1m ago").arg(seconds / kSecondsPerMinute);
    // Days are checked before hours. For example, 7199 s gives "1h ago" and 90000 s gives "1d
    // ago".
    if (seconds >= kSecondsPerDay) return QStringLiteral("%1d ago").arg(seconds / kSecondsPerDay);
    return QStringLiteral("%1h ago").arg(seconds / kSecondsPerHour);
}

QString jpegDataUrl(const QString& base64) { return QStringLiteral("data:image/jpeg;base64,") + base64; }

MentorChatModel::MentorChatModel(const MentorState& state, SavedCheck isSaved, QObject* parent)
    : QAbstractListModel(parent), _state(state), _isSaved(std::move(isSaved)) {
    _shownRows = static_cast<int>(_state.messages.size());
}

int MentorChatModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : _shownRows; }

// Walks back from the row before; row 0, or an answer with no earlier user message, gives none.
std::optional<QString> MentorChatModel::questionBefore(int row) const {
    for (int i = row - 1; i >= 0; --i) {
        const ChatMessage& message = _state.messages[static_cast<std::size_t>(i)];
        if (message.isUser) return message.content;
    }
    return std::nullopt;
}

QVariant MentorChatModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= _shownRows) return {};
    const ChatMessage& message = _state.messages[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ContentRole: return message.content;
    case IsUserRole: return message.isUser;
    // Only an answer that has a question before it can be bookmarked, the same rule toggleBookmark
    // applies.
    case HasBookmarkRole: return !message.isUser && questionBefore(index.row()).has_value();
    // Without a saved check every answer reads unsaved.
    case SavedRole: return !message.isUser && _isSaved && _isSaved(message.noteKey());
    default: return {};
    }
}

QHash<int, QByteArray> MentorChatModel::roleNames() const {
    return {{ContentRole, "content"}, {IsUserRole, "isUser"}, {HasBookmarkRole, "hasBookmark"}, {SavedRole, "saved"}};
}

// Only growth is reported; a size at or below the shown rows changes nothing.
void MentorChatModel::messagesAdded() {
    const int total = static_cast<int>(_state.messages.size());
    if (total <= _shownRows) return;
    // For example, with 4 rows shown and 6 messages, rows 4 and 5 are inserted.
    beginInsertRows(QModelIndex(), _shownRows, total - 1);
    _shownRows = total;
    endInsertRows();
}

void MentorChatModel::bookmarksChanged() {
    // Only SavedRole is announced, across all shown rows.
    if (_shownRows > 0) emit dataChanged(index(0), index(_shownRows - 1), {SavedRole});
}

CritiqueListModel::CritiqueListModel(const MentorState& state, QObject* parent)
    : QAbstractListModel(parent), _state(state) {
    _shownRows = static_cast<int>(_state.critiques.size());
}

int CritiqueListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : _shownRows; }

QVariant CritiqueListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= _shownRows) return {};
    const CritiqueEntry& critique = _state.critiques[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ImageSourceRole: return jpegDataUrl(critique.imageBase64);
    case TextRole: return critique.critiqueText;
    // Worked out against the clock at each read, so it only changes when the view asks again.
    case TimeTextRole: return formatRelativeTime(critique.timestamp, QDateTime::currentDateTime());
    default: return {};
    }
}

QHash<int, QByteArray> CritiqueListModel::roleNames() const {
    return {{ImageSourceRole, "imageSource"}, {TextRole, "critiqueText"}, {TimeTextRole, "timeText"}};
}

void CritiqueListModel::critiquesAdded() {
    const int total = static_cast<int>(_state.critiques.size());
    if (total <= _shownRows) return;
    beginInsertRows(QModelIndex(), _shownRows, total - 1);
    _shownRows = total;
    endInsertRows();
}

}  // namespace hueloom::app
