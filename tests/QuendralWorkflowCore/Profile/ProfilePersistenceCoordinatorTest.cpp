#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace ProfilePersistenceCoordinator;

EbayPolicySummary policy(std::string id, std::string name)
{
    EbayPolicySummary summary;
    summary.policyID = std::move(id);
    summary.name = std::move(name);
    return summary;
}

EbayInventoryLocationSummary location(std::string key, std::string name, std::string city = "", std::string state = "",
                                      std::string country = "")
{
    EbayInventoryLocationSummary summary;
    summary.merchantLocationKey = std::move(key);
    summary.name = std::move(name);
    summary.city = std::move(city);
    summary.stateOrProvince = std::move(state);
    summary.country = std::move(country);
    return summary;
}

EbayAccountDataSnapshot snapshot(bool optedIn)
{
    EbayAccountDataSnapshot value;
    value.sellerProfileOptedIn = optedIn;
    value.identity.registrationMarketplaceID = "EBAY_GB";
    value.policies.marketplaceID = "EBAY_US";
    value.policies.fulfillmentPolicies = {policy("F1", "Fast"), policy("F2", "Slow")};
    return value;
}

EbayShippingServiceSummary service(std::string code, std::string description)
{
    EbayShippingServiceSummary summary;
    summary.serviceCode = std::move(code);
    summary.description = std::move(description);
    summary.serviceTypes = {"Flat"};
    summary.isValidForSellingFlow = true;
    return summary;
}

TEST(ProfilePersistenceCoordinatorTest, DraftDefaultsWithoutSnapshotStayUntouched)
{
    EbayDraftDefaults defaults;
    defaults.fulfillmentPolicyID = "  F9 ";
    defaults.legacyShippingDetails = TradingShippingDetailsSnapshot{};
    EXPECT_EQ(normalizedDraftDefaults(defaults, std::nullopt), defaults);
}

TEST(ProfilePersistenceCoordinatorTest, DraftDefaultsAreCleanedAgainstTheSnapshot)
{
    EbayDraftDefaults defaults;
    defaults.fulfillmentPolicyID = " ";
    defaults.paymentPolicyID = " P1 ";
    defaults.legacyPostalCode = " SW1A  1AA! ";
    defaults.legacyCountry = "";
    defaults.legacyShippingRateType = "CALCULATED";
    defaults.legacyFreeShipping = " Yes ";
    defaults.legacyReturnsAccepted = "maybe";
    defaults.legacyShippingDetails = TradingShippingDetailsSnapshot{};

    const auto optedIn = normalizedDraftDefaults(defaults, snapshot(true));
    EXPECT_EQ(optedIn.fulfillmentPolicyID, "F1") << "a blank default becomes the first policy";
    EXPECT_EQ(optedIn.paymentPolicyID, "") << "the account has no payment policy";
    EXPECT_EQ(optedIn.legacyPostalCode, "SW1A 1AA");
    EXPECT_EQ(optedIn.legacyCountry, "GB") << "from the registration marketplace";
    EXPECT_EQ(optedIn.legacyShippingRateType, "calculated");
    EXPECT_EQ(optedIn.legacyFreeShipping, "true");
    EXPECT_EQ(optedIn.legacyReturnsAccepted, "false");
    EXPECT_FALSE(optedIn.legacyShippingDetails);

    defaults.fulfillmentPolicyID = " F9 ";
    const auto legacy = normalizedDraftDefaults(defaults, snapshot(false));
    EXPECT_EQ(legacy.fulfillmentPolicyID, "F9") << "not checked without business policies";
    EXPECT_EQ(legacy.paymentPolicyID, "P1");

    for (const auto& [stored, expected] :
         std::vector<std::pair<std::string, std::string>>{{"", "flat"}, {"weird", "flat"}, {"flat", "flat"}}) {
        defaults.legacyShippingRateType = stored;
        EXPECT_EQ(normalizedDraftDefaults(defaults, snapshot(false)).legacyShippingRateType, expected);
    }
    for (const auto& [stored, expected] : std::vector<std::pair<std::string, std::string>>{
             {"no", "false"}, {"0", "false"}, {" ", ""}, {"ON", "true"}, {"1", "true"}}) {
        defaults.legacyFreeShipping = stored;
        EXPECT_EQ(normalizedDraftDefaults(defaults, snapshot(false)).legacyFreeShipping, expected) << stored;
    }
}

