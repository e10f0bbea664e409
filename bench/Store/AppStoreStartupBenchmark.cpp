// The store's start-up over a large seller workspace: 5,000 saved drafts
// with 8 versions each, 2,000 published drafts, a 20,000-listing snapshot and
// 1,000 usage reports whose 200 KB run logs hold no cache counts.
//
// Targets (optimised build):
// - StartUp: everything but decoding the two draft files within 1 s; the
//   counter "rest_cpu_s" is the start-up's CPU time minus that of decoding the
//   two draft files ("decode_cpu_s"), both on the one thread start-up runs on.
// - DecodeDraftFiles at most 1.5 x BareJsonParseOfDraftFiles (same bytes).
// - UsageBackfill alone within 300 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <time.h>
#include <unistd.h>

#include "LargeWorkspaceBenchmarkData.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date startupBenchmarkBase = bench::largeWorkspaceBenchmarkBase;

/// A data folder laid out once per process and reused by every benchmark.
using StartupBenchmarkFolder = bench::LargeWorkspaceBenchmarkFolder;

StartupBenchmarkFolder& startupBenchmarkFolder()
{
    static StartupBenchmarkFolder folder("quendral-startup-benchmark", {});
    return folder;
}

AppStore::Environment startupBenchmarkEnvironment()
{
    return {.appFolder = startupBenchmarkFolder().appDirectory,
            .legacyAppFolder = std::nullopt,
            .secureStore = std::make_shared<SingleRecordSecureValueStore>(std::make_shared<VolatileSecureValueStore>(),
                                                                          "benchmark"),
            .now = [] { return startupBenchmarkBase; },
            .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))};
}

/// CPU time of the calling thread: start-up runs wholly on it, and unlike
/// wall time it does not grow with the machine's other load.
double startupBenchmarkThreadCPUSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// Decodes both draft files; returns the thread CPU seconds it took.
double decodeDraftFilesSeconds()
{
    const auto paths = startupBenchmarkFolder().pendingProduction();
    const DraftStorageCoordinator drafts{.draftsFilePath = paths.draftsFilePath,
                                         .publishedDraftsFilePath = paths.publishedDraftsFilePath,
                                         .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
                                         .publishedDraftImagesFolder = paths.publishedDraftImagesFolder};
    const double started = startupBenchmarkThreadCPUSeconds();
    benchmark::DoNotOptimize(drafts.loadSavedDrafts());
    benchmark::DoNotOptimize(drafts.loadPublishedDrafts());
    return startupBenchmarkThreadCPUSeconds() - started;
}

void StartUp(benchmark::State& state)
{
    startupBenchmarkFolder();
    double total = 0;
    double decode = 0;
    for (auto _ : state) {
        const double started = startupBenchmarkThreadCPUSeconds();
        AppStore store(startupBenchmarkEnvironment());
        total += startupBenchmarkThreadCPUSeconds() - started;
        if (store.lastErrorMessage()) state.SkipWithError(store.lastErrorMessage()->c_str());
        benchmark::DoNotOptimize(store.drafts()->savedDrafts().size());
        state.PauseTiming();
        decode += decodeDraftFilesSeconds();
        state.ResumeTiming();
    }
    state.counters["rest_cpu_s"] = (total - decode) / static_cast<double>(state.iterations());
    state.counters["decode_cpu_s"] = decode / static_cast<double>(state.iterations());
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void DecodeDraftFiles(benchmark::State& state)
{
    startupBenchmarkFolder();
    for (auto _ : state) benchmark::DoNotOptimize(decodeDraftFilesSeconds());
}
BENCHMARK(DecodeDraftFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BareJsonParseOfDraftFiles(benchmark::State& state)
{
    const auto paths = startupBenchmarkFolder().pendingProduction();
    for (auto _ : state) {
        for (const fs::path& file : {paths.draftsFilePath, paths.publishedDraftsFilePath}) {
            const std::string text = files::readTextFile(file);
            benchmark::DoNotOptimize(nlohmann::json::parse(std::string_view(text)));
        }
    }
}
BENCHMARK(BareJsonParseOfDraftFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void UsageBackfill(benchmark::State& state)
{
    startupBenchmarkFolder();
    AppStore store(startupBenchmarkEnvironment());
    store.finishLoadingRunUsageReports();
    const std::vector<RunUsageReport> reports = store.runs()->runUsageReports();
    for (auto _ : state) benchmark::DoNotOptimize(store.backfilledRunUsageReportsIfNeeded(reports));
}
BENCHMARK(UsageBackfill)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
