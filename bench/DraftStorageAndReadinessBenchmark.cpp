// Saved drafts at scale: the readiness of a workspace of 5,000 saved drafts
// (half published with business policies, half legacy Trading shipping with
// two international rows), and loading and saving its "saved-drafts.json"
// with 8 versions per draft (about 360 MB). Peak memory is the process's
// resident high-water mark during the operation (reset before each run).

#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;
namespace PublishKey = EbayDraftPublishFieldKey;

// Generates a workspace of drafts and measures readiness evaluation, saving and loading on it.
// Even drafts use business policies and odd ones legacy shipping, and their field values are
// chosen to agree with the account, shipping catalog and category metadata kept in a small
// in-memory store. Readiness evaluation reaches that store only through callbacks, so no lookup
// leaves the process. The two file benchmarks share a temporary folder type and read CPU time and
// peak memory from the system around the timed loop. There the order matters: build the data,
// reset the peak, take the starting values, run, then read the results.
const Date benchmarkBase = date::fromUnixSeconds(1'770'000'000);

// The index varies title, SKU, price and category, while the flag alone decides the publish mode
// and the extra shipping fields. Callers must therefore pass the same flag for every version of a
// draft.
ListingEditorSnapshot benchmarkSnapshot(int index, bool legacy)
{
    ListingEditorSnapshot s;
    s.publishStructureMode = legacy ? EbayDraftPublishStructureMode::legacyTrading
                                    : EbayDraftPublishStructureMode::businessPolicies;
    s.title = "Vintage Brass Desk Lamp with Green Glass Shade No. " + std::to_string(index);
    s.sku = "LAMP-" + std::to_string(index);
    // Mixes two number styles so that price parsing meets both: a comma for thousands at indexes
    // 0, 3, 6 and so on, and a decimal comma at the rest.
    s.listPrice = index % 3 == 0 ? "1,249.50" : "24,99";
    s.categoryPath = "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps";
    // The same 40 ids that BenchmarkStore fills with metadata. Change the base or the 40 in one
    // place only and lookups start to return null.
    s.categoryID = std::to_string(112581 + index % 40);
    s.condition = "Used";
    s.conditionDescription = "Light wear to the base, shade without chips or cracks. Works as it should.";
    s.identifierType = "UPC";
    s.identifierValue = "012345678905";
    std::string description;
    // The sentence has 81 characters, so 30 rounds give 2,430; the loop checks the size only
    // between sentences.
    while (description.size() < 2400) {
        description += "A solid brass desk lamp with its original green glass shade, rewired and tested. ";
    }
    s.description = description;
    s.requiredFieldNames = {"Brand", "Type", "Style"};
    s.recommendedFieldNames = {"Color",          "Material", "Room",         "Shade Color",
                               "Shade Material", "Features", "Power Source", "Number of Lights",
                               "Finish",         "Theme"};
    s.optionalFieldNames = {"Country/Region of Manufacture",
                            "Bulb Type",
                            "Wattage",
                            "Voltage",
                            "Mounting",
                            "Item Height",
                            "Item Width",
                            "Item Length",
                            "Assembly Required",
                            "Custom Bundle"};
    // Generic values come first because some are replaced below. Color, Room and Finish keep
    // theirs, and exactly these three texts are listed as allowed in the category metadata.
    for (const auto& name : s.recommendedFieldNames) s.fieldValuesByName[name] = "Value for " + name;
    for (const auto& name : s.optionalFieldNames) s.fieldValuesByName[name] = "Value for " + name;
    s.fieldValuesByName["Brand"] = "Acme";
    s.fieldValuesByName["Type"] = "Desk Lamp";
    s.fieldValuesByName["Style"] = "Banker";
    // Overwrites "Value for Material", which is not among the allowed values. Set before the loop
    // above, it would be lost again.
    s.fieldValuesByName["Material"] = "Brass";
    s.fieldValuesByName[std::string(PublishKey::allowOffers)] = "true";
    s.fieldValuesByName[std::string(PublishKey::offerMinimumAmount)] = "15";
    // A path of names from parent to child, matching the store categories "Lighting" and "Desk
    // Lamps" in BenchmarkStore.
    s.fieldValuesByName[std::string(PublishKey::storeCategoryID)] = "Lighting > Desk Lamps";
    if (legacy) {
        // The temporary map lives until the loop ends, because it is the range being iterated. The
        // cost is again written with a decimal comma, unlike the "8.95" in the shipping details.
        for (const auto& [key, value] :
             std::map<std::string_view, std::string>{{PublishKey::legacyLocationName, "Brooklyn"},
                                                     {PublishKey::legacyPostalCode, "11201"},
                                                     {PublishKey::legacyCountry, "US"},
                                                     {PublishKey::legacyDispatchTimeMax, "2"},
                                                     {PublishKey::legacyShippingServiceCode, "USPSPriority"},
                                                     {PublishKey::legacyShippingCost, "8,95"},
                                                     {PublishKey::legacyReturnsAccepted, "true"},
                                                     {PublishKey::legacyReturnWindow, "Days_30"},
                                                     {PublishKey::legacyReturnShippingCostPayer, "Buyer"}})
            s.fieldValuesByName[std::string(key)] = value;
    }
    return s;
}

TradingShippingDetailsSnapshot benchmarkShipping()
{
    TradingShippingDetailsSnapshot details;
    details.shippingType = "Flat";
    details.shipToLocations = {"CA", "GB", "Europe"};
    details.excludeShipToLocations = {"PO Box"};
    TradingShippingServiceEntry domestic;
    domestic.serviceCode = "USPSPriority";
    domestic.cost = "8.95";
    details.domesticServices = {domestic};
    // One row per destination, so a legacy draft has two international services beside its
    // domestic one. Both service codes are present in the catalog of BenchmarkStore.
    for (const char* destination : {"CA", "GB"}) {
        TradingShippingServiceEntry international;
        international.serviceCode = "USPSPriorityMailInternational";
        international.cost = "24.50";
        international.shipToLocations = {destination};
        details.internationalServices.push_back(international);
    }
    return details;
}

std::vector<SavedDraftImage> benchmarkImages(int count)
{
    std::vector<SavedDraftImage> images;
    for (int i = 0; i < count; ++i) {
        // The last argument steps through quarter turns and starts over: six images get 0, 90,
        // 180, 270, 0 and 90.
        images.emplace_back(Uuid::random(), "IMG_" + std::to_string(1000 + i) + ".HEIC",
                            Uuid::random().uuidString() + ".jpg", (i % 4) * 90);
    }
    return images;
}

// With 8 versions each draft carries nine snapshots, so 5,000 drafts hold 45,000 of them, about
// 109 MB of description text, and 270,000 image records. With 0 versions only the current state is
// built.
std::vector<SavedListingDraft> benchmarkDrafts(int count, int versions)
{
    std::vector<SavedListingDraft> drafts;
    drafts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const bool legacy = i % 2 == 1;
        const Date created = benchmarkBase + std::chrono::minutes(i);
        RowRunResult runResult = RowRunResult::make({.rowID = Uuid::random(),
                                                     .runTypeID = "general-item-identification",
                                                     .runTypeName = "General Item Identification",
                                                     .identifiedItem = "Brass desk lamp",
                                                     .rawResponse = std::string(1200, 'r'),
                                                     .runAt = created,
                                                     .imageCount = 6},
                                                    {.ebayMedianPrice = "24.5"});
        // Empty for business-policy drafts. The same value goes into the draft and each of its
        // versions, so shipping details and publish mode agree throughout the history.
        const auto shipping = legacy ? std::optional(benchmarkShipping()) : std::nullopt;
        SavedListingDraft draft(Uuid::random(), runResult.rowID, "General Item Identification", created, std::nullopt,
                                "Brass desk lamp", "24.99", benchmarkSnapshot(i, legacy), benchmarkImages(6), shipping,
                                {}, runResult);
        for (int v = 0; v < versions; ++v) {
            // The flag comes from the draft, not from i + v. Otherwise every second version would
            // switch mode while keeping the draft's shipping. For draft 0, version 3 has title
            // number 3 and the price "1,249.50".
            draft.versionHistory.push_back({Uuid::random(), created + std::chrono::hours(v),
                                            benchmarkSnapshot(i + v, legacy), benchmarkImages(6), shipping});
        }
        drafts.push_back(std::move(draft));
    }
    return drafts;
}

