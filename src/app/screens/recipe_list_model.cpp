/*
 * Serves the recipe list model from prebuilt row maps made by presentMatch. data() looks up each
 * role by its name in the row's map. The running flag, the error and the selected index change
 * only through private setters, which emit their signal only when a value really changes.
 * showResult and clear reset the whole model instead of editing single rows. Then they fix the
 * selection and end any calculation.
 */
#include "screens/recipe_list_model.h"

#include <algorithm>

#include "screens/recipe_presentation.h"

namespace hueloom::app {

namespace {

// One static table serves both roleNames() and data(). Its names are also the keys of each row
// map, so they must match the keys presentMatch writes.
const QHash<int, QByteArray>& roleTable() {
    static const QHash<int, QByteArray> roles{
        {RecipeListModel::HexRole, "hex"},
        {RecipeListModel::ColorRole, "color"},
        {RecipeListModel::LabelColorRole, "labelColor"},
        {RecipeListModel::DistanceRole, "distance"},
        {RecipeListModel::DeltaETextRole, "deltaEText"},
        {RecipeListModel::StarsRole, "stars"},
        {RecipeListModel::EmojiRole, "emoji"},
        {RecipeListModel::PaintsRole, "paints"},
    };
    return roles;
}

}  // namespace

RecipeListModel::RecipeListModel(QObject* parent) : QAbstractListModel(parent) {}

int RecipeListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant RecipeListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid indexes and any index with a parent, since the list is flat.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const auto name = roleTable().find(role);
    if (name == roleTable().end()) return {};
    // An unknown role returned empty above; a known one reads the row map by its Latin-1 name.
    return _rows[static_cast<std::size_t>(index.row())].value(QString::fromLatin1(*name));
}

QHash<int, QByteArray> RecipeListModel::roleNames() const { return roleTable(); }

QVariantMap RecipeListModel::get(int row) const {
    if (row < 0 || row >= count()) return {};
    return _rows[static_cast<std::size_t>(row)];
}

void RecipeListModel::selectMatch(int index) {
    if (index < 0 || index >= count()) return;
    _setSelectedIndex(index);
}

void RecipeListModel::startCalculation(const QColor& target) {
    if (_target != target) {
        _target = target;
        emit targetChanged();
    }
    // Marking the calculation as running also clears any earlier error.
    _setCalculation(true, QString());
}

void RecipeListModel::restartCalculation() { _setCalculation(true, QString()); }

// Turns off only the running flag and keeps the current error message.
void RecipeListModel::stopCalculation() { _setCalculation(false, _errorMessage); }

void RecipeListModel::showResult(std::vector<palette_mixer::ColorMatch> matches, int selectedIndex,
                                 std::span<const palette_mixer::PaintColor> paints) {
    beginResetModel();
    _rows.clear();
    for (const auto& match : matches) _rows.push_back(presentMatch(match, paints));
    // The matches are stored only after the rows are built from them, because they are moved in.
    _matches = std::move(matches);
    endResetModel();
    emit countChanged();
    // Kept within the list whenever it holds matches.
    _setSelectedIndex(_rows.empty() ? 0 : std::clamp(selectedIndex, 0, count() - 1));
    _setCalculation(false, QString());
}

void RecipeListModel::showError(const QString& message) { _setCalculation(false, message); }

void RecipeListModel::clear() {
    beginResetModel();
    _rows.clear();
    _matches.reset();
    endResetModel();
    emit countChanged();
    // targetChanged fires only when a target was actually set.
    if (_target) {
        _target.reset();
        emit targetChanged();
    }
    _setSelectedIndex(0);
    _setCalculation(false, QString());
}

void RecipeListModel::_setCalculation(bool calculating, const QString& error) {
    // Repeated starts or stops with the same flag and error emit nothing.
    if (_isCalculating == calculating && _errorMessage == error) return;
    _isCalculating = calculating;
    _errorMessage = error;
    emit calculationChanged();
}

void RecipeListModel::_setSelectedIndex(int index) {
    if (_selectedIndex == index) return;
    _selectedIndex = index;
    emit selectedIndexChanged();
}

}  // namespace hueloom::app
