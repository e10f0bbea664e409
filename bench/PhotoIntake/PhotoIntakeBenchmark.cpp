// The run workspace's photo library with 500 photos, drawn in an offscreen
// window over the real store and main view.
//
// Targets (optimised build):
// - ScrollLibrary: a library of 500 photos scrolls without decoding on the UI
//   thread: every thumbnail the grid shows is decoded by the thumbnail cache's
//   workers. "ui_thread_decodes" counts the decodes made on the UI thread
//   while the grid scrolls through the library and must be 0: the run fails
//   otherwise; "worker_decodes" counts those made on the workers (at least
//   one, or the grid showed no photo and proved nothing).
//   The step figures are for information: "max_step_ms" is the worst step as
//   the clock on the wall sees it, "max_step_cpu_ms" and "mean_step_cpu_ms"
//   the processor time the UI thread itself spent on a step (without the time
//   it waited for a processor on a busy machine), and "mean_step_draw_cpu_ms"
//   the part of it spent in the scene graph's software renderer, which
//   offscreen draws on the UI thread (a window on a graphics card draws on
//   its own render thread).
// - ImportPhotos: importing 500 photos (about 0.5 MB each) keeps every stall
//   of the UI thread under 50 ms: the copies run on a worker and the library
//   takes them in one step. "max_stall_ms" reports the longest gap between
//   two ticks of a 1 ms timer while the import runs, and "max_stall_cpu_ms"
//   the most processor time the UI thread spent between two ticks.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "../BenchmarkThreadClock.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralMornex/Components/LinuxContentViewPlatformAdapters.h"
#include "QuendralMornex/PhotoIntake/PhotoLibraryImport.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"

Q_IMPORT_QML_PLUGIN(QuendralMornexPlugin)

namespace {

using namespace quendral;
namespace fs = std::filesystem;

constexpr int photoIntakeBenchmarkPhotos = 500;

void photoIntakeBenchmarkApplication()
{
    static int argc = 1;
    static char name[] = "QuendralPhotoIntakeBenchmarks";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

/// A noisy photo of about half a megabyte, so that a decode would show.
const Bytes& photoIntakeBenchmarkJpeg()
{
    static const Bytes jpeg = [] {
        RgbaImage image;
        image.width = 1600;
        image.height = 1200;
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        unsigned seed = 7;
        for (std::size_t index = 0; index < image.pixels.size(); ++index) {
            seed = seed * 1103515245u + 12345u;
            image.pixels[index] = (index % 4 == 3) ? 255 : static_cast<std::uint8_t>((seed >> 16) & 0xff);
        }
        return images::encodeJpeg(image, 0.8);
    }();
    return jpeg;
}

using PhotoIntakeStall = bench::UIThreadStall;

struct PhotoIntakeBench {
    fs::path folder = fs::temp_directory_path() / ("quendral-photo-intake-bench-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;
    std::unique_ptr<ContentView> view;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;

    PhotoIntakeBench()
    {
        photoIntakeBenchmarkApplication();
        fs::remove_all(folder);
        store = std::make_unique<AppStore>(AppStore::Environment{
            .appFolder = folder / "data",
            .legacyAppFolder = std::nullopt,
            .secureStore = std::make_shared<VolatileSecureValueStore>(),
            .now = [] { return date::fromUnixSeconds(1'770'000'000); },
            .addresses = AppServiceAddresses::allAt(Url::parse("http://127.0.0.1:9").value()),
        });
        view = std::make_unique<ContentView>(*store);
        engine = std::make_unique<QQmlEngine>();
        QuendralMornexApp::prepareEngine(*engine);
        QQmlComponent component(engine.get());
        component.setData(R"qml(
import QtQuick
import QuendralMornex
PhotoLibraryCard { width: 1100; height: 700 }
)qml",
                          QUrl(QStringLiteral("qrc:/QuendralPhotoIntakeBench/Library.qml")));
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"intake", QVariant::fromValue(view->photoIntake())}})));
        if (!root) qFatal("%s", qPrintable(component.errorString()));
        window = std::make_unique<QQuickWindow>();
        window->resize(1100, 700);
        // As in the application, whose engine builds its main window: what a
        // view builds asynchronously is built between that window's frames.
        engine->setIncubationController(window->incubationController());
        root->setParentItem(window->contentItem());
        window->show();
        QCoreApplication::processEvents();
    }
    ~PhotoIntakeBench()
    {
        root.reset();
        window.reset();
        view.reset();
        store.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::vector<fs::path> sourcePhotos()
    {
        const fs::path source = folder / "camera";
        fs::create_directories(source);
        std::vector<fs::path> files;
        for (int index = 0; index < photoIntakeBenchmarkPhotos; ++index) {
            const fs::path file = source / ("IMG_" + std::to_string(10000 + index) + ".jpg");
            if (!fs::exists(file)) files::writeAtomically(file, photoIntakeBenchmarkJpeg());
            files.push_back(file);
        }
        return files;
    }

    /// Runs `work`, then the event loop until `done`; the longest gap between ticks of a 1 ms timer.
    PhotoIntakeStall longestStall(const std::function<void()>& work, const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.nsecsElapsed();
        double lastCpu = bench::threadCpuMilliseconds();
        qint64 longest = 0;
        double longestCpu = 0;
        const auto tick = [&] {
            const qint64 nowNs = clock.nsecsElapsed();
            const double nowCpu = bench::threadCpuMilliseconds();
            longest = std::max(longest, nowNs - last);
            longestCpu = std::max(longestCpu, nowCpu - lastCpu);
            last = nowNs;
            lastCpu = nowCpu;
        };
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, tick);
        ticker.start();
        tick();
        work();
        tick();
        while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The library's redraw after the import.
        QCoreApplication::processEvents();
        tick();
        return {static_cast<double>(longest) / 1e6, longestCpu};
    }
};

