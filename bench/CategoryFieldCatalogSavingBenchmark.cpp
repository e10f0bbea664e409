// A category refresh late in a long run: the row's category is fetched from
// eBay, written into a field catalog that already holds 2,000 categories and
// saved as JSON. The catalog is handed to the stage by reference, so the cost
// is the entry write and the save, not copies of the catalog. Budget: 250 ms.

#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderCategoryFieldRequirementsCoordinator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"

namespace {

using namespace quendral;
namespace Requirements = DraftBuilderCategoryFieldRequirementsCoordinator;

EbayCategoryFieldCatalogEntry benchmarkCatalogEntry(int index)
{
    EbayCategoryFieldCatalogEntry entry;
    entry.categoryID = std::to_string(10'000 + index);
    entry.categoryPath = "Collectibles > Category " + std::to_string(index);
    entry.categoryTreeID = "0";
    entry.syncedAt = date::fromUnixSeconds(1'770'000'000);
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

/// `saves` false: the stage alone, with a save that writes nothing.
void runCategoryRefreshBenchmark(benchmark::State& state, bool saves)
{
    const int count = static_cast<int>(state.range(0));
    EbayCategoryFieldCatalogSnapshot catalog{.marketplaceID = "EBAY_US", .categoryTreeID = "0"};
    for (int i = 0; i < count; ++i) {
        auto entry = benchmarkCatalogEntry(i);
        catalog.categoriesByCategoryID.emplace(entry.categoryID, std::move(entry));
    }
    const auto folder = std::filesystem::temp_directory_path() / "quendral-catalog-bench";
    std::filesystem::create_directories(folder);
    const auto path = folder / "EBAY_US.json";

    const EbayCategoryFieldCatalogEntry fetched = benchmarkCatalogEntry(count);
    Requirements::Dependencies dependencies;
    dependencies.now = [] { return date::now(); };
    dependencies.isCurrentFieldCache = [](const EbayCategoryFieldCatalogEntry&, const std::string&, Date) {
        return false;
    };
    dependencies.fieldRequirementsFromEntry = [](const EbayCategoryFieldCatalogEntry&) {
        return EbayCategoryFieldRequirements{};
    };
    dependencies.fetchFieldRequirements = [&fetched](const std::string&, const std::string&,
                                                     const Requirements::EbayConfiguration&) {
        return EbayCategoryFieldRequirements{fetched.requiredFieldNames, fetched.recommendedFieldNames,
                                             fetched.optionalFieldNames, fetched.fieldMetadata};
    };
    dependencies.fetchConditionRequirements = [&fetched](const std::string&, const Requirements::EbayConfiguration&) {
        return EbayCategoryConditionRequirements{.itemConditionRequired = true,
                                                 .conditions = fetched.conditionMetadata};
    };
    dependencies.applyConditionPolicy = [](const EbayCategoryFieldRequirements& requirements, std::optional<bool>,
                                           const std::vector<EbayCategoryConditionMetadata>&) { return requirements; };
    dependencies.updateCategoryFieldCatalog = [](EbayCategoryFieldCatalogSnapshot& target,
                                                 const Requirements::CategoryFieldCatalogUpdate& update) {
        target.syncedAt = update.date;
        auto& entry = target.categoriesByCategoryID[update.categoryID];
        entry.categoryID = update.categoryID;
        entry.categoryPath = update.categoryPath;
        entry.categoryTreeID = update.categoryTreeID;
        entry.syncedAt = update.date;
        entry.requiredFieldNames = update.requirements.requiredFieldNames;
        entry.recommendedFieldNames = update.requirements.recommendedFieldNames;
        entry.optionalFieldNames = update.requirements.optionalFieldNames;
        entry.fieldMetadata = update.requirements.fieldMetadata;
        entry.itemConditionRequired = update.itemConditionRequired;
        entry.conditionMetadata = update.conditionMetadata;
    };
    dependencies.saveCategoryFieldCatalog = [&path, saves](const EbayCategoryFieldCatalogSnapshot& snapshot) {
        if (saves) files::writeAtomically(path, prettySorted(Json(snapshot)));
    };

    const Requirements::CategoryContext context{.categoryPath = fetched.categoryPath, .categoryID = fetched.categoryID};
    const Requirements::EbayConfiguration ebay{
        .marketplaceID = "EBAY_US", .hasEbayCredentials = true, .storedEbayCategoryTreeID = "0"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Requirements::resolve(context, ebay, catalog, dependencies));
    }
    std::filesystem::remove_all(folder);
}
void BM_CategoryRefreshSavesLargeCatalog(benchmark::State& state) { runCategoryRefreshBenchmark(state, true); }
BENCHMARK(BM_CategoryRefreshSavesLargeCatalog)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CategoryRefreshWithoutSave(benchmark::State& state) { runCategoryRefreshBenchmark(state, false); }
BENCHMARK(BM_CategoryRefreshWithoutSave)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