EbayShippingServiceSummary benchmarkService(std::string code, bool international)
{
    EbayShippingServiceSummary service;
    service.serviceCode = std::move(code);
    // Copied from the member, since the parameter has already been moved from and no longer holds
    // a usable code.
    service.description = service.serviceCode;
    service.serviceTypes = {"Flat", "Calculated"};
    service.isInternational = international;
    service.isValidForSellingFlow = true;
    return service;
}

/// The store's cached lookups: one account, one catalog, metadata per category.
struct BenchmarkStore {
    // Shared pointers to const data let the callbacks hand out a snapshot by copying a pointer, so
    // the timed loop does not pay for copying accounts or catalogs.
    std::shared_ptr<const EbayAccountDataSnapshot> account;
    std::shared_ptr<const EbayShippingServiceCatalogSnapshot> catalog;
    std::map<std::string, std::shared_ptr<const DraftCategoryEditMetadata>> categories;

    BenchmarkStore()
    {
        EbayAccountDataSnapshot a;
        a.identity.registrationMarketplaceID = "EBAY_US";
        a.sellerProfileOptedIn = true;
        a.policies.fulfillmentPolicies = {{.policyID = "F1", .name = "Ground"}};
        a.policies.paymentPolicies = {{.policyID = "P1", .name = "Payments"}};
        a.policies.returnPolicies = {{.policyID = "R1", .name = "Returns"}};
        a.inventoryLocations = {
            {.merchantLocationKey = "WH1", .name = "Warehouse", .postalCode = "10001", .country = "US"}};
        // The parent ids form the tree: "Desk Lamps" points to category 1, which gives the path
        // "Lighting > Desk Lamps" that the snapshots use.
        a.storeCategories = {{.categoryID = "1", .name = "Lighting"},
                             {.categoryID = "2", .name = "Desk Lamps", .parentCategoryID = "1"},
                             {.categoryID = "3", .name = "Floor Lamps", .parentCategoryID = "1"}};
        account = std::make_shared<EbayAccountDataSnapshot>(a);

        EbayShippingServiceCatalogSnapshot c;
        c.marketplaceID = "EBAY_US";
        // Filler that gives a search through the catalog some length: 40 codes no draft uses,
        // every fourth international. The two codes the drafts do use follow at the end, making 42
        // in all.
        for (int i = 0; i < 40; ++i)
            c.services.push_back(benchmarkService("USPSService" + std::to_string(i), i % 4 == 0));
        c.services.push_back(benchmarkService("USPSPriority", false));
        c.services.push_back(benchmarkService("USPSPriorityMailInternational", true));
        catalog = std::make_shared<EbayShippingServiceCatalogSnapshot>(c);

        for (int i = 0; i < 40; ++i) {
            DraftCategoryEditMetadata m;
            m.requiredFieldNames = {"Brand", "Type", "Style"};
            for (const char* name : {"Type", "Style", "Material", "Color", "Room", "Finish"}) {
                EbayCategoryAspectMetadata aspect;
                aspect.fieldName = name;
                aspect.aspectMode = "SELECTION_ONLY";
                // One list serves all six fields. It contains the value each of them has in the
                // generated snapshots, for example "Banker" for Style and "Brass" for Material.
                aspect.allowedValues = {"Desk Lamp",      "Banker",           "Brass", "Value for Color",
                                        "Value for Room", "Value for Finish", "Other"};
                // Keyed by the normalized name, not the display name, so any lookup has to
                // normalize the same way.
                m.fieldMetadataByNormalizedName[normalizedListingFieldKey(name)] = aspect;
            }
            m.conditionMetadata = {{.conditionID = "1000", .conditionDescription = "New"},
                                   {.conditionID = "3000", .conditionDescription = "Used"}};
            categories[std::to_string(112581 + i)] = std::make_shared<DraftCategoryEditMetadata>(m);
        }
    }

