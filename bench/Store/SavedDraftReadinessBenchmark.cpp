// The readiness of 5,000 saved drafts across 40 categories, judged as the
// screens and the publish judge it: through the store's readiness bundle, one
// bundle for the pass, each snapshot stamped with the seller's marketplace.
// The signed-in seller (EBAY_US) uses business policies, has inventory
// locations and a shipping-service catalog; each category asks for 20 item
// specifics with 30 allowed values and three conditions. Warm: the field
// catalog was read and each category's edit metadata memoised by an earlier
// pass, so no pass reads a catalog; "cold_ms" reports the first pass, which
// reads the catalog file once.
//
// Target (optimised build): at most 250 ms per warm pass.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;
namespace Key = EbayDraftPublishFieldKey;

// Both the store's clock and the `syncedAt` of the field catalog, account data and shipping
// catalog, so by that clock the synced data has no age, whatever day the benchmark runs.
const Date readinessBenchmarkNow = date::fromUnixSeconds(1'770'000'000);
// The entries and the drafts both derive their category ID as 20,000 plus an index below this
// count, so each draft's category is in the catalog; 5,000 drafts make 125 per category.
constexpr int readinessCategoryCount = 40;
constexpr int readinessDraftCount = 5'000;
// The limits 4, 10 and 12 in the functions below are written for this count: 4 required, 6
// recommended and 10 optional aspects.
constexpr int readinessAspectCount = 20;
constexpr int readinessAllowedValueCount = 30;

// The catalog and the drafts both take their values from here, because a draft's value has to
// equal an allowed one: aspect 3, value 7 gives "Aspect 3 value 7" in both.
std::string readinessAllowedValue(int aspect, int value)
{
    return "Aspect " + std::to_string(aspect) + " value " + std::to_string(value);
}

EbayCategoryFieldCatalogEntry readinessCategoryEntry(int index)
{
    EbayCategoryFieldCatalogEntry entry;
    entry.categoryID = std::to_string(20'000 + index);
    entry.categoryPath = "Home & Garden > Kitchen > Category " + std::to_string(index);
    entry.categoryTreeID = "0";
    entry.syncedAt = readinessBenchmarkNow;
    for (int aspect = 0; aspect < readinessAspectCount; ++aspect) {
        const std::string name = "Aspect " + std::to_string(aspect);
        (aspect < 4    ? entry.requiredFieldNames
         : aspect < 10 ? entry.recommendedFieldNames
                       : entry.optionalFieldNames)
            .push_back(name);
        // Even aspects are "SELECTION_ONLY", odd ones "FREE_TEXT". Aspect 2 is therefore both
        // required and bound to its list, which `readinessDraft` relies on for its refused value.
        // Aspects 10 to 19 carry "RECOMMENDED" here although they are listed as optional.
        EbayCategoryAspectMetadata metadata{.fieldName = name,
                                            .aspectUsage = aspect < 4 ? "REQUIRED" : "RECOMMENDED",
                                            .aspectMode = aspect % 2 == 0 ? "SELECTION_ONLY" : "FREE_TEXT"};
        for (int value = 0; value < readinessAllowedValueCount; ++value)
            metadata.allowedValues.push_back(readinessAllowedValue(aspect, value));
        entry.fieldMetadata.push_back(std::move(metadata));
    }
    entry.itemConditionRequired = true;
    // The drafts use the descriptions "New" and "Used", so both must stay in this list.
    entry.conditionMetadata = {{.conditionID = "1000", .conditionDescription = "New"},
                               {.conditionID = "1500", .conditionDescription = "New other (see details)"},
                               {.conditionID = "3000", .conditionDescription = "Used"}};
    return entry;
}

/// A data folder with the US leaf list and field catalog, laid out once per process.
struct ReadinessBenchmarkFolder {
    // The three paths are initialised in the order they are declared, each from the one before.
    fs::path root = fs::temp_directory_path() / ("quendral-readiness-benchmark-" + std::to_string(::getpid()));
    fs::path appDirectory = root / "Quendral Mornex";
    fs::path metadata = appDirectory / "metadata";

    ReadinessBenchmarkFolder()
    {
        fs::remove_all(root);
        fs::create_directories(metadata);
        EbayCategoryFieldCatalogSnapshot catalog{
            .marketplaceID = "EBAY_US", .categoryTreeID = "0", .syncedAt = readinessBenchmarkNow};
        for (int i = 0; i < readinessCategoryCount; ++i) {
            auto entry = readinessCategoryEntry(i);
            catalog.categoriesByCategoryID.emplace(entry.categoryID, std::move(entry));
        }
        // Written before the store is made, so the first pass finds the catalog on disk.
        EbayCategoryFieldCatalogStorageCoordinator::saveCatalog(catalog, metadata / "ebay-us-category-fields.json",
                                                                metadata / "ebay-us-category-fields.meta.json");
    }
    ~ReadinessBenchmarkFolder() { fs::remove_all(root); }
};

/// The seller on EBAY_US with business policies, two locations and a shipping catalog.
void signInReadinessSeller(AppStore& store)
{
    // The same ID goes into the registry and the profile's active workspace, and its user ID is
    // repeated in the account's identity; change them together.
    const SellerWorkspaceID id(EbayEnvironment::production, "t8xq2b9tkmn");
    SellerWorkspaceRegistry registry;
    registry.workspaces = {
        SellerWorkspaceSummary(id, "vintage_finds_co", "INDIVIDUAL", "EBAY_US", true, {}, {}, std::nullopt)};
    store.commitSellerWorkspaceChange(registry);
    UserProfile profile = store.profile();
    profile.activeProductionSellerWorkspaceID = id;
    store.setProfile(profile);
    store.rebuildSellerWorkspaceBackings();

    EbayAccountDataSnapshot account;
    account.syncedAt = readinessBenchmarkNow;
    account.identity = {
        .userID = "t8xq2b9tkmn", .username = "vintage_finds_co", .registrationMarketplaceID = "EBAY_US"};
    account.sellerProfileOptedIn = true;
    account.policies.marketplaceID = "EBAY_US";
    // The drafts refer to policies by `index % 6`, so each kind needs all six: IDs "600" to "605"
    // for shipping, "700" to "705" for payment and "800" to "805" for returns.
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        account.policies.fulfillmentPolicies.push_back({.policyID = "60" + n, .name = "Shipping " + n});
        account.policies.paymentPolicies.push_back({.policyID = "70" + n, .name = "Payment " + n});
        account.policies.returnPolicies.push_back({.policyID = "80" + n, .name = "Returns " + n});
    }
    account.inventoryLocations = {
        {.merchantLocationKey = "WH1", .name = "Main Warehouse", .postalCode = "97201", .country = "US"},
        {.merchantLocationKey = "WH2", .name = "Back Room", .postalCode = "97202", .country = "US"}};
    store.ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});

    EbayShippingServiceCatalogSnapshot shipping{
        .marketplaceID = "EBAY_US", .siteID = "0", .syncedAt = readinessBenchmarkNow};
    // No draft names one of these codes; the 120 services only give the catalog its size.
    for (int i = 0; i < 120; ++i) {
        EbayShippingServiceSummary service;
        service.serviceCode = "Service" + std::to_string(i);
        service.serviceTypes = {"Flat", "Calculated"};
        service.isValidForSellingFlow = true;
        shipping.services.push_back(service);
    }
    store.ebayAccount()->setEbayShippingServiceCatalogByEnvironment({{EbayEnvironment::production, shipping}});
}

