#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderCategoryFieldRequirementsCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

namespace Requirements = DraftBuilderCategoryFieldRequirementsCoordinator;
using Lines = std::vector<std::string>;

const std::string tokenPath = "/identity/v1/oauth2/token";
const std::string aspectsPath = "/commerce/taxonomy/v1/category_tree/{categoryTreeId}/"
                                "get_item_aspects_for_category";
const std::string conditionPath = "/sell/metadata/v1/marketplace/{marketplaceId}/get_item_condition_policies";

struct FakeCatalogStore {
    bool entryIsCurrent = false;
    std::string aspectsError;
    std::string conditionError;
    std::string saveError;
    EbayCategoryFieldRequirements fetched{.requiredFieldNames = {"Brand"}, .recommendedFieldNames = {"Color"}};
    EbayCategoryConditionRequirements policy{.itemConditionRequired = true,
                                             .conditions = {{.conditionID = "1000", .conditionDescription = "New"}}};

    int aspectFetches = 0;
    int conditionFetches = 0;
    int saves = 0;
    std::vector<Requirements::CategoryFieldCatalogUpdate> updates;
    Lines log;
    Lines debugLog;
    Lines endpoints;
};

Requirements::Dependencies fakeRequirementDependencies(FakeCatalogStore& store)
{
    Requirements::Dependencies d;
    d.isCurrentFieldCache = [&store](const EbayCategoryFieldCatalogEntry&, const std::string&, Date) {
        return store.entryIsCurrent;
    };
    d.fieldRequirementsFromEntry = [](const EbayCategoryFieldCatalogEntry& entry) {
        return EbayCategoryFieldRequirements{.requiredFieldNames = entry.requiredFieldNames,
                                             .recommendedFieldNames = entry.recommendedFieldNames,
                                             .optionalFieldNames = entry.optionalFieldNames,
                                             .fieldMetadata = entry.fieldMetadata};
    };
    d.fetchFieldRequirements = [&store](const std::string& id, const std::string&,
                                        const Requirements::EbayConfiguration&) {
        ++store.aspectFetches;
        if (id != "9355") throw std::logic_error("category id not trimmed: " + id);
        if (!store.aspectsError.empty()) throw std::runtime_error(store.aspectsError);
        return store.fetched;
    };
    d.fetchConditionRequirements = [&store](const std::string&, const Requirements::EbayConfiguration&) {
        ++store.conditionFetches;
        if (!store.conditionError.empty()) throw std::runtime_error(store.conditionError);
        return store.policy;
    };
    d.applyConditionPolicy = [](const EbayCategoryFieldRequirements& requirements, std::optional<bool> required,
                                const std::vector<EbayCategoryConditionMetadata>&) {
        auto adjusted = requirements;
        if (required.value_or(false)) adjusted.requiredFieldNames.push_back("Condition");
        return adjusted;
    };
    d.updateCategoryFieldCatalog = [&store](EbayCategoryFieldCatalogSnapshot& catalog,
                                            const Requirements::CategoryFieldCatalogUpdate& update) {
        store.updates.push_back(update);
        catalog.categoriesByCategoryID[update.categoryID] = EbayCategoryFieldCatalogEntry{
            .categoryID = update.categoryID,
            .categoryPath = update.categoryPath,
            .categoryTreeID = update.categoryTreeID,
            .syncedAt = update.date,
            .requiredFieldNames = update.requirements.requiredFieldNames,
            .itemConditionRequired = update.itemConditionRequired,
            .conditionMetadata = update.conditionMetadata};
    };
    d.saveCategoryFieldCatalog = [&store](const EbayCategoryFieldCatalogSnapshot&) {
        ++store.saves;
        if (!store.saveError.empty()) throw std::runtime_error(store.saveError);
    };
    d.now = [] { return Date{}; };
    return d;
}

