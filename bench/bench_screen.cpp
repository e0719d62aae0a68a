// The main screen's responsiveness, on the real view model with the shipped
// network weights:
// - TapToRecipes: from a tap on the picture to the recipes in the screen's
//   state, on a 15-paint palette with its 3- and 4-paint mixes (goal ≤ 20 ms);
// - EventLoopStall*: the longest gap between the ticks of a 1 ms timer on the
//   interface thread while a 15-paint palette is generated, and while a
//   24-megapixel photograph is opened (goal: no gap over 50 ms). Reported as
//   the counter "max_stall_ms".
// - SliderToScreen/<filter>: on a 2048 × 2048 photograph, from one step of a
//   filter's slider to its new picture being the one the screen shows (made
//   in the background, handed to the viewport; the GPU upload is not counted);
// - SliderDrag/<filter>: a 60 Hz drag over 30 slider steps: the longest
//   event-loop stall meanwhile (goal: none over 50 ms), the filter runs it
//   caused ("runs"; steps made while a run is busy collapse into one), and
//   the time from the last step to its picture ("last_step_ms").
#include <benchmark/benchmark.h>

#include "common/memory_reuse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "color_science/pigment_loader.h"
#include "palette_mixer/palette.h"
#include "screens/color_picker_view_model.h"
#include "screens/filter_session.h"
#include "screens/image_viewport.h"
#include "screens/screen_settings.h"
#include "services/palette_storage.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "synthetic_picture.h"

namespace app = hueloom::app;
namespace pm = hueloom::palette_mixer;

namespace {

// A broad 15-paint palette: whites, earths, cadmiums, blues, greens, a black.
const std::vector<std::string> kPaletteCodes = {"101", "119", "120", "125", "126", "121", "504", "502",
                                                "402", "401", "302", "113", "603", "511", "129"};
const QString kPaletteId = QStringLiteral("custom_1700000000000");
constexpr int kPhotoWidth = 6000;  // 24 megapixels
constexpr int kPhotoHeight = 4000;
constexpr int kTickMs = 1;
constexpr int kWaitLimitMs = 600000;

// Runs `start`, then spins the event loop until `done` or the limit; measures
// the longest gap between ticks of a 1 ms timer meanwhile.
template <typename Start, typename Done>
double longestStallMs(Start start, Done done) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start();
    start();
    while (!done()) {
        if (clock.elapsed() > kWaitLimitMs) throw std::runtime_error("the screen did not finish in time");
        QCoreApplication::processEvents(QEventLoop::AllEvents, kTickMs);
    }
    return static_cast<double>(longest) / 1e6;
}

template <typename Done>
void waitFor(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kWaitLimitMs) throw std::runtime_error("the screen did not finish in time");
        QCoreApplication::processEvents(QEventLoop::AllEvents, kTickMs);
    }
}

// A preferences file that selects the 15-paint palette and opens `picture`.
struct Workspace {
    QTemporaryDir dir;
    std::unique_ptr<app::PreferencesStore> store;

    explicit Workspace(const QString& picture = QString()) {
        store = std::make_unique<app::PreferencesStore>(dir.filePath(QStringLiteral("preferences.json")));
        const auto palette = pm::CustomPaletteData::create(kPaletteId.toStdString(), "Fifteen", kPaletteCodes);
        app::PaletteStorage(*store).saveCustomPalettes({palette});
        store->setString(app::prefs::kSelectedPaletteId, kPaletteId);
        if (!picture.isEmpty()) store->setString(app::prefs::kLastImagePath, picture);
    }

    std::unique_ptr<app::ColorPickerViewModel> screen() {
        auto vm = std::make_unique<app::ColorPickerViewModel>();
        app::ColorPickerDependencies deps;
        deps.preferences = store.get();
        deps.cacheDirectory = dir.filePath(QStringLiteral("cache"));
        vm->setDependencies(std::move(deps));
        return vm;
    }
};

QString writePhoto(const QString& path, int width, int height) {
    const auto bytes = hueloom::testing::syntheticPhotograph(width, height).bytes;
    QImage image(bytes.data(), width, height, width * 4, QImage::Format_RGBA8888);
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "JPEG", 90)) {
        throw std::runtime_error("cannot write the photograph");
    }
    return path;
}

