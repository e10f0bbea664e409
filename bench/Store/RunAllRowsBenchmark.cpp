// A 2,000-row Fast ID run through the real store and the real Fast ID
// workflow, with an instant in-process row in place of the provider and eBay
// calls: what is left is the store's own share of a run, most of it on the
// UI thread (the progress hops, each row's status and result, the lock's
// texts, the final result).
//
// Target (optimised build): "ui_ms_per_row", the UI thread's CPU time over
// the whole run divided by the rows, at most 1 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include "../InstantDraftBuilderRun.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunCoordinators.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace {

using namespace quendral;

// The same count fills the photo library, checks the finished results and divides the counter, so
// a change here keeps all three in step.
constexpr int runAllRowsBenchmarkRowCount = 2000;

// Reads the CPU clock of the calling thread, so work on other threads and time spent blocked add
// nothing. A single reading means little: subtract two taken on the same thread. With tv_sec 2 and
// tv_nsec 500,000,000 it returns 2.5.
double runAllRowsBenchmarkThreadCPUSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Built on the first call and reused afterwards. QCoreApplication keeps references to argc and
// argv, so these are static too and declared before it, which makes them outlive it.
QCoreApplication& runAllRowsBenchmarkApplication()
{
    static int argc = 1;
    static char name[] = "QuendralStoreBenchmarks";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

/// A finished Fast ID row as a real one looks: every text a row fills.
FastIdentificationRowCoordinator::Response runAllRowsBenchmarkRow(
    const FastIdentificationRunCoordinator::RowRequest& row)
{
    FastIdentificationRowCoordinator::Response response;
    RowRunResult& result = response.rowResult;
    // Results are later counted by row ID, so each row has to carry its own ID back; a shared one
    // would collapse the entries and fail the count check.
    result.rowID = row.row.id;
    result.status = RowRunStatus::success;
    result.identifiedItem = "Nintendo Switch OLED Console " + std::to_string(row.itemNumber);
    result.ebaySearchTermSuggestion = "Nintendo Switch OLED";
    result.ebayTitleSuggestion = "Nintendo Switch OLED Console White with Dock";
    result.ebayCategoryPath = "Video Games & Consoles > Video Game Consoles";
    result.ebayCategoryID = "139971";
    result.estimatedPriceLow = "230.00";
    result.estimatedPriceHigh = "290.00";
    // The long texts give each result a payload of 2,100 bytes here and in the decision trace, so
    // the cost of carrying results through the store shows up in the measurement.
    result.rawResponse = std::string(1500, 'r');
    result.ebayDecisionTrace = std::string(600, 't');
    response.queueStatus = RowQueueStatus::completed;
    return response;
}

void RunAllRowsFastID(benchmark::State& state)
{
    // The application has to exist before the loop below can process events.
    runAllRowsBenchmarkApplication();
    double uiSeconds = 0;
    for (auto _ : state) {
        // Building the store and its rows stays out of the reported time.
        state.PauseTiming();
        // A random name gives each iteration an empty folder, so no state carries over from the
        // one before.
        const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                             ("quendral-run-benchmark-" + Uuid::random().uuidString());
        AppStore store({.appFolder = folder,
                        .legacyAppFolder = std::nullopt,
                        .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                            std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                        .now = [] { return date::fromUnixSeconds(1'800'000'000); },
                        .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))});
        store.runs()->applyRunConfiguration(RunSessionConfiguration::fastItemIdentification());
        store.photoLibrary()->setRows(bench::onePhotoRows(runAllRowsBenchmarkRowCount));
        RunCoordinators coordinators;
        // Returns a ready execution request built from the run's own preset, start time and
        // logger; the dependencies go unused.
        coordinators.prepareWorkflow = [](const RunSessionWorkflowCoordinator::Request& request,
                                          const RunSessionWorkflowCoordinator::Dependencies&) {
            FastIdentificationWorkflowExecutionRequest execution;
            execution.presetDefinition = request.presetDefinition;
            execution.runStartedAt = request.runStartedAt;
            execution.logger = request.logger;
            execution.llmConfiguration.apiModelName = "gpt-benchmark";
            return RunSessionWorkflowCoordinator::WorkflowExecutionRequest(execution);
        };
        // Here `store` is the dependencies parameter, hiding the outer AppStore. The copy changes
        // only runRow, so the rest of the run goes through the real coordinator with the store's
        // own dependencies.
        coordinators.runFastIdentification = [](const FastIdentificationWorkflowCoordinator::Request& request,
                                                const FastIdentificationWorkflowCoordinator::Dependencies& store,
                                                const FastIdentificationRunCoordinator::ProgressCallbacks& progress) {
            FastIdentificationWorkflowCoordinator::Dependencies dependencies = store;
            dependencies.runDependencies.runRow = runAllRowsBenchmarkRow;
            return FastIdentificationWorkflowCoordinator::run(request, dependencies, progress);
        };
        // Has to come before runAllRows, which would otherwise start without these replacements.
        store.runs()->setRunCoordinators(coordinators);
        state.ResumeTiming();

        const double started = runAllRowsBenchmarkThreadCPUSeconds();
        store.runs()->runAllRows();
        // The run continues after runAllRows returns, and its hops to this thread need the event
        // loop; the loop ends once no operation is active.
        while (store.runs()->activeRunOperationID()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        // Adds up over the iterations, and is read before the check and the folder's removal so
        // that neither counts.
        uiSeconds += runAllRowsBenchmarkThreadCPUSeconds() - started;
        // A run can end without a result for each row, which would make the time per row look too
        // low.
        if (store.photoLibrary()->rowRunResultsByRowID().size() !=
            static_cast<std::size_t>(runAllRowsBenchmarkRowCount)) {
            state.SkipWithError("not every row finished");
        }
        std::filesystem::remove_all(folder);
    }
    // Total seconds become milliseconds per run, then per row: 6 s over 3 iterations is 2,000 ms a
    // run, or 1 ms for each of 2,000 rows.
    state.counters["ui_ms_per_row"] = uiSeconds * 1000.0 / static_cast<double>(state.iterations()) /
                                      runAllRowsBenchmarkRowCount;
}
// The reported time is wall time, unlike the counter, which holds CPU time of this thread.
BENCHMARK(RunAllRowsFastID)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
