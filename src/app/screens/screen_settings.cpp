/*
 * Loads and saves the main screen's preference switches through a PaletteStorage built over the
 * store given to setStore. load reads each switch inside its own readSetting guard and then emits
 * changed once. Each setter stores its field, emits changed, writes through _save, and the
 * sampling-radius and focus setters then emit their "edited" signal. readSetting and _save both
 * catch std::exception and log it with appLog, so a failed read leaves the field as it was and a
 * failed write still leaves the new value in memory. Without a store, load does nothing and the
 * setters only change memory.
 */
#include "screens/screen_settings.h"

#include <algorithm>
#include <exception>

#include "services/app_log.h"
#include "services/palette_storage.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

namespace hueloom::app {

namespace {

// Each switch is read on its own, so one unreadable value keeps only its own default.
template <typename Read>
void readSetting(const char* what, Read read) {
    // Each lambda assigns only after its load call returns, so an exception leaves that field
    // untouched.
    try {
        read();
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot load %1: ").arg(QLatin1String(what)) +
               QString::fromUtf8(error.what()));
    }
}

}  // namespace

ScreenSettings::ScreenSettings(QObject* parent) : QObject(parent) {}

void ScreenSettings::load() {
    // Without a store the fields keep their defaults and changed is not emitted.
    if (!_store) return;
    const PaletteStorage storage(*_store);
    readSetting("the sampling radius", [&] { _samplingRadius = storage.loadSamplingRadius(); });
    readSetting("the posterization", [&] {
        // Both values are read before either is assigned, so a failure on the level also leaves
        // the enabled switch as it was.
        const bool enabled = storage.loadPosterizationEnabled();
        const int level = storage.loadPosterizationLevel();
        _posterizationEnabled = enabled;
        // Clamped like setPosterizationLevel: a stored 40 loads as 16, and a stored 0 loads as 2.
        _posterizationLevel = std::clamp(level, kMinPosterizationLevel, kMaxPosterizationLevel);
    });
    readSetting("the paint range", [&] { _paintRangeEnabled = storage.loadPaintRangeEnabled(); });
    readSetting("the flesh focus", [&] { _fleshFocusEnabled = storage.loadFleshFocusEnabled(); });
    readSetting("the landscape focus", [&] { _landscapeFocusEnabled = storage.loadLandscapeFocusEnabled(); });
    readSetting("the quality display", [&] { _qualityDisplayMode = storage.loadQualityDisplayMode(); });
    // Read by the screen itself, not through the palette storage; missing counts as shown.
    readSetting("the AI buttons", [&] {
        // An absent key takes prefs::kShowAiButtonsDefault; only an exception keeps the field as
        // it was.
        _showAiButtons = _store->getBool(prefs::kShowAiButtons).value_or(prefs::kShowAiButtonsDefault);
    });
    // One changed for every field, emitted even when some reads failed.
    emit changed();
}

template <typename Write>
void ScreenSettings::_save(const char* what, Write write) {
    if (!_store) return;
    try {
        // The storage is built inside the try, so a failure while constructing it is logged as
        // well.
        PaletteStorage storage(*_store);
        write(storage);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot save %1: ").arg(QLatin1String(what)) +
               QString::fromUtf8(error.what()));
    }
}

void ScreenSettings::setSamplingRadius(int radius) {
    // The field and changed come before the write, so the view follows the edit even if saving
    // fails; the radius is not range-checked here.
    _samplingRadius = radius;
    emit changed();
    _save("the sampling radius", [radius](PaletteStorage& storage) { storage.saveSamplingRadius(radius); });
    emit samplingRadiusEdited();
}

void ScreenSettings::_setFocus(bool& changedMode, bool& otherMode, bool on, void (PaletteStorage::*saveChanged)(bool),
                               void (PaletteStorage::*saveOther)(bool)) {
    changedMode = on;
    // Captured before otherMode is cleared, because afterwards otherMode would read false and the
    // store would keep the other mode on.
    const bool switchOtherOff = on && otherMode;
    if (switchOtherOff) otherMode = false;
    emit changed();
    // Capturing by reference works because _save runs the lambda before returning. The other mode
    // is written off first, so if the second write fails the store holds both modes off rather
    // than both on.
    _save("the focus", [&](PaletteStorage& storage) {
        if (switchOtherOff) (storage.*saveOther)(false);
        (storage.*saveChanged)(on);
    });
    emit focusEdited();
}

void ScreenSettings::setFleshFocusEnabled(bool on) {
    _setFocus(_fleshFocusEnabled, _landscapeFocusEnabled, on, &PaletteStorage::saveFleshFocusEnabled,
              &PaletteStorage::saveLandscapeFocusEnabled);
}

void ScreenSettings::setLandscapeFocusEnabled(bool on) {
    _setFocus(_landscapeFocusEnabled, _fleshFocusEnabled, on, &PaletteStorage::saveLandscapeFocusEnabled,
              &PaletteStorage::saveFleshFocusEnabled);
}

void ScreenSettings::setQualityDisplayMode(QualityDisplayMode mode) {
    _qualityDisplayMode = mode;
    emit changed();
    _save("the quality display", [mode](PaletteStorage& storage) { storage.saveQualityDisplayMode(mode); });
}

void ScreenSettings::setShowAiButtons(bool on) {
    _showAiButtons = on;
    emit changed();
    // The storage argument is unused because this flag goes straight to the store; passing it
    // through _save still gives the null check and the logging.
    _save("the AI buttons", [this, on](PaletteStorage&) { _store->setBool(prefs::kShowAiButtons, on); });
}

void ScreenSettings::setPosterizationEnabled(bool on) {
    _posterizationEnabled = on;
    emit changed();
    _save("the posterization", [on](PaletteStorage& storage) { storage.savePosterizationEnabled(on); });
}

void ScreenSettings::setPosterizationLevel(int level) {
    // For example, 1 becomes 2 and 20 becomes 16.
    _posterizationLevel = std::clamp(level, kMinPosterizationLevel, kMaxPosterizationLevel);
    emit changed();
    // The lambda captures the clamped level, not the raw argument.
    _save("the posterization level", [level = _posterizationLevel](PaletteStorage& storage) {
        storage.savePosterizationLevel(level);
    });
}

void ScreenSettings::setPaintRangeEnabled(bool on) {
    _paintRangeEnabled = on;
    emit changed();
    _save("the paint range", [on](PaletteStorage& storage) { storage.savePaintRangeEnabled(on); });
}

}  // namespace hueloom::app