    // The lookups capture this store by pointer, so it must outlive the returned struct. The
    // environment argument is ignored: every environment sees the same account and catalog.
    DraftReadinessEvaluator::Dependencies dependencies() const
    {
        DraftReadinessEvaluator::Dependencies d;
        // An unknown id gives a null pointer rather than an exception. The generated drafts never
        // reach that case, as their 40 ids are all in the map.
        d.categoryMetadataForID = [this](const std::string& id) -> std::shared_ptr<const DraftCategoryEditMetadata> {
            const auto found = categories.find(id);
            return found == categories.end() ? nullptr : found->second;
        };
        // Does nothing, so no condition is rejected through this callback and its cost is not part
        // of the measurement.
        d.validateConditionSelection = [](const ListingEditorSnapshot&, const DraftCategoryEditMetadata&) {};
        d.cachedAccountData = [this](EbayEnvironment) { return account; };
        d.cachedShippingServiceCatalog = [this](EbayEnvironment) { return catalog; };
        // Returns the text unchanged without searching the policies, and the location callback
        // below does the same. The time therefore leaves out resolving names to ids.
        d.resolvedPolicyID = [](const std::string& value, const std::vector<EbayPolicySummary>&) { return value; };
        d.resolvedInventoryLocationKey = [](const std::string& value,
                                            const std::vector<EbayInventoryLocationSummary>&) { return value; };
        return d;
    }
};

