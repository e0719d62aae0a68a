// What a recipe card shows for a match, and the card's gesture and swatch rules.
#include <QTest>
#include <cmath>
#include <limits>
#include <mutex>

#include "common/log.h"
#include "palette_mixer/paint_catalog.h"
#include "screens/recipe_presentation.h"
#include "theme/app_theme.h"
#include "theme/contrast.h"

using namespace hueloom::app;
using hueloom::palette_mixer::ColorMatch;
using hueloom::palette_mixer::MixedColor;
using hueloom::palette_mixer::PaintColor;

namespace {

// Stands for a distance or velocity that cannot be read. It must land in the lowest band and be
// ignored as a swipe.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

PaintColor paint(const std::string& code, const std::string& name, const std::string& hex) {
    PaintColor p;
    p.code = code;
    p.name = name;
    p.hex = hex;
    return p;
}

// Builds a match from a hex, a distance and a mix, with score set to the same number as distance.
ColorMatch match(const std::string& hex, double distance, hueloom::palette_mixer::RecipeParts mix) {
    ColorMatch m;
    m.mixedColor.hex = hex;
    m.mixedColor.mix = std::move(mix);
    m.distance = distance;
    m.score = distance;
    return m;
}

// Returns a card's paint-row codes in display order, so order checks compare plain string lists.
QStringList rowCodes(const QVariantMap& card) {
    QStringList codes;
    for (const QVariant& row : card.value("paints").toList()) codes.append(row.toMap().value("code").toString());
    return codes;
}

}  // namespace

class RecipePresentationTest : public QObject {
    Q_OBJECT
private slots:
    // Each band includes its lower edge: 0.01, 0.02, 0.04 and 0.08 each start the next, lower-star
    // band. For example, 0.039 is below 0.04 and gets 3 stars. Each band's emoji is compared along
    // with its stars, and NaN gets the lowest band.
    void qualityBands_data() {
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("stars");
        QTest::addColumn<QString>("emoji");
        QTest::newRow("exact match") << 0.0 << 5 << QString::fromUtf8("\U0001F929");
        QTest::newRow("just under 0.01") << 0.00999 << 5 << QString::fromUtf8("\U0001F929");
        QTest::newRow("0.01 exactly is the next band") << 0.01 << 4 << QString::fromUtf8("\U0001F60A");
        QTest::newRow("0.02 exactly") << 0.02 << 3 << QString::fromUtf8("\U0001F642");
        QTest::newRow("0.039") << 0.039 << 3 << QString::fromUtf8("\U0001F642");
        QTest::newRow("0.04 exactly") << 0.04 << 2 << QString::fromUtf8("\U0001F610");
        QTest::newRow("0.079") << 0.079 << 2 << QString::fromUtf8("\U0001F610");
        QTest::newRow("0.08 exactly") << 0.08 << 1 << QString::fromUtf8("\U0001F615");
        QTest::newRow("far off") << 0.5 << 1 << QString::fromUtf8("\U0001F615");
        QTest::newRow("not a number") << kNaN << 1 << QString::fromUtf8("\U0001F615");
    }
    void qualityBands() {
        QFETCH(double, distance);
        QFETCH(int, stars);
        QFETCH(QString, emoji);
        const QualityBand band = qualityBandFor(distance);
        QCOMPARE(band.stars, stars);
        QCOMPARE(band.emoji, emoji);
    }

    // The text is always dE followed by three decimals, rounded to nearest. For example, 0.01268
    // gives 0.013, 0.04449 gives 0.044, and 0.1 is padded to 0.100.
    void deltaEShowsThreeDecimals_data() {
        QTest::addColumn<double>("distance");
        QTest::addColumn<QString>("text");
        QTest::newRow("three significant") << 0.012 << "dE 0.012";
        QTest::newRow("padded with zeros") << 0.1 << "dE 0.100";
        QTest::newRow("zero") << 0.0 << "dE 0.000";
        QTest::newRow("rounded up") << 0.01268 << "dE 0.013";
        QTest::newRow("rounded down") << 0.04449 << "dE 0.044";
        QTest::newRow("above one") << 1.23456 << "dE 1.235";
    }
    void deltaEShowsThreeDecimals() {
        QFETCH(double, distance);
        QFETCH(QString, text);
        QCOMPARE(deltaEText(distance), text);
    }