Requirements::Logging fakeRequirementLogging(FakeCatalogStore& store)
{
    return Requirements::Logging{
        .appendLog = [&store](const std::string& line) { store.log.push_back(line); },
        .appendDebugLog = [&store](const std::string& line) { store.debugLog.push_back(line); },
        .sanitizeMessage = [](const std::string& message) { return text::replacingAll(message, "secret", "***"); },
        .logEndpointStart =
            [&store](const std::string&, const std::string& method, const std::string& path) {
                store.endpoints.push_back("START " + method + " " + path);
            },
        .logEndpointSuccess =
            [&store](const std::string&, const std::string&, const std::string& path, std::optional<int> status) {
                store.endpoints.push_back("SUCCESS " + path + " " + std::to_string(status.value_or(0)));
            },
        .logEndpointSkipped =
            [&store](const std::string&, const std::string&, const std::string& path, const std::string& reason) {
                store.endpoints.push_back("SKIPPED " + path + " " + reason);
            },
        .logEndpointFailure = [&store](const std::string&, const std::string&, const std::string& path,
                                       const std::exception&) { store.endpoints.push_back("FAILED " + path); },
    };
}

Requirements::CategoryContext cardContext()
{
    return Requirements::CategoryContext{.categoryPath = "Toys > Dolls", .categoryID = " 9355 "};
}

Requirements::EbayConfiguration refreshable()
{
    return Requirements::EbayConfiguration{.marketplaceID = "ebay_us",
                                           .hasEbayCredentials = true,
                                           .shouldFetchEbayAccessToken = true,
                                           .ebayTokenCallSkipReason = "cached token",
                                           .storedEbayCategoryTreeID = "0"};
}

EbayCategoryFieldCatalogSnapshot catalogWithEntry()
{
    EbayCategoryFieldCatalogSnapshot catalog{.marketplaceID = "EBAY_US", .categoryTreeID = "0"};
    catalog.categoriesByCategoryID["9355"] = EbayCategoryFieldCatalogEntry{
        .categoryID = "9355",
        .requiredFieldNames = {"Brand", "Type"},
        .itemConditionRequired = false,
        .conditionMetadata = {{.conditionID = "3000", .conditionDescription = "Used"}}};
    return catalog;
}

