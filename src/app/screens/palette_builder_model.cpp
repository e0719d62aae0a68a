/*
 * Holds the palette builder sheet's selection, search text and name text from open until the sheet
 * ends, and turns a submit or a pick from the list into a single finished signal. open copies the
 * screen's inputs and seeds the selection. toggle, the edit actions and the setters change state
 * and emit changed; familiesChanged goes out only on open, close and a new search. submitWithName
 * and loadPalette end through _finish, which closes the sheet before emitting finished.
 * resolveName and inDisplayOrder are static, so the palette commands reuse them for imports.
 */
#include "screens/palette_builder_model.h"

#include <QDateTime>
#include <QVariantMap>
#include <algorithm>

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {

const QString kDefaultName = QStringLiteral("Custom Palette");
const QString kCustomIdPrefix = QStringLiteral("custom_");
const QString kCustomSuffix = QStringLiteral(" (Custom)");

// One list row for the QML side, with count narrowed to int; a 12-code palette gives {id, name,
// count: 12}.
QVariantMap paletteRow(const QString& id, const QString& name, std::size_t count) {
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("count"), int(count)}};
}

// Pigment names joined for display, e.g. {"a", "b"} with ", " gives "a, b"; an empty vector gives
// an empty string.
QString joined(const std::vector<std::string>& parts, const char* separator) {
    QStringList list;
    for (const auto& part : parts) list.append(QString::fromStdString(part));
    return list.join(QString::fromLatin1(separator));
}

// Linear search of palettePresets() by id, building each id from its data and size so it need not
// end in a null byte; returns the address of the matching entry, or null when no preset has that
// id.
const pm::PalettePreset* presetOf(const QString& id) {
    for (const auto& preset : pm::palettePresets()) {
        if (QString::fromUtf8(preset.id.data(), qsizetype(preset.id.size())) == id) return &preset;
    }
    return nullptr;
}

}  // namespace

PaletteBuilderModel::PaletteBuilderModel(QObject* parent)
    : QObject(parent), _paintData(pm::PaintData::load()), _clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

QString PaletteBuilderModel::resolveName(const QString& typed, bool editMode, const QString& referenceName,
                                         const QStringList& existingNames) {
    // Trimming first means "" and "  " both fall back to the default name.
    QString name = typed.trimmed();
    if (name.isEmpty()) name = kDefaultName;
    // In edit mode a palette may keep its own name even though existingNames holds it: saving
    // "Warm" unchanged gives "Warm", not "Warm (2)".
    if (editMode && name == referenceName) return name;
    if (!existingNames.contains(name)) return name;
    // Counting starts at 2: with "Warm" and "Warm (2)" taken, the result is "Warm (3)"; the loop
    // ends because existingNames is finite.
    for (int k = 2;; ++k) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(k);
        if (!existingNames.contains(candidate)) return candidate;
    }
}

std::vector<std::string> PaletteBuilderModel::inDisplayOrder(const std::vector<std::string>& codes,
                                                             const pm::PaintData& paintData) {
    // Walks the catalogue rather than the codes, so the output follows family order and catalogue
    // order within a family, codes absent from the catalogue vanish, and repeats in codes add
    // nothing. Cost is catalogue size times codes size.
    std::vector<std::string> ordered;
    for (const pm::ColorFamily family : pm::kColorFamilies) {
        // at throws std::out_of_range if byFamily has no entry for a listed family.
        for (const pm::PaintColor& paint : paintData.byFamily().at(family)) {
            if (std::find(codes.begin(), codes.end(), paint.code) != codes.end()) ordered.push_back(paint.code);
        }
    }
    return ordered;
}

// ---------------------------------------------------------------- opening and closing

void PaletteBuilderModel::open(PaletteBuilderInputs inputs) {
    _inputs = std::move(inputs);
    _selection.clear();
    // Seeds the selection from the palette's codes, skipping repeats and stopping at kMaxPaints,
    // so a 20-code list keeps its first 15 distinct codes.
    for (const auto& code : _inputs.currentCodes) {
        if (selectedCount() < kMaxPaints && !_isSelected(code)) _selection.push_back(code);
    }
    _searchQuery.clear();
    // The name field starts filled only for the painter's own palette; a preset or an empty start
    // leaves it blank, and the sheet then asks for a name.
    _nameText = _inputs.existingId ? _inputs.currentName : QString();
    // An edit left over from an earlier opening is dropped, so editMode depends only on the new
    // inputs.
    _editingId.reset();
    _editingName.clear();
    _isOpen = true;
    // All three signals go out because opening changes the selection, the search (and with it the
    // families) and isOpen.
    emit changed();
    emit familiesChanged();
    emit openChanged();
}

