// The category policy catalog check every Draft Builder run and category
// refresh makes first, over a marketplace with a 20,000-leaf list and its
// current 20,000-policy catalog.
//
// Targets (optimised build):
// - CurrentCatalogCheck: at most 20 ms per check once the store has read the
//   catalog (the store keeps it parsed and reads it again only when the file
//   changes).
// - FirstCheckAfterLaunch and Rebuild are reported for reference: the first
//   check of a fresh store parses the catalog file once; a rebuild resolves
//   and writes every policy.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date policyBenchmarkNow = date::fromUnixSeconds(1'770'000'000);
constexpr int policyBenchmarkLeafCount = 20'000;

/// A data folder holding the US marketplace's leaf list, removed at exit.
struct PolicyBenchmarkFolder {
    fs::path appDirectory;

    PolicyBenchmarkFolder()
    {
        appDirectory = fs::temp_directory_path() / ("quendral-policy-catalog-bench-" + Uuid::random().uuidString());
        fs::create_directories(appDirectory);
    }
    ~PolicyBenchmarkFolder()
    {
        std::error_code ignored;
        fs::remove_all(appDirectory, ignored);
    }
};

PolicyBenchmarkFolder& policyBenchmarkFolder()
{
    // Policies resolved with the shipped library, as the application resolves them.
    static const bool libraryConfigured = [] {
        EbayCategoryPolicyLibrary::configureShared(QUENDRAL_BENCH_RESOURCES_DIR);
        return true;
    }();
    (void)libraryConfigured;
    static PolicyBenchmarkFolder folder;
    return folder;
}

AppStore::Environment policyBenchmarkEnvironment()
{
    return {.appFolder = policyBenchmarkFolder().appDirectory,
            .legacyAppFolder = std::nullopt,
            .secureStore = std::make_shared<SingleRecordSecureValueStore>(std::make_shared<VolatileSecureValueStore>(),
                                                                          "benchmark"),
            .now = [] { return policyBenchmarkNow; },
            .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))};
}

EbayCategoryHierarchySnapshot policyBenchmarkHierarchy(const std::string& version)
{
    static const char* const tops[] = {"Collectibles",
                                       "Toys & Hobbies",
                                       "Clothing, Shoes & Accessories",
                                       "Home & Garden",
                                       "Cell Phones & Accessories",
                                       "Books & Magazines",
                                       "Sporting Goods",
                                       "Jewelry & Watches"};
    EbayCategoryHierarchySnapshot hierarchy{
        .marketplaceID = "EBAY_US", .categoryTreeID = "0", .categoryTreeVersion = version};
    hierarchy.leafCategories.reserve(policyBenchmarkLeafCount);
    for (int i = 0; i < policyBenchmarkLeafCount; ++i) {
        hierarchy.leafCategories.push_back(
            {std::to_string(100'000 + i),
             std::string(tops[i % 8]) + " > Group " + std::to_string(i / 40) + " > Kind " + std::to_string(i)});
    }
    return hierarchy;
}

/// Writes the leaf list and has the store build its policy catalog once.
void writeCurrentPolicyCatalog(AppStore& store)
{
    const auto urls = store.ebayCategoryStorageURLs(std::string("EBAY_US"));
    EbayCategoryHierarchyStorageCoordinator::saveHierarchy(
        policyBenchmarkHierarchy("130"), policyBenchmarkNow,
        {.categoryFile = urls.hierarchy, .metadataFile = urls.hierarchyMetadata});
    store.ensureStoredEbayCategoryPolicyCatalog(std::string("EBAY_US"), policyBenchmarkNow);
}

void CurrentCatalogCheck(benchmark::State& state)
{
    AppStore store(policyBenchmarkEnvironment());
    writeCurrentPolicyCatalog(store);
    store.ensureStoredEbayCategoryPolicyCatalog(std::string("EBAY_US"), policyBenchmarkNow);
    const int loads = store.ebayAccount()->categoryPolicyCatalogLoadCount();
    for (auto _ : state) {
        const int count = store.ensureStoredEbayCategoryPolicyCatalog(std::string("EBAY_US"), policyBenchmarkNow);
        if (count != policyBenchmarkLeafCount) state.SkipWithError("the catalog was not current");
    }
    if (store.ebayAccount()->categoryPolicyCatalogLoadCount() != loads) {
        state.SkipWithError("a current catalog was read again");
    }
}
BENCHMARK(CurrentCatalogCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

void FirstCheckAfterLaunch(benchmark::State& state)
{
    {
        AppStore store(policyBenchmarkEnvironment());
        writeCurrentPolicyCatalog(store);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<AppStore>(policyBenchmarkEnvironment());
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            store->ensureStoredEbayCategoryPolicyCatalog(std::string("EBAY_US"), policyBenchmarkNow));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstCheckAfterLaunch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Rebuild(benchmark::State& state)
{
    AppStore store(policyBenchmarkEnvironment());
    writeCurrentPolicyCatalog(store);
    int version = 131;
    for (auto _ : state) {
        state.PauseTiming();
        const auto urls = store.ebayCategoryStorageURLs(std::string("EBAY_US"));
        EbayCategoryHierarchyStorageCoordinator::saveHierarchy(
            policyBenchmarkHierarchy(std::to_string(version++)), policyBenchmarkNow,
            {.categoryFile = urls.hierarchy, .metadataFile = urls.hierarchyMetadata});
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            store.ensureStoredEbayCategoryPolicyCatalog(std::string("EBAY_US"), policyBenchmarkNow));
    }
}
BENCHMARK(Rebuild)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