TEST(ProfilePersistenceCoordinatorTest, LegacyShippingDetailsSurviveNormalisationCleaned)
{
    TradingShippingServiceEntry domestic;
    domestic.serviceCode = " USPSPriority ";
    domestic.cost = "4.50";
    domestic.priority = 1;
    TradingShippingServiceEntry international;
    international.serviceCode = "USPSPriorityMailInternational";
    international.priority = 1;
    international.shipToLocations = {"ca", " Canada ", "GB"};
    TradingShippingDetailsSnapshot details;
    details.shippingType = " Flat ";
    details.shipToLocations = {"CA", "GB"};
    details.excludeShipToLocations = {"AK"};
    details.domesticServices = {domestic};
    details.internationalServices = {international};

    EbayDraftDefaults defaults;
    defaults.legacyShippingDetails = details;
    for (const bool optedIn : {false, true}) {
        const auto normalised = normalizedDraftDefaults(defaults, snapshot(optedIn));
        ASSERT_TRUE(normalised.legacyShippingDetails) << "a cached account no longer drops the details";
        EXPECT_EQ(normalised.legacyShippingDetails, details.normalizedLegacyShippingDetails());
        EXPECT_EQ(normalised.legacyShippingDetails->shippingType, "Flat");
        ASSERT_EQ(normalised.legacyShippingDetails->internationalServices.size(), 1U);
        EXPECT_EQ(normalised.legacyShippingDetails->internationalServices[0].shipToLocations,
                  (std::vector<std::string>{"CA", "GB"}));
        EXPECT_FALSE(normalised.legacyShippingDetails->excludeShipToLocations.empty());
    }
}

TEST(ProfilePersistenceCoordinatorTest, TypedPolicyValuesResolveToIDs)
{
    const std::vector<EbayPolicySummary> policies{policy("ABC123", " Standard Shipping "), policy("XYZ", "  ")};
    EXPECT_EQ(resolvedDraftPolicyID(" abc123 ", policies), "ABC123");
    EXPECT_EQ(resolvedDraftPolicyID("standard shipping", policies), "ABC123");
    EXPECT_EQ(resolvedDraftPolicyID("Unnamed policy", policies), "XYZ");
    EXPECT_EQ(resolvedDraftPolicyID("Use abc123 please", policies), "ABC123");
    EXPECT_EQ(resolvedDraftPolicyID(" other ", policies), "other");
    EXPECT_EQ(resolvedDraftPolicyID(" other ", {}), "other");
    EXPECT_EQ(validatedDefaultPolicyID(" other ", {}), "");
    EXPECT_EQ(validatedDefaultPolicyID("other", policies), "ABC123");
    EXPECT_EQ(validatedDefaultPolicyID("xyz", policies), "XYZ");
}

// An id among other words counts only whole, and never a shorter one inside
// a longer: before, "Shipping 601" gave policy 60, the first id it held.
TEST(ProfilePersistenceCoordinatorTest, AnIdInsideALongerTextNamesItsPolicyOnlyWhole)
{
    const std::vector<EbayPolicySummary> policies{policy("60", "A"), policy("601", "B")};
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"Shipping 601", "601"},    {"Free shipping (601)", "601"},
        {"Shipping 60", "60"},      {"Shipping 6010", "Shipping 6010"},
        {"60 or 601", "60 or 601"}, {"b", "601"},
    };
    for (const auto& c : cases) EXPECT_EQ(resolvedDraftPolicyID(c.value, policies), c.expected) << c.value;
    EXPECT_EQ(resolvedDraftPolicyIndex("Shipping 601", policies), 1U);
    EXPECT_EQ(resolvedDraftPolicyIndex("Shipping 6010", policies), std::nullopt);
    EXPECT_EQ(validatedDefaultPolicyID("Shipping 6010", policies), "60");
}