void PaletteBuilderModel::refreshPalettes(std::vector<pm::CustomPaletteData> customPalettes,
                                          QStringList existingNames) {
    // Only the list and the names a new palette must avoid are replaced; selection, edit state and
    // both texts stay as they were.
    _inputs.customPalettes = std::move(customPalettes);
    _inputs.existingNames = std::move(existingNames);
    emit changed();
}

void PaletteBuilderModel::dismiss() {
    // A dismiss on a closed sheet emits nothing.
    if (!_isOpen) return;
    _close();
    emit dismissed();
}

void PaletteBuilderModel::_close() {
    _isOpen = false;
    // The text fields live only while the sheet is open.
    _searchQuery.clear();
    // Selection and edit state survive the close; the next open resets them.
    _nameText.clear();
    emit changed();
    emit familiesChanged();
    emit openChanged();
}

void PaletteBuilderModel::_finish(const std::vector<std::string>& codes, const QString& id, const QString& name) {
    QStringList list;
    for (const auto& code : codes) list.append(QString::fromStdString(code));
    // Closes before emitting, so receivers of finished already see isOpen false.
    _close();
    emit finished(list, id, name);
}

// ---------------------------------------------------------------- selection

bool PaletteBuilderModel::_isSelected(const std::string& code) const {
    // Linear search; the selection never holds more than kMaxPaints codes.
    return std::find(_selection.begin(), _selection.end(), code) != _selection.end();
}

void PaletteBuilderModel::toggle(const QString& code) {
    const std::string key = code.toStdString();
    // A selected code is removed wherever it sits, keeping the others in order; an unselected one
    // is appended at the end.
    const auto at = std::find(_selection.begin(), _selection.end(), key);
    if (at != _selection.end()) {
        _selection.erase(at);
    } else if (selectedCount() < kMaxPaints) {
        _selection.push_back(key);
    } else {
        return;  // the sixteenth paint is not taken
    }
    emit changed();
}

void PaletteBuilderModel::clearAll() {
    // An already empty selection emits nothing.
    if (_selection.empty()) return;
    _selection.clear();
    emit changed();
}

void PaletteBuilderModel::setNameText(const QString& text) {
    // Equal text emits nothing.
    if (_nameText == text) return;
    _nameText = text;
    emit changed();
}

void PaletteBuilderModel::setSearchQuery(const QString& query) {
    if (_searchQuery == query) return;
    _searchQuery = query;
    emit changed();
    // families listens only to familiesChanged, so the search must emit it as well.
    emit familiesChanged();
}

// ---------------------------------------------------------------- create / save

void PaletteBuilderModel::submit() {
    // A closed sheet or fewer than kMinPaints (2) selected paints makes submit do nothing.
    if (!_isOpen || !canCreate()) return;
    if (!editMode()) return;  // the sheet asks for the name first
    // Passes the field's current text, so resolveName sees exactly the name the sheet shows.
    submitWithName(_nameText);
}

void PaletteBuilderModel::submitWithName(const QString& typed) {
    if (!_isOpen || !canCreate()) return;
    _nameText = typed;
    // The name a palette may keep: the one being edited from the list, else the name of the
    // palette the sheet was opened on.
    const QString reference = _editingId ? _editingName : _inputs.currentName;
    const QString name = resolveName(_nameText, editMode(), reference, _inputs.existingNames);
    QString id;
    // Id priority: the palette being edited, then the opened palette if it is the painter's own,
    // else a new id from the clock, e.g. a clock of 42 gives "custom_42".
    if (_editingId) {
        id = *_editingId;
    } else if (_inputs.existingId) {
        id = *_inputs.existingId;
    } else {
        id = kCustomIdPrefix + QString::number(_clock());
    }
    // The codes are handed on in display order, not the selection order the sheet shows.
    _finish(inDisplayOrder(_selection, _paintData), id, name);
}

// ---------------------------------------------------------------- the palette list

void PaletteBuilderModel::loadPalette(const QString& id) {
    if (!_isOpen) return;
    // Custom palettes are searched before presets, so a custom id equal to a preset id loads the
    // custom one.
    for (const auto& data : _inputs.customPalettes) {
        if (QString::fromStdString(data.id) == id) {
            // Loading ends the sheet at once with the stored codes; the current selection is
            // ignored and these codes are not capped at kMaxPaints.
            _finish(inDisplayOrder(data.paintCodes, _paintData), id, QString::fromStdString(data.name));
            return;
        }
    }
    // An id found in neither list does nothing and leaves the sheet open.
    if (const pm::PalettePreset* preset = presetOf(id)) {
        _finish(inDisplayOrder(preset->codes, _paintData), id,
                QString::fromUtf8(preset->name.data(), qsizetype(preset->name.size())));
    }
}

