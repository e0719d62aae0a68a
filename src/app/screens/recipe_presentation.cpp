/*
 * Turns colour matches into what the recipe cards show, and holds the small rules the recipe views
 * ask for. presentMatch builds one card map per match: the mixed colour, a label colour readable
 * on it, the distance as text, a star and emoji band, and paint rows sorted by their shown share.
 * An unreadable colour falls back to mid grey and is logged instead of failing the card.
 * RecipePresentation wraps the free functions for QML and turns empty optionals into -1.
 */
#include "screens/recipe_presentation.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "common/log.h"
#include "palette_mixer/color_records.h"
#include "palette_mixer/displayed_percentages.h"
#include "screens/sheet_rules.h"
#include "theme/app_theme.h"

namespace hueloom::app {

namespace {

using palette_mixer::ColorMatch;
using palette_mixer::PaintColor;

// One quality band: a distance below `below` gets these stars and this emoji.
struct BandRow {
    double below;
    int stars;
    const char* emoji;
};
// First row whose limit the distance is below wins; a NaN is below none.
constexpr BandRow kQualityBands[] = {
    {0.01, 5, "\U0001F929"},  // star-struck
    {0.02, 4, "\U0001F60A"},  // smiling eyes
    {0.04, 3, "\U0001F642"},  // slight smile
    {0.08, 2, "\U0001F610"},  // neutral
};
// Given to any distance not below 0.08, and to NaN.
constexpr int kLowestStars = 1;
constexpr const char* kLowestEmoji = "\U0001F615";  // confused

// With three decimals, a distance of 0.0237 shows as "dE 0.024".
constexpr int kDeltaEDecimals = 3;

// A background whose relative luminance is above this gets a dark label; any other gets a light
// one.
constexpr double kLightBackgroundAbove = 0.5;
constexpr double kLabelOpacity = 0.6;

// A swipe must be faster than this, in either direction, to move to another match.
constexpr double kSwipeVelocity = 100.0;

// The centre swatch is largest (36 when selected, 34 otherwise). A selected swatch off the centre
// is 30, and the rest are 26 with a faint 0.15 border.
constexpr SwatchLook kCentreSelected{36, 2.5, true, 0.9, true};
constexpr SwatchLook kCentre{34, 2.5, true, 0.9, false};
constexpr SwatchLook kSelected{30, 2.0, false, 0.8, true};
constexpr SwatchLook kOther{26, 1.0, false, 0.15, false};

// Shown for a mixture whose stored colour cannot be read, so the card still lays out.
const QColor kUnreadableMixColor(0x80, 0x80, 0x80);

// Linear search by paint code; null when the palette lacks that paint.
const PaintColor* findPaint(std::span<const PaintColor> paints, const std::string& code) {
    const auto it = std::find_if(paints.begin(), paints.end(), [&](const PaintColor& p) { return p.code == code; });
    return it == paints.end() ? nullptr : &*it;
}

// The shares as a painter reads them; a stored mix the apportioning refuses
// (a negative part from a damaged cache) is shown as stored.
palette_mixer::RecipeParts shownParts(const palette_mixer::RecipeParts& mix) {
    try {
        return palette_mixer::displayedPercentages(mix);
    } catch (const InvalidArgumentError& error) {
        log::write(std::string("Recipe presentation: mix shown as stored: ") + error.what());
        return mix;
    }
}

QVariantList paintRows(const palette_mixer::RecipeParts& mix, std::span<const PaintColor> paints) {
    palette_mixer::RecipeParts ordered = shownParts(mix);
    // Larger shares come first; the sort is stable, so equal shares keep their stored order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QVariantList rows;
    for (const auto& [code, percent] : ordered) {
        const PaintColor* paint = findPaint(paints, code);
        // A paint missing from the palette is left off the card instead of being shown without a
        // name or colour.
        if (paint == nullptr) continue;
        const QColor color = colorFromHex(paint->hex).value_or(kUnreadableMixColor);
        // The text style is chosen from the swatch colour and the shared track colour behind the
        // row.
        const RowTextStyle text = paintRowTextStyle(color, paintRowTrack());
        rows.append(QVariantMap{{"code", QString::fromStdString(code)},
                                {"name", QString::fromStdString(paint->name)},
                                {"hex", QString::fromStdString(paint->hex)},
                                {"color", color},
                                {"percent", percent},
                                {"textColor", text.text},
                                {"textBacked", text.backed},
                                {"backingColor", text.backed ? text.backing : QColor(Qt::transparent)}});
    }
    return rows;
}

}  // namespace

QColor paintRowTrack() {
    // Built from the theme on the first call, then reused.
    static const QColor track = buildAppTheme().paintRowTrack;
    return track;
}

QualityBand qualityBandFor(double distance) {
    // Example: 0.03 is not below 0.01 or 0.02 but is below 0.04, so it gets 3 stars.
    for (const BandRow& row : kQualityBands)
        if (distance < row.below) return {row.stars, QString::fromUtf8(row.emoji)};
    return {kLowestStars, QString::fromUtf8(kLowestEmoji)};
}

QString deltaEText(double distance) {
    return QStringLiteral("dE ") + QString::number(distance, 'f', kDeltaEDecimals);
}

QColor bannerLabelColor(const QColor& background) {
    return relativeLuminance(background) > kLightBackgroundAbove ? QColor::fromRgbF(0, 0, 0, kLabelOpacity)
                                                                 : QColor::fromRgbF(1, 1, 1, kLabelOpacity);
}

std::optional<QColor> colorFromHex(const std::string& hex) {
    // Only a FormatError from fromHex becomes an empty result; any other exception passes on.
    try {
        const palette_mixer::RgbColor rgb = palette_mixer::RgbColor::fromHex(hex);
        return QColor(rgb.r, rgb.g, rgb.b);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

// A negative velocity steps forward and a positive one steps back, both wrapping around. With 4
// matches, a fast negative swipe from 3 goes to 0, and a fast positive one from 0 goes to 3. Fewer
// than two matches, or a slow swipe, gives no target.
std::optional<int> swipeTarget(int selectedIndex, int count, double velocity) {
    if (count <= 1) return std::nullopt;
    if (velocity < -kSwipeVelocity) return (selectedIndex + 1) % count;
    if (velocity > kSwipeVelocity) return (selectedIndex + count - 1) % count;
    return std::nullopt;
}

// The middle index, rounded down: both 5 and 4 swatches centre on index 2.
int swatchCentre(int count) { return count / 2; }

SwatchLook swatchLook(int index, int selectedIndex, int count) {
    const bool atCentre = index == swatchCentre(count);
    const bool selected = index == selectedIndex;
    if (atCentre) return selected ? kCentreSelected : kCentre;
    return selected ? kSelected : kOther;
}

QVariantMap presentMatch(const ColorMatch& match, std::span<const PaintColor> paints) {
    const std::optional<QColor> parsed = colorFromHex(match.mixedColor.hex);
    // The raw hex is logged, and the card still gets the grey fallback colour.
    if (!parsed) log::write("Recipe presentation: unreadable mix colour \"" + match.mixedColor.hex + "\"");
    const QColor color = parsed.value_or(kUnreadableMixColor);
    const QualityBand band = qualityBandFor(match.distance);
    return QVariantMap{{"hex", QString::fromStdString(match.mixedColor.hex)},
                       {"color", color},
                       {"labelColor", bannerLabelColor(color)},
                       {"distance", match.distance},
                       {"deltaEText", deltaEText(match.distance)},
                       {"stars", band.stars},
                       {"emoji", band.emoji},
                       {"paints", paintRows(match.mixedColor.mix, paints)}};
}

// One card per match, in the matches' order.
QVariantList presentMatches(std::span<const ColorMatch> matches, std::span<const PaintColor> paints) {
    QVariantList cards;
    cards.reserve(static_cast<qsizetype>(matches.size()));
    for (const ColorMatch& match : matches) cards.append(presentMatch(match, paints));
    return cards;
}

QString RecipePresentation::deltaEText(double distance) const { return hueloom::app::deltaEText(distance); }

int RecipePresentation::swipeTarget(int selectedIndex, int count, double velocity) const {
    // -1 means "no target" for QML; flingCloseTarget uses -1.0 the same way.
    return hueloom::app::swipeTarget(selectedIndex, count, velocity).value_or(-1);
}

QVariantMap RecipePresentation::swatchLook(int index, int selectedIndex, int count) const {
    const SwatchLook look = hueloom::app::swatchLook(index, selectedIndex, count);
    return QVariantMap{{"side", look.side},
                       {"borderWidth", look.borderWidth},
                       {"primaryBorder", look.primaryBorder},
                       {"borderOpacity", look.borderOpacity},
                       {"shadow", look.shadow}};
}

double RecipePresentation::handleTapTarget(double size) const { return hueloom::app::handleTapTarget(size); }

double RecipePresentation::flingCloseTarget(double size, double downwardVelocity) const {
    return hueloom::app::flingCloseTarget(size, downwardVelocity).value_or(-1.0);
}

double RecipePresentation::snapSettleTarget(double size, double downwardVelocity) const {
    return hueloom::app::snapSettleTarget(size, downwardVelocity);
}

}  // namespace hueloom::app
