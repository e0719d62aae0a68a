// The palette session's commands: the palette builder's result, choosing and
// deleting palettes, a palette made from the picture, imported palettes.
#include <algorithm>
#include <exception>

#include "screens/palette_session.h"
#include "services/app_log.h"
#include "services/palette_storage.h"

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {

// The preset shown when the selected palette disappears; if no palette carries this id, the
// selection is left as it was.
const std::string kFallbackPresetId = "zorn";
// Base name for palettes made from the picture; imagePaletteName adds a number from 2 upward when
// it is taken.
const QString kImagePaletteName = QStringLiteral("Image Palette");

}  // namespace

// A linear search over presets, then the painter's palettes, in _allPalettes order. The pointer is
// valid only until _rebuildAllPalettes replaces the vector, so callers copy the palette before
// anything rebuilds it.
const pm::Palette* PaletteSession::_findPalette(const std::string& id) const {
    for (const auto& palette : _allPalettes) {
        if (palette.id == id) return &palette;
    }
    return nullptr;
}

void PaletteSession::_rebuildAllPalettes() {
    // Without pigments no palette can be resolved, and the old list is kept.
    if (!_pigments) return;
    std::vector<pm::Palette> all = pm::createPalettePresets(*_pigments);
    for (const auto& data : _customPaletteData) all.push_back(data.toPalette(*_pigments));
    _allPalettes = std::move(all);
}

void PaletteSession::_saveCustomPalettes() {
    // Nothing is written before the brand is loaded or without storage. A failed save is only
    // logged, and the in-memory palettes stay as edited.
    if (!_deps.storage || !_brand) return;
    try {
        _deps.storage->saveCustomPalettes(_customPaletteData);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot save the palettes: ") + QString::fromUtf8(error.what()));
    }
}

// The previous palette's mixes are dropped at once: recipes are never picked
// from one palette's mixes with another palette's paints. A pick is worked
// out again when the new mixes arrive.
void PaletteSession::_selectAndGenerate(const pm::Palette& palette) {
    // An equal palette chosen again keeps its mixes; the first selection or a palette that differs
    // counts as another.
    const bool other = !_selectedPalette || *_selectedPalette != palette;
    _selectedPalette = palette;
    if (other && _mixes) _setMixes(nullptr, nullptr);
    emit paletteChanged();
    triggerGeneration(QString::fromStdString(palette.id));
    emit selectionEdited();
}

void PaletteSession::_storeSelectedPaletteId(const QString& id) {
    if (!_deps.storage) return;
    try {
        // A failure is only logged; the selection is still applied in memory.
        _deps.storage->saveSelectedPaletteId(id);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot store the selected palette: ") +
               QString::fromUtf8(error.what()));
    }
}

bool PaletteSession::selectPalette(const QString& id) {
    const pm::Palette* palette = _findPalette(id.toStdString());
    if (!palette) return false;
    const pm::Palette chosen = *palette;
    // The id is stored before the selection is applied, so the choice is remembered at the next
    // start whatever happens to its generation.
    _storeSelectedPaletteId(id);
    _selectAndGenerate(chosen);
    return true;
}

PaletteSession::BuilderOutcome PaletteSession::applyBuilderResult(const std::vector<std::string>& codes,
                                                                  const QString& id, const QString& name) {
    const std::string key = id.toStdString();
    // Existing covers presets as well as the painter's palettes, but changed is only true for a
    // stored palette whose name or codes differ.
    const bool existing = _findPalette(key) != nullptr;
    auto stored = std::find_if(_customPaletteData.begin(), _customPaletteData.end(),
                               [&](const pm::CustomPaletteData& data) { return data.id == key; });
    const bool changed = stored != _customPaletteData.end() &&
                         (stored->name != name.toStdString() || stored->paintCodes != codes);
    // Example: the Zorn preset returned unchanged is simply selected. An unknown id is appended as
    // a new palette. A stored palette with a new name is replaced in place, keeping its position.
    if (existing && !changed) return selectPalette(id) ? BuilderOutcome::selected : BuilderOutcome::none;
    if (!_pigments) return BuilderOutcome::none;

    // The new entry replaces the stored one at its index, so the order of the painter's palettes
    // is kept.
    pm::CustomPaletteData data = pm::CustomPaletteData::create(key, name.toStdString(), codes);
    if (stored != _customPaletteData.end()) {
        *stored = data;
    } else {
        _customPaletteData.push_back(data);
    }
    // The list is rebuilt before saving and selecting, so _findPalette already sees the new
    // palette.
    _rebuildAllPalettes();
    _saveCustomPalettes();
    // The palette just made or edited is the one in use, at the next start too.
    _storeSelectedPaletteId(id);
    _selectAndGenerate(data.toPalette(*_pigments));
    return BuilderOutcome::saved;
}

