#include "screens/gamut_wheel_session.h"

#include <cmath>

#include "palette_mixer/neural/paint_mixer.h"
#include "services/app_log.h"
#include "services/background_task.h"

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {

// What one background run hands back: the wheel, and the index it was
// measured on so the next pick on the same mixes skips building it.
struct WheelAnswer {
    std::shared_ptr<const pm::GamutWheel> wheel;
    std::shared_ptr<const pm::MixtureIndex> index;
};

bool samePick(const pm::OkLabColor& a, const pm::OkLabColor& b) { return a.L == b.L && a.a == b.a && a.b == b.b; }

}  // namespace

GamutWheelSession::GamutWheelSession(QObject* parent) : QObject(parent) {}

void GamutWheelSession::setSource(const pm::OkLabColor& picked, std::shared_ptr<const pm::PreparedMixes> mixes) {
    if (mixes && mixes->mixes().empty()) mixes.reset();
    if (_picked && samePick(*_picked, picked) && _mixes == mixes) return;
    const bool wasAvailable = available();
    _picked = picked;
    _mixes = std::move(mixes);
    _stale = true;
    if (wasAvailable != available()) emit availableChanged();
    // Another palette's mixes on their way: an open wheel waits for them.
    if (!_mixes) {
        _dropWheel();
        emit wheelChanged();
        return;
    }
    _compute();
}

void GamutWheelSession::clearSource() {
    closeWheel();
    const bool wasAvailable = available();
    _picked.reset();
    _mixes.reset();
    _stale = true;
    _dropWheel();
    if (wasAvailable) emit availableChanged();
}

void GamutWheelSession::openWheel() {
    if (!available() || _open) return;
    _open = true;
    emit openChanged();
    _compute();
}

bool GamutWheelSession::closeWheel() {
    if (!_open) return false;
    _open = false;
    emit openChanged();
    return true;
}

int GamutWheelSession::lightnessPercent() const {
    return _wheel ? static_cast<int>(std::lround(_wheel->picked.lightness * 100)) : 0;
}

QColor GamutWheelSession::pickedColor() const {
    if (!_picked) return {};
    const auto rgb = pm::PaintMixer::oklabToSrgb(_picked->L, _picked->a, _picked->b);
    return QColor::fromRgbF(static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]));
}

void GamutWheelSession::_dropWheel() {
    ++_run;  // an answer still on its way no longer counts
    const bool changed = _wheel || _busy;
    _wheel.reset();
    _busy = false;
    if (changed) emit wheelChanged();
}

// Worked out only while the wheel is open: a closed wheel costs nothing per
// pick, and opening it brings it up to date.
void GamutWheelSession::_compute() {
    if (!_open || !_stale || !_picked || !_mixes) return;
    _stale = false;
    _dropWheel();
    const quint64 run = _run;
    _busy = true;
    emit wheelChanged();
    const auto index = _indexedMixes.lock() == _mixes ? _index : nullptr;
    runInBackground(
        this,
        [picked = *_picked, mixes = _mixes, index] {
            WheelAnswer answer;
            answer.index = index ? index : std::make_shared<const pm::MixtureIndex>(pm::MixtureIndex::of(*mixes));
            answer.wheel = std::make_shared<const pm::GamutWheel>(pm::gamutWheel(picked, *mixes, *answer.index));
            return answer;
        },
        [this, run, mixes = _mixes](std::optional<WheelAnswer> answer, std::exception_ptr error) {
            if (answer && mixes == _mixes) {
                // Still the palette's mixes: the index serves the next pick too.
                _index = answer->index;
                _indexedMixes = mixes;
            }
            if (run != _run) return;
            _busy = false;
            if (!answer) {
                appLog(QStringLiteral("GamutWheel: failed: ") + backgroundErrorText(error));
                emit wheelChanged();
                return;
            }
            _wheel = answer->wheel;
            appLog(QStringLiteral("GamutWheel: ready at lightness %1 with %2 paints")
                       .arg(_wheel->picked.lightness, 0, 'f', 3)
                       .arg(_wheel->paints.size()));
            emit wheelChanged();
        });
}

}  // namespace hueloom::app
