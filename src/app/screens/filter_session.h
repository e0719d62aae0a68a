#pragma once
// The image filters of the main screen and the two switches that sit with
// them (posterization, paint range): the filter state the filter surfaces
// show and change, the background runs of the pixel filters, and the
// derived pictures the switches ask for. What the viewport shows after a
// change is what a pick samples.
//
//   filters.setFilterEnabled("notan", true);       // a run starts; the spinner shows
//   filters.setParameter("notanThreshold", 40);    // every slider step, live
//   filters.slidePosterizationLevel(12);           // applied 150 ms after the last step
//
// Runs of a pixel filter never pile up: while one runs, further changes of
// the same filter wait as one pending run of the newest settings. A result
// is shown only while its filter type is still the active one and its
// picture still the open one.
//
// The palette views (reach, preview) are filters like the others, measured
// against the selected palette's mixes: they wait while there are none, and
// run again whenever the mixes change.
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "screens/image_filter_state.h"
#include "screens/pixel_filter_run.h"
#include "services/background_task.h"

namespace hueloom::app {

class ImageViewport;
class ScreenSettings;

class FilterSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The filters are made by the main screen")

    Q_PROPERTY(QString filterType READ filterTypeName NOTIFY stateChanged)
    Q_PROPERTY(double blurSigma READ blurSigma NOTIFY stateChanged)
    Q_PROPERTY(double notanThreshold READ notanThreshold NOTIFY stateChanged)
    Q_PROPERTY(int quantizationColors READ quantizationColors NOTIFY stateChanged)
    Q_PROPERTY(int cutoutColors READ cutoutColors NOTIFY stateChanged)
    Q_PROPERTY(int cutoutEdgeSimplicity READ cutoutEdgeSimplicity NOTIFY stateChanged)
    Q_PROPERTY(int geometricColors READ geometricColors NOTIFY stateChanged)
    Q_PROPERTY(int geometricEdgeSimplicity READ geometricEdgeSimplicity NOTIFY stateChanged)
    Q_PROPERTY(bool isProcessingFilter READ isProcessingFilter NOTIFY processingChanged)
    // The level the slider shows: the one being dragged, else the stored one.
    Q_PROPERTY(int posterizationLevelShown READ posterizationLevelShown NOTIFY levelShownChanged)
    // The share of the picture a palette view found within reach, in whole
    // percent; −1 while no palette view has shown its picture.
    Q_PROPERTY(int reachPercent READ reachPercent NOTIFY reachChanged)

public:
    // The level slider's value is applied once it has rested this long.
    static constexpr int kLevelDebounceMs = 150;

    FilterSession(ImageViewport* viewport, ScreenSettings* settings, QObject* parent = nullptr);

    void setBackgroundWorkObserver(BackgroundWorkObserver observer) { _observer = std::move(observer); }
    // The paint range needs the paints' brand; without one only the switch changes.
    void setBrandCheck(std::function<bool()> hasBrand) { _hasBrand = std::move(hasBrand); }
    void setLevelDebounceMs(int ms) { _levelTimer.setInterval(ms); }
    // The selected palette's mixes, or null while it has none.
    using MixesSource = std::function<std::shared_ptr<const palette_mixer::PreparedMixes>()>;
    void setMixesSource(MixesSource source) { _mixesSource = std::move(source); }
    // The palette's mixes changed: an active palette view is measured again.
    void paletteMixesChanged();

    const ImageFilterState& state() const { return _state; }
    // A new filter state from a surface: blur and grayscale are drawn by the
    // image view; a pixel filter is run in the background.
    void setFilterState(const ImageFilterState& state);
    // A newly opened picture: the default filters, no filter output.
    void reset();

    // A filter switch: on makes it the one active filter, off leaves none.
    // Unknown names are ignored.
    Q_INVOKABLE void setFilterEnabled(const QString& type, bool on);
    // A filter slider, by its field name ("blurSigma", "cutoutColors", …);
    // whole-number fields take the value truncated.
    Q_INVOKABLE void setParameter(const QString& field, double value);

    Q_INVOKABLE void setPosterizationEnabled(bool on);
    // The level slider: shown at once, applied after kLevelDebounceMs of rest.
    Q_INVOKABLE void slidePosterizationLevel(double level);
    Q_INVOKABLE void setPaintRangeEnabled(bool on);

    QString filterTypeName() const { return QString::fromLatin1(imageFilterTypeName(_state.type)); }
    double blurSigma() const { return _state.blurSigma; }
    double notanThreshold() const { return _state.notanThreshold; }
    int quantizationColors() const { return _state.quantizationColors; }
    int cutoutColors() const { return _state.cutoutColors; }
    int cutoutEdgeSimplicity() const { return _state.cutoutEdgeSimplicity; }
    int geometricColors() const { return _state.geometricColors; }
    int geometricEdgeSimplicity() const { return _state.geometricEdgeSimplicity; }
    bool isProcessingFilter() const { return _isProcessingFilter; }
    int posterizationLevelShown() const;
    int reachPercent() const { return _reachPercent; }

signals:
    void reachChanged();
    void stateChanged();
    void processingChanged();
    void levelShownChanged();
    // A switch changed what a pick samples and its pictures are ready: the
    // pick is sampled again (without opening or closing any panel).
    void pickResampleRequested();

private:
    void _processPixelFilter();
    std::optional<PixelFilterSource> _filterSource() const;
    void _setReachPercent(int percent);
    void _startRun(const ImageFilterState& state, const PixelFilterSource& source);
    void _onRunFinished(quint64 runId, ImageFilterType type, std::optional<PixelFilterOutput> output,
                        std::exception_ptr error);
    void _setProcessing(bool on);
    void _onPosterizationLevelChanged(int level);
    void _resampleWhenSettled();

    ImageViewport* _viewport;
    ScreenSettings* _settings;
    std::function<bool()> _hasBrand;
    MixesSource _mixesSource;
    int _reachPercent = -1;
    BackgroundWorkObserver _observer;
    ImageFilterState _state = kDefaultImageFilterState;
    bool _isProcessingFilter = false;

    // Counts the runs started; the newest is in flight until it answers.
    quint64 _runCounter = 0;
    bool _newestRunInFlight = false;
    ImageFilterType _newestRunType = ImageFilterType::none;
    // A change arrived while the newest run of its filter was busy.
    bool _runPending = false;

    QTimer _levelTimer;
    int _slidLevel = 0;
    bool _resamplePending = false;
};

}  // namespace hueloom::app
