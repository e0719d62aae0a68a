#pragma once
// The mentor sheet's two lists over the screen's MentorState: the chat's
// messages (with each answer's bookmark) and the finished critiques. They
// hold no copies; the session tells them when the state grew.
#include <QAbstractListModel>
#include <QDateTime>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "services/mentor_state.h"

namespace hueloom::app {

// "Just now", "5m ago", "3h ago", "2d ago": whole units, truncated.
QString formatRelativeTime(const QDateTime& then, const QDateTime& now);

class MentorChatModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The chat is kept by the main screen")
public:
    enum Role { ContentRole = Qt::UserRole + 1, IsUserRole, HasBookmarkRole, SavedRole };
    Q_ENUM(Role)

    using SavedCheck = std::function<bool(const QString& key)>;

    MentorChatModel(const MentorState& state, SavedCheck isSaved, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The question an answer replies to: the nearest earlier user message.
    std::optional<QString> questionBefore(int row) const;

    // The state gained messages at its end.
    void messagesAdded();
    void setSavedCheck(SavedCheck isSaved) { _isSaved = std::move(isSaved); }
    // The saved marks changed.
    void bookmarksChanged();

private:
    const MentorState& _state;
    SavedCheck _isSaved;
    int _shownRows = 0;
};

class CritiqueListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The critiques are kept by the main screen")
public:
    enum Role { ImageSourceRole = Qt::UserRole + 1, TextRole, TimeTextRole };
    Q_ENUM(Role)

    explicit CritiqueListModel(const MentorState& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void critiquesAdded();

private:
    const MentorState& _state;
    int _shownRows = 0;
};

// The picture of a critique as an image source: "data:image/jpeg;base64,...".
QString jpegDataUrl(const QString& base64);

}  // namespace hueloom::app