void PaletteBuilderModel::editCustomPalette(const QString& id) {
    // Puts the sheet into edit mode for that stored palette; an unknown id changes nothing. No
    // check of isOpen is made.
    for (const auto& data : _inputs.customPalettes) {
        if (QString::fromStdString(data.id) != id) continue;
        _editingId = id;
        _editingName = QString::fromStdString(data.name);
        _nameText = _editingName;
        // Takes the stored codes as they are, up to the first 15 and without removing repeats; 18
        // stored codes keep codes 0 to 14.
        _selection.assign(data.paintCodes.begin(),
                          data.paintCodes.begin() + std::min<std::ptrdiff_t>(kMaxPaints, std::ssize(data.paintCodes)));
        emit changed();
        return;
    }
}

void PaletteBuilderModel::deleteCustomPalette(const QString& id) {
    auto& list = _inputs.customPalettes;
    const auto before = list.size();
    // Removes every entry with that id; if none matched, nothing is emitted or requested.
    std::erase_if(list, [&](const pm::CustomPaletteData& data) { return QString::fromStdString(data.id) == id; });
    if (list.size() == before) return;
    // A palette deleted while being edited can no longer be saved over.
    if (_editingId == id) {
        _editingId.reset();
        _editingName.clear();
    }
    emit changed();
    // The owner deletes the stored palette on this signal while the sheet stays open.
    emit deleteRequested(id);
}

void PaletteBuilderModel::editPresetAsCustom(const QString& id) {
    const pm::PalettePreset* preset = presetOf(id);
    if (!preset) return;
    // Edit state is cleared so the preset itself is never the save target.
    _editingId.reset();
    _editingName.clear();
    // A preset named "Earth" gives "Earth (Custom)"; resolveName may still add a number when it is
    // saved.
    _nameText = QString::fromUtf8(preset->name.data(), qsizetype(preset->name.size())) + kCustomSuffix;
    _selection.assign(preset->codes.begin(),
                      preset->codes.begin() + std::min<std::ptrdiff_t>(kMaxPaints, std::ssize(preset->codes)));
    emit changed();
}

// ---------------------------------------------------------------- what the sheet shows

QString PaletteBuilderModel::title() const {
    return editMode() ? tr("Edit Palette") : tr("Load or Create New Palette");
}

// Codes missing from the catalogue are skipped, so this list can be shorter than selectedCount.
QVariantList PaletteBuilderModel::selectedPaints() const {
    QVariantList list;
    for (const auto& code : _selection) {
        const pm::PaintColor* paint = _paintData.findByCode(code);
        if (!paint) continue;
        list.append(QVariantMap{{QStringLiteral("code"), QString::fromStdString(paint->code)},
                                {QStringLiteral("name"), QString::fromStdString(paint->name)},
                                {QStringLiteral("hex"), QString::fromStdString(paint->hex)}});
    }
    return list;
}

QStringList PaletteBuilderModel::selectedCodes() const {
    QStringList codes;
    for (const auto& code : _selection) codes.append(QString::fromStdString(code));
    return codes;
}

QVariantList PaletteBuilderModel::families() const {
    // The search is a case-insensitive substring match on the paint name only; an empty query
    // keeps every paint.
    const QString query = _searchQuery.toLower();
    QVariantList list;
    for (const pm::ColorFamily family : pm::kColorFamilies) {
        QVariantList paints;
        for (const pm::PaintColor& paint : _paintData.byFamily().at(family)) {
            const QString name = QString::fromStdString(paint.name);
            if (!query.isEmpty() && !name.toLower().contains(query)) continue;
            paints.append(QVariantMap{{QStringLiteral("code"), QString::fromStdString(paint.code)},
                                      {QStringLiteral("name"), name},
                                      {QStringLiteral("hex"), QString::fromStdString(paint.hex)},
                                      {QStringLiteral("pigments"), joined(paint.pigments, ", ")}});
        }
        // Families left with no paint are dropped, so a search matching nothing gives an empty
        // list.
        if (paints.isEmpty()) continue;
        const std::string_view label = pm::colorFamilyLabel(family);
        list.append(QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label.data(), qsizetype(label.size()))},
                                {QStringLiteral("paints"), paints}});
    }
    return list;
}

// Rows keep the inputs' order, and count is the number of stored codes, not of codes the catalogue
// resolves.
QVariantList PaletteBuilderModel::customPalettes() const {
    QVariantList list;
    for (const auto& data : _inputs.customPalettes) {
        list.append(paletteRow(QString::fromStdString(data.id), QString::fromStdString(data.name), data.paintCodes.size()));
    }
    return list;
}

// Built afresh from palettePresets() on each read.
QVariantList PaletteBuilderModel::presets() const {
    QVariantList list;
    for (const auto& preset : pm::palettePresets()) {
        list.append(paletteRow(QString::fromUtf8(preset.id.data(), qsizetype(preset.id.size())),
                               QString::fromUtf8(preset.name.data(), qsizetype(preset.name.size())),
                               preset.codes.size()));
    }
    return list;
}

}  // namespace hueloom::app