std::optional<QString> PaletteSession::deletePalette(const QString& id) {
    const std::string key = id.toStdString();
    std::optional<QString> name;
    // The name comes from the painter's palettes only, so a preset's id gives nothing and presets
    // cannot be deleted here.
    for (const auto& data : _customPaletteData) {
        if (data.id == key) name = QString::fromStdString(data.name);
    }
    if (!name) return std::nullopt;
    // Every entry with this id is removed, not just the first.
    std::erase_if(_customPaletteData, [&](const pm::CustomPaletteData& data) { return data.id == key; });
    _rebuildAllPalettes();
    if (_selectedPalette && _selectedPalette->id == key) {
        if (const pm::Palette* zorn = _findPalette(kFallbackPresetId)) {
            const pm::Palette fallback = *zorn;
            _selectedPalette = fallback;
            // The deleted palette's mixes were made from paints no longer offered.
            if (_mixes) _setMixes(nullptr, nullptr);
            triggerGeneration(QString::fromStdString(fallback.id));
        }
    }
    // Both signals are emitted even when the deleted palette was not the selected one.
    emit paletteChanged();
    emit selectionEdited();
    _saveCustomPalettes();
    return name;
}

void PaletteSession::addCustomPalette(const QString& id, const QString& name, const std::vector<std::string>& codes) {
    if (!_pigments) return;
    pm::CustomPaletteData data = pm::CustomPaletteData::create(id.toStdString(), name.toStdString(), codes);
    _customPaletteData.push_back(data);
    _rebuildAllPalettes();
    _saveCustomPalettes();
    _storeSelectedPaletteId(id);
    _selectAndGenerate(data.toPalette(*_pigments));
}

void PaletteSession::replaceCustomPalettes(std::vector<pm::CustomPaletteData> palettes) {
    // Example: seven imported palettes keep the first five; the last two are dropped.
    if (palettes.size() > std::size_t{kMaxCustomPalettes}) palettes.resize(kMaxCustomPalettes);
    _customPaletteData = std::move(palettes);
    _rebuildAllPalettes();
    _saveCustomPalettes();
    if (_selectedPalette) {
        // The selection is matched by id. The same id with other contents is selected again in its
        // new form, an equal palette keeps its mixes, and a vanished one gives way to Zorn.
        if (const pm::Palette* same = _findPalette(_selectedPalette->id)) {
            if (*same != *_selectedPalette) _selectAndGenerate(*same);
        } else if (const pm::Palette* zorn = _findPalette(kFallbackPresetId)) {
            _selectAndGenerate(*zorn);
        }
    }
    // Emitted even when _selectAndGenerate has already emitted it, so a list change without a new
    // selection is still announced.
    emit paletteChanged();
}

QStringList PaletteSession::allPaletteNames() const {
    QStringList names;
    for (const auto& palette : _allPalettes) names.append(QString::fromStdString(palette.name));
    return names;
}

QString PaletteSession::imagePaletteName() const {
    const QStringList taken = allPaletteNames();
    // Names are compared exactly and case-sensitively against presets and the painter's palettes.
    if (!taken.contains(kImagePaletteName)) return kImagePaletteName;
    // This ends because there are only finitely many names. Example: with Image Palette and Image
    // Palette 2 taken, it returns Image Palette 3.
    for (int n = 2;; ++n) {
        const QString name = QStringLiteral("%1 %2").arg(kImagePaletteName).arg(n);
        if (!taken.contains(name)) return name;
    }
}

}  // namespace hueloom::app