void BM_TapToRecipes(benchmark::State& state) {
    QTemporaryDir pictures;
    Workspace workspace(writePhoto(pictures.filePath(QStringLiteral("photo.jpg")), 2048, 1536));
    auto vm = workspace.screen();
    vm->initState();
    waitFor([&] { return vm->viewport()->hasImage() && vm->palette()->mixCount() > 0; });
    vm->panels()->setLayoutSize(1200, 760, 0);
    vm->viewport()->setViewerSize(1200, 760);
    vm->viewport()->setImageRect(QRectF(0, -50, 1200, 900));
    int tap = 0;
    for (auto _ : state) {
        // Walk over the picture so every tap asks for another colour.
        const QPointF point(37 + (tap * 97) % 1100, 40 + (tap * 53) % 680);
        ++tap;
        vm->tapAt(point);
        waitFor([&] { return !vm->recipes()->isCalculating(); });
        if (vm->recipes()->count() == 0) state.SkipWithError("no recipes");
    }
    state.counters["mixes"] = vm->palette()->mixCount();
}
BENCHMARK(BM_TapToRecipes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EventLoopStallDuringGeneration(benchmark::State& state) {
    for (auto _ : state) {
        Workspace workspace;  // an empty cache: the palette is generated
        auto vm = workspace.screen();
        // The splash has read the pigment data before the screen opens.
        hueloom::color_science::loadPigments();
        const double stall = longestStallMs([&] { vm->initState(); }, [&] { return vm->palette()->mixCount() > 0; });
        state.counters["max_stall_ms"] = stall;
        state.counters["mixes"] = vm->palette()->mixCount();
    }
}
BENCHMARK(BM_EventLoopStallDuringGeneration)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_EventLoopStallDuring24MegapixelLoad(benchmark::State& state) {
    QTemporaryDir pictures;
    const QString photo = writePhoto(pictures.filePath(QStringLiteral("photo24.jpg")), kPhotoWidth, kPhotoHeight);
    for (auto _ : state) {
        Workspace workspace;
        auto vm = workspace.screen();
        vm->initState();
        waitFor([&] { return vm->palette()->mixCount() > 0; });
        const double stall = longestStallMs([&] { vm->loadDroppedImage(QUrl::fromLocalFile(photo)); },
                                            [&] { return vm->viewport()->hasImage() && !vm->isLoadingImage(); });
        state.counters["max_stall_ms"] = stall;
    }
}
BENCHMARK(BM_EventLoopStallDuring24MegapixelLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One slider of each pixel filter and two values it moves between.
struct FilterSlider {
    const char* type;
    const char* field;
    double low, high;
};
constexpr FilterSlider kFilterSliders[] = {
    {"notan", "notanThreshold", 40, 60},
    {"quantization", "quantizationColors", 4, 5},
    {"cutout", "cutoutColors", 4, 5},
    {"geometricCutout", "geometricColors", 7, 8},
};
constexpr int kFilterPictureSide = 2048;
constexpr int kDragSteps = 30;
constexpr int kDragStepMs = 16;

// The screen's filter part on a 2048 × 2048 photograph, one filter switched on.
struct FilterScreen {
    app::ImageViewport viewport;
    app::ScreenSettings settings;
    app::FilterSession filters{&viewport, &settings};
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);

    explicit FilterScreen(const FilterSlider& slider) {
        auto pixels = hueloom::testing::syntheticPhotograph(kFilterPictureSide, kFilterPictureSide);
        QImage image = QImage(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4,
                              QImage::Format_RGBA8888)
                           .copy();
        viewport.showPicture(std::move(pixels), std::move(image));
        filters.setBackgroundWorkObserver([runs = runs](const char* kind) {
            if (std::string(kind) == "filter") ++*runs;
        });
        filters.setFilterEnabled(QString::fromLatin1(slider.type), true);
        waitFor([&] { return !filters.isProcessingFilter(); });
    }
};

void BM_SliderToScreen(benchmark::State& state) {
    const FilterSlider& slider = kFilterSliders[state.range(0)];
    state.SetLabel(slider.type);
    FilterScreen screen(slider);
    int step = 0;
    for (auto _ : state) {
        screen.filters.setParameter(QString::fromLatin1(slider.field), ++step % 2 ? slider.high : slider.low);
        waitFor([&] { return !screen.filters.isProcessingFilter(); });
    }
}
BENCHMARK(BM_SliderToScreen)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SliderDrag(benchmark::State& state) {
    const FilterSlider& slider = kFilterSliders[state.range(0)];
    state.SetLabel(slider.type);
    FilterScreen screen(slider);
    for (auto _ : state) {
        *screen.runs = 0;
        int step = 0;
        QElapsedTimer sinceLastStep;
        QTimer pointer;
        pointer.setInterval(kDragStepMs);
        QObject::connect(&pointer, &QTimer::timeout, [&] {
            const double value = slider.low + (slider.high - slider.low) * step / (kDragSteps - 1);
            screen.filters.setParameter(QString::fromLatin1(slider.field), value);
            if (++step == kDragSteps) {
                pointer.stop();
                sinceLastStep.start();
            }
        });
        const double stall = longestStallMs([&] { pointer.start(); }, [&] {
            return step == kDragSteps && !screen.filters.isProcessingFilter();
        });
        state.counters["max_stall_ms"] = stall;
        state.counters["last_step_ms"] = static_cast<double>(sinceLastStep.nsecsElapsed()) / 1e6;
        state.counters["runs"] = screen.runs->load();
    }
}
BENCHMARK(BM_SliderDrag)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    hueloom::keepFreedMemoryForReuse();
    // The view model needs an application object, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("hueloom-bench"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
