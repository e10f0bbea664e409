// The AI Usage workspace over the real store and main view, with 5,000
// stored reports of 20 items each (and one of 500 items):
//
// - FilterChange: one choice in a filter menu: the filter state changes, the
//   history proxy filters the prepared facts of every report, and the bar's
//   texts (count, latest entry, menu values) are read again. Each iteration
//   is the UI thread's whole work.
// - RibbonLookup: the report whose items are exactly 250 rows with results,
//   looked up in the item-id sets made once per change of the stored list;
//   the matching report is the last one stored, so every set is compared.
// - OpenLargeReport: "Open" on the 500-item report: the details' texts and
//   the items in item-number order (rows write their texts when drawn).
//
// Targets (optimised build): FilterChange at most 16 ms; RibbonLookup at most
// 1 ms; OpenLargeReport at most 50 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "BenchmarkAppStore.h"
#include "QuendralMornex/AIUsage/AIUsageWorkspace.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/AIUsage/RunUsageRibbonRules.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date aiUsageBenchmarkNow = date::fromUnixSeconds(1'770'000'000);
constexpr int aiUsageBenchmarkReportCount = 5'000;

RunUsageReport aiUsageBenchmarkReport(int index, int itemCount)
{
    static const char* const actions[] = {"identify-items", "build-drafts", "change-category", "fill-blank-specifics",
                                          "test-api-key"};
    static const AIUsageArea areas[] = {AIUsageArea::fastID, AIUsageArea::draftBuilder, AIUsageArea::savedDrafts,
                                        AIUsageArea::activeListings, AIUsageArea::profile};
    RunUsageReport report;
    report.id = Uuid::random();
    report.runTypeID = actions[index % 5];
    report.usageArea = areas[index % 5];
    report.provider = allLLMProviders[static_cast<std::size_t>(index % 4)];
    report.modelName = "model-" + std::to_string(index % 7);
    report.endedAt = aiUsageBenchmarkNow - std::chrono::hours(index);
    report.startedAt = report.endedAt - std::chrono::minutes(4);
    for (int item = 0; item < itemCount; ++item) {
        RunUsageItemSummary summary;
        summary.runID = report.id;
        summary.itemID = Uuid::random();
        summary.itemNumber = itemCount - item;
        summary.itemName = "Item " + std::to_string(item);
        summary.billableInputTokens = 1200;
        summary.cacheReadInputTokens = 300;
        summary.billableOutputTokens = 150;
        summary.estimatedCost = Decimal::parse("0.0031");
        report.items.push_back(summary);
    }
    report.itemCount = itemCount;
    report.billableInputTokens = 1200LL * itemCount;
    report.billableOutputTokens = 150LL * itemCount;
    report.estimatedCost = Decimal::parse("0.062");
    return report;
}

/// The store on a scratch folder with the reports, and the main view; made once per process.
struct AIUsageBenchmarkWorkspace {
    fs::path root = fs::temp_directory_path() / ("quendral-ai-usage-benchmark-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;
    std::unique_ptr<ContentView> view;

    AIUsageBenchmarkWorkspace()
    {
        store = bench::makeBenchmarkAppStore(root, [] { return aiUsageBenchmarkNow; });
        std::vector<RunUsageReport> reports;
        reports.reserve(aiUsageBenchmarkReportCount + 1);
        reports.push_back(aiUsageBenchmarkReport(0, 500));
        for (int i = 1; i <= aiUsageBenchmarkReportCount; ++i) reports.push_back(aiUsageBenchmarkReport(i, 20));
        view = std::make_unique<ContentView>(*store);
        store->runs()->setRunUsageReports(std::move(reports));
        view->setMainScreenMode(MainScreenMode::runUsage);
    }
    ~AIUsageBenchmarkWorkspace()
    {
        view.reset();
        store.reset();
        fs::remove_all(root);
    }
};

AIUsageBenchmarkWorkspace& aiUsageBenchmarkWorkspace()
{
    static AIUsageBenchmarkWorkspace workspace;
    return workspace;
}

void FilterChange(benchmark::State& state)
{
    AIUsageWorkspace& workspace = *aiUsageBenchmarkWorkspace().view->aiUsage();
    int step = 0;
    qsizetype textLength = 0;
    for (auto _ : state) {
        switch (step++ % 4) {
        case 0: workspace.chooseProviderFilter(1); break;
        case 1: workspace.chooseDateFilter(2); break;
        case 2: workspace.chooseAreaFilter(2); break;
        default: workspace.resetFilters(); break;
        }
        textLength += workspace.entryCountText().size() + workspace.latestEntryText().size() +
                      workspace.actionValue().size() + workspace.providerValue().size();
    }
    benchmark::DoNotOptimize(textLength);
    state.counters["listed"] = workspace.reports()->count();
}
BENCHMARK(FilterChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void RibbonLookup(benchmark::State& state)
{
    std::vector<RunUsageReport> reports;
    reports.reserve(aiUsageBenchmarkReportCount);
    for (int i = 0; i < aiUsageBenchmarkReportCount - 1; ++i) reports.push_back(aiUsageBenchmarkReport(i, 20));
    // Decoys of the same size first, the match last.
    for (int i = 0; i < 20; ++i) reports[static_cast<std::size_t>(i)] = aiUsageBenchmarkReport(i, 250);
    reports.push_back(aiUsageBenchmarkReport(aiUsageBenchmarkReportCount, 250));
    std::vector<Uuid> rows;
    for (const RunUsageItemSummary& item : reports.back().items) rows.push_back(item.itemID);
    const RunUsageRibbonRules::ReportItemSets sets(reports);
    for (auto _ : state) benchmark::DoNotOptimize(sets.matchingReportPosition(rows));
}
BENCHMARK(RibbonLookup)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenLargeReport(benchmark::State& state)
{
    AIUsageWorkspace& workspace = *aiUsageBenchmarkWorkspace().view->aiUsage();
    workspace.resetFilters();
    for (auto _ : state) {
        workspace.openReport(0);
        benchmark::DoNotOptimize(workspace.detail()->items()->rowCount());
        state.PauseTiming();
        workspace.showAllEntries();
        state.ResumeTiming();
    }
    state.counters["items"] = 500;
}
BENCHMARK(OpenLargeReport)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