    void labelColourFollowsLuminance_data() {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("darkLabel");
        QTest::newRow("white") << QColor(255, 255, 255) << true;
        QTest::newRow("black") << QColor(0, 0, 0) << false;
        // #BBBBBB is just below 0.5 relative luminance, #BCBCBC just above.
        QTest::newRow("grey just below half") << QColor(0xBB, 0xBB, 0xBB) << false;
        QTest::newRow("grey just above half") << QColor(0xBC, 0xBC, 0xBC) << true;
        // Weighted by the eye's sensitivity: yellow is light, blue is dark.
        QTest::newRow("yellow") << QColor(255, 255, 0) << true;
        QTest::newRow("blue") << QColor(0, 0, 255) << false;
        QTest::newRow("mid grey in sRGB is dark") << QColor(128, 128, 128) << false;
    }
    // The label is black on light backgrounds and white on dark ones, at alpha 0.6 in every row.
    void labelColourFollowsLuminance() {
        QFETCH(QColor, background);
        QFETCH(bool, darkLabel);
        const QColor label = bannerLabelColor(background);
        QCOMPARE(label.alphaF(), 0.6f);
        QCOMPARE(label.red(), darkLabel ? 0 : 255);
        QCOMPARE(label.green(), darkLabel ? 0 : 255);
        QCOMPARE(label.blue(), darkLabel ? 0 : 255);
    }

    // White and black are exact. For the grey, 128 / 255 = 0.50196, and ((0.50196 + 0.055) /
    // 1.055)^2.4 ≈ 0.21586 after sRGB linearisation, which is within the 1e-6 tolerance.
    void luminanceOfKnownColours() {
        QCOMPARE(relativeLuminance(QColor(255, 255, 255)), 1.0);
        QCOMPARE(relativeLuminance(QColor(0, 0, 0)), 0.0);
        // Pure green carries the green weight of the WCAG formula.
        QVERIFY(std::abs(relativeLuminance(QColor(0, 255, 0)) - 0.7152) < 1e-9);
        // 50 % grey in sRGB is about 21.6 % of white's light.
        QVERIFY(std::abs(relativeLuminance(QColor(128, 128, 128)) - 0.2158605) < 1e-6);
    }

