/*
 * Connects a SettingsContent to the ScreenSettings and PaletteSession. Each "edited" signal from
 * the content calls the matching setter. giveBack takes a fresh snapshot of the screen's and the
 * palette's values and passes it to setInputs. It runs on every ScreenSettings::changed, after
 * each palette mix switch, and once at the end so the content starts from the screen's current
 * state.
 */
#include "screens/settings_binding.h"

#include "screens/palette_session.h"
#include "screens/screen_settings.h"
#include "screens/settings_content.h"

namespace hueloom::app {

namespace {
// The mix switches come from the palette session; everything else comes from the screen settings.
SettingsValues screenValues(const ScreenSettings& settings, const PaletteSession& palette) {
    SettingsValues values;
    values.fleshFocusEnabled = settings.fleshFocusEnabled();
    values.landscapeFocusEnabled = settings.landscapeFocusEnabled();
    values.samplingRadius = settings.samplingRadius();
    values.qualityDisplayMode = settings.qualityDisplayModeName();
    values.includeTertiary = palette.includeTertiary();
    values.includeQuaternary = palette.includeQuaternary();
    values.showAiButtons = settings.showAiButtons();
    return values;
}
}  // namespace

void bindSettingsContent(SettingsContent& content, ScreenSettings& settings, PaletteSession& palette) {
    // The lambdas copy these pointers, so they stay usable after this function returns for as long
    // as the objects live.
    auto* contentPtr = &content;
    auto* settingsPtr = &settings;
    auto* palettePtr = &palette;
    const auto giveBack = [contentPtr, settingsPtr, palettePtr] {
        contentPtr->setInputs(screenValues(*settingsPtr, *palettePtr));
    };

    QObject::connect(&content, &SettingsContent::fleshFocusEnabledEdited, &settings,
                     &ScreenSettings::setFleshFocusEnabled);
    QObject::connect(&content, &SettingsContent::landscapeFocusEnabledEdited, &settings,
                     &ScreenSettings::setLandscapeFocusEnabled);
    QObject::connect(&content, &SettingsContent::samplingRadiusEdited, &settings, &ScreenSettings::setSamplingRadius);
    QObject::connect(&content, &SettingsContent::qualityDisplayModeEdited, &settings,
                     &ScreenSettings::setQualityDisplayModeName);
    QObject::connect(&content, &SettingsContent::showAiButtonsEdited, &settings, &ScreenSettings::setShowAiButtons);
    // The palette's mix switches have no signal of their own: the values are handed back at once.
    QObject::connect(&content, &SettingsContent::includeTertiaryEdited, &palette, [palettePtr, giveBack](bool on) {
        palettePtr->setIncludeTertiary(on);
        giveBack();
    });
    QObject::connect(&content, &SettingsContent::includeQuaternaryEdited, &palette, [palettePtr, giveBack](bool on) {
        palettePtr->setIncludeQuaternary(on);
        giveBack();
    });
    // This also fires for the setter's own changed during a user edit. setInputs only overwrites a
    // copy whose input moved, so the round trip does not undo the user's edit.
    QObject::connect(&settings, &ScreenSettings::changed, &content, giveBack);
    // Gives the content the screen's values before any edit.
    giveBack();
}

}  // namespace hueloom::app