/// A saved draft of category `index % 40`; every seventh has a value the category refuses.
SavedListingDraft readinessDraft(int index)
{
    // Draft 77, traced: category 20037, price "87.50", condition "Used", a refused "Aspect 2",
    // marketplace "EBAY_GB", policies "Shipping 5", "705" and "Returns 5", location "Back Room
    // [WH2]".
    SavedListingDraft draft;
    draft.id = Uuid::random();
    draft.images = {SavedDraftImage(Uuid::random(), "front.jpg", Uuid::random().uuidString() + ".jpg"),
                    SavedDraftImage(Uuid::random(), "side.jpg", Uuid::random().uuidString() + ".jpg")};
    ListingEditorSnapshot& snapshot = draft.editorSnapshot;
    const int category = index % readinessCategoryCount;
    snapshot.title = "Vintage stoneware bowl number " + std::to_string(index);
    snapshot.description = "Hand-thrown stoneware bowl, no chips or cracks.";
    snapshot.listPrice = std::to_string(10 + index % 90) + ".50";
    snapshot.categoryID = std::to_string(20'000 + category);
    snapshot.categoryPath = "Home & Garden > Kitchen > Category " + std::to_string(category);
    snapshot.condition = index % 3 == 0 ? "New" : "Used";
    for (int aspect = 0; aspect < readinessAspectCount; ++aspect) {
        const std::string name = "Aspect " + std::to_string(aspect);
        (aspect < 4 ? snapshot.requiredFieldNames : snapshot.recommendedFieldNames).push_back(name);
        // The first twelve aspects get a value, which covers the four required ones; 12 to 19 are
        // named but have none. The remainder keeps the value inside the allowed list: draft 29,
        // aspect 3 gives 32 % 30, value 2.
        if (aspect < 12)
            snapshot.fieldValuesByName[name] = readinessAllowedValue(aspect,
                                                                     (index + aspect) % readinessAllowedValueCount);
    }
    // Has to follow the loop, since it replaces the allowed value set there. It applies to 715 of
    // the 5,000 drafts: 0, 7, 14 and so on.
    if (index % 7 == 0) snapshot.fieldValuesByName["Aspect 2"] = "Something else";
    // Every eleventh draft names another marketplace than the seller's, so the seller's stamp has
    // something to replace.
    snapshot.fieldValuesByName[std::string(Key::marketplaceID)] = index % 11 == 0 ? "EBAY_GB" : "EBAY_US";
    // Shipping and return policies are given by name, the payment policy by ID, and the location
    // either by key or as name with key, so the pass meets each of these forms.
    snapshot.fieldValuesByName[std::string(Key::fulfillmentPolicyID)] = "Shipping " + std::to_string(index % 6);
    snapshot.fieldValuesByName[std::string(Key::paymentPolicyID)] = "70" + std::to_string(index % 6);
    snapshot.fieldValuesByName[std::string(Key::returnPolicyID)] = "Returns " + std::to_string(index % 6);
    snapshot.fieldValuesByName[std::string(Key::merchantLocationKey)] = index % 2 == 0 ? "WH1" : "Back Room [WH2]";
    return draft;
}

// With no fixed iteration count, the library may call this function several times with growing
// counts. Each call lays out the folder and makes a new store, so each has its own cold pass.
void SavedDraftReadinessThroughTheStoreBundle(benchmark::State& state)
{
    // Static because `QCoreApplication` keeps referring to `argc` and `argv` for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "QuendralStoreBenchmarks";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    // Only one application object may exist, so one that another benchmark made is used as it is.
    // One made here goes at the end of the call, after the store.
    if (!QCoreApplication::instance()) application = std::make_unique<QCoreApplication>(argc, argv);

    // Declared before the store so that it is destroyed after it: the files stay until the store
    // is gone.
    const ReadinessBenchmarkFolder folder;
    AppStore store({.appFolder = folder.appDirectory,
                    .legacyAppFolder = std::nullopt,
                    .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                        std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                    .now = [] { return readinessBenchmarkNow; },
                    .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))});
    signInReadinessSeller(store);
    std::vector<SavedListingDraft> drafts;
    drafts.reserve(readinessDraftCount);
    for (int i = 0; i < readinessDraftCount; ++i) drafts.push_back(readinessDraft(i));

    // The bundle is fetched once per pass and shared by all 5,000 drafts; its cost is part of the
    // measured time. A draft counts as ready only when it has no issues at all.
    const auto pass = [&store, &drafts] {
        const DraftReadinessEvaluator::Dependencies bundle = store.draftReadinessEvaluatorDependencies();
        std::size_t ready = 0;
        for (const SavedListingDraft& draft : drafts) {
            const auto readiness = store.sellerMarketplaceListingReadiness(
                {.snapshot = draft.editorSnapshot,
                 .images = draft.images,
                 .legacyShippingDetails = draft.legacyShippingDetails},
                bundle);
            if (readiness.issues.empty()) ++ready;
        }
        return ready;
    };
    const auto started = std::chrono::steady_clock::now();
    // Runs before the timed loop, so reading the catalog counts towards "cold_ms" and not towards
    // the benchmark's time.
    const std::size_t readyCold = pass();
    state.counters["cold_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    state.counters["ready_drafts"] = static_cast<double>(readyCold);
    for (auto _ : state) {
        const std::size_t ready = pass();
        // The cold pass's count is the reference. `SkipWithError` does not leave the loop by
        // itself, hence the `break`.
        if (ready != readyCold) {
            state.SkipWithError("a warm pass judged the drafts differently");
            break;
        }
        // Keeps the optimiser from dropping the result as unused.
        benchmark::DoNotOptimize(ready);
    }
}
BENCHMARK(SavedDraftReadinessThroughTheStoreBundle)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