void ImportPhotos(benchmark::State& state)
{
    PhotoIntakeBench bench;
    const std::vector<fs::path> files = bench.sourcePhotos();
    PhotoIntakeStall worst;
    for (auto _ : state) {
        bench.store->resetWorkspace(std::nullopt);
        QCoreApplication::processEvents();
        bool finished = false;
        const PhotoIntakeStall stall = bench.longestStall(
            [&] { PhotoLibraryImport::importImagesInBackground(*bench.store, files, [&] { finished = true; }); },
            [&] { return finished; });
        worst.wallMs = std::max(worst.wallMs, stall.wallMs);
        worst.cpuMs = std::max(worst.cpuMs, stall.cpuMs);
        if (bench.store->photoLibrary()->availableImages().size() != files.size()) state.SkipWithError("import failed");
    }
    state.counters["max_stall_ms"] = worst.wallMs;
    state.counters["max_stall_cpu_ms"] = worst.cpuMs;
}
BENCHMARK(ImportPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

void ScrollLibrary(benchmark::State& state)
{
    PhotoIntakeBench bench;
    const std::vector<fs::path> files = bench.sourcePhotos();
    bool finished = false;
    PhotoLibraryImport::importImagesInBackground(*bench.store, files, [&] { finished = true; });
    while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    auto* grid = bench.root->findChild<QQuickItem*>(QStringLiteral("photoLibraryGrid"));
    if (!grid) {
        state.SkipWithError("no grid");
        return;
    }
    // Offscreen, the scene graph draws with its software renderer on the UI
    // thread; a window on a graphics card draws on a thread of its own. The
    // UI thread's time in the scene graph (sync and draw) is told apart.
    double drawCpu = 0;
    double drawStartCpu = 0;
    QObject::connect(
        bench.window.get(), &QQuickWindow::beforeSynchronizing, bench.window.get(),
        [&] { drawStartCpu = bench::threadCpuMilliseconds(); }, Qt::DirectConnection);
    QObject::connect(
        bench.window.get(), &QQuickWindow::afterRendering, bench.window.get(),
        [&] { drawCpu += bench::threadCpuMilliseconds() - drawStartCpu; }, Qt::DirectConnection);
    const double contentHeight = grid->property("contentHeight").toDouble();
    double position = 0;
    double worst = 0;
    double worstCpu = 0;
    double totalCpu = 0;
    drawCpu = 0;
    // Every view asks the one shared cache; what it decoded before the first
    // step (the first screen, right after the import) is left out.
    ThumbnailCache& thumbnails = ThumbnailCache::shared();
    const ThumbnailCache::DecodeCounts decodesBefore = thumbnails.decodeCounts();
    // With QUENDRAL_BENCH_TRACE_STEPS set, every step is printed: where the
    // grid was, what the step cost, how much of it the scene graph took, how
    // many cells the grid held and how many objects were still being built.
    const bool trace = qEnvironmentVariableIsSet("QUENDRAL_BENCH_TRACE_STEPS");
    int stepNo = 0;
    for (auto _ : state) {
        const double drawBefore = drawCpu;
        QElapsedTimer step;
        step.start();
        const double cpuBefore = bench::threadCpuMilliseconds();
        position += 160;
        if (position > contentHeight - grid->height()) position = 0;
        grid->setProperty("contentY", position);
        QCoreApplication::processEvents();
        worst = std::max(worst, static_cast<double>(step.nsecsElapsed()) / 1e6);
        const double stepCpu = bench::threadCpuMilliseconds() - cpuBefore;
        worstCpu = std::max(worstCpu, stepCpu);
        totalCpu += stepCpu;
        if (trace) {
            auto* content = grid->property("contentItem").value<QQuickItem*>();
            std::fprintf(
                stderr, "step %d contentY %.0f wall %.1f cpu %.1f draw %.1f cells %d incubating %d\n", stepNo++,
                position, static_cast<double>(step.nsecsElapsed()) / 1e6, bench::threadCpuMilliseconds() - cpuBefore,
                drawCpu - drawBefore, content ? static_cast<int>(content->childItems().size()) : -1,
                bench.engine->incubationController() ? bench.engine->incubationController()->incubatingObjectCount()
                                                     : -1);
        }
    }
    // The decodes the last steps asked for end too (their answers are not waited for).
    thumbnails.waitForDecodes();
    const ThumbnailCache::DecodeCounts decodesAfter = thumbnails.decodeCounts();
    const std::size_t uiThreadDecodes = decodesAfter.onUiThread - decodesBefore.onUiThread;
    const std::size_t workerDecodes = decodesAfter.onWorkers - decodesBefore.onWorkers;
    state.counters["ui_thread_decodes"] = static_cast<double>(uiThreadDecodes);
    state.counters["worker_decodes"] = static_cast<double>(workerDecodes);
    state.counters["max_step_ms"] = worst;
    state.counters["max_step_cpu_ms"] = worstCpu;
    state.counters["mean_step_cpu_ms"] = totalCpu / static_cast<double>(state.iterations());
    state.counters["mean_step_draw_cpu_ms"] = drawCpu / static_cast<double>(state.iterations());
    if (uiThreadDecodes > 0) {
        state.SkipWithError("a thumbnail was decoded on the UI thread while the library scrolled");
    } else if (workerDecodes == 0) {
        state.SkipWithError("no thumbnail was decoded while the library scrolled: the grid showed no photo");
    }
}
BENCHMARK(ScrollLibrary)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
