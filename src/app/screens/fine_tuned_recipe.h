#pragma once
// The fine-tuned recipe of the current pick, the first card of the recipe
// section: worked out in the background once the pick's recipes are shown
// (shares searched beyond the generated gradients, rounded to percentages and
// parts), and, when even the pick's best recipe is further than ΔE 0.04, the
// catalogue paint whose addition would help most, with its gain. Each new
// pick clears it; a late answer for an older pick is dropped.
#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

#include "palette_mixer/paint_advice.h"
#include "palette_mixer/palette_reach.h"
#include "palette_mixer/prepared_mixes.h"
#include "palette_mixer/recipe_matcher.h"
#include "palette_mixer/recipe_tuning.h"

namespace hueloom::app {

class FineTunedRecipe : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The fine-tuned recipe belongs to the main screen")

    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(bool isTuning READ isTuning NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    // One row per paint: {"name", "hex", "percent", "parts"}, in recipe order.
    Q_PROPERTY(QVariantList paints READ paints NOTIFY changed)
    Q_PROPERTY(QString partsText READ partsText NOTIFY changed)        // "18 : 1 : 1"
    Q_PROPERTY(QString deltaEText READ deltaEText NOTIFY changed)      // "ΔE 0.018"
    Q_PROPERTY(double distance READ distance NOTIFY changed)
    // True when the tuning beat the generated recipe (otherwise it is that recipe).
    Q_PROPERTY(bool improved READ improved NOTIFY changed)
    Q_PROPERTY(bool offersPaint READ offersPaint NOTIFY adviceChanged)
    Q_PROPERTY(QString suggestedCode READ suggestedCode NOTIFY adviceChanged)
    Q_PROPERTY(QString suggestedName READ suggestedName NOTIFY adviceChanged)
    Q_PROPERTY(QString gainText READ gainText NOTIFY adviceChanged)  // "ΔE 0.091 → 0.013"

public:
    // Above this the card offers a paint to add.
    static constexpr double kAdviceAbove = palette_mixer::kReachFair;

    using Tuner = std::function<palette_mixer::TunedRecipe(const palette_mixer::LabColor&,
                                                           const palette_mixer::PreparedMixes&,
                                                           const palette_mixer::ColorMatch&)>;
    using Adviser = std::function<palette_mixer::PaintAdvice(const palette_mixer::LabColor&,
                                                             const std::vector<palette_mixer::PaintColor>&)>;

    // The shipped mixer and the whole catalogue unless tests hand in their own.
    explicit FineTunedRecipe(QObject* parent = nullptr, Tuner tuner = {}, Adviser adviser = {});

    // Tunes `best`, the pick's shown recipe, in the background (the mixes are
    // shared and never changed).
    void start(const palette_mixer::LabColor& target, std::shared_ptr<const palette_mixer::PreparedMixes> mixes,
               const palette_mixer::ColorMatch& best);
    // Forgets the shown recipe and any answer still on its way.
    void clear();

    // Asks for the palette builder with the suggested paint added.
    Q_INVOKABLE void addSuggestedPaint();

    bool ready() const { return _ready; }
    bool isTuning() const { return _tuning; }
    QColor color() const { return _color; }
    QVariantList paints() const { return _paints; }
    QString partsText() const { return _partsText; }
    QString deltaEText() const { return _deltaEText; }
    double distance() const { return _distance; }
    bool improved() const { return _improved; }
    bool offersPaint() const { return !_suggestedCode.isEmpty(); }
    QString suggestedCode() const { return _suggestedCode; }
    QString suggestedName() const { return _suggestedName; }
    QString gainText() const { return _gainText; }

signals:
    void changed();
    void adviceChanged();
    void addPaintRequested(const QString& code);

private:
    void _show(const palette_mixer::TunedRecipe& tuned, const std::vector<palette_mixer::PaintColor>& paints);
    void _showAdvice(const palette_mixer::PaintAdvice& advice);
    void _startAdvice(const palette_mixer::LabColor& target, const std::vector<palette_mixer::PaintColor>& paints);

    Tuner _tuner;
    Adviser _adviser;
    quint64 _run = 0;
    bool _ready = false;
    bool _tuning = false;
    QColor _color;
    QVariantList _paints;
    QString _partsText;
    QString _deltaEText;
    double _distance = 0;
    bool _improved = false;
    QString _suggestedCode;
    QString _suggestedName;
    QString _gainText;
};

}  // namespace hueloom::app
