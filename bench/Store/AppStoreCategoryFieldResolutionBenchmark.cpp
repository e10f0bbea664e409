// A category's field resolution answered from a current entry of a stored
// 2,000-category field catalog, beside a 20,000-leaf category list: the whole
// store job (its start on a worker, the hop for the store's settings, the
// catalog and tree id reads, the answer delivered on the UI thread). The
// catalog is parsed on the first resolution and kept while its files stay
// unchanged; "first_ms" reports that first one.
//
// Target (optimised build): at most 5 ms per resolution.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

// Times how long the store takes to resolve one category's fields from files on disk. A temporary
// folder receives a leaf list and a field catalog, each with its metadata, and then a store opens
// on that folder. Each resolution is a job whose answer comes back through the Qt event loop, so
// the benchmark pumps events until it arrives. The saved metadata, the entries and the store's
// clock share this one instant, so the entries have no age when they are looked up.
const Date resolutionBenchmarkNow = date::fromUnixSeconds(1'770'000'000);

EbayCategoryFieldCatalogEntry resolutionBenchmarkEntry(int index)
{
    EbayCategoryFieldCatalogEntry entry;
    entry.categoryID = std::to_string(10'000 + index);
    entry.categoryPath = "Collectibles > Category " + std::to_string(index);
    entry.categoryTreeID = "0";
    entry.syncedAt = resolutionBenchmarkNow;
    // Fields 0 to 2 are required, 3 to 6 recommended and 7 to 11 optional, which gives 3, 4 and 5
    // names. The metadata uses only two usages, so fields 7 to 11 carry RECOMMENDED there while
    // their names go to the optional list.
    for (int field = 0; field < 12; ++field) {
        const std::string name = "Aspect " + std::to_string(field);
        (field < 3   ? entry.requiredFieldNames
         : field < 7 ? entry.recommendedFieldNames
                     : entry.optionalFieldNames)
            .push_back(name);
        entry.fieldMetadata.push_back(EbayCategoryAspectMetadata{
            .fieldName = name,
            .aspectUsage = field < 3 ? "REQUIRED" : "RECOMMENDED",
            .aspectMode = "SELECTION_ONLY",
            .allowedValues = {"Value A", "Value B", "Value C", "Value D"},
        });
    }
    entry.itemConditionRequired = true;
    entry.conditionMetadata = {{.conditionID = "1000", .conditionDescription = "New"},
                               {.conditionID = "3000", .conditionDescription = "Used"}};
    return entry;
}

/// A data folder with the US catalog files, laid out once per process.
struct ResolutionBenchmarkFolder {
    // The three paths build on one another in declaration order, so root must stay first and
    // metadata last.
    fs::path root = fs::temp_directory_path() / ("quendral-field-resolution-benchmark-" + std::to_string(::getpid()));
    fs::path appDirectory = root / "Quendral Mornex";
    fs::path metadata = appDirectory / "metadata";

    ResolutionBenchmarkFolder()
    {
        fs::remove_all(root);
        fs::create_directories(metadata);
        std::string leaves = "# marketplace: EBAY_US\n# category_tree_id: 0\n";
        // Leaf 12345 gets id 112345 and group 123, as each group holds 100 leaves. These ids,
        // 100000 to 119999, share none with the catalog's 10000 to 11999.
        for (int i = 0; i < 20'000; ++i) {
            leaves += std::to_string(100'000 + i) + "\tCollectibles > Group " + std::to_string(i / 100) + " > Leaf " +
                      std::to_string(i) + "\n";
        }
        files::writeAtomically(metadata / "ebay-us-category-paths.txt", leaves);
        EbayCategoryHierarchyStorageCoordinator::saveMetadata({.marketplaceID = "EBAY_US",
                                                               .categoryTreeID = "0",
                                                               .categoryTreeVersion = "130",
                                                               .syncedAt = resolutionBenchmarkNow,
                                                               .leafCategoryCount = 20'000},
                                                              metadata / "ebay-us-category-paths.meta.json");
        EbayCategoryFieldCatalogSnapshot catalog{
            .marketplaceID = "EBAY_US", .categoryTreeID = "0", .syncedAt = resolutionBenchmarkNow};
        for (int i = 0; i < 2'000; ++i) {
            auto entry = resolutionBenchmarkEntry(i);
            catalog.categoriesByCategoryID.emplace(entry.categoryID, std::move(entry));
        }
        EbayCategoryFieldCatalogStorageCoordinator::saveCatalog(catalog, metadata / "ebay-us-category-fields.json",
                                                                metadata / "ebay-us-category-fields.meta.json");
    }
    ~ResolutionBenchmarkFolder() { fs::remove_all(root); }
};

void FieldResolutionFromCurrentEntry(benchmark::State& state)
{
    // Qt refers to argc and argv for as long as the application object exists, so they are static.
    static int argc = 1;
    static char name[] = "QuendralStoreBenchmarks";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance()) application = std::make_unique<QCoreApplication>(argc, argv);

    // Declared before the store and after the application, so the store is destroyed first, then
    // the files, then the application. Each call of this function lays out new files and a new
    // store, so first_ms is measured afresh.
    const ResolutionBenchmarkFolder folder;
    AppStore store({.appFolder = folder.appDirectory,
                    .legacyAppFolder = std::nullopt,
                    .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                        std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                    .now = [] { return resolutionBenchmarkNow; },
                    .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))});
    // Runs one job to its end and returns its answer, or nothing when it fails: the failure
    // handler drops the exception, answer stays empty, and the wait ends once no job is pending.
    // The success handler writes to a local by reference, so the wait must not be left while the
    // job can still deliver.
    const auto resolveOnce = [&store](const std::string& categoryID) {
        std::optional<DraftCategoryFieldResolution> answer;
        store.jobs().start(
            [&store, categoryID](const AsyncJobs::Context& context) {
                return store.resolvedDraftCategoryFieldResolution(context, categoryID, "", "EBAY_US");
            },
            [&answer](DraftCategoryFieldResolution value) { answer = std::move(value); }, [](std::exception_ptr) {});
        while (!answer && store.jobs().pendingJobCount() > 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return answer;
    };
    // The first resolution parses the catalog, which the store then keeps
    // until the file changes; it is reported apart.
    const auto started = std::chrono::steady_clock::now();
    resolveOnce("10000");
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    int index = 0;
    for (auto _ : state) {
        // 7 and 2,000 share no factor, so 2,000 rounds visit every category once before one
        // repeats. Index 285 asks for 11995, and index 286 wraps to 10002.
        const auto answer = resolveOnce(std::to_string(10'000 + (index++ * 7) % 2'000));
        // The entry has three required aspects and also requires the item condition; the check
        // expects four names. The break is needed because SkipWithError does not leave the loop.
        if (!answer || answer->requirements.requiredFieldNames.size() != 4) {
            state.SkipWithError("the current entry was not answered");
            break;
        }
    }
}
// Wall time is used because work done on a worker does not show in the main thread's CPU time.
BENCHMARK(FieldResolutionFromCurrentEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
