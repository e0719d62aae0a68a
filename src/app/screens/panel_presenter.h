#pragma once
// What the main screen shows around the picture: the window's shape
// (portrait shows the recipe sheet, landscape the side panels), the three side
// panels (at most one open) and their drawing order, the toolbar's fade after
// a while without pointer input, and the swatches of a palette just made from
// the picture.
//
// The screen tells it what exists (setContent) and the view tells it the
// window's size (setLayoutSize); the rest are the toolbar's commands.
#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

#include "palette_mixer/paint_color.h"

namespace hueloom::app {

struct PanelTimings {
    // The toolbar fades 2 s + 30 s after the last pointer-down.
    int inactivityDelayMs = 2000;
    int inactivityMs = 30000;
    // The proposed paints of a palette made from the picture stay on screen
    // this long, then fade out over the overlay's fade before they are removed.
    int analysisOverlayMs = 3000;
    int analysisOverlayFadeMs = 500;
};

class PanelPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panels are made by the main screen")

    Q_PROPERTY(bool portrait READ portrait NOTIFY layoutChanged)
    Q_PROPERTY(double sidePanelTop READ sidePanelTop NOTIFY layoutChanged)
    Q_PROPERTY(bool recipeSheetShown READ recipeSheetShown NOTIFY layoutChanged)
    Q_PROPERTY(bool recipeSidePanelAvailable READ recipeSidePanelAvailable NOTIFY layoutChanged)
    Q_PROPERTY(bool recipePanelOpen READ recipePanelOpen NOTIFY panelsChanged)
    Q_PROPERTY(bool settingsPanelOpen READ settingsPanelOpen NOTIFY panelsChanged)
    Q_PROPERTY(bool filtersPanelOpen READ filtersPanelOpen NOTIFY panelsChanged)
    // The portrait settings sheet, and the tips sheet (either layout).
    Q_PROPERTY(bool settingsSheetOpen READ settingsSheetOpen NOTIFY sheetsChanged)
    Q_PROPERTY(bool tipsSheetOpen READ tipsSheetOpen NOTIFY sheetsChanged)
    // The side panels that exist, in drawing order (see orderedSidePanels).
    Q_PROPERTY(QStringList sidePanelOrder READ orderedSidePanels NOTIFY orderChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    // The swatches of a palette just made from the picture: one {"name", "hex"}
    // entry per paint; empty while no overlay is shown.
    Q_PROPERTY(bool analysisOverlayShown READ analysisOverlayShown NOTIFY analysisOverlayChanged)
    Q_PROPERTY(QVariantList analysisOverlayPaints READ analysisOverlayPaints NOTIFY analysisOverlayChanged)
    Q_PROPERTY(double analysisOverlayOpacity READ analysisOverlayOpacity NOTIFY analysisOverlayChanged)

public:
    explicit PanelPresenter(QObject* parent = nullptr);

    void setTimings(const PanelTimings& timings);

    Q_INVOKABLE void setLayoutSize(double width, double height, double topInset);
    QSizeF layoutSize() const { return _layoutSize; }
    double topInset() const { return _topInset; }
    // What the panels need to exist: a picture, palettes, a selected palette, a brand.
    void setContent(bool hasImage, bool hasPalettes, bool hasSelectedPalette, bool hasBrand);

    // Toolbar commands. Opening one side panel closes the other two.
    Q_INVOKABLE void toggleRecipePanel();
    // Settings need a selected palette and a brand. Landscape: the side
    // panel opens or closes; portrait: the settings sheet does.
    Q_INVOKABLE void toggleSettingsPanel();
    Q_INVOKABLE void closeSettingsSheet();
    Q_INVOKABLE void openTips();
    Q_INVOKABLE void closeTips();
    // Closes the sheet on top (tips above settings); false when none was open.
    bool closeTopSheet();
    Q_INVOKABLE void toggleFiltersPanel();
    Q_INVOKABLE void closeRecipePanel();
    Q_INVOKABLE void closeFiltersPanel();
    // A pick opens the recipe panel and closes the others.
    void openRecipePanel();
    // Closes the open side panel; false when none was open.
    bool closeOpenPanel();

    // The side panels that exist, in drawing order: the closed ones first
    // (recipe, settings, filters), then the open one, so an open panel is
    // always drawn above the others while they slide. Empty in portrait.
    QStringList orderedSidePanels() const;

    // Every pointer-down on `window` shows the toolbar again and restarts its
    // fade; the event goes on to the views untouched.
    Q_INVOKABLE void observePointerDowns(QObject* window);
    void resetInactivityTimer();

    // Shows the paints over the picture for a few seconds, then fades them
    // out and removes them. A new call replaces the paints and starts the
    // time again.
    void showAnalysisOverlay(std::vector<palette_mixer::PaintColor> paints);

    bool portrait() const;
    double sidePanelTop() const;
    bool recipeSheetShown() const { return portrait() && _hasImage && _hasPalettes && _hasBrand; }
    bool recipeSidePanelAvailable() const { return !portrait() && _hasImage && _hasPalettes && _hasBrand; }
    bool recipePanelOpen() const { return _recipePanelOpen; }
    bool settingsPanelOpen() const { return _settingsPanelOpen; }
    bool filtersPanelOpen() const { return _filtersPanelOpen; }
    bool settingsSheetOpen() const { return _settingsSheetOpen && portrait(); }
    bool tipsSheetOpen() const { return _tipsSheetOpen; }
    bool controlsVisible() const { return _controlsVisible; }
    bool analysisOverlayShown() const { return _analysisOverlayPaints.has_value(); }
    QVariantList analysisOverlayPaints() const;
    double analysisOverlayOpacity() const { return _analysisOverlayOpacity; }

signals:
    void layoutChanged();
    void panelsChanged();
    void sheetsChanged();
    void orderChanged();
    void controlsVisibleChanged();
    void analysisOverlayChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _openOnly(bool& panel, bool open);
    void _setControlsVisible(bool visible);

    QSizeF _layoutSize;
    double _topInset = 0;
    bool _hasImage = false;
    bool _hasPalettes = false;
    bool _hasSelectedPalette = false;
    bool _hasBrand = false;

    bool _recipePanelOpen = false;
    bool _settingsPanelOpen = false;
    bool _filtersPanelOpen = false;
    bool _settingsSheetOpen = false;
    bool _tipsSheetOpen = false;

    bool _controlsVisible = true;
    QTimer _inactivityDelayTimer;
    QTimer _inactivityTimer;

    std::optional<std::vector<palette_mixer::PaintColor>> _analysisOverlayPaints;
    double _analysisOverlayOpacity = 0.0;
    QTimer _analysisOverlayTimer;
    // Removes the paints once the fade-out has run.
    QTimer _analysisOverlayRemovalTimer;
};

}  // namespace hueloom::app
