/*
 * Decides, from the window's size and content, which side panels and sheets the main screen shows
 * and in what order, hides the controls after a time without pointer presses, and shows the
 * analysis overlay's paints for a while before fading and removing them. The layout and content
 * setters emit their signals only when a value really differs, and the panel commands keep at most
 * one side panel open through _openOnly. Four single-shot timers form two chains: a press restarts
 * the delay timer, whose end starts the inactivity timer that hides the controls; the overlay
 * timer drops the opacity to zero and starts the removal timer that clears the paints. setTimings
 * sets every interval, and the constructor applies PanelTimings' defaults.
 */
#include "screens/panel_presenter.h"

#include <QEvent>
#include <QVariantMap>

namespace hueloom::app {

namespace {

// A landscape window at least this wide for its height has room for the side
// panels beside the toolbar; narrower ones start the panels below it.
constexpr double kWideWindowRatio = 1.8;
// Added to the top inset when the window is too narrow for the side panels to sit beside the
// toolbar, so they start below it.
constexpr double kToolbarClearance = 139;

}  // namespace

PanelPresenter::PanelPresenter(QObject* parent) : QObject(parent) {
    _inactivityDelayTimer.setSingleShot(true);
    _inactivityTimer.setSingleShot(true);
    // The inactivity countdown only begins once the delay has run out, so the controls hide after
    // the delay plus the inactivity interval.
    connect(&_inactivityDelayTimer, &QTimer::timeout, this, [this] { _inactivityTimer.start(); });
    connect(&_inactivityTimer, &QTimer::timeout, this, [this] { _setControlsVisible(false); });
    _analysisOverlayTimer.setSingleShot(true);
    _analysisOverlayRemovalTimer.setSingleShot(true);
    // The opacity drops to zero first and the paints stay until the removal timer ends, which
    // leaves the fade interval for the overlay to disappear before its content goes.
    connect(&_analysisOverlayTimer, &QTimer::timeout, this, [this] {
        _analysisOverlayOpacity = 0.0;
        emit analysisOverlayChanged();
        _analysisOverlayRemovalTimer.start();
    });
    connect(&_analysisOverlayRemovalTimer, &QTimer::timeout, this, [this] {
        _analysisOverlayPaints.reset();
        emit analysisOverlayChanged();
    });
    setTimings(PanelTimings{});
}

void PanelPresenter::setTimings(const PanelTimings& timings) {
    _inactivityDelayTimer.setInterval(timings.inactivityDelayMs);
    _inactivityTimer.setInterval(timings.inactivityMs);
    _analysisOverlayTimer.setInterval(timings.analysisOverlayMs);
    _analysisOverlayRemovalTimer.setInterval(timings.analysisOverlayFadeMs);
}

// ---------------------------------------------------------------- layout

void PanelPresenter::setLayoutSize(double width, double height, double topInset) {
    const QSizeF size(width, height);
    // Sizes and insets are compared exactly, so any change at all re-emits the signals.
    if (size == _layoutSize && topInset == _topInset) return;
    _layoutSize = size;
    _topInset = topInset;
    // All three signals follow a size change, because the portrait test, the side panels' top and
    // the panel order all depend on the size.
    emit layoutChanged();
    emit sheetsChanged();
    emit orderChanged();
}

void PanelPresenter::setContent(bool hasImage, bool hasPalettes, bool hasSelectedPalette, bool hasBrand) {
    if (_hasImage == hasImage && _hasPalettes == hasPalettes && _hasSelectedPalette == hasSelectedPalette &&
        _hasBrand == hasBrand) {
        return;
    }
    // Content only affects what is available and the order; the sheets are left as they were.
    _hasImage = hasImage;
    _hasPalettes = hasPalettes;
    _hasSelectedPalette = hasSelectedPalette;
    _hasBrand = hasBrand;
    emit layoutChanged();
    emit orderChanged();
}

// Example: 800 by 1200 gives 0.67, portrait; 1000 by 1000 gives 1.0, landscape; a height of 0
// gives landscape.
bool PanelPresenter::portrait() const {
    // A square window is landscape; before the first layout nothing is known.
    return _layoutSize.height() > 0 && _layoutSize.width() / _layoutSize.height() < 1.0;
}

double PanelPresenter::sidePanelTop() const {
    if (_layoutSize.height() <= 0) return 0;
    // Example: 2000 by 1000 gives a ratio of 2.0, so the panels start at 0; 1600 by 1000 gives
    // 1.6, so they start at the top inset plus the clearance.
    return _layoutSize.width() / _layoutSize.height() >= kWideWindowRatio ? 0 : _topInset + kToolbarClearance;
}

// ---------------------------------------------------------------- side panels

// At most one side panel is open. A portrait window keeps the flags, so an
// open panel is back when the window turns landscape again.
void PanelPresenter::_openOnly(bool& panel, bool open) {
    // Clearing every flag before setting the one passed in is what keeps at most one panel open;
    // passing false closes them all.
    _recipePanelOpen = false;
    _settingsPanelOpen = false;
    _filtersPanelOpen = false;
    panel = open;
    emit panelsChanged();
    emit orderChanged();
}

void PanelPresenter::toggleRecipePanel() { _openOnly(_recipePanelOpen, !_recipePanelOpen); }

void PanelPresenter::toggleSettingsPanel() {
    // Settings need a selected palette and a brand. In portrait the sheet toggles instead, and the
    // panel flags stay untouched.
    if (!_hasSelectedPalette || !_hasBrand) return;
    if (!portrait()) {
        _openOnly(_settingsPanelOpen, !_settingsPanelOpen);
        return;
    }
    _settingsSheetOpen = !_settingsSheetOpen;
    emit sheetsChanged();
}

void PanelPresenter::closeSettingsSheet() {
    if (!_settingsSheetOpen) return;
    _settingsSheetOpen = false;
    emit sheetsChanged();
}

void PanelPresenter::openTips() {
    if (_tipsSheetOpen) return;
    _tipsSheetOpen = true;
    emit sheetsChanged();
}

void PanelPresenter::closeTips() {
    if (!_tipsSheetOpen) return;
    _tipsSheetOpen = false;
    emit sheetsChanged();
}

// Tips are checked before the settings sheet, so only the topmost sheet closes per call; the
// result tells the caller whether anything closed.
bool PanelPresenter::closeTopSheet() {
    if (_tipsSheetOpen) {
        closeTips();
        return true;
    }
    if (settingsSheetOpen()) {
        closeSettingsSheet();
        return true;
    }
    return false;
}

void PanelPresenter::toggleFiltersPanel() {
    // In portrait this does nothing, because filters have no sheet form.
    if (!portrait()) _openOnly(_filtersPanelOpen, !_filtersPanelOpen);
}

void PanelPresenter::openRecipePanel() { _openOnly(_recipePanelOpen, true); }

void PanelPresenter::closeRecipePanel() {
    if (_recipePanelOpen) _openOnly(_recipePanelOpen, false);
}

void PanelPresenter::closeFiltersPanel() {
    if (_filtersPanelOpen) _openOnly(_filtersPanelOpen, false);
}

bool PanelPresenter::closeOpenPanel() {
    // Returns false with no signal when nothing is open.
    if (!_recipePanelOpen && !_settingsPanelOpen && !_filtersPanelOpen) return false;
    // A throwaway flag, so _openOnly clears every panel and opens none.
    bool none = false;
    _openOnly(none, false);
    return true;
}

QStringList PanelPresenter::orderedSidePanels() const {
    // Portrait windows list no side panels; their open flags are kept for a later landscape
    // layout.
    if (portrait()) return {};
    struct Panel {
        QString name;
        bool available;
        bool open;
    };
    const Panel panels[] = {
        {QStringLiteral("recipe"), recipeSidePanelAvailable(), _recipePanelOpen},
        {QStringLiteral("settings"), _hasSelectedPalette && _hasBrand, _settingsPanelOpen},
        {QStringLiteral("filters"), _hasImage, _filtersPanelOpen},
    };
    QStringList ordered;
    // Closed panels come first and open ones last, each group in recipe, settings, filters order.
    // Example: with an image and a selected palette and brand, filters open and recipe
    // unavailable, the result is settings, filters.
    for (const bool open : {false, true}) {
        for (const Panel& panel : panels) {
            if (panel.available && panel.open == open) ordered.append(panel.name);
        }
    }
    return ordered;
}

// ---------------------------------------------------------------- toolbar fade

void PanelPresenter::observePointerDowns(QObject* window) {
    // A null window is ignored.
    if (window) window->installEventFilter(this);
}

bool PanelPresenter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        resetInactivityTimer();
        break;
    default:
        break;
    }
    // Presses are only observed, never consumed, so the window still receives them.
    return QObject::eventFilter(watched, event);
}

