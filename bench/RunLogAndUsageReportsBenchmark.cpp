// The run log under load: 10,000 lines appended from two threads, as a long
// run's workflow and its endpoint closures do. And the usage history of a
// heavy seller: storing one more report rewrites the whole file of 5,000.

#include "QuendralWorkflowCore/RunLifecycle/RunFileLogger.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace quendral;
namespace fs = std::filesystem;

fs::path benchmarkFolder(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("quendral-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void BM_RunLogTenThousandLinesFromTwoThreads(benchmark::State& state)
{
    const fs::path folder = benchmarkFolder("run-log");
    const std::string line = "LLM Usage [Item Identification]: input=1843, output=212, total=2055, cache_read=1024";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(folder / "run.log");
        auto logger = std::make_shared<RunFileLogger>(folder / "run.log");
        state.ResumeTiming();
        const auto writer = [&] {
            for (int index = 0; index < 5000; ++index) logger->append(line);
        };
        std::thread first(writer);
        std::thread second(writer);
        first.join();
        second.join();
        logger->close();
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
    fs::remove_all(folder);
}
BENCHMARK(BM_RunLogTenThousandLinesFromTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<RunUsageReport> usageHistory(int count)
{
    std::vector<RunUsageReport> reports;
    reports.reserve(static_cast<std::size_t>(count));
    const Date base = date::fromUnixSeconds(1'770'000'000);
    for (int index = 0; index < count; ++index) {
        RunUsageReport report;
        report.id = Uuid::random();
        report.presetID = RunPresetID::generalItemIdentification;
        report.usageArea = AIUsageArea::draftBuilder;
        report.workflowName = "Draft Builder";
        report.runTypeID = "build-drafts";
        report.runTypeName = "Build Drafts";
        report.modelName = "gpt-5.6";
        report.startedAt = base + std::chrono::minutes(10 * index);
        report.endedAt = report.startedAt + std::chrono::minutes(8);
        report.billableInputTokens = 40'000 + index;
        report.billableOutputTokens = 4'000;
        report.estimatedCost = Decimal::parse("0.1234");
        report.pricingVersion = "2026-03";
        for (int item = 1; item <= 3; ++item) {
            report.items.emplace_back(report.id, Uuid::random(), item, "Vintage brass desk lamp", 4,
                                      RowRunStatus::success, report.startedAt, report.endedAt, 13'000, 1'300,
                                      Decimal::parse("0.0411"), "2026-03");
        }
        report.itemCount = 3;
        report.succeededItemCount = 3;
        reports.push_back(std::move(report));
    }
    RunUsageReportingCoordinator::sortByReportOrder(reports);
    return reports;
}

void BM_StoreUsageReportIntoFiveThousand(benchmark::State& state)
{
    const fs::path folder = benchmarkFolder("usage-reports");
    const fs::path file = folder / "run-usage-reports.json";
    const std::vector<RunUsageReport> history = usageHistory(static_cast<int>(state.range(0)));
    RunUsageReport latest = usageHistory(1).front();
    latest.endedAt = date::fromUnixSeconds(1'800'000'000);
    RunUsageReportingCoordinator::storeRunUsageReport(history.front(), history, {.fileURL = file});
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunUsageReportingCoordinator::storeRunUsageReport(latest, history, {.fileURL = file}));
    }
    state.SetLabel(std::to_string(fs::file_size(file) / 1024) + " KiB");
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreUsageReportIntoFiveThousand)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
