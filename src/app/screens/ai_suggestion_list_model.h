#pragma once
// The suggestions of an AI recipe as a list model for the AI card: one row
// per suggestion, in the order the service gave them, with roles name and
// reason (either may be empty).
#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "palette_mixer/ai_recipe.h"

namespace hueloom::app {

class AiSuggestionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The suggestions are made by the main screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, ReasonRole };
    Q_ENUM(Role)

    explicit AiSuggestionListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSuggestions(std::vector<palette_mixer::AiSuggestion> suggestions);
    int count() const { return static_cast<int>(_suggestions.size()); }

signals:
    void countChanged();

private:
    std::vector<palette_mixer::AiSuggestion> _suggestions;
};

}  // namespace hueloom::app
