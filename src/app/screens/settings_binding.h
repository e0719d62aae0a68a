#pragma once
// Joins the settings content to the main screen: each edit goes to the part
// that applies, re-runs and persists it (the screen's switches, the palette's
// 3- and 4-colour mixes), and the screen's values come back to the content,
// so a change the screen makes itself reaches the controls.
namespace hueloom::app {

class PaletteSession;
class ScreenSettings;
class SettingsContent;

// All three must outlive the connections, which are made on `content`.
void bindSettingsContent(SettingsContent& content, ScreenSettings& settings, PaletteSession& palette);

}  // namespace hueloom::app
