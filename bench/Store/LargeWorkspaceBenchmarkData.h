#pragma once
// A large seller's data folder, laid out once per process: 5,000 saved drafts
// (or as many as asked) with 8 versions each, 2,000 published drafts, a
// 20,000-listing snapshot, usage reports (with run logs when asked) and, when
// asked, a category file of 20,000 leaves. A folder laid out at a root of the
// caller's choosing is kept and reused by the next process that asks for the
// same one.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "SavedDraftBenchmarkData.h"

namespace quendral::bench {

inline const Date largeWorkspaceBenchmarkBase = date::fromUnixSeconds(1'770'000'000);

inline RowRunResult largeWorkspaceBenchmarkRunResult(Date at)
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

struct LargeWorkspaceBenchmarkFolder {
    struct Options {
        int usageReports = 1000;
        /// Each usage report's run log is about this long; 0 writes none.
        std::size_t runLogBytes = 200'000;
        /// Leaves of the US category file; 0 writes none.
        int categoryLeaves = 0;
        int savedDrafts = 5000;
        /// Where the folder lies; empty: a folder of this process's own in
        /// the temporary folder, removed when it goes. A folder given here
        /// stays, and one already laid out with the same options is reused.
        std::filesystem::path root;
    };

    std::filesystem::path root;
    std::filesystem::path appDirectory;
    bool removeWhenDone = true;

    LargeWorkspaceBenchmarkFolder(const std::string& name, const Options& options)
        : root(options.root.empty() ? std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))
                                    : options.root),
          appDirectory(root / "Quendral Mornex"),
          removeWhenDone(options.root.empty())
    {
        namespace fs = std::filesystem;
        const fs::path laidOut =
            root / ("laid-out-" + std::to_string(options.savedDrafts) + "-" + std::to_string(options.usageReports) +
                    "-" + std::to_string(options.runLogBytes) + "-" + std::to_string(options.categoryLeaves));
        if (!removeWhenDone && fs::exists(laidOut)) return;
        fs::remove_all(root);
        const SellerWorkspaceStorageCoordinator storage(appDirectory / "seller-workspaces");
        const auto paths = storage.pendingWorkspacePaths(EbayEnvironment::production);
        storage.ensureDirectories(paths);

        const DraftStorageCoordinator drafts{.draftsFilePath = paths.draftsFilePath,
                                             .publishedDraftsFilePath = paths.publishedDraftsFilePath,
                                             .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
                                             .publishedDraftImagesFolder = paths.publishedDraftImagesFolder};
        {
            // Written a draft at a time, as the store writes the file, so
            // that even 20,000 drafts never sit in memory at once.
            std::ofstream file(paths.draftsFilePath, std::ios::binary | std::ios::trunc);
            file << (options.savedDrafts > 0 ? "[\n" : "[");
            for (int i = 0; i < options.savedDrafts; ++i) {
                const Date created = largeWorkspaceBenchmarkBase + std::chrono::minutes(i);
                SavedListingDraft draft(Uuid::random(), Uuid::random(), "Draft Builder", created, std::nullopt,
                                        "Brass desk lamp", "24.99", savedDraftBenchmarkSnapshot(i),
                                        savedDraftBenchmarkImages(), std::nullopt, {},
                                        largeWorkspaceBenchmarkRunResult(created));
                for (int v = 0; v < 8; ++v) {
                    draft.versionHistory.push_back({Uuid::random(), created + std::chrono::hours(v),
                                                    savedDraftBenchmarkSnapshot(i + v), savedDraftBenchmarkImages(),
                                                    std::nullopt});
                }
                file << DraftStorageCoordinator::encodedSavedDraftFileElement(draft)
                     << (i + 1 < options.savedDrafts ? ",\n" : "\n");
            }
            file << "]";
            if (!file.flush()) throw FileError(paths.draftsFilePath, "could not be written");
        }
        std::vector<PublishedDraftRecord> published;
        for (int i = 0; i < 2000; ++i) {
            PublishedDraftRecord record;
            record.id = Uuid::random();
            record.sourceDraftID = Uuid::random();
            record.sourceRowID = Uuid::random();
            record.sourceRunTypeName = "Draft Builder";
            record.originalDraftCreatedAt = largeWorkspaceBenchmarkBase;
            record.lastPublishedAt = largeWorkspaceBenchmarkBase + std::chrono::minutes(i);
            record.identifiedItem = "Brass desk lamp";
            record.suggestedPrice = "24.99";
            record.editorSnapshot = savedDraftBenchmarkSnapshot(i);
            record.images = savedDraftBenchmarkImages();
            record.runResult = largeWorkspaceBenchmarkRunResult(record.lastPublishedAt);
            published.push_back(std::move(record));
        }
        drafts.savePublishedDrafts(published);

        EbaySellerListingsSnapshot listings = EbaySellerListingsSnapshot::empty(EbayEnvironment::production);
        listings.syncedAt = largeWorkspaceBenchmarkBase;
        for (int i = 0; i < 20000; ++i) {
            EbaySellerActiveListing listing;
            listing.listingID = std::to_string(110'000'000'000 + i);
            listing.title = "Vintage Brass Desk Lamp No. " + std::to_string(i);
            listing.sku = "LAMP-" + std::to_string(i);
            listing.currentPrice = "24.99";
            listing.currency = "USD";
            listing.quantityAvailable = 1;
            listing.startTime = largeWorkspaceBenchmarkBase;
            listing.viewItemURL = Url::parse("https://www.ebay.com/itm/" + listing.listingID);
            listing.lastSeenAt = largeWorkspaceBenchmarkBase;
            listings.activeListings.push_back(std::move(listing));
        }
        EbaySnapshotStore({.sellerListingsFilePath = paths.sellerListingsFilePath}, {})
            .saveSellerListings(listings, EbayEnvironment::production);

        fs::create_directories(appDirectory / "logs");
        fs::create_directories(appDirectory / "metadata");
        std::string log;
        for (int line = 0; log.size() < options.runLogBytes; ++line) {
            log += "2026-03-14 09:15:02 Eastern Daylight Time | Group " + std::to_string(line % 40) +
                   " | CALL SUCCESS [ebay.browse] GET https://api.ebay.com/buy/browse/v1/item_summary/search 200\n";
            if (line % 50 == 0) {
                log += "LLM Token Summary [Group " + std::to_string(line / 50 + 1) +
                       " | Total]: input=1200 output=300 total=1500\n";
            }
        }
        if (!log.empty()) log += "LLM Token Summary [Run | Total]: input=48000 output=12000 total=60000\n";
        std::vector<RunUsageReport> reports;
        for (int i = 0; i < options.usageReports; ++i) {
            RunUsageReport report;
            report.id = Uuid::random();
            report.presetID = RunPresetID::generalItemIdentification;
            report.startedAt = largeWorkspaceBenchmarkBase + std::chrono::hours(i);
            report.endedAt = report.startedAt + std::chrono::minutes(20);
            for (int item = 1; item <= 20; ++item) {
                RunUsageItemSummary summary;
                summary.itemNumber = item;
                summary.itemName = "Item " + std::to_string(item);
                report.items.push_back(summary);
            }
            if (!log.empty()) {
                files::writeAtomically(
                    appDirectory / "logs" / RunSessionOperationCoordinator::runLogFileName(report.startedAt), log);
            }
            reports.push_back(std::move(report));
        }
        RunUsageReportingCoordinator::writeRunUsageReports(reports,
                                                           appDirectory / "metadata" / "run-usage-reports.json");

        if (options.categoryLeaves > 0) {
            EbayCategoryHierarchySnapshot hierarchy{"EBAY_US", "0", "130", {}};
            for (int i = 0; i < options.categoryLeaves; ++i) {
                hierarchy.leafCategories.push_back(
                    {std::to_string(100'000 + i),
                     "Top Level Category " + std::to_string(i / 500) + " > Branch Of Related Goods & Supplies " +
                         std::to_string(i / 20) + " > Leaf Of Assorted Collectible Things " + std::to_string(i)});
            }
            files::writeAtomically(
                appDirectory / "metadata" / "ebay-us-category-paths.txt",
                EbayCategoryHierarchyStorageCoordinator::makeHierarchyText(hierarchy, largeWorkspaceBenchmarkBase));
        }
        if (!removeWhenDone) files::writeAtomically(laidOut, std::string_view("done\n"));
    }
    ~LargeWorkspaceBenchmarkFolder()
    {
        if (removeWhenDone) std::filesystem::remove_all(root);
    }
    LargeWorkspaceBenchmarkFolder(const LargeWorkspaceBenchmarkFolder&) = delete;
    LargeWorkspaceBenchmarkFolder& operator=(const LargeWorkspaceBenchmarkFolder&) = delete;

    SellerWorkspaceStorageCoordinator::WorkspacePaths pendingProduction() const
    {
        return SellerWorkspaceStorageCoordinator(appDirectory / "seller-workspaces")
            .pendingWorkspacePaths(EbayEnvironment::production);
    }
};

} // namespace quendral::bench
