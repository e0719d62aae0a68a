#pragma once
// The gamut wheel of the current pick: what the selected palette's mixtures
// reach on a hue–chroma wheel cut at the picked colour's lightness. Opened
// from the recipe card; while open it is worked out in the background for
// each new pick or new mixes (the nearest-mixture index is built once per
// set of mixes and kept), and an answer for an older pick is dropped.
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "palette_mixer/color_records.h"
#include "palette_mixer/gamut_wheel.h"
#include "palette_mixer/mixture_index.h"
#include "palette_mixer/prepared_mixes.h"

namespace hueloom::app {

class GamutWheelSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The gamut wheel belongs to the main screen")

    // A colour is picked and the palette has mixes: the wheel can be shown.
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged)
    // Being worked out for the current pick, or waiting for the palette's
    // mixes (the previous wheel, if any, is gone).
    Q_PROPERTY(bool busy READ busy NOTIFY wheelChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY wheelChanged)
    // The lightness the wheel is cut at, OkLab L in percent (0 until ready).
    Q_PROPERTY(int lightnessPercent READ lightnessPercent NOTIFY wheelChanged)
    Q_PROPERTY(QColor pickedColor READ pickedColor NOTIFY wheelChanged)

public:
    explicit GamutWheelSession(QObject* parent = nullptr);

    // The pick and the selected palette's mixes (shared, never changed; null
    // while another palette's are being made, which an open wheel waits for).
    // The same pick on the same mixes changes nothing.
    void setSource(const palette_mixer::OkLabColor& picked, std::shared_ptr<const palette_mixer::PreparedMixes> mixes);
    // No pick or no mixes: nothing to show; an open wheel closes.
    void clearSource();

    Q_INVOKABLE void openWheel();
    // True when it was open.
    Q_INVOKABLE bool closeWheel();

    bool available() const { return _picked && _mixes; }
    bool isOpen() const { return _open; }
    bool busy() const { return _busy || (_open && !_mixes); }
    bool ready() const { return _wheel != nullptr; }
    int lightnessPercent() const;
    QColor pickedColor() const;
    // The wheel now shown, or null.
    std::shared_ptr<const palette_mixer::GamutWheel> wheel() const { return _wheel; }

signals:
    void availableChanged();
    void openChanged();
    void wheelChanged();

private:
    void _compute();
    void _dropWheel();

    std::optional<palette_mixer::OkLabColor> _picked;
    std::shared_ptr<const palette_mixer::PreparedMixes> _mixes;
    // The index of `_indexedMixes`, kept while the palette's mixes stay.
    std::shared_ptr<const palette_mixer::MixtureIndex> _index;
    std::weak_ptr<const palette_mixer::PreparedMixes> _indexedMixes;
    std::shared_ptr<const palette_mixer::GamutWheel> _wheel;
    quint64 _run = 0;
    bool _open = false;
    bool _busy = false;
    bool _stale = true;  // the shown wheel (or none) is not the source's
};

}  // namespace hueloom::app