void BM_ReadinessOfSavedDrafts(benchmark::State& state)
{
    // Built without versions, because the evaluation is given only the current snapshot, images
    // and shipping details.
    const auto drafts = benchmarkDrafts(static_cast<int>(state.range(0)), 0);
    const BenchmarkStore store;
    const auto dependencies = store.dependencies();
    std::size_t issues = 0;
    for (auto _ : state) {
        // One iteration covers the whole workspace, so the reported time divided by the number of
        // drafts is the cost of one evaluation.
        for (const auto& draft : drafts) {
            const auto readiness = DraftReadinessEvaluator::evaluate(
                {.snapshot = draft.editorSnapshot,
                 .images = draft.images,
                 .legacyShippingDetails = draft.legacyShippingDetails},
                dependencies);
            issues += readiness.issues.size();
        }
    }
    benchmark::DoNotOptimize(issues);
    // The sum runs over all iterations, so it is divided by iterations times drafts. The result
    // does not depend on how often the library repeats the loop.
    state.counters["issues per draft"] = static_cast<double>(issues) /
                                         static_cast<double>(state.iterations() * drafts.size());
}
BENCHMARK(BM_ReadinessOfSavedDrafts)->Arg(5000)->Unit(benchmark::kMillisecond);

long peakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The line looks like "VmHWM:   123456 kB". Cutting the six characters of the label leaves
        // blanks, which stol skips, and the number, where it stops before the unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    // Zero means that the status file or the line was not available, as on systems without /proc.
    return 0;
}

