#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCatalogStorageCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace P = EbayCategoryPolicyCatalogStorageCoordinator;
using test_support::ScratchFolder;

const Date policyGenerated = *date::parseIso8601("2026-02-01T08:00:00Z");
const Date policyEnriched = *date::parseIso8601("2026-02-02T09:30:00Z");

EbayResolvedCategoryPolicy storedPolicy(std::string id, std::string path)
{
    EbayResolvedCategoryPolicy policy;
    policy.schemaVersion = 4;
    policy.marketplaceID = "EBAY_US";
    policy.categoryTreeID = "0";
    policy.categoryID = std::move(id);
    policy.categoryPath = std::move(path);
    policy.templateIDs = {"stale"};
    return policy;
}

EbayCategoryPolicyCatalogSnapshot storedPolicyCatalog()
{
    EbayCategoryPolicyCatalogSnapshot catalog{4, "EBAY_US", "0", "130", policyGenerated, {}};
    catalog.policiesByCategoryID["9355"] = storedPolicy("9355", "Cell Phones \\ Smartphones");
    catalog.policiesByCategoryID["261328"] = storedPolicy("261328", "Toys \\ Dolls");
    return catalog;
}

EbayCategoryFieldCatalogEntry policyFieldEntry(std::string id, std::string path, std::string tree)
{
    EbayCategoryFieldCatalogEntry entry;
    entry.categoryID = id;
    entry.categoryPath = std::move(path);
    entry.categoryTreeID = std::move(tree);
    entry.fieldMetadata = {{.fieldName = "Brand", .aspectUsage = "REQUIRED", .aspectRequired = true},
                           {.fieldName = "Model", .aspectUsage = "RECOMMENDED"}};
    return entry;
}

TEST(EbayCategoryPolicyCatalogStorageCoordinatorTest, CatalogAndReportRoundTripAndDamagedFilesReadAsAbsent)
{
    ScratchFolder folder;
    const auto catalogFile = folder / "ebay-us-category-policies.json";
    const auto reportFile = folder / "ebay-us-category-policy-coverage.json";
    EXPECT_EQ(P::loadCatalog(catalogFile), std::nullopt);

    P::saveCatalog(storedPolicyCatalog(), catalogFile);
    EXPECT_EQ(P::loadCatalog(catalogFile), storedPolicyCatalog());
    EbayCategoryPolicyCoverageReport report;
    report.marketplaceID = "EBAY_US";
    report.generatedAt = policyGenerated;
    report.leafCategoryCount = 2;
    P::saveCoverageReport(report, reportFile);
    EXPECT_EQ(P::loadCoverageReport(reportFile), report);

    files::writeAtomically(catalogFile, "{]");
    EXPECT_EQ(P::loadCatalog(catalogFile), std::nullopt);
    std::string fractional = prettySorted(Json(report));
    fractional.replace(fractional.find("08:00:00Z"), 9, "08:00:00.5Z");
    files::writeAtomically(reportFile, fractional);
    EXPECT_EQ(P::loadCoverageReport(reportFile), std::nullopt);
}

TEST(EbayCategoryPolicyCatalogStorageCoordinatorTest, EnrichmentResolvesOnlyKnownCategoriesOfTheSameTree)
{
    const auto library = EbayCategoryPolicyCoordinator::fallbackLibrary();
    EbayCategoryFieldCatalogSnapshot fields{"EBAY_US", "0", policyEnriched, {}};

    auto enriched = P::enrichedCatalog(
        {.catalog = storedPolicyCatalog(), .fieldCatalog = fields, .library = &library, .generatedAt = policyEnriched});
    auto expected = storedPolicyCatalog();
    expected.generatedAt = policyEnriched;
    EXPECT_EQ(enriched, expected) << "an empty field catalog only moves the time";

    fields.categoriesByCategoryID["1"] = policyFieldEntry("1", "Unknown \\ Leaf", "0");
    fields.categoriesByCategoryID["261328"] = policyFieldEntry("261328", "Toys \\ Dolls", "7");
    EXPECT_EQ(P::enrichedCatalog({.catalog = storedPolicyCatalog(),
                                  .fieldCatalog = fields,
                                  .library = &library,
                                  .generatedAt = policyEnriched}),
              expected)
        << "categories the catalog lacks are not added, and other trees are skipped";

    fields.categoriesByCategoryID["9355"] = policyFieldEntry("9355", "   ", "");
    enriched = P::enrichedCatalog(
        {.catalog = storedPolicyCatalog(), .fieldCatalog = fields, .library = &library, .generatedAt = policyEnriched});
    const auto& phone = enriched.policiesByCategoryID.at("9355");
    const auto entry = fields.categoriesByCategoryID.at("9355");
    EXPECT_EQ(phone,
              EbayCategoryPolicyCoordinator::resolvePolicy(library, {.marketplaceID = "EBAY_US",
                                                                     .categoryTreeID = "0",
                                                                     .categoryID = "9355",
                                                                     .categoryPath = "Cell Phones \\ Smartphones",
                                                                     .fieldMetadata = entry.fieldMetadata}));
    EXPECT_EQ(phone.requiredFieldNames, std::vector<std::string>{"Brand"});
    EXPECT_EQ(enriched.policiesByCategoryID.at("261328"), storedPolicyCatalog().policiesByCategoryID.at("261328"));
    EXPECT_EQ(enriched.categoryTreeVersion, "130");

    // A catalog without a tree id takes entries of any tree.
    auto treeless = storedPolicyCatalog();
    treeless.categoryTreeID = "";
    EXPECT_NE(P::enrichedCatalog(
                  {.catalog = treeless, .fieldCatalog = fields, .library = &library, .generatedAt = policyEnriched})
                  .policiesByCategoryID.at("261328")
                  .templateIDs,
              std::vector<std::string>{"stale"});
}

TEST(EbayCategoryPolicyCatalogStorageCoordinatorTest, WithoutAnyLibraryTheBuiltInOneResolves)
{
    ScratchFolder folder;
    EbayCategoryPolicyLibrary::configureShared(folder / "no-resources", [](const std::string&) {});
    EbayCategoryFieldCatalogSnapshot fields{"EBAY_US", "0", policyEnriched, {}};
    fields.categoriesByCategoryID["9355"] = policyFieldEntry("9355", "Cell Phones \\ Smartphones", "0");
    const auto enriched = P::enrichedCatalog(
        {.catalog = storedPolicyCatalog(), .fieldCatalog = fields, .library = nullptr, .generatedAt = policyEnriched});
    const auto fallback = EbayCategoryPolicyCoordinator::fallbackLibrary();
    const auto entry = fields.categoriesByCategoryID.at("9355");
    EXPECT_EQ(enriched.policiesByCategoryID.at("9355"),
              EbayCategoryPolicyCoordinator::resolvePolicy(fallback, {.marketplaceID = "EBAY_US",
                                                                      .categoryTreeID = "0",
                                                                      .categoryID = "9355",
                                                                      .categoryPath = "Cell Phones \\ Smartphones",
                                                                      .fieldMetadata = entry.fieldMetadata}));
}

} // namespace
} // namespace quendral
