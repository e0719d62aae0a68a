/*
 * Keeps the settings controls' local SettingsValues and turns user edits into signals. Each setter
 * writes _values, emits changed, and then emits its "edited" signal. setInputs merges the owner's
 * values through follow, comparing each input with the last inputs kept in _inputs, and emits
 * changed once if any copy moved.
 */
#include "screens/settings_content.h"

namespace hueloom::app {

namespace {
const QString kStars = QStringLiteral("stars");
const QString kEmoji = QStringLiteral("emoji");

// Replaces `copy` when the input moved from what it was last time.
template <typename T>
bool follow(T& copy, const T& input, const std::optional<T>& previous) {
    if (previous && *previous == input) return false;
    // An equal copy needs no change signal.
    if (copy == input) return false;
    copy = input;
    return true;
}
}  // namespace

SettingsContent::SettingsContent(QObject* parent)
    : QObject(parent), _account(new AccountBlock(this)), _about(new AboutSection(this)) {}

void SettingsContent::setInputs(const SettingsValues& inputs) {
    // The member pointer picks the same field from the last inputs; before the first call every
    // field gets nullopt.
    const auto previous = [this](auto member) {
        return _inputs ? std::optional((*_inputs).*member) : std::nullopt;
    };
    // Uses |= rather than ||, so every field is followed and the check does not stop at the first
    // one that moved.
    bool moved = false;
    moved |= follow(_values.fleshFocusEnabled, inputs.fleshFocusEnabled, previous(&SettingsValues::fleshFocusEnabled));
    moved |= follow(_values.landscapeFocusEnabled, inputs.landscapeFocusEnabled,
                    previous(&SettingsValues::landscapeFocusEnabled));
    moved |= follow(_values.samplingRadius, inputs.samplingRadius, previous(&SettingsValues::samplingRadius));
    moved |= follow(_values.qualityDisplayMode, inputs.qualityDisplayMode,
                    previous(&SettingsValues::qualityDisplayMode));
    moved |= follow(_values.includeTertiary, inputs.includeTertiary, previous(&SettingsValues::includeTertiary));
    moved |= follow(_values.includeQuaternary, inputs.includeQuaternary, previous(&SettingsValues::includeQuaternary));
    moved |= follow(_values.showAiButtons, inputs.showAiButtons, previous(&SettingsValues::showAiButtons));
    // Kept even when nothing moved, so the next call compares against these inputs.
    _inputs = inputs;
    if (moved) emit changed();
}

void SettingsContent::setFleshFocusEnabled(bool on) {
    _values.fleshFocusEnabled = on;
    // Clearing the other mode here means the control shows it off at once, before the owner's
    // values come back.
    if (on) _values.landscapeFocusEnabled = false;
    emit changed();
    emit fleshFocusEnabledEdited(on);
}

void SettingsContent::setLandscapeFocusEnabled(bool on) {
    _values.landscapeFocusEnabled = on;
    if (on) _values.fleshFocusEnabled = false;
    emit changed();
    emit landscapeFocusEnabledEdited(on);
}

void SettingsContent::setSamplingRadius(int radius) {
    // A radius not in {1, 5, 10, 15}, such as 7, changes nothing and emits no signal.
    if (!samplingRadii().contains(radius)) return;
    _values.samplingRadius = radius;
    emit changed();
    emit samplingRadiusEdited(radius);
}

void SettingsContent::setQualityDisplayMode(const QString& mode) {
    // Any other string leaves the mode unchanged and emits nothing.
    if (mode != kStars && mode != kEmoji) return;
    _values.qualityDisplayMode = mode;
    emit changed();
    emit qualityDisplayModeEdited(mode);
}

void SettingsContent::setIncludeTertiary(bool on) {
    _values.includeTertiary = on;
    emit changed();
    emit includeTertiaryEdited(on);
}

void SettingsContent::setIncludeQuaternary(bool on) {
    _values.includeQuaternary = on;
    emit changed();
    emit includeQuaternaryEdited(on);
}

void SettingsContent::setShowAiButtons(bool on) {
    _values.showAiButtons = on;
    emit changed();
    emit showAiButtonsEdited(on);
}

}  // namespace hueloom::app
