/*
 * Serves the AI card's suggestions as a flat list model whose rows are read straight from the
 * vector by position. setSuggestions swaps the whole list under a model reset.
 */
#include "screens/ai_suggestion_list_model.h"

namespace hueloom::app {

AiSuggestionListModel::AiSuggestionListModel(QObject* parent) : QAbstractListModel(parent) {}

// A flat list: any valid parent has no children.
int AiSuggestionListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant AiSuggestionListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid or child indexes, keeping the row below inside the vector.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const auto& suggestion = _suggestions[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NameRole: return QString::fromStdString(suggestion.name);
    case ReasonRole: return QString::fromStdString(suggestion.reason);
    default: return {};
    }
}

QHash<int, QByteArray> AiSuggestionListModel::roleNames() const {
    return {{NameRole, "name"}, {ReasonRole, "reason"}};
}

void AiSuggestionListModel::setSuggestions(std::vector<palette_mixer::AiSuggestion> suggestions) {
    // Compared before the move empties the argument; replacing three suggestions with three resets
    // without countChanged.
    const bool countMoves = suggestions.size() != _suggestions.size();
    beginResetModel();
    _suggestions = std::move(suggestions);
    endResetModel();
    if (countMoves) emit countChanged();
}

}  // namespace hueloom::app
