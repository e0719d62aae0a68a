// The main screen's image filters on a real viewport and real settings file:
// one filter at a time with its settings kept, the background runs and which
// of them may reach the screen, the debounced posterization level, the
// posterization following the paint range, and the order in which the
// derived pictures are shown, which is the order a pick samples them in.
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include "common/task_pool.h"
#include <atomic>
#include <cmath>
#include <chrono>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <stdexcept>
#include <thread>

#include "imaging/artistic_filters.h"
#include "imaging/paint_range.h"
#include "imaging/posterization.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/shipped_mixer.h"
#include "screens/filter_session.h"
#include "screens/image_viewport.h"
#include "screens/screen_settings.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

using namespace hueloom::app;
namespace imaging = hueloom::imaging;
namespace pm = hueloom::palette_mixer;

namespace {

// 60 × 30: a dark left half with a slow ramp, a light right half, so every
// filter has work and notan splits the picture in two.
constexpr int kWidth = 60;
constexpr int kHeight = 30;

imaging::PixelBuffer fixturePixels() {
    imaging::PixelBuffer pixels(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto i = static_cast<std::size_t>((y * kWidth + x) * 4);
            const bool light = x >= kWidth / 2;
            pixels.bytes[i] = static_cast<std::uint8_t>(light ? 210 + x % 20 : 40 + x);
            pixels.bytes[i + 1] = static_cast<std::uint8_t>(light ? 190 : 60 + y);
            pixels.bytes[i + 2] = static_cast<std::uint8_t>(light ? 150 + y : 90);
            pixels.bytes[i + 3] = 255;
        }
    }
    return pixels;
}

QImage imageOf(const std::vector<std::uint8_t>& bytes, int width, int height) {
    return QImage(bytes.data(), width, height, width * 4, QImage::Format_RGBA8888).copy();
}

std::vector<std::uint8_t> bytesOf(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < rgba.height(); ++y) {
        const auto* line = rgba.constScanLine(y);
        bytes.insert(bytes.end(), line, line + rgba.width() * 4);
    }
    return bytes;
}

std::set<QRgb> distinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours;
}

// The generated mixes of a palette of catalogue paints, made once per palette.
std::shared_ptr<const pm::PreparedMixes> mixesOf(const std::vector<std::string>& codes) {
    static std::map<std::vector<std::string>, std::shared_ptr<const pm::PreparedMixes>> made;
    auto& mixes = made[codes];
    if (!mixes) {
        std::vector<pm::PaintColor> paints;
        const auto& catalogue = pm::PaintCatalog::loadEmbedded();
        for (const auto& code : codes) paints.push_back(*pm::PaintCatalog::findByCode(catalogue, code));
        auto generated = pm::generatePalette(paints, pm::GenerationOptions{}, &pm::shippedMixer());
        pm::precomputeOkLab(generated);
        mixes = std::make_shared<const pm::PreparedMixes>(
            std::make_shared<const std::vector<pm::MixedColor>>(std::move(generated)), paints);
    }
    return mixes;
}
// White, yellow ochre, cadmium red, ivory black; and white with black alone.
const std::vector<std::string> kZorn{"101", "119", "504", "129"};
const std::vector<std::string> kGreys{"101", "129"};

// Delays or fails the background runs of one kind, as the tests ask.
struct RunControl {
    std::atomic<int> filterRuns{0};
    std::atomic<int> delayNextFilterMs{0};
    std::atomic<bool> failFilters{false};

    void observe(const char* kind) {
        if (std::string(kind) != "filter") return;
        ++filterRuns;
        if (failFilters) throw std::runtime_error("the filter ran out of memory");
        const int delay = delayNextFilterMs.exchange(0);
        if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
};

}  // namespace

class FilterSessionTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<PreferencesStore> store_;
    std::unique_ptr<ImageViewport> viewport_;
    std::unique_ptr<ScreenSettings> settings_;
    std::unique_ptr<FilterSession> filters_;
    std::shared_ptr<RunControl> runs_;
    // What the palette views measure against; none until a test gives some.
    std::shared_ptr<const pm::PreparedMixes> mixes_;

    QString prefsPath() const { return dir_.filePath(QStringLiteral("preferences.json")); }

    void openFixture() {
        imaging::PixelBuffer pixels = fixturePixels();
        QImage image = imageOf(pixels.bytes, kWidth, kHeight);
        viewport_->showPicture(std::move(pixels), std::move(image));
        filters_->reset();
        // Drawn one view point per pixel.
        viewport_->setViewerSize(kWidth, kHeight);
        viewport_->setImageRect(QRectF(0, 0, kWidth, kHeight));
    }

    void waitForFilter() const {
        QTRY_VERIFY_WITH_TIMEOUT(!filters_->isProcessingFilter(), 20000);
    }
    void waitForDerivedViews() const {
        QTRY_VERIFY_WITH_TIMEOUT(!viewport_->derivedViewsPending(), 20000);
    }

    ImageFilterState stateWith(ImageFilterType type) const {
        ImageFilterChange change;
        change.type = type;
        return filters_->state().copyWith(change);
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        QFile::remove(prefsPath());
        store_ = std::make_unique<PreferencesStore>(prefsPath());
        viewport_ = std::make_unique<ImageViewport>();
        settings_ = std::make_unique<ScreenSettings>();
        settings_->setStore(store_.get());
        settings_->load();
        filters_ = std::make_unique<FilterSession>(viewport_.get(), settings_.get());
        runs_ = std::make_shared<RunControl>();
        auto runs = runs_;
        filters_->setBackgroundWorkObserver([runs](const char* kind) { runs->observe(kind); });
        viewport_->setBackgroundWorkObserver([runs](const char* kind) { runs->observe(kind); });
        filters_->setBrandCheck([] { return true; });
        mixes_.reset();
        filters_->setMixesSource([this] { return mixes_; });
        // The main screen shows the switches' views; so does this fixture.
        connect(settings_.get(), &ScreenSettings::changed, viewport_.get(), [this] {
            viewport_->setDisplayedViews(settings_->posterizationEnabled(), settings_->paintRangeEnabled());
        });
        openFixture();
    }

    void cleanup() {
        hueloom::TaskPool::shared().waitUntilIdle();
        QCoreApplication::processEvents();
        filters_.reset();
        settings_.reset();
        viewport_.reset();
    }

    void copyWithReplacesOnlyTheGivenFields() {
        ImageFilterChange change;
        change.type = ImageFilterType::cutout;
        change.cutoutEdgeSimplicity = 9;
        const ImageFilterState next = kDefaultImageFilterState.copyWith(change);
        QCOMPARE(QString::fromStdString(next.text()),
                 QStringLiteral("ImageFilterState(type: ImageFilterType.cutout, blurSigma: 5.0, notanThreshold: 50.0, "
                                "quantizationColors: 4, cutoutColors: 4, cutoutEdgeSimplicity: 9, "
                                "geometricColors: 8, geometricEdgeSimplicity: 2)"));
        QCOMPARE(QString::fromStdString(imageFilterTypeText(ImageFilterType::geometricCutout)),
                 QStringLiteral("ImageFilterType.geometricCutout"));
        QVERIFY(!imageFilterTypeFromName("sharpen"));
    }

    // Steps on the switches and sliders, and the filter and settings after them.
    void switchesKeepOneFilterAndEveryFiltersSettings_data() {
        QTest::addColumn<QStringList>("steps");  // "on:type", "off:type", "set:field=value"
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("notanThreshold");
        QTest::addColumn<int>("cutoutColors");
        QTest::newRow("cutout replaces notan") << QStringList{"on:notan", "on:cutout"} << "cutout" << 50.0 << 4;
        QTest::newRow("cutout off leaves none") << QStringList{"on:notan", "on:cutout", "off:cutout"} << "none" << 50.0 << 4;
        QTest::newRow("threshold comes back")
            << QStringList{"on:notan", "set:notanThreshold=27", "off:notan", "on:notan"} << "notan" << 27.0 << 4;
        QTest::newRow("settings kept across filters")
            << QStringList{"on:cutout", "set:cutoutColors=11.9", "on:notan", "set:notanThreshold=63.5"} << "notan"
            << 63.5 << 11;
        QTest::newRow("an off switch of another filter changes nothing")
            << QStringList{"on:notan", "off:blur"} << "notan" << 50.0 << 4;
        QTest::newRow("preview replaces reach")
            << QStringList{"on:paletteReach", "on:palettePreview"} << "palettePreview" << 50.0 << 4;
        QTest::newRow("notan replaces preview") << QStringList{"on:palettePreview", "on:notan"} << "notan" << 50.0 << 4;
        QTest::newRow("reach replaces cutout, off leaves none")
            << QStringList{"on:cutout", "on:paletteReach", "off:paletteReach"} << "none" << 50.0 << 4;
        QTest::newRow("unknown names are ignored")
            << QStringList{"on:quantization", "on:sharpen", "set:radius=3"} << "quantization" << 50.0 << 4;
    }
    void switchesKeepOneFilterAndEveryFiltersSettings() {
        QFETCH(QStringList, steps);
        for (const QString& step : steps) {
            const QString what = step.section(':', 1);
            if (step.startsWith("on:")) filters_->setFilterEnabled(what, true);
            else if (step.startsWith("off:")) filters_->setFilterEnabled(what, false);
            else filters_->setParameter(what.section('=', 0, 0), what.section('=', 1).toDouble());
        }
        QTEST(filters_->filterTypeName(), "type");
        QTEST(filters_->notanThreshold(), "notanThreshold");
        QTEST(filters_->cutoutColors(), "cutoutColors");
        waitForFilter();
    }

    // What is shown is what a pick samples: notan makes both two-valued, and
    // blur (drawn only) returns both to the picture's own pixels at once.
    void notanIsShownAndSampledUntilBlurReplacesIt() {
        const QColor plainDark = *viewport_->sampleAt(QPointF(10, 10), 1);
        filters_->setFilterEnabled("notan", true);
        QVERIFY(filters_->isProcessingFilter());
        waitForFilter();
        const QImage shown = viewport_->displayImage();
        QCOMPARE(shown.size(), QSize(kWidth, kHeight));
        QCOMPARE(distinctColours(shown), (std::set<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
        QCOMPARE(*viewport_->sampleAt(QPointF(10, 10), 1), QColor(0, 0, 0));
        QCOMPARE(*viewport_->sampleAt(QPointF(50, 10), 3), QColor(255, 255, 255));

        filters_->setFilterEnabled("blur", true);
        QVERIFY(!filters_->isProcessingFilter());
        QCOMPARE(*viewport_->sampleAt(QPointF(10, 10), 1), plainDark);
        QCOMPARE(bytesOf(viewport_->displayImage()), fixturePixels().bytes);
    }

    // The geometric cutout makes a picture of its own size; a pick still
    // samples the spot under it.
    void everyPixelFilterIsShownWithItsOwnOutput_data() {
        QTest::addColumn<QString>("type");
        QTest::newRow("notan") << "notan";
        QTest::newRow("quantization") << "quantization";
        QTest::newRow("cutout") << "cutout";
        QTest::newRow("geometric cutout") << "geometricCutout";
    }
    void everyPixelFilterIsShownWithItsOwnOutput() {
        QFETCH(QString, type);
        filters_->setFilterEnabled(type, true);
        waitForFilter();
        const PixelFilterOutput expected = runPixelFilter(filters_->state(), *viewport_->pixelFilterSource());
        QCOMPARE(viewport_->displayImage(), expected.image);
        const QImage shown = viewport_->displayImage();
        const QPoint spot(shown.width() * 50 / kWidth, shown.height() * 10 / kHeight);
        QCOMPARE(viewport_->sampleAt(QPointF(50, 10), 1)->rgb(), shown.pixel(spot));
    }

    // A cutout still running when notan takes over never reaches the screen.
    void aSupersededCutoutIsDropped() {
        runs_->delayNextFilterMs = 400;
        filters_->setFilterEnabled("cutout", true);
        filters_->setFilterEnabled("notan", true);
        waitForFilter();
        hueloom::TaskPool::shared().waitUntilIdle();
        QCoreApplication::processEvents();
        QCOMPARE(runs_->filterRuns.load(), 2);
        QCOMPARE(distinctColours(viewport_->displayImage()).size(), std::size_t{2});
        QVERIFY(!filters_->isProcessingFilter());
    }

    // A fast drag: the steps made while a run is busy collapse into one run
    // of the newest value, and that value is what ends up on screen.
    void aFastDragRunsOnlyTheNewestSettings() {
        filters_->setFilterEnabled("notan", true);
        waitForFilter();
        runs_->filterRuns = 0;
        runs_->delayNextFilterMs = 300;
        for (int threshold = 51; threshold <= 80; ++threshold) filters_->setParameter("notanThreshold", threshold);
        QVERIFY(filters_->isProcessingFilter());
        waitForFilter();
        QCOMPARE(runs_->filterRuns.load(), 2);
        const auto source = viewport_->pixelFilterSource();
        QCOMPARE(bytesOf(viewport_->displayImage()), imaging::notanFilter(*source->data, 80.0));
    }

    // A failed run takes the spinner away and leaves the last output shown.
    void aFailedRunKeepsThePreviousOutput() {
        filters_->setFilterEnabled("notan", true);
        waitForFilter();
        const QImage before = viewport_->displayImage();
        runs_->failFilters = true;
        filters_->setParameter("notanThreshold", 90);
        waitForFilter();
        QCOMPARE(viewport_->displayImage(), before);
    }

    // A new picture: default filters, and a run for the old one shows nothing.
    void aNewPictureDropsTheRunningFilter() {
        runs_->delayNextFilterMs = 300;
        filters_->setFilterEnabled("quantization", true);
        openFixture();
        QCOMPARE(filters_->filterTypeName(), QStringLiteral("none"));
        QVERIFY(!filters_->isProcessingFilter());
        hueloom::TaskPool::shared().waitUntilIdle();
        QCoreApplication::processEvents();
        QCOMPARE(bytesOf(viewport_->displayImage()), fixturePixels().bytes);
        QVERIFY(!filters_->isProcessingFilter());
    }

    // Dragging the level from 2 to 16 applies it once, after the slider rests.
    void theLevelIsAppliedOnceAfterTheDrag() {
        filters_->setPosterizationEnabled(true);
        waitForDerivedViews();
        QSignalSpy applied(settings_.get(), &ScreenSettings::changed);
        for (int level = 2; level <= 16; ++level) filters_->slidePosterizationLevel(level);
        QCOMPARE(filters_->posterizationLevelShown(), 16);
        QCOMPARE(settings_->posterizationLevel(), 8);
        QTest::qWait(FilterSession::kLevelDebounceMs / 2);
        QCOMPARE(applied.count(), 0);
        QTRY_COMPARE(applied.count(), 1);
        QCOMPARE(settings_->posterizationLevel(), 16);
        QCOMPARE(PreferencesStore(prefsPath()).getInt(prefs::kPosterizationLevel), std::optional<qint64>(16));
        waitForDerivedViews();
        QCOMPARE(bytesOf(viewport_->displayImage()), imaging::posterizeLuminosity(fixturePixels().bytes, 16));
    }

    // The posterized view is made from the compressed pixels while the paint
    // range is on, and from the picture's own after it is off.
    void thePosterizationFollowsThePaintRange() {
        const auto plain = fixturePixels().bytes;
        const auto compressed = imaging::compressPaintRange(plain, imaging::kPaintRangeMinL, imaging::kPaintRangeMaxL);
        filters_->setPosterizationEnabled(true);
        waitForDerivedViews();
        QCOMPARE(bytesOf(viewport_->displayImage()), imaging::posterizeLuminosity(plain, 8));
        filters_->setPaintRangeEnabled(true);
        waitForDerivedViews();
        QCOMPARE(bytesOf(viewport_->displayImage()), imaging::posterizeLuminosity(compressed, 8));
        filters_->setPaintRangeEnabled(false);
        waitForDerivedViews();
        QCOMPARE(bytesOf(viewport_->displayImage()), imaging::posterizeLuminosity(plain, 8));
        // Off, posterization shows the paint range once more; on again, it is
        // made from the compressed pixels, not the plain ones it held before.
        filters_->setPaintRangeEnabled(true);
        filters_->setPosterizationEnabled(false);
        waitForDerivedViews();
        QCOMPARE(bytesOf(viewport_->displayImage()), compressed);
        filters_->setPosterizationEnabled(true);
        waitForDerivedViews();
        QCOMPARE(bytesOf(viewport_->displayImage()), imaging::posterizeLuminosity(compressed, 8));
        const PreferencesStore stored(prefsPath());
        QCOMPARE(stored.getBool(prefs::kPaintRangeEnabled), std::optional<bool>(true));
        QCOMPARE(stored.getBool(prefs::kPosterizationEnabled), std::optional<bool>(true));
    }

    // Posterize and paint range go with any filter; the picture shown (and
    // sampled) is the first of filter output, posterized, paint range.
    void theShownPictureFollowsTheOrder_data() {
        QTest::addColumn<QString>("type");
        QTest::newRow("none") << "none";
        QTest::newRow("blur") << "blur";
        QTest::newRow("grayscale") << "grayscale";
        QTest::newRow("notan") << "notan";
        QTest::newRow("quantization") << "quantization";
        QTest::newRow("cutout") << "cutout";
        QTest::newRow("geometric cutout") << "geometricCutout";
        QTest::newRow("palette reach") << "paletteReach";
        QTest::newRow("palette preview") << "palettePreview";
    }
    void theShownPictureFollowsTheOrder() {
        QFETCH(QString, type);
        mixes_ = mixesOf(kZorn);
        const auto compressed =
            imaging::compressPaintRange(fixturePixels().bytes, imaging::kPaintRangeMinL, imaging::kPaintRangeMaxL);
        filters_->setPaintRangeEnabled(true);
        filters_->setPosterizationEnabled(true);
        waitForDerivedViews();
        filters_->setFilterEnabled(type, true);
        waitForFilter();
        QImage expected;
        if (isPixelFilter(*imageFilterTypeFromName(type.toStdString()))) {
            // Pixel filters start from the compressed pixels.
            PixelFilterSource source{std::make_shared<const std::vector<std::uint8_t>>(compressed), kWidth, kHeight,
                                     viewport_->pixelFilterSource()->imageNumber, mixes_};
            expected = runPixelFilter(filters_->state(), source).image;
        } else {
            expected = imageOf(imaging::posterizeLuminosity(compressed, 8), kWidth, kHeight);
        }
        QCOMPARE(viewport_->displayImage(), expected);
        const QImage shown = viewport_->displayImage();
        QCOMPARE(viewport_->sampleAt(QPointF(5, 5), 1)->rgb(),
                 shown.pixel(shown.width() * 5 / kWidth, shown.height() * 5 / kHeight));
    }

    // The palette views: the picture measured against the palette's mixes,
    // shown like any filter's, with the share within reach beside it.
    void paletteViewsShowTheirPictureAndShare_data() {
        QTest::addColumn<QString>("type");
        QTest::newRow("reach") << "paletteReach";
        QTest::newRow("preview") << "palettePreview";
    }
    void paletteViewsShowTheirPictureAndShare() {
        QFETCH(QString, type);
        mixes_ = mixesOf(kZorn);
        QSignalSpy shareShown(filters_.get(), &FilterSession::reachChanged);
        filters_->setFilterEnabled(type, true);
        QVERIFY(filters_->isProcessingFilter());
        waitForFilter();
        auto source = *viewport_->pixelFilterSource();
        source.mixes = mixes_;
        const PixelFilterOutput expected = runPixelFilter(filters_->state(), source);
        QVERIFY(expected.withinReach);
        QCOMPARE(viewport_->displayImage(), expected.image);
        QVERIFY(bytesOf(viewport_->displayImage()) != fixturePixels().bytes);
        QCOMPARE(filters_->reachPercent(), static_cast<int>(std::lround(*expected.withinReach * 100)));
        QCOMPARE(shareShown.count(), 1);
        // A pick samples the view.
        const QImage shown = viewport_->displayImage();
        QCOMPARE(viewport_->sampleAt(QPointF(50, 10), 1)->rgb(), shown.pixel(50, 10));
        // Another filter hides the share.
        filters_->setFilterEnabled("grayscale", true);
        QCOMPARE(filters_->reachPercent(), -1);
    }

    // New mixes (another palette, or the same one made again) measure the
    // picture again; while another filter is on they start nothing.
    void theViewsFollowThePalettesMixes() {
        mixes_ = mixesOf(kZorn);
        filters_->setFilterEnabled("palettePreview", true);
        waitForFilter();
        const QImage zornPreview = viewport_->displayImage();

        mixes_ = mixesOf(kGreys);
        filters_->paletteMixesChanged();
        QVERIFY(filters_->isProcessingFilter());
        waitForFilter();
        auto source = *viewport_->pixelFilterSource();
        source.mixes = mixes_;
        const PixelFilterOutput greys = runPixelFilter(filters_->state(), source);
        QCOMPARE(viewport_->displayImage(), greys.image);
        QVERIFY(viewport_->displayImage() != zornPreview);
        QCOMPARE(filters_->reachPercent(), static_cast<int>(std::lround(*greys.withinReach * 100)));

        filters_->setFilterEnabled("notan", true);
        waitForFilter();
        const int runs = runs_->filterRuns.load();
        mixes_ = mixesOf(kZorn);
        filters_->paletteMixesChanged();
        QVERIFY(!filters_->isProcessingFilter());
        hueloom::TaskPool::shared().waitUntilIdle();
        QCoreApplication::processEvents();
        QCOMPARE(runs_->filterRuns.load(), runs);
        QCOMPARE(distinctColours(viewport_->displayImage()).size(), std::size_t{2});
    }

    // Before the palette has mixes a view shows the plain picture (not the
    // filter before it) and no spinner; the mixes' arrival starts its run.
    void aViewWaitsForTheMixes() {
        filters_->setFilterEnabled("notan", true);
        waitForFilter();
        filters_->setFilterEnabled("paletteReach", true);
        QVERIFY(!filters_->isProcessingFilter());
        QCOMPARE(bytesOf(viewport_->displayImage()), fixturePixels().bytes);
        QCOMPARE(filters_->reachPercent(), -1);

        mixes_ = mixesOf(kZorn);
        filters_->paletteMixesChanged();
        QVERIFY(filters_->isProcessingFilter());
        waitForFilter();
        QVERIFY(filters_->reachPercent() >= 0);
        QVERIFY(bytesOf(viewport_->displayImage()) != fixturePixels().bytes);
    }

    // Switches re-sample the pick only once their pictures exist.
    void switchesAskForAResampleWhenTheirPicturesAreReady() {
        QSignalSpy resample(filters_.get(), &FilterSession::pickResampleRequested);
        filters_->setPosterizationEnabled(true);
        QVERIFY(viewport_->derivedViewsPending());
        QCOMPARE(resample.count(), 0);
        QTRY_COMPARE(resample.count(), 1);
        QVERIFY(!viewport_->derivedViewsPending());
        filters_->setPosterizationEnabled(false);
        QCOMPARE(resample.count(), 2);
    }
};

QTEST_MAIN(FilterSessionTest)
#include "filter_session_test.moc"
