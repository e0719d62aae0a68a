/*
 * Drives the screen's image filters and the posterization and paint-range switches through the
 * viewport. A filter change replaces _state and either leaves drawing to the image view or starts
 * a background pixel-filter run. Each run takes a number from _runCounter: only the newest may
 * clear the in-flight flag, start the pending run or stop the spinner, while any finished run is
 * shown only if its type is still the active one. Palette views also need mixes from the injected
 * source and run again through paletteMixesChanged. Switch changes rebuild the viewport's derived
 * pictures and then ask for a resample, deferred to derivedViewsSettled while those pictures are
 * pending.
 */
#include "screens/filter_session.h"

#include <cmath>

#include "screens/image_viewport.h"
#include "screens/screen_settings.h"
#include "services/app_log.h"

namespace hueloom::app {

namespace {

// The sliders' fields; the whole-number ones take the slider value truncated.
std::optional<ImageFilterChange> changeOf(const QString& field, double value) {
    // Truncation goes toward zero: 7.9 becomes 7 and -0.5 becomes 0, while the two double fields
    // keep the slider value exact.
    const int whole = static_cast<int>(std::trunc(value));
    ImageFilterChange change;
    if (field == QLatin1String("blurSigma")) change.blurSigma = value;
    else if (field == QLatin1String("notanThreshold")) change.notanThreshold = value;
    else if (field == QLatin1String("quantizationColors")) change.quantizationColors = whole;
    else if (field == QLatin1String("cutoutColors")) change.cutoutColors = whole;
    else if (field == QLatin1String("cutoutEdgeSimplicity")) change.cutoutEdgeSimplicity = whole;
    else if (field == QLatin1String("geometricColors")) change.geometricColors = whole;
    else if (field == QLatin1String("geometricEdgeSimplicity")) change.geometricEdgeSimplicity = whole;
    else return std::nullopt;
    return change;
}

}  // namespace

FilterSession::FilterSession(ImageViewport* viewport, ScreenSettings* settings, QObject* parent)
    : QObject(parent), _viewport(viewport), _settings(settings) {
    _levelTimer.setSingleShot(true);
    _levelTimer.setInterval(kLevelDebounceMs);
    // The timer reads _slidLevel when it fires, so only the last step of a drag is applied.
    connect(&_levelTimer, &QTimer::timeout, this, [this] { _onPosterizationLevelChanged(_slidLevel); });
    // A stored level that changes elsewhere also changes what the slider shows while no drag is
    // active.
    connect(_settings, &ScreenSettings::changed, this, &FilterSession::levelShownChanged);
    connect(_viewport, &ImageViewport::derivedViewsSettled, this, [this] {
        // A resample deferred by _resampleWhenSettled is emitted once here, and clearing the flag
        // keeps later settles silent.
        if (!_resamplePending) return;
        _resamplePending = false;
        emit pickResampleRequested();
    });
}

// ---------------------------------------------------------------- filters

void FilterSession::setFilterEnabled(const QString& type, bool on) {
    const auto known = imageFilterTypeFromName(type.toStdString());
    if (!known) return;
    // Turning off "blur" while "notan" is active must not switch notan off.
    if (!on && _state.type != *known) return;  // a switch that was already off
    ImageFilterChange change;
    // Turning one filter on replaces whatever was active, so at most one filter is on.
    change.type = on ? *known : ImageFilterType::none;
    setFilterState(_state.copyWith(change));
}

void FilterSession::setParameter(const QString& field, double value) {
    if (const auto change = changeOf(field, value)) setFilterState(_state.copyWith(*change));
}

void FilterSession::setFilterState(const ImageFilterState& state) {
    if (state.type != _state.type) {
        appLog(QStringLiteral("ImageFilters: %1 on").arg(QLatin1String(imageFilterTypeName(state.type))));
    }
    // The share belongs to the palette views; another filter hides it.
    if (!isPaletteView(state.type)) _setReachPercent(-1);
    _state = state;
    emit stateChanged();
    _viewport->setFilteredViewShown(isPixelFilter(state.type));
    if (isPixelFilter(state.type)) {
        _processPixelFilter();
        return;
    }
    // Blur and grayscale are drawn by the image view; no pixels of a filter remain.
    _viewport->clearFilterOutput();
    // A run still in flight will not start another when it answers; its output fails the type
    // check in _onRunFinished.
    _runPending = false;
    _setProcessing(false);
}

void FilterSession::reset() {
    // Any run in flight becomes stale, so its answer neither clears flags nor starts a pending
    // run.
    ++_runCounter;  // a run for the previous picture no longer counts
    _newestRunInFlight = false;
    _runPending = false;
    _state = kDefaultImageFilterState;
    _setReachPercent(-1);
    emit stateChanged();
    _viewport->setFilteredViewShown(false);
    _viewport->clearFilterOutput();
    _setProcessing(false);
}

void FilterSession::paletteMixesChanged() {
    // Only palette views are measured against mixes; other filters ignore the change.
    if (isPaletteView(_state.type)) _processPixelFilter();
}

std::optional<PixelFilterSource> FilterSession::_filterSource() const {
    auto source = _viewport->pixelFilterSource();
    if (source && isPaletteView(_state.type)) {
        // An unset source function counts as having no mixes.
        source->mixes = _mixesSource ? _mixesSource() : nullptr;
        // Without mixes there is nothing to measure against; their arrival starts the run.
        if (!source->mixes || source->mixes->size() == 0) return std::nullopt;
    }
    return source;
}

void FilterSession::_processPixelFilter() {
    const auto source = _filterSource();
    if (!source) {
        // A palette view waiting for its mixes shows the picture, not the
        // previous filter's output; a run of another filter no longer counts.
        if (isPaletteView(_state.type)) _viewport->clearFilterOutput();
        // While a run is still in flight the spinner stays on until that run answers.
        if (!_newestRunInFlight) _setProcessing(false);
        return;
    }
    _setProcessing(true);
    // A change while the same filter runs waits for it: the newest settings
    // then run once, and the steps in between are never computed.
    if (_newestRunInFlight && _newestRunType == _state.type) {
        _runPending = true;
        return;
    }
    _runPending = false;
    _startRun(_state, *source);
}

void FilterSession::_startRun(const ImageFilterState& state, const PixelFilterSource& source) {
    // Pre-increment, so the first run is 1; _onRunFinished compares this id with the counter.
    const quint64 runId = ++_runCounter;
    _newestRunInFlight = true;
    _newestRunType = state.type;
    runInBackground(
        this,
        [observer = _observer, state, source] {
            if (observer) observer("filter");
            return runPixelFilter(state, source);
        },
        [this, runId, type = state.type](std::optional<PixelFilterOutput> output, std::exception_ptr error) {
            _onRunFinished(runId, type, std::move(output), error);
        });
}

void FilterSession::_onRunFinished(quint64 runId, ImageFilterType type, std::optional<PixelFilterOutput> output,
                                   std::exception_ptr error) {
    // reset() or a later _startRun raises the counter and makes this run stale.
    const bool newest = runId == _runCounter;
    if (newest) _newestRunInFlight = false;
    // Only the filter still in force owns the view; a failed run leaves the
    // previous output on screen.
    if (!output) {
        appLog(QStringLiteral("ImageFilters: %1 failed: ")
                   .arg(QLatin1String(imageFilterTypeName(type))) +
               backgroundErrorText(error));
    } else if (_state.type == type && _viewport->showFilterOutput(*output)) {
        if (output->withinReach) {
            // Example: withinReach 0.634 gives 63.4, rounded to 63.
            _setReachPercent(static_cast<int>(std::lround(*output->withinReach * 100.0)));
            appLog(QStringLiteral("ImageFilters: %1 % within reach").arg(_reachPercent));
        }
        appLog(QStringLiteral("ImageFilters: %1 shown, %2 x %3")
                   .arg(QLatin1String(imageFilterTypeName(type)))
                   .arg(output->width)
                   .arg(output->height));
    }
    // Stale runs stop here so they cannot end the spinner of the newest one.
    if (!newest) return;
    // If the user switched to blur or grayscale meanwhile, the pending run is dropped.
    if (_runPending && isPixelFilter(_state.type)) {
        _runPending = false;
        // If the source is gone (e.g. a palette view lost its mixes), the code falls through and
        // the spinner stops.
        if (const auto source = _filterSource()) {
            _startRun(_state, *source);
            return;
        }
    }
    _runPending = false;
    _setProcessing(false);
}

void FilterSession::_setReachPercent(int percent) {
    // Equal values emit nothing, so the repeated -1 from every non-palette state is silent.
    if (_reachPercent == percent) return;
    _reachPercent = percent;
    emit reachChanged();
}

void FilterSession::_setProcessing(bool on) {
    if (_isProcessingFilter == on) return;
    _isProcessingFilter = on;
    emit processingChanged();
}

// ---------------------------------------------------------------- posterization and paint range

int FilterSession::posterizationLevelShown() const {
    // While the debounce runs the dragged level is shown, so the slider does not jump back to the
    // stored level.
    return _levelTimer.isActive() ? _slidLevel : _settings->posterizationLevel();
}

void FilterSession::setPosterizationEnabled(bool on) {
    _settings->setPosterizationEnabled(on);
    // Turning off rebuilds nothing, yet the pick is still resampled from the picture without
    // posterization.
    if (on) _viewport->rebuildPosterization(_settings->posterizationLevel(), _settings->paintRangeEnabled());
    _resampleWhenSettled();
}

void FilterSession::slidePosterizationLevel(double level) {
    // Rounds half away from zero: 11.5 becomes 12.
    _slidLevel = static_cast<int>(std::lround(level));
    // Each step restarts the wait, so the level is applied only after the slider rests.
    _levelTimer.start();
    emit levelShownChanged();
}

void FilterSession::_onPosterizationLevelChanged(int level) {
    // Stored even while posterization is off, so it applies the next time the switch goes on.
    _settings->setPosterizationLevel(level);
    if (!_settings->posterizationEnabled()) return;
    _viewport->rebuildPosterization(_settings->posterizationLevel(), _settings->paintRangeEnabled());
    _resampleWhenSettled();
}

void FilterSession::setPaintRangeEnabled(bool on) {
    _settings->setPaintRangeEnabled(on);
    // The switch is always stored; the viewport switches when turning off, when no brand check is
    // set, or when a brand exists.
    if (!on || !_hasBrand || _hasBrand()) {
        _viewport->switchPaintRange(on, _settings->posterizationEnabled(), _settings->posterizationLevel());
    }
    _resampleWhenSettled();
}

// A pick samples the new pixels only once they exist.
void FilterSession::_resampleWhenSettled() {
    if (_viewport->derivedViewsPending()) {
        _resamplePending = true;
        return;
    }
    emit pickResampleRequested();
}

}  // namespace hueloom::app