void PanelPresenter::resetInactivityTimer() {
    // Both timers are stopped, so a countdown already under way cannot hide the controls just
    // after this press.
    _inactivityTimer.stop();
    _inactivityDelayTimer.stop();
    _setControlsVisible(true);
    _inactivityDelayTimer.start();
}

void PanelPresenter::_setControlsVisible(bool visible) {
    if (_controlsVisible == visible) return;
    _controlsVisible = visible;
    emit controlsVisibleChanged();
}

// ---------------------------------------------------------------- analysis overlay

// The timers belong to the presenter, so nothing fires once the screen is
// gone. Both are cancelled: a removal still pending from an earlier overlay
// would otherwise take the new paints away half a second after they appear.
void PanelPresenter::showAnalysisOverlay(std::vector<palette_mixer::PaintColor> paints) {
    _analysisOverlayTimer.stop();
    _analysisOverlayRemovalTimer.stop();
    _analysisOverlayPaints = std::move(paints);
    _analysisOverlayOpacity = 1.0;
    emit analysisOverlayChanged();
    _analysisOverlayTimer.start();
}

QVariantList PanelPresenter::analysisOverlayPaints() const {
    QVariantList entries;
    // An empty list both before any overlay and after the removal timer has cleared the paints.
    if (!_analysisOverlayPaints) return entries;
    for (const palette_mixer::PaintColor& paint : *_analysisOverlayPaints) {
        // One map per paint, with its name and hex, in the paints' order.
        entries.append(QVariantMap{{QStringLiteral("name"), QString::fromStdString(paint.name)},
                                   {QStringLiteral("hex"), QString::fromStdString(paint.hex)}});
    }
    return entries;
}

}  // namespace hueloom::app