    // A negative velocity (a swipe left) moves to the next index and a positive one to the
    // previous, both wrapping. Only speeds strictly above 100 in size count. With 9 matches, -150
    // from 8 wraps to 0. Fewer than two matches ignore every swipe.
    void swipes_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("expected");  // -1: nothing
        QTest::newRow("left from last wraps to first") << 8 << 9 << -150.0 << 0;
        QTest::newRow("right from first wraps to last") << 0 << 9 << 150.0 << 8;
        QTest::newRow("left moves on") << 3 << 9 << -101.0 << 4;
        QTest::newRow("right moves back") << 3 << 9 << 101.0 << 2;
        QTest::newRow("-100 exactly does nothing") << 3 << 9 << -100.0 << -1;
        QTest::newRow("100 exactly does nothing") << 3 << 9 << 100.0 << -1;
        QTest::newRow("no velocity does nothing") << 3 << 9 << 0.0 << -1;
        QTest::newRow("unknown velocity does nothing") << 3 << 9 << kNaN << -1;
        QTest::newRow("single match ignores swipes") << 0 << 1 << -500.0 << -1;
        QTest::newRow("no matches ignore swipes") << 0 << 0 << 500.0 << -1;
        QTest::newRow("two matches toggle") << 1 << 2 << -300.0 << 0;
    }
    // The free function returns an optional, and the QML-facing method returns -1 for none, so one
    // expected column checks both.
    void swipes() {
        QFETCH(int, selected);
        QFETCH(int, count);
        QFETCH(double, velocity);
        QFETCH(int, expected);
        QCOMPARE(swipeTarget(selected, count, velocity).value_or(-1), expected);
        RecipePresentation forQml;
        QCOMPARE(forQml.swipeTarget(selected, count, velocity), expected);
    }

    // In these rows the centre index is count / 2 rounded down: 4 gives 2, 9 gives 4, and 2 gives
    // 1. The centre alone is 34 with a 2.5 primary border at 0.9. Selecting it adds 2 (36) and a
    // shadow. A selected swatch off centre is 30, 2.0, non-primary, 0.8. Any other swatch is 26,
    // 1.0, 0.15, with no shadow.
    void swatchLooks_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("border");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("shadow");
        QTest::newRow("4: centre 2 unselected keeps the primary border") << 2 << 0 << 4 << 34 << 2.5 << true << 0.9 << false;
        QTest::newRow("4: centre 2 selected") << 2 << 2 << 4 << 36 << 2.5 << true << 0.9 << true;
        QTest::newRow("4: selected off centre") << 0 << 0 << 4 << 30 << 2.0 << false << 0.8 << true;
        QTest::newRow("4: plain") << 1 << 0 << 4 << 26 << 1.0 << false << 0.15 << false;
        QTest::newRow("4: plain past the centre") << 3 << 0 << 4 << 26 << 1.0 << false << 0.15 << false;
        QTest::newRow("9: centre is 4") << 4 << 0 << 9 << 34 << 2.5 << true << 0.9 << false;
        QTest::newRow("9: index 5 is not the centre") << 5 << 0 << 9 << 26 << 1.0 << false << 0.15 << false;
        QTest::newRow("2: centre is 1") << 1 << 1 << 2 << 36 << 2.5 << true << 0.9 << true;
    }
    void swatchLooks() {
        QFETCH(int, index);
        QFETCH(int, selected);
        QFETCH(int, count);
        QFETCH(int, side);
        QFETCH(double, border);
        QFETCH(bool, primary);
        QFETCH(double, opacity);
        QFETCH(bool, shadow);
        const SwatchLook look = swatchLook(index, selected, count);
        QCOMPARE(look.side, side);
        QCOMPARE(look.borderWidth, border);
        QCOMPARE(look.primaryBorder, primary);
        QCOMPARE(look.borderOpacity, opacity);
        QCOMPARE(look.shadow, shadow);
    }

    void cardOfAMatch() {
        const std::vector<PaintColor> paints{paint("401", "Lemon Yellow", "#F2E205"),
                                             paint("520", "Ultramarine", "#1B2F8C"),
                                             paint("105", "Titanium White", "#f8f8f4")};
        // "999" is not in the palette; 401 and 105 tie and keep the mix's order.
        const ColorMatch m = match("#5A8A3C", 0.0123, {{"401", 20}, {"520", 50}, {"999", 10}, {"105", 20}});
        // Code 105's hex is lower case, yet it parses to F8F8F4. The white row shows its stored 20
        // unchanged.
        const QVariantMap card = presentMatch(m, paints);

        QCOMPARE(card.value("hex").toString(), QString("#5A8A3C"));
        QCOMPARE(card.value("color").value<QColor>(), QColor(0x5A, 0x8A, 0x3C));
        QCOMPARE(card.value("distance").toDouble(), 0.0123);
        QCOMPARE(card.value("deltaEText").toString(), QString("dE 0.012"));
        // 0.0123 lies in the 0.01 band, so 4 stars and dE 0.012. The label is white at 0.6 because
        // the mixed colour is dark.
        QCOMPARE(card.value("stars").toInt(), 4);
        QCOMPARE(card.value("labelColor").value<QColor>(), QColor::fromRgbF(1, 1, 1, 0.6f));
        QCOMPARE(rowCodes(card), (QStringList{"520", "401", "105"}));

        const QVariantMap white = card.value("paints").toList().at(2).toMap();
        QCOMPARE(white.value("name").toString(), QString("Titanium White"));
        QCOMPARE(white.value("percent").toInt(), 20);
        QCOMPARE(white.value("color").value<QColor>(), QColor(0xF8, 0xF8, 0xF4));
    }

    // Rows are sorted by share, largest first, and the sort is stable: 20, 60, 20 gives b, a, c
    // because the two 20s keep their mix order.
    void rowsOrderedByPercentage_data() {
        QTest::addColumn<QList<int>>("percents");  // for paints a, b, c, d in this order
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("already ordered") << QList<int>{70, 20, 10} << QStringList{"a", "b", "c"};
        QTest::newRow("reversed") << QList<int>{10, 20, 70} << QStringList{"c", "b", "a"};
        QTest::newRow("all equal keep order") << QList<int>{25, 25, 25, 25} << QStringList{"a", "b", "c", "d"};
        QTest::newRow("ties after the largest keep order") << QList<int>{20, 60, 20} << QStringList{"b", "a", "c"};
        QTest::newRow("single paint") << QList<int>{100} << QStringList{"a"};
    }
    void rowsOrderedByPercentage() {
        QFETCH(QList<int>, percents);
        QFETCH(QStringList, expected);
        const std::vector<PaintColor> paints{paint("a", "A", "#111111"), paint("b", "B", "#222222"),
                                             paint("c", "C", "#333333"), paint("d", "D", "#444444")};
        hueloom::palette_mixer::RecipeParts mix;
        const char* codes[] = {"a", "b", "c", "d"};
        for (int i = 0; i < percents.size(); ++i) mix.emplace_back(codes[i], percents[i]);
        QCOMPARE(rowCodes(presentMatch(match("#000000", 0, mix), paints)), expected);
    }

    // A temporary log sink collects lines under a mutex. It is reset with an empty function right
    // after the call, so the assertions and later cases do not log into it.
    void unknownCodesAndUnreadableColours() {
        std::mutex mutex;
        QStringList logged;
        hueloom::log::setSink([&](std::string_view line) {
            std::lock_guard lock(mutex);
            logged.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        });
        const std::vector<PaintColor> paints{paint("1", "One", "#101010")};
        const std::vector<ColorMatch> matches{match("#ABCDEF", 0.03, {{"7", 60}, {"8", 40}}),
                                              match("not a colour", 0.05, {{"1", 100}})};
        const QVariantList cards = presentMatches(matches, paints);
        hueloom::log::setSink({});

        QCOMPARE(cards.size(), 2);
        // A mix of paints the palette no longer holds shows a card without rows.
        QVERIFY(cards.at(0).toMap().value("paints").toList().isEmpty());
        // 0.03 lies in the band from 0.02 up to 0.04, hence 3 stars even with no rows.
        QCOMPARE(cards.at(0).toMap().value("stars").toInt(), 3);
        // An unreadable colour still gives a drawable card, and the log says why.
        QVERIFY(cards.at(1).toMap().value("color").value<QColor>().isValid());
        QCOMPARE(rowCodes(cards.at(1).toMap()), QStringList{"1"});
        // Exactly one log line comes from the two cards, the one for the hex that cannot be
        // parsed.
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged.first().startsWith("Recipe presentation: "));
    }

    // The hash is optional, case is ignored, and exactly six hex digits are needed. Anything else
    // gives nullopt, which is compared here as an invalid QColor.
    void hexParsing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");  // invalid: unreadable
        QTest::newRow("upper case") << "#A0B1C2" << QColor(0xA0, 0xB1, 0xC2);
        QTest::newRow("lower case") << "#a0b1c2" << QColor(0xA0, 0xB1, 0xC2);
        QTest::newRow("no hash") << "A0B1C2" << QColor(0xA0, 0xB1, 0xC2);
        QTest::newRow("too short") << "#A0B1C" << QColor();
        QTest::newRow("not hex") << "#GGHHII" << QColor();
        QTest::newRow("empty") << "" << QColor();
    }
    void hexParsing() {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        QCOMPARE(colorFromHex(text.toStdString()).value_or(QColor()), expected);
    }

    // Stored pair parts rounded one by one ("26 % + 75 %") read as 100 on the card.
    void shownPercentagesSumToOneHundred_data() {
        QTest::addColumn<QList<int>>("stored");  // paints a, b, c in this order
        QTest::addColumn<QList<int>>("shown");   // rows, largest first
        // For a pair, 26 + 75 = 101 and 26 + 73 = 99 both show as 74 and 26, so the larger row
        // shows 100 minus the smaller. Three thirds sum to 99, and one row shows 34 to make 100.
        QTest::newRow("pair stored as 101") << QList<int>{26, 75} << QList<int>{74, 26};
        QTest::newRow("pair stored as 99") << QList<int>{26, 73} << QList<int>{74, 26};
        QTest::newRow("triple already 100") << QList<int>{50, 30, 20} << QList<int>{50, 30, 20};
        QTest::newRow("three equal thirds") << QList<int>{33, 33, 33} << QList<int>{34, 33, 33};
    }
    void shownPercentagesSumToOneHundred() {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, shown);
        const std::vector<PaintColor> paints{paint("a", "A", "#F4F2EA"), paint("b", "B", "#8A3F22"),
                                             paint("c", "C", "#283C8C")};
        hueloom::palette_mixer::RecipeParts mix;
        const char* codes[] = {"a", "b", "c"};
        for (int i = 0; i < stored.size(); ++i) mix.emplace_back(codes[i], stored[i]);
        QList<int> percents;
        for (const QVariant& row : presentMatch(match("#808080", 0, mix), paints).value("paints").toList())
            percents.append(row.toMap().value("percent").toInt());
        QCOMPARE(percents, shown);
    }

    // A ratio is (lighter L + 0.05) / (darker L + 0.05). White on black is 1.05 / 0.05 = 21, and
    // identical colours give 1. Swapping the arguments must give the same ratio, within 1e-3.
    void contrastOfKnownPairs_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("same colour") << QColor(0x80, 0x40, 0x20) << QColor(0x80, 0x40, 0x20) << 1.0;
        // The grey that just misses AA on white.
        QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.4783;
        QTest::newRow("white on the amber") << QColor(Qt::white) << QColor(0xE6, 0x95, 0x00) << 2.4239;
    }
    void contrastOfKnownPairs() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(contrastRatio(a, b) - ratio) < 1e-3, qPrintable(QString::number(contrastRatio(a, b))));
        QVERIFY(std::abs(contrastRatio(b, a) - ratio) < 1e-3);
    }

    // The result is always opaque. White at 0.5 over black is 127.5 per channel, read back as 128.
    // For the bar, the expected colour is 0.7 of the paint plus 0.3 of the track, channel by
    // channel.
    void translucentColoursAreLaidOverTheirBackground() {
        const QColor half = composite(QColor(Qt::white), 0.5, QColor(Qt::black));
        QCOMPARE(half.red(), 128);
        QCOMPARE(half.alpha(), 255);
        const QColor bar = composite(QColor(0xF4, 0xF2, 0xEA), kPaintBarOpacity, QColor(0x2A, 0x26, 0x24));
        QCOMPARE(bar, QColor::fromRgbF(static_cast<float>(0.7 * 0xF4 / 255.0 + 0.3 * 0x2A / 255.0),
                                       static_cast<float>(0.7 * 0xF2 / 255.0 + 0.3 * 0x26 / 255.0),
                                       static_cast<float>(0.7 * 0xEA / 255.0 + 0.3 * 0x24 / 255.0)));
    }

    // Every paint of the catalogue: its row's name and percentage keep 4.5 : 1
    // over the bar (the paint at 70 % over the track), over the bare track,
    // and over their plate when they have one.
    void paintRowTextReadsOnEveryCatalogueColour() {
        // The embedded catalogue must hold 129 paints. For each one, the style's text is checked
        // against every background it can sit on: the plate alone when backed, otherwise both the
        // bar and the bare track. lowestRowTextContrast must agree, and any plate must be fully
        // opaque so nothing shows through it.
        const auto& catalogue = hueloom::palette_mixer::PaintCatalog::loadEmbedded();
        QCOMPARE(catalogue.size(), std::size_t{129});
        const QColor track = paintRowTrack();
        int backed = 0;
        for (const PaintColor& p : catalogue) {
            const QColor colour = colorFromHex(p.hex).value();
            const RowTextStyle style = paintRowTextStyle(colour, track);
            const QColor bar = composite(colour, kPaintBarOpacity, track);
            const QList<QColor> behind = style.backed ? QList<QColor>{style.backing} : QList<QColor>{bar, track};
            for (const QColor& background : behind) {
                const double ratio = textContrast(style.text, background);
                QVERIFY2(ratio >= kTextContrastMinimum,
                         qPrintable(QString("%1 %2: %3").arg(QString::fromStdString(p.name), p.hex.c_str()).arg(ratio)));
            }
            QVERIFY(lowestRowTextContrast(style, colour, track) >= kTextContrastMinimum);
            if (style.backed) {
                QCOMPARE(style.backing.alpha(), 255);
                ++backed;
            }
        }
        // The whites and the pale colours need the plate; the dark ones do not.
        const QColor titanium = colorFromHex(hueloom::palette_mixer::PaintCatalog::findByCode(catalogue, "101")->hex).value();
        QVERIFY(textContrast(QColor::fromRgbF(1, 1, 1, 0.95f), composite(titanium, kPaintBarOpacity, track)) <
                kTextContrastMinimum);
        QVERIFY(paintRowTextStyle(titanium, track).backed);
        QVERIFY(!paintRowTextStyle(QColor(0x23, 0x1F, 0x20), track).backed);
        QVERIFY(backed > 0 && backed < 129);
    }

    // In a 50/50 mix the rows keep mix order. The white row is backed by a plate of the track's
    // colour, and the black row's text must read on the track alone.
    void cardRowsCarryTheirTextStyle() {
        const std::vector<PaintColor> paints{paint("w", "Titanium White", "#F4F2EA"), paint("k", "Ivory Black", "#231F20")};
        const QVariantList rows = presentMatch(match("#808080", 0, {{"w", 50}, {"k", 50}}), paints).value("paints").toList();
        QCOMPARE(rows.size(), 2);
        const QVariantMap white = rows.at(0).toMap();
        const QVariantMap black = rows.at(1).toMap();
        QCOMPARE(white.value("textBacked").toBool(), true);
        QCOMPARE(white.value("backingColor").value<QColor>(), paintRowTrack());
        QCOMPARE(black.value("textBacked").toBool(), false);
        QVERIFY(textContrast(black.value("textColor").value<QColor>(), paintRowTrack()) >= kTextContrastMinimum);
    }

    // The theme's text-on-fill pairs, as drawn: the onboarding's main button
    // and the dialogs' emphasised button (the accent's dark tone on the
    // amber), dialog text on the dialog surface, "Skip" on the screen.
    void themeTextPairsReadAtAA_data() {
        // Colours come from buildAppTheme when the rows are built, so a change to the theme is
        // tested without editing any row. The notice row uses fixed colours.
        const ThemeColors theme = buildAppTheme();
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::newRow("button label on the accent") << theme.onAccent << theme.accent;
        QTest::newRow("dialog title") << theme.onSurface << theme.dialogSurface;
        QTest::newRow("dialog message") << theme.onSurfaceVariant << theme.dialogSurface;
        QTest::newRow("Skip, white at 60 %") << QColor::fromRgbF(1, 1, 1, 0.6f) << theme.screenBackground;
        QTest::newRow("text on the screen") << theme.onSurface << theme.screenBackground;
        QTest::newRow("notice text") << QColor(Qt::white) << QColor(0x32, 0x32, 0x32);
    }
    void themeTextPairsReadAtAA() {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        const double ratio = textContrast(text, background);
        // Each pair must reach kTextContrastMinimum, and the ratio is printed on failure.
        QVERIFY2(ratio >= kTextContrastMinimum, qPrintable(QString::number(ratio)));
    }
};

// The cases show no window, so QTEST_GUILESS_MAIN runs them under a QCoreApplication.
QTEST_GUILESS_MAIN(RecipePresentationTest)
#include "recipe_presentation_test.moc"