bool logged(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(DraftBuilderCategoryFieldRequirementsCoordinatorTest, RefreshUpdatesTheCatalogInPlaceAndSavesIt)
{
    FakeCatalogStore store;
    auto catalog = catalogWithEntry();
    const auto response = Requirements::resolve(cardContext(), refreshable(), catalog,
                                                fakeRequirementDependencies(store), fakeRequirementLogging(store));

    EXPECT_EQ(response.ebayCategoryFieldSource, "api_refresh");
    EXPECT_EQ(response.ebayCategoryRequiredFieldNames, (Lines{"Brand", "Condition"}));
    EXPECT_EQ(response.ebayCategoryRequiredFields, "Brand, Condition");
    EXPECT_EQ(response.ebayCategoryOptionalFields, "(none)");
    EXPECT_TRUE(response.categoryFieldCatalogUpdated);
    EXPECT_EQ(store.saves, 1);
    ASSERT_EQ(store.updates.size(), 1U);
    EXPECT_EQ(store.updates[0].categoryID, "9355");
    EXPECT_EQ(store.updates[0].categoryPath, "Toys > Dolls");
    EXPECT_EQ(store.updates[0].marketplaceID, "EBAY_US");
    EXPECT_EQ(catalog.categoriesByCategoryID.at("9355").requiredFieldNames, (Lines{"Brand", "Condition"}));
    EXPECT_EQ(store.debugLog, (Lines{"CATEGORY_FIELDS: params category_tree_id=0 category_id=9355"}));
    EXPECT_EQ(store.endpoints, (Lines{"START POST " + tokenPath, "START GET " + aspectsPath,
                                      "SUCCESS " + tokenPath + " 200", "SUCCESS " + aspectsPath + " 200",
                                      "START GET " + conditionPath, "SUCCESS " + conditionPath + " 200"}));
    EXPECT_EQ(store.log, (Lines{"eBay Category Fields Source: API_REFRESH", "eBay Category Required Fields Count: 2",
                                "eBay Category Recommended Fields Count: 1", "eBay Category Optional Fields Count: 0",
                                "eBay Category Required Fields: Brand, Condition",
                                "eBay Category Recommended Fields: Color", "eBay Category Optional Fields: (none)",
                                "eBay Item Condition Required: YES", "eBay Allowed Conditions Count: 1"}));
}

TEST(DraftBuilderCategoryFieldRequirementsCoordinatorTest, RefreshWithoutTokenRequestOrCacheLogsTheSkippedToken)
{
    FakeCatalogStore store;
    store.conditionError = "policy 500";
    auto ebay = refreshable();
    ebay.shouldFetchEbayAccessToken = false;
    EbayCategoryFieldCatalogSnapshot catalog;
    const auto response = Requirements::resolve(cardContext(), ebay, catalog, fakeRequirementDependencies(store),
                                                fakeRequirementLogging(store));
    EXPECT_EQ(store.endpoints.front(), "SKIPPED " + tokenPath + " cached token");
    EXPECT_EQ(response.ebayCategoryFieldSource, "api_refresh");
    EXPECT_TRUE(response.ebayCategoryConditionMetadata.empty());
    EXPECT_EQ(store.updates.at(0).itemConditionRequired, std::nullopt) << "no cached flag to keep";
    EXPECT_FALSE(logged(store.log, "eBay Item Condition Required: YES"));
    EXPECT_EQ(store.saves, 1);
}

TEST(DraftBuilderCategoryFieldRequirementsCoordinatorTest, FailedConditionCallKeepsTheRefreshWithCachedConditions)
{
    FakeCatalogStore store;
    store.conditionError = "policy 500 secret";
    store.saveError = "disk full";
    auto catalog = catalogWithEntry();
    const auto response = Requirements::resolve(cardContext(), refreshable(), catalog,
                                                fakeRequirementDependencies(store), fakeRequirementLogging(store));
    EXPECT_EQ(response.ebayCategoryFieldSource, "api_refresh");
    ASSERT_EQ(response.ebayCategoryConditionMetadata.size(), 1U);
    EXPECT_EQ(response.ebayCategoryConditionMetadata[0].conditionDescription, "Used");
    EXPECT_EQ(store.updates.at(0).itemConditionRequired, std::optional<bool>(false));
    EXPECT_TRUE(logged(store.log, "WARNING: eBay category condition refresh failed: policy 500 ***"));
    EXPECT_TRUE(logged(store.log, "WARNING: Keeping previously cached condition policy values (if any)."));
    EXPECT_TRUE(logged(store.log, "WARNING: Failed to save eBay category field cache: disk full"));
    EXPECT_TRUE(response.categoryFieldCatalogUpdated) << "the caller keeps the refreshed catalog even unsaved";
}

TEST(DraftBuilderCategoryFieldRequirementsCoordinatorTest, EachPathNamesItsSourceAndLeavesTheCatalogAlone)
{
    struct Case {
        std::string name;
        Requirements::CategoryContext context;
        Requirements::EbayConfiguration ebay;
        bool withEntry;
        bool entryIsCurrent;
        std::string source;
        std::string requiredText;
        std::string skipReason;
    };
    auto stopped = cardContext();
    stopped.stopRequested = true;
    auto noID = cardContext();
    noID.categoryID = "  ";
    auto noPath = stopped;
    noPath.categoryPath = "";
    auto noCredentials = refreshable();
    noCredentials.hasEbayCredentials = false;
    auto noTree = refreshable();
    noTree.storedEbayCategoryTreeID = "";
    const std::vector<Case> cases = {
        {"empty path", noPath, refreshable(), true, true, "", "", ""},
        {"stop", stopped, refreshable(), true, true, "skipped_stop_requested", "Skipped due stop request.",
         "stop requested"},
        {"no id", noID, refreshable(), true, true, "skipped_missing_category_id", "Unavailable", "missing category ID"},
        {"current", cardContext(), refreshable(), true, true, "local_cache", "Brand, Type",
         "local category field cache is current"},
        {"stale, no tree", cardContext(), noTree, true, false, "local_cache_fallback", "Brand, Type",
         "missing category tree ID; using saved cache"},
        {"stale, no credentials", cardContext(), noCredentials, true, false, "local_cache_fallback", "Brand, Type",
         "eBay credentials unavailable; using saved cache"},
        {"no cache, no tree", cardContext(), noTree, false, false, "skipped_missing_tree_id_no_cache", "Unavailable",
         "missing category tree ID"},
        {"no cache, no credentials", cardContext(), noCredentials, false, false, "skipped_missing_credentials_no_cache",
         "Unavailable", "missing credentials"},
    };
    for (const Case& c : cases) {
        FakeCatalogStore store;
        store.entryIsCurrent = c.entryIsCurrent;
        auto catalog = c.withEntry ? catalogWithEntry() : EbayCategoryFieldCatalogSnapshot{};
        const auto before = catalog;
        const auto response = Requirements::resolve(c.context, c.ebay, catalog, fakeRequirementDependencies(store),
                                                    fakeRequirementLogging(store));
        EXPECT_EQ(response.ebayCategoryFieldSource, c.source) << c.name;
        EXPECT_EQ(response.ebayCategoryRequiredFields, c.requiredText) << c.name;
        EXPECT_EQ(store.aspectFetches, 0) << c.name;
        EXPECT_FALSE(response.categoryFieldCatalogUpdated) << c.name;
        EXPECT_EQ(catalog, before) << c.name;
        if (c.skipReason.empty()) {
            EXPECT_TRUE(store.endpoints.empty()) << c.name;
            EXPECT_TRUE(store.log.empty()) << c.name;
        } else {
            EXPECT_EQ(store.endpoints,
                      (Lines{"SKIPPED " + tokenPath + " " + c.skipReason, "SKIPPED " + aspectsPath + " " + c.skipReason,
                             "SKIPPED " + conditionPath + " " + c.skipReason}))
                << c.name;
        }
    }
}

TEST(DraftBuilderCategoryFieldRequirementsCoordinatorTest, MatchingPresetWinsEvenOverAStop)
{
    FakeCatalogStore store;
    auto context = cardContext();
    context.stopRequested = true;
    context.categoryID = "";
    context.categoryPath = " toys > dolls ";
    context.fixedRunCategoryOption = EbayCategoryOption{.categoryID = "", .categoryPath = "Toys > Dolls"};
    context.presetCategoryFieldResolution = DraftCategoryFieldResolution{
        .requirements = {.requiredFieldNames = {"Brand"}},
        .itemConditionRequired = true,
        .conditionMetadata = {{.conditionID = "1000"}}};
    EbayCategoryFieldCatalogSnapshot catalog;
    const auto response = Requirements::resolve(context, refreshable(), catalog, fakeRequirementDependencies(store),
                                                fakeRequirementLogging(store));
    EXPECT_EQ(response.ebayCategoryFieldSource, "preset_preloaded");
    EXPECT_EQ(response.ebayCategoryConditionMetadata.size(), 1U);
    EXPECT_EQ(store.log.at(0), "eBay Category Fields Source: PRESET_PRELOADED");
    EXPECT_EQ(store.log.at(1), "eBay Category Fields Source: preset_preloaded");
    EXPECT_FALSE(logged(store.log, "eBay Item Condition Required: YES")) << "the preset's flag is not used";
}

TEST(DraftBuilderCategoryFieldRequirementsCoordinatorTest, FailedAspectsCallFallsBackAndFlagsTreeMismatch)
{
    struct Case {
        std::string error;
        bool withEntry;
        std::string source;
        bool mismatch;
        Lines endpointsAfterStart;
    };
    const std::vector<Case> cases = {
        {"Category ID does not belong to the specified CATEGORY TREE",
         true,
         "local_cache_fallback_after_api_error",
         true,
         {"SUCCESS " + tokenPath + " 200", "FAILED " + aspectsPath,
          "SKIPPED " + conditionPath + " blocked by category aspect request failure"}},
        {"eBay TOKEN REQUEST FAILED",
         false,
         "api_refresh_failed_no_cache",
         false,
         {"FAILED " + tokenPath, "SKIPPED " + aspectsPath + " blocked by token request failure",
          "SKIPPED " + conditionPath + " blocked by token request failure"}},
    };
    for (const Case& c : cases) {
        FakeCatalogStore store;
        store.aspectsError = c.error;
        auto catalog = c.withEntry ? catalogWithEntry() : EbayCategoryFieldCatalogSnapshot{};
        const auto response = Requirements::resolve(cardContext(), refreshable(), catalog,
                                                    fakeRequirementDependencies(store), fakeRequirementLogging(store));
        EXPECT_EQ(response.ebayCategoryFieldSource, c.source);
        EXPECT_EQ(response.categoryTreeMismatch, c.mismatch);
        EXPECT_EQ(Lines(store.endpoints.begin() + 2, store.endpoints.end()), c.endpointsAfterStart) << c.error;
        EXPECT_EQ(store.saves, 0);
        EXPECT_TRUE(logged(store.log, "eBay Category Fields Error: " + c.error));
    }
}

} // namespace
} // namespace quendral
