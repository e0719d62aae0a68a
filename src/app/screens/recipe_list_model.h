#pragma once
// The recipes of the current pick as a list model: one row per match, in the
// matcher's order (arranged by hue around the best), with what a card shows
// as roles; plus the state around the list that the recipe section reads:
// the picked colour, which match is shown, a calculation running, the error
// of the last failed one, and whether any result is held at all (none while
// no recipe was computed for the pick; an empty result when the palette had
// no mixtures).
//
// Roles (see recipe_presentation.h): hex, color, labelColor, distance,
// deltaEText, stars, emoji, paints (rows {code, name, hex, color, percent}).
// QML reads a row by index with get(row), as a map of those roles.
#include <QAbstractListModel>
#include <QColor>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <span>
#include <vector>

#include "palette_mixer/paint_color.h"
#include "palette_mixer/recipe_matcher.h"

namespace hueloom::app {

class RecipeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The recipe list is made by the main screen")

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY countChanged)
    Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY targetChanged)
    Q_PROPERTY(QColor targetColor READ targetColor NOTIFY targetChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool isCalculating READ isCalculating NOTIFY calculationChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY calculationChanged)

public:
    enum Role {
        HexRole = Qt::UserRole + 1,
        ColorRole,
        LabelColorRole,
        DistanceRole,
        DeltaETextRole,
        StarsRole,
        EmojiRole,
        PaintsRole,
    };
    Q_ENUM(Role)

    explicit RecipeListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Every role of `row` by name; empty outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;
    // The recipe views ask to show another match; ignored outside the list.
    Q_INVOKABLE void selectMatch(int index);

    // A new colour was picked (or re-sampled): it becomes the target, the
    // last error goes and a calculation is running. The held matches stay
    // until the result arrives.
    void startCalculation(const QColor& target);
    // The same target is calculated again (a ranking switch changed).
    void restartCalculation();
    // Nothing to calculate with (no palette or no mixtures yet).
    void stopCalculation();
    void showResult(std::vector<palette_mixer::ColorMatch> matches, int selectedIndex,
                    std::span<const palette_mixer::PaintColor> paints);
    void showError(const QString& message);
    // A new picture: no target, no result.
    void clear();

    int count() const { return static_cast<int>(_rows.size()); }
    bool hasResult() const { return _matches.has_value(); }
    bool hasTarget() const { return _target.has_value(); }
    QColor targetColor() const { return _target.value_or(QColor()); }
    std::optional<QColor> target() const { return _target; }
    int selectedIndex() const { return _selectedIndex; }
    bool isCalculating() const { return _isCalculating; }
    QString errorMessage() const { return _errorMessage; }
    const std::optional<std::vector<palette_mixer::ColorMatch>>& matches() const { return _matches; }

signals:
    void countChanged();
    void targetChanged();
    void selectedIndexChanged();
    void calculationChanged();

private:
    void _setCalculation(bool calculating, const QString& error);
    void _setSelectedIndex(int index);

    std::optional<std::vector<palette_mixer::ColorMatch>> _matches;
    std::vector<QVariantMap> _rows;  // what each match's card shows
    std::optional<QColor> _target;
    int _selectedIndex = 0;
    bool _isCalculating = false;
    QString _errorMessage;
};

}  // namespace hueloom::app
