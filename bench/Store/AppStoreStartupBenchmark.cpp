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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <time.h>
#include <unistd.h>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "SavedDraftBenchmarkData.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date startupBenchmarkBase = date::fromUnixSeconds(1'770'000'000);

RowRunResult startupBenchmarkRunResult(Date at)
{
    return RowRunResult::make({.rowID = Uuid::random(),
                               .runTypeID = "general-item-identification",
                               .runTypeName = "Draft Builder",
                               .identifiedItem = "Brass desk lamp",
                               .rawResponse = std::string(1200, 'r'),
                               .runAt = at,
                               .imageCount = 6},
                              {.ebayMedianPrice = "24.5"});
}

/// A data folder laid out once per process and reused by every benchmark.
struct StartupBenchmarkFolder {
    fs::path root = fs::temp_directory_path() / ("quendral-startup-benchmark-" + std::to_string(::getpid()));
    fs::path appDirectory = root / "Quendral Mornex";

    StartupBenchmarkFolder()
    {
        fs::remove_all(root);
        const SellerWorkspaceStorageCoordinator storage(appDirectory / "seller-workspaces");
        const auto paths = storage.pendingWorkspacePaths(EbayEnvironment::production);
        storage.ensureDirectories(paths);

        const DraftStorageCoordinator drafts{
            .draftsFileURL = paths.draftsFileURL,
            .publishedDraftsFileURL = paths.publishedDraftsFileURL,
            .draftImagesDirectoryURL = paths.draftImagesDirectoryURL,
            .publishedDraftImagesDirectoryURL = paths.publishedDraftImagesDirectoryURL};
        std::vector<SavedListingDraft> saved;
        for (int i = 0; i < 5000; ++i) {
            const Date created = startupBenchmarkBase + std::chrono::minutes(i);
            SavedListingDraft draft(Uuid::random(), Uuid::random(), "Draft Builder", created, std::nullopt,
                                    "Brass desk lamp", "24.99", bench::savedDraftBenchmarkSnapshot(i),
                                    bench::savedDraftBenchmarkImages(), std::nullopt, {},
                                    startupBenchmarkRunResult(created));
            for (int v = 0; v < 8; ++v) {
                draft.versionHistory.push_back({Uuid::random(), created + std::chrono::hours(v),
                                                bench::savedDraftBenchmarkSnapshot(i + v),
                                                bench::savedDraftBenchmarkImages(), std::nullopt});
            }
            saved.push_back(std::move(draft));
        }
        drafts.saveSavedDrafts(saved);
        std::vector<PublishedDraftRecord> published;
        for (int i = 0; i < 2000; ++i) {
            PublishedDraftRecord record;
            record.id = Uuid::random();
            record.sourceDraftID = Uuid::random();
            record.sourceRowID = Uuid::random();
            record.sourceRunTypeName = "Draft Builder";
            record.originalDraftCreatedAt = startupBenchmarkBase;
            record.lastPublishedAt = startupBenchmarkBase + std::chrono::minutes(i);
            record.identifiedItem = "Brass desk lamp";
            record.suggestedPrice = "24.99";
            record.editorSnapshot = bench::savedDraftBenchmarkSnapshot(i);
            record.images = bench::savedDraftBenchmarkImages();
            record.runResult = startupBenchmarkRunResult(record.lastPublishedAt);
            published.push_back(std::move(record));
        }
        drafts.savePublishedDrafts(published);

        EbaySellerListingsSnapshot listings = EbaySellerListingsSnapshot::empty(EbayEnvironment::production);
        listings.syncedAt = startupBenchmarkBase;
        for (int i = 0; i < 20000; ++i) {
            EbaySellerActiveListing listing;
            listing.listingID = std::to_string(110'000'000'000 + i);
            listing.title = "Vintage Brass Desk Lamp No. " + std::to_string(i);
            listing.sku = "LAMP-" + std::to_string(i);
            listing.currentPrice = "24.99";
            listing.currency = "USD";
            listing.quantityAvailable = 1;
            listing.startTime = startupBenchmarkBase;
            listing.viewItemURL = Url::parse("https://www.ebay.com/itm/" + listing.listingID);
            listing.lastSeenAt = startupBenchmarkBase;
            listings.activeListings.push_back(std::move(listing));
        }
        EbaySnapshotStore({.sellerListingsFileURL = paths.sellerListingsFileURL}, {})
            .saveSellerListings(listings, EbayEnvironment::production);

        fs::create_directories(appDirectory / "logs");
        fs::create_directories(appDirectory / "metadata");
        std::string log;
        for (int line = 0; log.size() < 200'000; ++line) {
            log += "2026-03-14 09:15:02 Eastern Daylight Time | Group " + std::to_string(line % 40) +
                   " | CALL SUCCESS [ebay.browse] GET https://api.ebay.com/buy/browse/v1/item_summary/search 200\n";
            if (line % 50 == 0) {
                log += "LLM Token Summary [Group " + std::to_string(line / 50 + 1) +
                       " | Total]: input=1200 output=300 total=1500\n";
            }
        }
        log += "LLM Token Summary [Run | Total]: input=48000 output=12000 total=60000\n";
        std::vector<RunUsageReport> reports;
        for (int i = 0; i < 1000; ++i) {
            RunUsageReport report;
            report.id = Uuid::random();
            report.presetID = RunPresetID::generalItemIdentification;
            report.startedAt = startupBenchmarkBase + std::chrono::hours(i);
            report.endedAt = report.startedAt + std::chrono::minutes(20);
            for (int item = 1; item <= 20; ++item) {
                RunUsageItemSummary summary;
                summary.itemNumber = item;
                summary.itemName = "Item " + std::to_string(item);
                report.items.push_back(summary);
            }
            files::writeAtomically(
                appDirectory / "logs" / RunSessionOperationCoordinator::runLogFileName(report.startedAt), log);
            reports.push_back(std::move(report));
        }
        RunUsageReportingCoordinator::writeRunUsageReports(reports,
                                                           appDirectory / "metadata" / "run-usage-reports.json");
    }
    ~StartupBenchmarkFolder() { fs::remove_all(root); }

    SellerWorkspaceStorageCoordinator::WorkspacePaths pendingProduction() const
    {
        return SellerWorkspaceStorageCoordinator(appDirectory / "seller-workspaces")
            .pendingWorkspacePaths(EbayEnvironment::production);
    }
};

StartupBenchmarkFolder& startupBenchmarkFolder()
{
    static StartupBenchmarkFolder folder;
    return folder;
}

AppStore::Environment startupBenchmarkEnvironment()
{
    return {.appDirectoryURL = startupBenchmarkFolder().appDirectory,
            .legacyAppDirectoryURL = std::nullopt,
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
    const DraftStorageCoordinator drafts{.draftsFileURL = paths.draftsFileURL,
                                         .publishedDraftsFileURL = paths.publishedDraftsFileURL,
                                         .draftImagesDirectoryURL = paths.draftImagesDirectoryURL,
                                         .publishedDraftImagesDirectoryURL = paths.publishedDraftImagesDirectoryURL};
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
        for (const fs::path& file : {paths.draftsFileURL, paths.publishedDraftsFileURL}) {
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
    const std::vector<RunUsageReport> reports = store.runs()->runUsageReports();
    for (auto _ : state) benchmark::DoNotOptimize(store.backfilledRunUsageReportsIfNeeded(reports));
}
BENCHMARK(UsageBackfill)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