TEST(ProfilePersistenceCoordinatorTest, LocationsResolveByKeyLabelNameOrBracketedKey)
{
    const std::vector<EbayInventoryLocationSummary> locations{
        location("WH1", "Warehouse", "Austin", "TX", "US"),
        location("Shop-2", "", "Leeds", "", "GB"),
    };
    EXPECT_EQ(inventoryLocationDisplayLabel(locations[0]), "Warehouse [WH1]");
    EXPECT_EQ(inventoryLocationDisplayLabel(location("WH1", "", "Austin", "TX", "US")), "Austin, TX US [WH1]");
    EXPECT_EQ(inventoryLocationDisplayLabel(location("K", "")), "Inventory location [K]");
    EXPECT_EQ(inventoryLocationDisplayLabel(location("", "")), "Inventory location");

    EXPECT_EQ(resolvedDraftInventoryLocationKey("wh1", locations), "WH1");
    EXPECT_EQ(resolvedDraftInventoryLocationKey("Leeds GB [Shop-2]", locations), "Shop-2");
    EXPECT_EQ(resolvedDraftInventoryLocationKey(" warehouse ", locations), "WH1");
    EXPECT_EQ(resolvedDraftInventoryLocationKey("Old label [shop-2]", locations), "Shop-2");
    EXPECT_EQ(resolvedDraftInventoryLocationKey("the big warehouse downtown", locations), "WH1");
    // A name counts only whole, the longest standing there: before, the first
    // location whose name the text held.
    EXPECT_EQ(resolvedDraftInventoryLocationKey("the warehouses", locations), "");
    const std::vector<EbayInventoryLocationSummary> shops{location("S1", "Shop", "Leeds", "", "GB"),
                                                          location("S2", "Shop 2", "Leeds", "", "GB")};
    EXPECT_EQ(resolvedDraftInventoryLocationKey("from shop 2 downtown", shops), "S2");
    EXPECT_EQ(resolvedDraftInventoryLocationKey("from the shop", shops), "S1");
    EXPECT_EQ(resolvedDraftInventoryLocationKey("nowhere", locations), "");
    EXPECT_EQ(resolvedDraftInventoryLocationKey("WH1", {}), "");
    EXPECT_EQ(validatedDefaultInventoryLocationKey("nowhere", locations), "WH1");
    EXPECT_EQ(validatedDefaultInventoryLocationKey("shop-2", locations), "Shop-2");
    EXPECT_EQ(validatedDefaultInventoryLocationKey("WH1", {}), "");
}

TEST(ProfilePersistenceCoordinatorTest, SeedingFillsLegacyDefaultsOfAccountsWithoutBusinessPolicies)
{
    EbayShippingServiceCatalogSnapshot catalog;
    catalog.marketplaceID = "EBAY_US";
    catalog.services = {service("UPSGround", "UPS Ground"), service("USPSParcel", "USPS Parcel Select")};

    EbayDraftDefaults defaults;
    defaults.legacyShippingServiceCode = "";
    defaults.legacyReturnsAccepted = " true ";
    auto seeded = seededLegacyDraftDefaults(defaults, snapshot(false), catalog);
    EXPECT_TRUE(seeded.completed);
    EXPECT_EQ(seeded.defaults.legacyDispatchTimeMax, "3");
    EXPECT_EQ(seeded.defaults.legacyShippingRateType, "flat");
    EXPECT_EQ(seeded.defaults.legacyShippingServiceCode, "USPSParcel");
    EXPECT_EQ(seeded.defaults.legacyFreeShipping, "true");
    EXPECT_EQ(seeded.defaults.legacyReturnsAccepted, "true");

    defaults.legacyDispatchTimeMax = " 5 ";
    catalog.marketplaceID = "EBAY_DE";
    seeded = seededLegacyDraftDefaults(defaults, snapshot(false), catalog);
    EXPECT_FALSE(seeded.completed) << "a catalog of another marketplace offers no service";
    EXPECT_EQ(seeded.defaults.legacyDispatchTimeMax, "5");
    EXPECT_EQ(seeded.defaults.legacyShippingServiceCode, "");

    EXPECT_EQ(seededLegacyDraftDefaults(defaults, snapshot(true), catalog),
              (LegacyDraftDefaultSeedResult{defaults, false}));
    EXPECT_EQ(seededLegacyDraftDefaults(defaults, std::nullopt, catalog),
              (LegacyDraftDefaultSeedResult{defaults, false}));
}

