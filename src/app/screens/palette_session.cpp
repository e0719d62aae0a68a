/*
 * Keeps the main screen's palette state: the brand, every palette (presets first, then the
 * painter's stored ones), the selected palette and the mixtures generated for it. load reads the
 * brand, then the palettes, then requests generation for the selected palette; generation needs
 * setDependencies first, which builds the cache and the generation service. Each generation
 * request gets a new id; a background cache lookup either answers, narrows a cached run, or hands
 * over to the generation service, and replies for an id that is no longer the latest are not
 * shown. Generated mixes pass through _keepGeneratedMixes, which saves and prepares them off the
 * interface thread, and then reach _setMixes.
 */
#include "screens/palette_session.h"

#include <QDir>
#include <QTimer>
#include <chrono>
#include <exception>

#include "color_science/pigment_loader.h"
#include "palette_mixer/generated_palette_data.h"
#include "palette_mixer/paint_catalog.h"
#include "services/app_log.h"
#include "services/palette_storage.h"
#include "services/preference_keys.h"

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {

// The preset selected when nothing (or nothing that still exists) was stored.
const std::string kFallbackPresetId = "zorn";
const std::string kCustomPaletteIdPrefix = "custom_";

void logFailure(const QString& what, const std::exception& error) {
    appLog(QStringLiteral("ColorPickerScreen: cannot ") + what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
}

// The service reads the weights on the worker of the generation that first
// needs them: that is where the observer sees (and tests hold up) "generate".
// It captures nothing of the session, which the service may outlive.
pm::GenerationService::WeightsLoader observedWeightsLoader(pm::GenerationService::WeightsLoader loader,
                                                           BackgroundWorkObserver observer) {
    // With no loader given, the service's own weight loader is used.
    if (!loader) loader = &pm::GenerationService::_loadNeuralWeights;
    // The observer hears "generate" before each call of the loader.
    return [loader = std::move(loader), observer = std::move(observer)] {
        if (observer) observer("generate");
        return loader();
    };
}

}  // namespace

// What a background step hands back: ready mixes with their prepared matcher or, on a cache miss,
// what the file can still offer.
struct PaletteSession::GenerationAnswer {
    std::shared_ptr<const std::vector<pm::MixedColor>> mixes;  // null: not in the cache
    std::shared_ptr<const pm::PreparedMixes> prepared;
    std::shared_ptr<const pm::KnownPredictions> reusable;  // with no mixes: what the file offers
    std::optional<pm::GenerationRun> narrowed;              // or the file's run with paints taken out

    static GenerationAnswer of(std::vector<pm::MixedColor> mixes, std::vector<pm::PaintColor> paints) {
        // OkLab values are filled in while the mixes are still mutable, before they are shared as
        // const.
        pm::precomputeOkLab(mixes);
        GenerationAnswer answer;
        answer.mixes = std::make_shared<const std::vector<pm::MixedColor>>(std::move(mixes));
        // The prepared matcher shares the same mixes vector rather than a copy.
        answer.prepared = std::make_shared<const pm::PreparedMixes>(answer.mixes, std::move(paints));
        return answer;
    }
};

PaletteSession::PaletteSession(QObject* parent) : QObject(parent) {}

// The generation service goes first, while everything it could reach is
// whole: once its destructor returns it calls nothing back, and a worker
// still generating drops its result. Answers already posted here go with the
// receivers, children of this object.
PaletteSession::~PaletteSession() { _generationService.reset(); }

void PaletteSession::setDependencies(PaletteSessionDependencies dependencies) {
    _deps = std::move(dependencies);
    // A directory that cannot be made is only logged; the cache is still built on that path.
    if (!QDir().mkpath(_deps.cacheDirectory)) {
        appLog(QStringLiteral("GenerationCache: cannot create ") + _deps.cacheDirectory);
    }
    // Calling this again rebuilds the cache and replaces the service, destroying the old one.
    _generationCache.emplace(_deps.cacheDirectory.toStdString(), pm::shippedEngineFingerprint());
    _generationService = std::make_unique<pm::GenerationService>(
        observedWeightsLoader(_deps.weightsLoader, _deps.backgroundWorkObserver), _deps.generationTimeLimit);
}

// ---------------------------------------------------------------- loading

void PaletteSession::load() {
    // The palettes need the brand's pigment data, so without a brand nothing else loads.
    _loadBrand();
    if (!_brand) return;
    _loadPalettes();
    if (_selectedPalette) triggerGeneration(QString::fromStdString(_selectedPalette->id));
}

void PaletteSession::_loadBrand() {
    // Without storage the brand stays unset, and load stops there.
    if (!_deps.storage) return;
    try {
        const QString id = _deps.storage->loadBrandId();
        _brand = color_science::BrandRegistry::instance().brand(id.toStdString());
        // paletteChanged goes out as soon as the brand is known, before the palettes are read.
        emit paletteChanged();
    } catch (const std::exception& error) {
        logFailure(QStringLiteral("load the brand"), error);
    }
}

void PaletteSession::_loadPalettes() {
    try {
        const auto pigments = color_science::loadPigments(_brand->pigmentDataPath);
        // _pigments is set even if a later step throws.
        _pigments = pigments;
        std::vector<pm::Palette> all = pm::createPalettePresets(*pigments);
        // Presets come first in all, so the indexes below presetCount are presets.
        const std::size_t presetCount = all.size();

        std::vector<pm::CustomPaletteData> keptData;
        for (pm::CustomPaletteData& data : _deps.storage->loadCustomPalettes()) {
            pm::Palette palette = data.toPalette(*pigments);
            // A palette none of whose paints resolve stays stored but is not offered.
            if (palette.pigments.empty()) continue;
            // Only palettes kept here enter _customPaletteData.
            keptData.push_back(std::move(data));
            all.push_back(std::move(palette));
        }

        // A stored id wins when it names any loaded palette, preset or custom; otherwise the
        // fallback preset is used; otherwise nothing is selected.
        const std::optional<QString> storedId = _deps.storage->loadSelectedPaletteId();
        const pm::Palette* selected = nullptr;
        for (const auto& palette : all) {
            if (storedId && palette.id == storedId->toStdString()) {
                selected = &palette;
                break;
            }
        }
        // The fallback is looked for among the presets only.
        for (std::size_t i = 0; !selected && i < presetCount; ++i) {
            if (all[i].id == kFallbackPresetId) selected = &all[i];
        }
        // Copied out before all is moved, since selected points into all.
        _selectedPalette = selected ? std::optional<pm::Palette>(*selected) : std::nullopt;
        _customPaletteData = std::move(keptData);
        _allPalettes = std::move(all);
        // The logged count is the number of stored codes, not of paints that resolve.
        if (_selectedPalette) {
            appLog(QStringLiteral("ColorPickerScreen: palette in use: %1 (%2 paints)")
                       .arg(QString::fromStdString(_selectedPalette->name))
                       .arg(paintCodesOf(_selectedPalette->id).size()));
        }
        emit paletteChanged();
    } catch (const std::exception& error) {
        // The lists and selection keep their earlier values, since they are assigned only after
        // every throwing step.
        logFailure(QStringLiteral("load the palettes"), error);
    }
}

// ---------------------------------------------------------------- paints

std::vector<std::string> PaletteSession::presetPaintCodes(const std::string& presetId) {
    // An unknown preset id gives an empty list.
    for (const auto& preset : pm::palettePresets()) {
        if (preset.id == presetId) return preset.codes;
    }
    return {};
}

std::vector<std::string> PaletteSession::paintCodesOf(const std::string& paletteId) const {
    // The prefix decides where to look: an unstored custom id gives an empty list and is never
    // looked up among presets.
    if (paletteId.starts_with(kCustomPaletteIdPrefix)) {
        for (const auto& data : _customPaletteData) {
            if (data.id == paletteId) return data.paintCodes;
        }
        return {};
    }
    return presetPaintCodes(paletteId);
}

std::vector<pm::PaintColor> PaletteSession::resolvePaints(const std::vector<std::string>& codes) {
    std::vector<pm::PaintColor> paints;
    // Codes not in the embedded catalogue are dropped; the input's order and repeats are kept.
    const pm::PaintList& catalogue = pm::PaintCatalog::loadEmbedded();
    for (const std::string& code : codes) {
        if (const pm::PaintColor* paint = pm::PaintCatalog::findByCode(catalogue, code)) paints.push_back(*paint);
    }
    return paints;
}

std::vector<pm::PaintColor> PaletteSession::selectedPaints() const {
    if (!_selectedPalette) return {};
    return resolvePaints(paintCodesOf(_selectedPalette->id));
}

std::shared_ptr<const pm::PreparedMixes> PaletteSession::preparedMixes() {
    if (!_mixes) return nullptr;
    const std::vector<pm::PaintColor> paints = selectedPaints();
    // Rebuilt only when the selected paints or the mixes vector changed since the last build; the
    // mixes are compared by address, so a new vector with equal contents still rebuilds.
    if (!_prepared || _prepared->paints() != paints || &_prepared->mixes() != _mixes.get()) {
        _prepared = std::make_shared<const pm::PreparedMixes>(_mixes, paints);
    }
    return _prepared;
}

QString PaletteSession::paletteName() const {
    return _selectedPalette ? QString::fromStdString(_selectedPalette->name) : QString();
}

QString PaletteSession::selectedPaletteId() const {
    return _selectedPalette ? QString::fromStdString(_selectedPalette->id) : QString();
}

// ---------------------------------------------------------------- generation

void PaletteSession::setAppPaused(bool paused) {
    _appPaused = paused;
    // While paused, triggerGeneration only records the latest id; unpausing runs it once and
    // clears it.
    if (paused || !_pendingGenerationPaletteId) return;
    const QString id = *_pendingGenerationPaletteId;
    _pendingGenerationPaletteId.reset();
    triggerGeneration(id);
}

void PaletteSession::setIncludeTertiary(bool on) {
    _includeTertiary = on;
    // Options enter the signature, so a change regenerates the selected palette.
    if (_selectedPalette) triggerGeneration(QString::fromStdString(_selectedPalette->id));
}

void PaletteSession::setIncludeQuaternary(bool on) {
    _includeQuaternary = on;
    if (_selectedPalette) triggerGeneration(QString::fromStdString(_selectedPalette->id));
}

pm::GenerationOptions PaletteSession::_generationOptions(int steps) const {
    return {.includeTertiary = _includeTertiary, .includeQuaternary = _includeQuaternary, .steps = steps};
}

void PaletteSession::triggerGeneration(const QString& paletteId) {
    // Paused, only the last id asked for is remembered.
    if (_appPaused) {
        _pendingGenerationPaletteId = paletteId;
        return;
    }
    // Before setDependencies there is no cache or service and the request is dropped.
    if (!_generationCache || !_generationService) return;
    const std::vector<std::string> codes = paintCodesOf(paletteId.toStdString());
    // A palette with no codes starts nothing and leaves the current mixes in place.
    if (codes.empty()) return;
    int steps = prefs::kGenerationStepsDefault;
    // A failing read falls back to the default step count.
    try {
        if (_deps.storage) steps = _deps.storage->loadGenerationSteps();
    } catch (const std::exception& error) {
        logFailure(QStringLiteral("read the generation steps"), error);
    }
    // Each request takes the next id; replies compare theirs against _generationRequestId, so only
    // the latest request is shown.
    GenerationRun run{++_generationRequestId, paletteId,
                      pm::GeneratedPaletteData::createSignature(codes, _generationOptions(steps)),
                      resolvePaints(codes), steps, nullptr};
    // Remembered for retryGeneration even if this request is overtaken later.
    _lastGenerationPaletteId = paletteId;

    // The cache file is read off the interface thread; it may be megabytes.
    runInBackground(
        this,
        [observer = _deps.backgroundWorkObserver, cache = *_generationCache, id = paletteId.toStdString(),
         signature = run.signature, paints = run.paints,
         options = pm::GenerationService::clampedOptions(_generationOptions(steps))] {
            if (observer) observer("cache");
            auto found = cache.lookup(id, signature, paints, options);
            // A cache hit is prepared on the worker as well.
            if (found.hit) return GenerationAnswer::of(std::move(found.hit->mixes), paints);
            return GenerationAnswer{nullptr, nullptr, std::move(found.reusable), std::move(found.narrowed)};
        },
        [this, run](std::optional<GenerationAnswer> hit, std::exception_ptr) mutable {
            // A reply for an older request is dropped, whatever it carries.
            if (run.id != _generationRequestId) return;
            if (hit && hit->mixes) {
                _setMixes(std::move(hit->mixes), std::move(hit->prepared));
                _markInitialGenerationDone();
                return;
            }
            if (hit && hit->narrowed) {
                // Paints were only taken out: nothing to predict, the kept
                // mixtures are saved under the new signature and shown.
                _keepGeneratedMixes(std::move(run), std::move(hit->narrowed->mixes),
                                    std::move(hit->narrowed->predictions));
                return;
            }
            // With no answer (the lookup threw) generation starts from nothing; otherwise whatever
            // the file can reuse goes along.
            if (hit) run.reusable = std::move(hit->reusable);
            _setGenerationOverlay(true, false, QString());
            // Once the first generation has ended, requests start at once; until then they wait
            // firstGenerationWaitMs.
            if (_initialGenerationDone) {
                _continueGeneration(std::move(run));
                return;
            }
            QTimer::singleShot(_deps.firstGenerationWaitMs, this,
                               [this, run]() mutable { _continueGeneration(std::move(run)); });
        });
}

void PaletteSession::_continueGeneration(GenerationRun run) {
    // Checked again because a newer request may have come during the wait.
    if (run.id != _generationRequestId) return;
    // No code resolved in the catalogue: nothing is generated, the overlay is hidden and the
    // earlier mixes stay.
    if (run.paints.empty()) {
        _setGenerationOverlay(false, false, QString());
        _markInitialGenerationDone();
        return;
    }
    _runGeneration(std::move(run));
}

void PaletteSession::_runGeneration(GenerationRun run) {
    const pm::GenerationOptions options = _generationOptions(run.steps);
    std::vector<pm::PaintColor> paints = run.paints;
    // reusable is moved out before run is captured, so the reply's copy carries none.
    auto reusable = std::move(run.reusable);
    _generationService->start(options, std::move(paints),
                              replyOnOwnerThread<pm::GenerationOutcome>(
                                  this, [this, run = std::move(run)](pm::GenerationOutcome outcome) mutable {
                                      _generationEnded(std::move(run), std::move(outcome));
                                  }),
                              std::move(reusable));
}

void PaletteSession::_generationEnded(GenerationRun run, pm::GenerationOutcome outcome) {
    // Generated mixes are kept even for an outdated run; _keepGeneratedMixes saves them and checks
    // the id only afterwards.
    switch (outcome.status) {
        case pm::GenerationOutcome::Status::Generated:
            _keepGeneratedMixes(std::move(run), std::move(outcome.mixes), std::move(outcome.predictions));
            return;
        case pm::GenerationOutcome::Status::Superseded:
            // A newer request answers instead; the first wait is over all the same.
            _markInitialGenerationDone();
            return;
        case pm::GenerationOutcome::Status::Failed:
            // A failure of an outdated run is silent; only the latest request shows the failure
            // overlay.
            if (run.id != _generationRequestId) {
                _markInitialGenerationDone();
                return;
            }
            _showGenerationFailure(backgroundErrorText(outcome.error));
            return;
    }
}

void PaletteSession::_keepGeneratedMixes(GenerationRun run, std::vector<pm::MixedColor> mixes,
                                         pm::MixturePredictions predictions) {
    // The id is copied first because run is taken apart into the worker's captures.
    const quint64 runId = run.id;
    // Saving (megabytes) and preparing the matcher's facts run off the
    // interface thread. The mixes are cached even when a newer request has
    // overtaken this one: they are that palette's all the same.
    runInBackground(
        this,
        [cache = *_generationCache, id = run.paletteId.toStdString(), signature = std::move(run.signature),
         paints = std::move(run.paints), mixes = std::move(mixes), predictions = std::move(predictions)]() mutable {
            try {
                // Saved under the run's signature, stamped with the current time.
                cache.save(id, pm::GeneratedPaletteData{signature, std::chrono::system_clock::now(), mixes},
                           predictions);
            } catch (const std::exception& error) {
                // The mixes are good; only the next start will have to generate them again.
                appLog(QStringLiteral("GenerationCache: cannot save the palette: ") + QString::fromUtf8(error.what()));
            }
            // The mixes are handed back whether or not saving worked.
            return GenerationAnswer::of(std::move(mixes), std::move(paints));
        },
        [this, runId](std::optional<GenerationAnswer> answer, std::exception_ptr error) {
            // An outdated run's mixes live on only in the cache; the screen keeps what it shows.
            if (runId != _generationRequestId) {
                _markInitialGenerationDone();
                return;
            }
            // No answer means the worker threw; the failure overlay shows the reason.
            if (!answer) {
                _showGenerationFailure(backgroundErrorText(error));
                return;
            }
            _setMixes(std::move(answer->mixes), std::move(answer->prepared));
            _setGenerationOverlay(false, false, QString());
            _markInitialGenerationDone();
        });
}

void PaletteSession::_showGenerationFailure(const QString& reason) {
    // The overlay stays visible in its failed state with the message until a retry or a hide.
    const QString message = tr("Failed to generate palette: %1").arg(reason);
    appLog(message);
    _setGenerationOverlay(true, true, message);
    _markInitialGenerationDone();
}

void PaletteSession::retryGeneration() {
    // Nothing to retry before the first request.
    if (_lastGenerationPaletteId.isEmpty()) return;
    _setGenerationOverlay(false, false, QString());
    triggerGeneration(_lastGenerationPaletteId);
}

void PaletteSession::hideGenerationOverlay() { _setGenerationOverlay(false, false, QString()); }

void PaletteSession::_setMixes(std::shared_ptr<const std::vector<pm::MixedColor>> mixes,
                               std::shared_ptr<const pm::PreparedMixes> prepared) {
    _mixes = std::move(mixes);
    _prepared = std::move(prepared);
    if (_mixes) appLog(QStringLiteral("ColorPickerScreen: %1 mixes ready").arg(_mixes->size()));
    emit mixesChanged();
}

// All three overlay fields change together, and one signal covers them.
void PaletteSession::_setGenerationOverlay(bool visible, bool failed, const QString& message) {
    _generationOverlayVisible = visible;
    _generationFailed = failed;
    _generationErrorMessage = message;
    emit generationChanged();
}

void PaletteSession::_markInitialGenerationDone() {
    // Emits only the first time; nothing here sets the flag back.
    if (_initialGenerationDone) return;
    _initialGenerationDone = true;
    emit generationChanged();
}

}  // namespace hueloom::app
