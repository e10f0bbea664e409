// The run logs sheet with a long log and a full folder, as the seller opens
// it: the store's logs folder holds a 100,000-line log (about 12 MB) and,
// for the listing, 2,000 files.
//
// Targets (optimised build):
// - preview: the first lines on screen within 300 ms of the selection
//   ("first_lines_ms"; "all_lines_ms" when the whole log is in), and no
//   stretch of UI-thread work over 50 ms while the log is read and shown
//   ("longest_ui_stall_ms");
// - listing: 2,000 files listed on a worker within 100 ms
//   ("worker_listing_ms"; "listing_ms" from "Refresh" until the list is
//   shown), and their landing on the UI thread, the model's reset and the
//   kept selection, without a stall over 50 ms ("landing_stall_ms"), with
//   the newest file or every file selected.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuendralMornex/RunActivity/RunFilesModel.h"
#include "QuendralMornex/RunActivity/RunFilesSheet.h"
#include "QuendralMornex/Store/AppStore.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

void runFilesBenchmarkApplication()
{
    static int argc = 1;
    static char name[] = "run-files-sheet-benchmark";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

struct RunFilesBenchmarkWorld {
    fs::path folder = fs::temp_directory_path() / ("quendral-run-files-bench-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;

    RunFilesBenchmarkWorld()
    {
        fs::remove_all(folder);
        store = std::make_unique<AppStore>(
            AppStore::Environment{.appFolder = folder,
                                  .legacyAppFolder = std::nullopt,
                                  .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                                      std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                                  .now = [] { return date::fromUnixSeconds(1'800'000'000); },
                                  .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9")),
                                  .sleep = [](std::chrono::duration<double>, const CancellationToken&) {}});
    }
    ~RunFilesBenchmarkWorld()
    {
        store.reset();
        fs::remove_all(folder);
    }
    fs::path logs() const { return store->locations().logsDirectoryPath; }
};

/// Runs the event loop until `done`, ticking every millisecond; returns the
/// longest gap between ticks: the longest the UI thread was busy elsewhere.
template <class Done>
double longestStallUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed();
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start();
    while (!done() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    longest = std::max(longest, clock.elapsed() - last);
    return static_cast<double>(longest);
}

void RunLogPreviewOfALongLog(benchmark::State& state)
{
    runFilesBenchmarkApplication();
    RunFilesBenchmarkWorld world;
    {
        std::ofstream log(world.logs() / "run-20270101-100000.log", std::ios::binary);
        for (int line = 0; line < 100'000; ++line) {
            log << "[2027-01-01 10:00:00] Group " << line / 100 << " step " << line
                << ": Draft Builder stage finished with eBay category 19006 and 12 comparables used.\n";
        }
    }
    std::ofstream(world.logs() / "run-20260101-100000.log") << "older\n";
    fs::last_write_time(world.logs() / "run-20260101-100000.log",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    RunFilesSheet sheet(RunFilesSheet::Kind::logs, *world.store);
    sheet.open();
    sheet.waitForWork();

    double firstLines = 0;
    double whole = 0;
    double longestStall = 0;
    for (auto _ : state) {
        // From the older file to the long one: what a seller's click does.
        sheet.selectRows({1});
        sheet.waitForWork();
        QElapsedTimer shown;
        shown.start();
        sheet.selectRows({0});
        // The older file shows one line: more than that are the long log's first lines.
        qint64 firstShownAt = -1;
        const double stall = longestStallUntil([&] {
            if (firstShownAt < 0 && sheet.preview()->count() > 1) firstShownAt = shown.elapsed();
            return !sheet.isLoadingPreview();
        });
        if (firstShownAt < 0) firstShownAt = shown.elapsed();
        firstLines = std::max(firstLines, static_cast<double>(firstShownAt));
        whole = std::max(whole, static_cast<double>(shown.elapsed()));
        longestStall = std::max(longestStall, stall);
        if (sheet.preview()->count() != 100'000) state.SkipWithError("the preview lost lines");
    }
    state.counters["first_lines_ms"] = firstLines;
    state.counters["all_lines_ms"] = whole;
    state.counters["longest_ui_stall_ms"] = longestStall;
    state.counters["lines"] = sheet.preview()->count();
}
BENCHMARK(RunLogPreviewOfALongLog)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void RunLogsListingOfAFullFolder(benchmark::State& state)
{
    runFilesBenchmarkApplication();
    RunFilesBenchmarkWorld world;
    for (int index = 0; index < 2000; ++index) {
        std::ofstream(world.logs() / ("ebay-draft-upload-" + std::to_string(100000 + index) + ".log")) << "line\n";
    }
    RunFilesSheet sheet(RunFilesSheet::Kind::logs, *world.store);
    sheet.open();
    sheet.waitForWork();
    const bool everyFileSelected = state.range(0) != 0;
    double onWorker = 0;
    double listing = 0;
    double landingStall = 0;
    for (auto _ : state) {
        // The worker's part alone: listing the folder and describing its rows.
        QElapsedTimer worker;
        worker.start();
        const std::size_t described =
            RunFilesModel::describe(RunUsageReportingCoordinator::listFiles(world.logs())).size();
        onWorker = std::max(onWorker, static_cast<double>(worker.nsecsElapsed()) / 1e6);
        if (described != 2000) state.SkipWithError("the listing lost files");

        // "Refresh" as the seller clicks it: listed on a worker, landed on the
        // UI thread with the selection kept.
        if (everyFileSelected) {
            std::vector<int> rows(2000);
            for (int row = 0; row < 2000; ++row) rows[static_cast<std::size_t>(row)] = row;
            sheet.selectRows(rows);
            sheet.waitForWork();
        }
        QElapsedTimer listed;
        listed.start();
        sheet.refresh();
        const double stall = longestStallUntil([&] { return !sheet.isListing(); });
        listing = std::max(listing, static_cast<double>(listed.elapsed()));
        landingStall = std::max(landingStall, stall);
        sheet.waitForWork();
        if (sheet.files()->count() != 2000) state.SkipWithError("the listing lost files");
        if (sheet.selectedCount() != (everyFileSelected ? 2000 : 1)) state.SkipWithError("the selection was lost");
    }
    state.counters["worker_listing_ms"] = onWorker;
    state.counters["listing_ms"] = listing;
    state.counters["landing_stall_ms"] = landingStall;
}
BENCHMARK(RunLogsListingOfAFullFolder)
    ->ArgName("every_file_selected")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

} // namespace
