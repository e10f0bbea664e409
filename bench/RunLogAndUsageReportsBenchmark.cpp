// The run log under load: 10,000 lines appended from two threads, as a long
// run's workflow and its endpoint closures do. And the usage history of a
// heavy seller: storing one more report into 5,000 written whole, and into
// 10,000 written whole or appended to the journal beside the file.

#include "QuendralWorkflowCore/RunLifecycle/RunFileLogger.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ProcessBytesWritten.h"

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
    // The whole list each time, as every store wrote it before the journal.
    const RunUsageReportingCoordinator::UsageReportsFile whole{.filePath = file, .journalFoldLength = 0};
    RunUsageReportingCoordinator::storeRunUsageReport(history.front(), history, whole);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunUsageReportingCoordinator::storeRunUsageReport(latest, history, whole));
    }
    state.SetLabel(std::to_string(fs::file_size(file) / 1024) + " KiB");
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreUsageReportIntoFiveThousand)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A 50-row run's report stored into a history of 10,000 reports, each run
/// after the one before: written whole, as before the journal (0), or
/// appended to the journal (1). `bytes_per_report` is what the store handed
/// to the system to write, per report; the journal's folds come every
/// quarter of the file's length and are not among these runs.
void BM_StoreRunReportIntoTenThousand(benchmark::State& state)
{
    const bool journal = state.range(0) == 1;
    const fs::path folder = benchmarkFolder(journal ? "usage-journal" : "usage-whole");
    const fs::path file = folder / "run-usage-reports.json";
    std::vector<RunUsageReport> stored = usageHistory(10'000);
    RunUsageReportingCoordinator::writeRunUsageReports(stored, file);
    RunUsageReport run = usageHistory(1).front();
    for (int item = 4; item <= 50; ++item) {
        run.items.emplace_back(run.id, Uuid::random(), item, "Vintage brass desk lamp", 4, RowRunStatus::success,
                               run.startedAt, run.endedAt, 13'000, 1'300, Decimal::parse("0.0411"), "2026-03");
    }
    run.itemCount = 50;
    run.succeededItemCount = 50;
    const RunUsageReportingCoordinator::UsageReportsFile target{
        .filePath = file, .journalFoldLength = journal ? std::nullopt : std::optional<std::uintmax_t>(0)};
    int index = 0;
    double written = 0;
    for (auto _ : state) {
        run.id = Uuid::random();
        run.endedAt = date::fromUnixSeconds(1'800'000'000 + ++index);
        const double before = bench::processBytesWritten();
        stored = RunUsageReportingCoordinator::storeRunUsageReport(run, stored, target);
        written += bench::processBytesWritten() - before;
    }
    state.counters["bytes_per_report"] = written / static_cast<double>(state.iterations());
    state.SetLabel(std::to_string(fs::file_size(file) / 1024) + " KiB file");
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreRunReportIntoTenThousand)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
