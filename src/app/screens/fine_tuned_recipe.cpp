/*
 * Fine-tunes a pick's recipe in the background and, when the generated match is still far off,
 * asks a second background job for one paint to add. start() clears the previous result, raises
 * _run and hands target, mixes and best grid match to the tuner. An answer from either job is used
 * only while _run still holds the value captured when that job started, so clear() or a newer
 * start drops older answers silently. Empty tuner or adviser arguments fall back to the shipped
 * mixer and the embedded paint catalogue. addSuggestedPaint only emits a request for listeners.
 */
#include "screens/fine_tuned_recipe.h"


#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/shipped_mixer.h"
#include "services/background_task.h"
#include "services/app_log.h"

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {

// Three decimals: 2.34567 becomes "2.346".
QString distanceText(double distance) { return QString::number(distance, 'f', 3); }

pm::TunedRecipe tuneWithShippedMixer(const pm::LabColor& target, const pm::PreparedMixes& mixes,
                                     const pm::ColorMatch& best) {
    return pm::tuneRecipe(target, mixes, best, pm::shippedMixer());
}

pm::PaintAdvice adviseFromCatalogue(const pm::LabColor& target, const std::vector<pm::PaintColor>& paints) {
    pm::AdviceOptions options;
    // Only the top suggestion is ever used by _showAdvice.
    options.count = 1;
    return pm::advise(target, paints, pm::PaintCatalog::loadEmbedded(), pm::shippedMixer(), options);
}

// Returns null when the tuned recipe names a code missing from the mixes' paints.
const pm::PaintColor* paintOf(const std::vector<pm::PaintColor>& paints, const std::string& code) {
    for (const auto& paint : paints)
        if (paint.code == code) return &paint;
    return nullptr;
}

}  // namespace

FineTunedRecipe::FineTunedRecipe(QObject* parent, Tuner tuner, Adviser adviser)
    : QObject(parent),
      _tuner(tuner ? std::move(tuner) : Tuner(tuneWithShippedMixer)),
      _adviser(adviser ? std::move(adviser) : Adviser(adviseFromCatalogue)) {}

void FineTunedRecipe::clear() {
    // Raising _run makes the callbacks of any tuning or advice in flight return early.
    ++_run;
    // Signals fire only if something was shown or busy, so clearing an empty state is silent.
    const bool had = _ready || _tuning;
    const bool hadAdvice = offersPaint();
    _ready = false;
    _tuning = false;
    _paints.clear();
    _suggestedCode.clear();
    _suggestedName.clear();
    _gainText.clear();
    if (had) emit changed();
    if (hadAdvice) emit adviceChanged();
}

void FineTunedRecipe::start(const pm::LabColor& target, std::shared_ptr<const pm::PreparedMixes> mixes,
                            const pm::ColorMatch& best) {
    clear();
    // Without mixes the recipe stays cleared and no tuning starts.
    if (!mixes) return;
    const quint64 run = _run;
    _tuning = true;
    emit changed();
    runInBackground(
        this, [tuner = _tuner, target, mixes, best] { return tuner(target, *mixes, best); },
        [this, run, target, paints = mixes->paints(), gridDistance = best.distance](
            std::optional<pm::TunedRecipe> tuned, std::exception_ptr error) {
            if (run != _run) return;
            _tuning = false;
            if (!tuned) {
                appLog(QStringLiteral("FineTunedRecipe: tuning failed: ") + backgroundErrorText(error));
                // Tuning failed: _ready stays false and the busy state ends.
                emit changed();
                return;
            }
            appLog(QStringLiteral("FineTunedRecipe: %1 at %2 (generated %3)")
                       .arg(QString::fromStdString(tuned->hex), distanceText(tuned->distance),
                            distanceText(gridDistance)));
            _show(*tuned, paints);
            // Advice is judged on the generated grid's distance, not the tuned one.
            if (gridDistance > kAdviceAbove) _startAdvice(target, paints);
        });
}

void FineTunedRecipe::_show(const pm::TunedRecipe& tuned, const std::vector<pm::PaintColor>& paints) {
    _ready = true;
    _color = QColor(QString::fromStdString(tuned.hex));
    _distance = tuned.distance;
    _improved = !tuned.fromGrid;
    _deltaEText = QStringLiteral("ΔE ") + distanceText(tuned.distance);
    _paints.clear();
    QStringList parts;
    for (std::size_t i = 0; i < tuned.percent.size(); ++i) {
        const auto& [code, percent] = tuned.percent[i];
        const auto* paint = paintOf(paints, code);
        QVariantMap row;
        row[QStringLiteral("name")] = paint ? QString::fromStdString(paint->name) : QString::fromStdString(code);
        row[QStringLiteral("hex")] = paint ? QString::fromStdString(paint->hex) : QString();
        row[QStringLiteral("percent")] = percent;
        // Missing counts show 0; counts {2, 1} give "2 : 1".
        const int count = i < tuned.parts.size() ? tuned.parts[i].second : 0;
        row[QStringLiteral("parts")] = count;
        parts.append(QString::number(count));
        _paints.append(row);
    }
    _partsText = parts.join(QStringLiteral(" : "));
    emit changed();
}

void FineTunedRecipe::_startAdvice(const pm::LabColor& target, const std::vector<pm::PaintColor>& paints) {
    const quint64 run = _run;
    runInBackground(
        this, [adviser = _adviser, target, paints] { return adviser(target, paints); },
        [this, run](std::optional<pm::PaintAdvice> advice, std::exception_ptr error) {
            // A stale or failed advice shows nothing; a failure is only logged.
            if (run != _run) return;
            if (!advice) {
                appLog(QStringLiteral("FineTunedRecipe: advice failed: ") + backgroundErrorText(error));
                return;
            }
            _showAdvice(*advice);
        });
}

void FineTunedRecipe::_showAdvice(const pm::PaintAdvice& advice) {
    if (advice.suggestions.empty()) return;
    const auto& top = advice.suggestions.front();
    // A paint that would not bring the recipe closer is no advice.
    if (!(top.distance < _distance)) return;
    _suggestedCode = QString::fromStdString(top.paint.code);
    _suggestedName = QString::fromStdString(top.paint.name);
    _gainText = QStringLiteral("ΔE ") + distanceText(_distance) + QStringLiteral(" → ") + distanceText(top.distance);
    emit adviceChanged();
}

void FineTunedRecipe::addSuggestedPaint() {
    // The code is empty while no advice is shown, so nothing is requested.
    if (!_suggestedCode.isEmpty()) emit addPaintRequested(_suggestedCode);
}

}  // namespace hueloom::app
