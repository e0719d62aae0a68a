#pragma once
// What the recipe cards show, worked out from the pick's matches so the QML
// only lays it out: per match its colours, the quality rating and the paint
// rows; plus the small rules the card's gestures and swatches follow.
//
// The recipe list (RecipeListModel) turns each match into its card's values
// once per result:
//   QVariantMap card = presentMatch(match, palettePaints);
// Each card is a map (the list's roles have these names):
//   "hex"        mix colour as "#RRGGBB"
//   "color"      the same as an opaque QColor
//   "labelColor" colour of the "Mix" label on it (see bannerLabelColor)
//   "distance"   plain OkLab distance to the picked colour
//   "deltaEText" "dE 0.012" (exactly three decimals)
//   "stars"      filled stars of 5;  "emoji" the same band as one emoji
//   "paints"     rows {"code", "name", "hex", "color", "percent", "textColor",
//                "textBacked", "backingColor"}, largest percentage first
//                (equal ones keep the mix's order); a code that is not among
//                the palette's paints has no row. "percent" is the share a
//                painter reads: the stored parts apportioned to sum to 100
//                (palette_mixer::displayedPercentages). The text colours are
//                paintRowTextStyle's for the row's track (paintRowTrack()).
// QML reaches the helpers through the RecipePresentation singleton.
#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <span>
#include <vector>

#include "palette_mixer/paint_color.h"
#include "palette_mixer/recipe_matcher.h"
#include "theme/contrast.h"

namespace hueloom::app {

struct QualityBand {
    int stars = 1;  // filled of 5
    QString emoji;
};

// The band of a colour difference: below 0.01 five stars, below 0.02 four,
// below 0.04 three, below 0.08 two, else (also not a number) one.
QualityBand qualityBandFor(double distance);
// "dE " and the distance with exactly three decimals.
QString deltaEText(double distance);

// Black at 60 % on a colour lighter than 0.5 relative luminance, else white at 60 %.
QColor bannerLabelColor(const QColor& background);
// "#RRGGBB" (leading "#" optional) as an opaque colour; nothing when unreadable.
std::optional<QColor> colorFromHex(const std::string& hex);

// A horizontal swipe over the card, with velocity v in logical px/s (negative
// to the left): the index it selects, wrapping around, or nothing when there
// are fewer than two matches or |v| is not above 100.
std::optional<int> swipeTarget(int selectedIndex, int count, double velocity);

// Where the best match sits among `count` alternatives: count div 2.
int swatchCentre(int count);

struct SwatchLook {
    int side = 26;              // logical px
    double borderWidth = 1;     // logical px
    bool primaryBorder = false; // theme primary, else the on-surface colour
    double borderOpacity = 0.15;
    bool shadow = false;
    bool operator==(const SwatchLook&) const = default;
};
// The look of swatch `index` in a row of `count` with `selectedIndex` shown.
SwatchLook swatchLook(int index, int selectedIndex, int count);

// The colour of the slot a paint row's bar fills: the theme's highest surface.
QColor paintRowTrack();

QVariantMap presentMatch(const palette_mixer::ColorMatch& match, std::span<const palette_mixer::PaintColor> paints);
QVariantList presentMatches(std::span<const palette_mixer::ColorMatch> matches,
                            std::span<const palette_mixer::PaintColor> paints);

// The helpers above (and the sheet's rules) for QML.
class RecipePresentation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit RecipePresentation(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE int stars(double distance) const { return qualityBandFor(distance).stars; }
    Q_INVOKABLE QString emoji(double distance) const { return qualityBandFor(distance).emoji; }
    Q_INVOKABLE QString deltaEText(double distance) const;
    Q_INVOKABLE QColor labelColorOn(const QColor& background) const { return bannerLabelColor(background); }
    // The new index, or −1 when the swipe changes nothing.
    Q_INVOKABLE int swipeTarget(int selectedIndex, int count, double velocity) const;
    Q_INVOKABLE int swatchCentre(int count) const { return hueloom::app::swatchCentre(count); }
    // {"side", "borderWidth", "primaryBorder", "borderOpacity", "shadow"}.
    Q_INVOKABLE QVariantMap swatchLook(int index, int selectedIndex, int count) const;
    Q_INVOKABLE double handleTapTarget(double size) const;
    // 0.1 when the drag's end flings the sheet closed, else −1.
    Q_INVOKABLE double flingCloseTarget(double size, double downwardVelocity) const;
    Q_INVOKABLE double snapSettleTarget(double size, double downwardVelocity) const;
};

}  // namespace hueloom::app
