// The main screen's responsiveness, on the real view model with the shipped
// network weights:
// - TapToRecipes: from a tap on the picture to the recipes in the screen's
//   state, on a 15-paint palette with its 3- and 4-paint mixes (goal ≤ 20 ms);
// - EventLoopStall*: the longest gap between the ticks of a 1 ms timer on the
//   interface thread while a 15-paint palette is generated, and while a
//   24-megapixel photograph is opened (goal: no gap over 50 ms). Reported as
//   the counter "max_stall_ms".
#include <benchmark/benchmark.h>

#include "common/memory_reuse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <stdexcept>

#include "color_science/pigment_loader.h"
#include "palette_mixer/palette.h"
#include "screens/color_picker_view_model.h"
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
