#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace C = EbayCategoryFieldCatalogStorageCoordinator;
using test_support::ScratchFolder;

EbayCategoryFieldCatalogEntry fieldCatalogEntry(std::string id, int aspects, Date synced)
{
    EbayCategoryFieldCatalogEntry entry;
    entry.categoryID = id;
    entry.categoryPath = "Toys \\ " + id;
    entry.categoryTreeID = "0";
    entry.syncedAt = synced;
    for (int i = 0; i < aspects; ++i) entry.fieldMetadata.push_back({.fieldName = "Field " + std::to_string(i)});
    return entry;
}

TEST(EbayCategoryFieldCatalogStorageCoordinatorTest, SavedCatalogsReadBackWithTheirSummary)
{
    ScratchFolder folder;
    const auto file = folder / "ebay-us-category-fields.json";
    const auto summaryFile = folder / "ebay-us-category-fields.meta.json";
    const Date synced = *date::parseIso8601("2026-03-01T10:00:00Z");
    EbayCategoryFieldCatalogSnapshot catalog{"EBAY_US", "0", synced, {}};
    catalog.categoriesByCategoryID["1"] = fieldCatalogEntry("1", 5, synced);
    catalog.categoriesByCategoryID["2"] = fieldCatalogEntry("2", 7, synced);
    C::saveCatalog(catalog, file, summaryFile);

    EXPECT_EQ(C::loadCatalog(file, summaryFile, "EBAY_US"), catalog);
    const auto summary = C::loadMetadata(summaryFile);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->cachedCategoryCount, 2);
    EXPECT_EQ(summary->cachedFieldCount, 12);
    EXPECT_TRUE(files::readTextFile(file).find("\"2026-03-01T10:00:00Z\"") != std::string::npos);

    // A catalog of another marketplace is returned as it stands.
    EXPECT_EQ(C::loadCatalog(file, summaryFile, "EBAY_GB").marketplaceID, "EBAY_US");
    // An empty catalog keeps an empty object of entries.
    C::saveCatalog(C::emptyCatalog("0", "EBAY_US"), file, summaryFile);
    EXPECT_EQ(parseJson(files::readTextFile(file)).at("categoriesByCategoryID"), Json::object());
    EXPECT_EQ(C::loadCatalog(file, summaryFile, "EBAY_US"), C::emptyCatalog("0", "EBAY_US"));
}

TEST(EbayCategoryFieldCatalogStorageCoordinatorTest, UnreadableCatalogsLoadAsEmptyOnes)
{
    ScratchFolder folder;
    const auto file = folder / "fields.json";
    const auto summaryFile = folder / "fields.meta.json";
    auto empty = C::loadCatalog(file, summaryFile, "nonsense");
    EXPECT_EQ(empty.marketplaceID, EbayMarketplace::defaultMarketplace().id);
    EXPECT_EQ(empty.categoryTreeID, "");
    EXPECT_EQ(empty.syncedAt, C::distantPast());
    EXPECT_EQ(date::iso8601(C::distantPast()), "0001-01-01T00:00:00Z");
    EXPECT_TRUE(empty.categoriesByCategoryID.empty());

    files::writeAtomically(summaryFile,
                           R"({"marketplaceID":"ebay_gb ","categoryTreeID":"3","syncedAt":"2026-03-01T10:00:00Z",)"
                           R"("cachedCategoryCount":0,"cachedFieldCount":0})");
    empty = C::loadCatalog(file, summaryFile, "EBAY_US");
    EXPECT_EQ(empty.marketplaceID, "EBAY_GB");
    EXPECT_EQ(empty.categoryTreeID, "3");

    for (
        std::string_view damaged :
        {"{not json",
         R"({"marketplaceID":"EBAY_US","categoryTreeID":"0","syncedAt":"2026-03-01T10:00:00.250Z","categoriesByCategoryID":{}})"}) {
        files::writeAtomically(file, damaged);
        EXPECT_TRUE(C::loadCatalog(file, summaryFile, "EBAY_US").categoriesByCategoryID.empty()) << damaged;
        EXPECT_EQ(C::loadCatalog(file, summaryFile, "EBAY_US").categoryTreeID, "3") << damaged;
    }
    files::writeAtomically(
        summaryFile,
        R"({"marketplaceID":"EBAY_US","categoryTreeID":"3","syncedAt":"2026-03-01T10:00:00Z","cachedCategoryCount":0})");
    EXPECT_EQ(C::loadMetadata(summaryFile), std::nullopt) << "a summary without its field count is unreadable";
}

TEST(EbayCategoryFieldCatalogStorageCoordinatorTest, AnEntryIsCurrentOnItsOwnDayForItsOwnTree)
{
    const Date lateEvening = *date::parseIso8601("2026-03-01T23:59:00Z");
    auto entry = fieldCatalogEntry("1", 0, lateEvening);
    const auto current = [&entry](std::string tree, Date asOf) {
        return C::isEntryCurrent(entry, {.expectedCategoryTreeID = std::move(tree), .asOf = asOf, .timeZoneID = "UTC"});
    };
    EXPECT_TRUE(current("0", *date::parseIso8601("2026-03-01T00:00:00Z")));
    EXPECT_FALSE(current("0", *date::parseIso8601("2026-03-02T00:01:00Z")));
    EXPECT_TRUE(current(" 0 ", lateEvening));
    EXPECT_FALSE(current("1", lateEvening));
    EXPECT_TRUE(current("  ", lateEvening));
    entry.categoryTreeID = "";
    EXPECT_FALSE(current("0", lateEvening));
}

} // namespace
} // namespace quendral
