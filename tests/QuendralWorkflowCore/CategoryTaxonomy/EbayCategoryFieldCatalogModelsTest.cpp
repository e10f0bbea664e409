#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

Json minimalEntryJson()
{
    return Json{
        {"categoryID", "7"}, {"categoryPath", "A \\ B"}, {"categoryTreeID", "0"}, {"syncedAt", "2026-01-02T03:04:05Z"}};
}

TEST(EbayCategoryFieldCatalogModelsTest, EntriesReadOlderAndSparseFilesAndRoundTrip)
{
    const auto entry = minimalEntryJson().get<EbayCategoryFieldCatalogEntry>();
    EXPECT_EQ(entry.categoryID, "7");
    EXPECT_TRUE(entry.requiredFieldNames.empty());
    EXPECT_TRUE(entry.fieldMetadata.empty());
    EXPECT_EQ(entry.itemConditionRequired, std::nullopt);
    EXPECT_TRUE(entry.conditionMetadata.empty());

    Json withNull = minimalEntryJson();
    withNull["requiredFieldNames"] = nullptr;
    EXPECT_TRUE(withNull.get<EbayCategoryFieldCatalogEntry>().requiredFieldNames.empty());
    Json wrongType = minimalEntryJson();
    wrongType["requiredFieldNames"] = "Brand";
    EXPECT_THROW(wrongType.get<EbayCategoryFieldCatalogEntry>(), JsonReadError);
    Json noDate = minimalEntryJson();
    noDate.erase("syncedAt");
    EXPECT_THROW(noDate.get<EbayCategoryFieldCatalogEntry>(), JsonReadError);

    const Json written = entry;
    EXPECT_FALSE(written.contains("itemConditionRequired"));
    EXPECT_TRUE(written.at("conditionMetadata").is_array());
    EXPECT_EQ(written.get<EbayCategoryFieldCatalogEntry>(), entry);
}

TEST(EbayCategoryFieldCatalogModelsTest, CatalogAndSummaryRequireEveryKey)
{
    EbayCategoryFieldCatalogSnapshot catalog{"EBAY_US", "0", date::fromUnixSeconds(1'800'000'000), {}};
    const Json empty = catalog;
    EXPECT_TRUE(empty.at("categoriesByCategoryID").is_object());
    EXPECT_EQ(empty.get<EbayCategoryFieldCatalogSnapshot>(), catalog);
    catalog.categoriesByCategoryID["7"] = minimalEntryJson().get<EbayCategoryFieldCatalogEntry>();
    catalog.categoriesByCategoryID["7"].itemConditionRequired = true;
    EXPECT_EQ(Json(catalog).get<EbayCategoryFieldCatalogSnapshot>(), catalog);

    const EbayCategoryFieldCatalogMetadata summary{"EBAY_US", "0", date::fromUnixSeconds(1'800'000'000), 1, 12};
    EXPECT_EQ(Json(summary).get<EbayCategoryFieldCatalogMetadata>(), summary);
    Json partial = summary;
    partial.erase("cachedFieldCount");
    EXPECT_THROW(partial.get<EbayCategoryFieldCatalogMetadata>(), JsonReadError);
}

} // namespace
} // namespace quendral
