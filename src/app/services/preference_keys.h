#pragma once
// Every key of the preferences store, with the default a reader assumes when
// the key is absent. Keys are the stored names and never change.
#include <QString>

namespace hueloom::app::prefs {

inline const QString kDataVersion = QStringLiteral("data_version");
inline constexpr int kDataVersionDefault = 0;
// Stores written by an older layout are reset once to defaults.
inline constexpr int kCurrentDataVersion = 3;

inline const QString kCustomPalettes = QStringLiteral("amr_custom_palettes");
inline constexpr int kMaxCustomPalettes = 5;
inline const QString kSelectedPaletteId = QStringLiteral("selected_palette_id");
inline const QString kSelectedBrand = QStringLiteral("selected_brand");
inline const QString kSelectedBrandDefault = QStringLiteral("aldermoor");
inline const QString kGenerationSteps = QStringLiteral("generation_steps");
inline constexpr int kGenerationStepsDefault = 13;
inline const QString kQualityDisplayMode = QStringLiteral("quality_display_mode");
inline const QString kFleshFocusEnabled = QStringLiteral("flesh_focus_enabled");
inline const QString kLandscapeFocusEnabled = QStringLiteral("landscape_focus_enabled");
inline const QString kPaintRangeEnabled = QStringLiteral("paint_range_enabled");
inline const QString kPosterizationEnabled = QStringLiteral("posterization_enabled");
inline const QString kPosterizationLevel = QStringLiteral("posterization_level");
inline constexpr int kPosterizationLevelDefault = 8;
inline const QString kSamplingRadius = QStringLiteral("sampling_radius");
inline constexpr int kSamplingRadiusDefault = 1;
inline const QString kShowAiButtons = QStringLiteral("show_ai_buttons");
inline constexpr bool kShowAiButtonsDefault = true;
inline const QString kLastImagePath = QStringLiteral("last_image_path");
inline const QString kHasSeenOnboarding = QStringLiteral("has_seen_onboarding_v2");
inline const QString kMentorNotes = QStringLiteral("mentor_notes");

// The account session; stored and removed together.
inline const QString kSessionToken = QStringLiteral("session_token");
inline const QString kUserEmail = QStringLiteral("user_email");
inline const QString kUserProvider = QStringLiteral("user_provider");
inline const QString kUserId = QStringLiteral("user_id");

}  // namespace hueloom::app::prefs