TEST(ProfilePersistenceCoordinatorTest, FavouritesFollowTheOfferedCategories)
{
    const std::vector<EbayCategoryOption> available{{"100", "Books > Fiction"}, {"200", "Toys > Dolls"}};
    const std::vector<EbayCategoryOption> favorites{
        {" 999 ", "toys > dolls"}, {"100", ""}, {"abc", ""}, {"ABC", ""}, {"", ""}, {"555", "Gone"}};

    EXPECT_EQ(normalizedFavoriteDraftCategories(favorites, available, 25),
              (std::vector<EbayCategoryOption>{{"200", "Toys > Dolls"}, {"100", "Books > Fiction"}}));
    EXPECT_EQ(normalizedFavoriteDraftCategories(favorites, {}, 25),
              (std::vector<EbayCategoryOption>{{"999", "toys > dolls"}, {"100", ""}, {"abc", ""}, {"555", "Gone"}}))
        << "nothing offered: keys compared after lower-casing";
    EXPECT_EQ(normalizedFavoriteDraftCategories(favorites, available, 1),
              (std::vector<EbayCategoryOption>{{"200", "Toys > Dolls"}}));
    EXPECT_EQ(favoriteDraftCategoryKey({" AB ", "x"}), "id|ab");
    EXPECT_EQ(favoriteDraftCategoryKey({"", " A > B "}), "path|a > b");
    EXPECT_EQ(favoriteDraftCategoryKey({" ", ""}), std::nullopt);
}

TEST(ProfilePersistenceCoordinatorTest, UpdatedProfileTrimsAndPinsWhatTheProfileAlwaysStores)
{
    UserProfile current;
    current.name = "Old";
    current.favoriteDraftCategories = {{"100", ""}, {"gone", ""}};
    current.activeProductionSellerWorkspaceID = SellerWorkspaceID(EbayEnvironment::production, "seller");
    EbayOAuthEnvironmentCredentials credentials = EbayOAuthEnvironmentCredentials::empty();
    credentials.clientID = " id ";
    EbayDraftDefaults productionDefaults;
    productionDefaults.fulfillmentPolicyID = "slow";
    const std::vector<UserAPIKey> keys{{Uuid::random(), "Google API Key", "g"}};

    const UserProfile profile = makeUpdatedProfile({
        .request = {.name = " Ann ",
                    .email = " ann@example.com\n",
                    .openAIAPIKey = " sk ",
                    .selectedLLMProvider = LLMProvider::google,
                    .isDeveloperModeEnabled = true,
                    .ebayEnvironment = EbayEnvironment::sandbox,
                    .ebayProductionCredentials = credentials,
                    .ebayProductionDraftDefaults = productionDefaults,
                    .runLogDetailLevel = RunLogDetailLevel::debug},
        .currentProfile = current,
        .normalizedAdditionalKeys = keys,
        .availableFavoriteCategories = {{"100", "Books"}},
        .productionAccountSnapshot = snapshot(true),
    });
    EXPECT_EQ(profile.name, "Ann");
    EXPECT_EQ(profile.email, "ann@example.com");
    EXPECT_EQ(profile.openAIAPIKey, "sk");
    EXPECT_FALSE(profile.isDeveloperModeEnabled);
    EXPECT_EQ(profile.ebayEnvironment, EbayEnvironment::production);
    EXPECT_EQ(profile.runLogDetailLevel, RunLogDetailLevel::summary);
    EXPECT_EQ(profile.selectedLLMProvider, LLMProvider::google);
    EXPECT_EQ(profile.ebayProductionCredentials.clientID, "id");
    EXPECT_EQ(profile.ebayProductionDraftDefaults.fulfillmentPolicyID, "F2");
    EXPECT_FALSE(profile.activeProductionSellerWorkspaceID);
    EXPECT_EQ(profile.additionalKeys, keys);
    EXPECT_EQ(profile.favoriteDraftCategories, (std::vector<EbayCategoryOption>{{"100", "Books"}}));
}

} // namespace
} // namespace quendral