// Writing 5 to this Linux file sets the high-water mark back to the current resident size. The
// temporary stream is flushed and closed at the end of the statement, so the reset has happened on
// return. If the file cannot be opened, nothing is reported and the old peak stays.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// CPU seconds of every thread of the process: the file operations spread
/// their records over the cores, so one thread's time would undercount.
double processCPUSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Joins whole seconds and microseconds: 2 s and 500,000 µs give 2.5. User and system time are
    // added, so time the kernel spends on file work counts too.
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct DraftFileBenchmarkFolder {
    // Named by process id, so two processes running at once do not share files. Within one process
    // only one such object may exist at a time, as a second would use the same folder and remove
    // it.
    fs::path folder = fs::temp_directory_path() / ("quendral-bench-drafts-" + std::to_string(::getpid()));
    DraftStorageCoordinator storage{folder / "saved-drafts.json", folder / "published-drafts.json", folder / "images",
                                    folder / "published-images"};
    DraftFileBenchmarkFolder() { fs::create_directories(folder); }
    ~DraftFileBenchmarkFolder() { fs::remove_all(folder); }
};

void BM_SaveSavedDraftsFile(benchmark::State& state)
{
    DraftFileBenchmarkFolder files;
    auto drafts = benchmarkDrafts(static_cast<int>(state.range(0)), 8);
    // Called after the drafts are built, so memory used only while building them does not count
    // towards the peak.
    resetPeakResident();
    // Read straight after the reset, this is the resident size with the records in memory. The
    // later peak includes it, so the extra memory needed for saving is the difference between the
    // two counters.
    const long before = peakResidentKilobytes();
    const double cpuBefore = processCPUSeconds();
    for (auto _ : state) files.storage.saveSavedDrafts(drafts);
    // Average per run. With several threads it can exceed the elapsed time: four cores busy for
    // one second give 4.
    const double cpu = (processCPUSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    const auto bytes = static_cast<std::int64_t>(fs::file_size(files.storage.draftsFilePath));
    state.counters["all threads CPU s"] = cpu;
    state.counters["MB per CPU s"] = static_cast<double>(bytes) / 1e6 / cpu;
    // The library divides this total by the measured time, so it must cover all runs: two runs on
    // a 360 MB file count as 720 MB.
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["file MB"] = static_cast<double>(bytes) / 1e6;
    // The kernel reports units of 1,024 bytes, so this counter is in binary megabytes, while the
    // file sizes use 1e6 bytes.
    state.counters["peak RSS MB"] = static_cast<double>(peakResidentKilobytes()) / 1024.0;
    state.counters["records MB (RSS before)"] = static_cast<double>(before) / 1024.0;
}
// The argument is the number of drafts. Real time is used because the work spreads over threads,
// and the default CPU time would cover only the main one.
BENCHMARK(BM_SaveSavedDraftsFile)->Arg(1000)->Arg(5000)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LoadSavedDraftsFile(benchmark::State& state)
{
    DraftFileBenchmarkFolder files;
    {
        // The inner scope destroys the drafts once the file is written, so the load does not run
        // with a second full set of records alive.
        const auto drafts = benchmarkDrafts(static_cast<int>(state.range(0)), 8);
        files.storage.saveSavedDrafts(drafts);
    }
    const auto bytes = static_cast<std::int64_t>(fs::file_size(files.storage.draftsFilePath));
    resetPeakResident();
    std::size_t loaded = 0;
    const double cpuBefore = processCPUSeconds();
    // Each loaded vector is a temporary that is gone before the next run starts, so the peak
    // reflects one loaded workspace, not two. Summing the sizes keeps the result in use.
    for (auto _ : state) loaded += files.storage.loadSavedDrafts().size();
    const double cpu = (processCPUSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["all threads CPU s"] = cpu;
    state.counters["MB per CPU s"] = static_cast<double>(bytes) / 1e6 / cpu;
    benchmark::DoNotOptimize(loaded);
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["file MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak RSS MB"] = static_cast<double>(peakResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_LoadSavedDraftsFile)->Arg(1000)->Arg(5000)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
