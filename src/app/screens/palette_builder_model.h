#pragma once
// The palette builder sheet's state and rules: the selection (at most 15
// paints, in the order they were chosen), the search over the catalogue's
// colour families, the palette list (the painter's own palettes and the
// presets), edit mode and the name a new or edited palette is given.
//
// It stores nothing: opening hands it the screen's palettes; the sheet ends
// with `finished` (codes in family display order, id, name) or `dismissed`,
// and a deletion in the list is reported through `deleteRequested`.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "palette_mixer/paint_data.h"
#include "palette_mixer/palette.h"

namespace hueloom::app {

struct PaletteBuilderInputs {
    QString currentName;       // the selected palette's name, empty without one
    QStringList existingNames;  // every palette's name, presets included
    std::vector<std::string> currentCodes;
    std::optional<QString> existingId;  // set when the selected palette is the painter's own
    std::vector<palette_mixer::CustomPaletteData> customPalettes;
};

class PaletteBuilderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The palette builder is opened by the main screen")

    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged)
    Q_PROPERTY(bool editMode READ editMode NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(int maxPaints READ maxPaints CONSTANT)
    Q_PROPERTY(bool atLimit READ atLimit NOTIFY changed)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)
    // [{code, name, hex}] of the selection, in selection order.
    Q_PROPERTY(QVariantList selectedPaints READ selectedPaints NOTIFY changed)
    // The selected codes, in selection order.
    Q_PROPERTY(QStringList selectedCodes READ selectedCodes NOTIFY changed)
    // [{label, paints: [{code, name, hex, pigments}]}], families with no paint
    // left by the search are left out. Changes only with the search, so the
    // tiles stay while paints are chosen.
    Q_PROPERTY(QVariantList families READ families NOTIFY familiesChanged)
    // [{id, name, count}] of the painter's palettes and of the presets.
    Q_PROPERTY(QVariantList customPalettes READ customPalettes NOTIFY changed)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)

public:
    static constexpr int kMaxPaints = 15;
    static constexpr int kMinPaints = 2;

    explicit PaletteBuilderModel(QObject* parent = nullptr);

    // The time that makes new ids ("custom_" + milliseconds); tests fix it.
    void setClock(std::function<qint64()> clock) { _clock = std::move(clock); }

    void open(PaletteBuilderInputs inputs);
    // The painter's palettes changed while the sheet is open (an import):
    // the list and the names a new palette must avoid follow; the selection stays.
    void refreshPalettes(std::vector<palette_mixer::CustomPaletteData> customPalettes, QStringList existingNames);
    Q_INVOKABLE void dismiss();

    Q_INVOKABLE void toggle(const QString& code);
    Q_INVOKABLE void clearAll();
    // Create / save: in edit mode at once; otherwise the sheet asks for a
    // name first and calls submitWithName with what was typed.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void submitWithName(const QString& typed);
    // The palette list.
    Q_INVOKABLE void loadPalette(const QString& id);
    Q_INVOKABLE void editCustomPalette(const QString& id);
    Q_INVOKABLE void deleteCustomPalette(const QString& id);
    Q_INVOKABLE void editPresetAsCustom(const QString& id);

    // The name a palette is saved under: trimmed, "Custom Palette" when
    // empty, kept in edit mode when it is the palette's own name, else made
    // unique with " (2)", " (3)", ...
    static QString resolveName(const QString& typed, bool editMode, const QString& referenceName,
                               const QStringList& existingNames);
    // The codes in family display order (families in order, each family
    // lighter first); codes not in the catalogue are dropped.
    static std::vector<std::string> inDisplayOrder(const std::vector<std::string>& codes,
                                                   const palette_mixer::PaintData& paintData);

    bool isOpen() const { return _isOpen; }
    bool editMode() const { return _inputs.existingId.has_value() || _editingId.has_value(); }
    QString title() const;
    QString nameText() const { return _nameText; }
    void setNameText(const QString& text);
    QString searchQuery() const { return _searchQuery; }
    void setSearchQuery(const QString& query);
    int selectedCount() const { return static_cast<int>(_selection.size()); }
    int maxPaints() const { return kMaxPaints; }
    bool atLimit() const { return selectedCount() >= kMaxPaints; }
    bool canCreate() const { return selectedCount() >= kMinPaints; }
    QVariantList selectedPaints() const;
    QStringList selectedCodes() const;
    QVariantList families() const;
    QVariantList customPalettes() const;
    QVariantList presets() const;
    const std::vector<std::string>& selection() const { return _selection; }

signals:
    void openChanged();
    void changed();
    void familiesChanged();
    void finished(const QStringList& codes, const QString& id, const QString& name);
    void dismissed();
    void deleteRequested(const QString& id);

private:
    void _close();
    void _finish(const std::vector<std::string>& codes, const QString& id, const QString& name);
    bool _isSelected(const std::string& code) const;

    palette_mixer::PaintData _paintData;
    std::function<qint64()> _clock;
    PaletteBuilderInputs _inputs;
    bool _isOpen = false;
    std::vector<std::string> _selection;
    QString _searchQuery;
    QString _nameText;
    // The painter's palette chosen with "Edit" in the list, as stored.
    std::optional<QString> _editingId;
    QString _editingName;
};

}  // namespace hueloom::app
