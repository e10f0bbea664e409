#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListingPublishTestStore.h"
#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Resolver = EbayListingPayloadResolver;

std::string ruleRefusal(const std::function<void()>& call)
{
    return test::thrownBy<OpenAIItemIdentifierError>(call).message();
}

TradingShippingServiceEntry serviceEntry(std::string code, std::string cost, std::optional<bool> free,
                                         std::optional<int> priority)
{
    TradingShippingServiceEntry entry;
    entry.serviceCode = std::move(code);
    entry.cost = std::move(cost);
    entry.freeShipping = free;
    entry.priority = priority;
    return entry;
}

TEST(EbayListingPayloadFieldRulesTest, ReadinessMessagesShowFourIssuesAndCountTheRest)
{
    const auto message = [](int count) {
        SavedDraftListingReadiness readiness;
        for (int i = 1; i <= count; ++i) readiness.issues.push_back("I" + std::to_string(i) + ".");
        return Resolver::readinessFailureMessage("Draft is not ready to list on eBay.", readiness);
    };
    EXPECT_EQ(message(4), "Draft is not ready to list on eBay. I1. I2. I3. I4.");
    EXPECT_EQ(message(5), "Draft is not ready to list on eBay. I1. I2. I3. I4. (+1 more issue).");
    EXPECT_EQ(message(6), "Draft is not ready to list on eBay. I1. I2. I3. I4. (+2 more issues).");
}

TEST(EbayListingPayloadFieldRulesTest, FlagsAmountsQuantitiesAndDescriptions)
{
    for (const char* yes : {" Yes ", "TRUE", "1"}) EXPECT_TRUE(Resolver::resolvedBooleanFieldValue(yes)) << yes;
    for (const char* no : {"on", "y", "0", ""}) EXPECT_FALSE(Resolver::resolvedBooleanFieldValue(no)) << no;

    // Amounts as a seller types them, read as readiness reads them.
    const std::pair<const char*, std::optional<std::string>> nonNegative[] = {{"0", "0"},
                                                                              {" 12.50 ", "12.5"},
                                                                              {"007", "7"},
                                                                              {"-0.01", std::nullopt},
                                                                              {"", std::nullopt},
                                                                              {"$5", "5"},
                                                                              {"5,50", "5.5"},
                                                                              {"$1,250.00", "1250"},
                                                                              {"12,5000", std::nullopt},
                                                                              {"1.250,50", std::nullopt},
                                                                              {"abc", std::nullopt}};
    for (const auto& [typed, expected] : nonNegative)
        EXPECT_EQ(Resolver::normalizedNonNegativeAmount(typed), expected) << typed;
    EXPECT_FALSE(Resolver::normalizedPositiveAmount("0"));
    EXPECT_FALSE(Resolver::normalizedPositiveAmount("0,00"));
    EXPECT_EQ(Resolver::normalizedPositiveAmount("0.5"), "0.5");
    EXPECT_EQ(Resolver::normalizedPositiveAmount("$9"), "9");

    EXPECT_EQ(Resolver::resolvedAvailableQuantity("+3", false, "m"), 3);
    EXPECT_EQ(Resolver::resolvedAvailableQuantity("-0", true, "m"), 0);
    for (const char* bad : {"3.0", " 3", "", "0", "12345678901234567890"})
        EXPECT_EQ(ruleRefusal([&] { Resolver::resolvedAvailableQuantity(bad, false, "Quantity message."); }),
                  "Quantity message.")
            << bad;

    EXPECT_EQ(Resolver::resolvedDescription("   "), "Please see photos for condition details.");
}

TEST(EbayListingPayloadFieldRulesTest, BestOfferAndStructuredConditions)
{
    const test::ListingPublishTestStore::Store store;
    const auto dependencies = store.dependencies();
    ListingEditorSnapshot snapshot;
    snapshot.fieldValuesByName = {{"__ebay_allow_offers", "false"}, {"__ebay_offer_minimum_amount", "abc"}};
    EXPECT_EQ(Resolver::resolvedBestOfferSettings(snapshot, dependencies), Resolver::BestOfferSettings{});
    snapshot.fieldValuesByName = {{"__ebay_allow_offers", "true"}};
    EXPECT_EQ(Resolver::resolvedBestOfferSettings(snapshot, dependencies),
              (Resolver::BestOfferSettings{.enabled = true, .minimumPriceText = "", .autoAcceptPriceText = ""}));
    snapshot.fieldValuesByName["__ebay_offer_auto_accept_amount"] = "x";
    EXPECT_EQ(ruleRefusal([&] { Resolver::resolvedBestOfferSettings(snapshot, dependencies); }),
              "Best Offer auto accept price must be a number greater than zero.");

    for (const char* required : {"Item Condition", "Condition-Type", "condition"}) {
        DraftCategoryEditMetadata metadata;
        metadata.requiredFieldNames = {"Brand", required};
        EXPECT_TRUE(Resolver::isStructuredConditionRequired(metadata)) << required;
    }
    for (const char* notRequired : {"Conditions", "Condition ID"}) {
        DraftCategoryEditMetadata metadata;
        metadata.requiredFieldNames = {notRequired};
        EXPECT_FALSE(Resolver::isStructuredConditionRequired(metadata)) << notRequired;
    }
}

TEST(EbayListingPayloadFieldRulesTest, LocationsComeFromTheDraftOrAnInventoryLocation)
{
    const test::ListingPublishTestStore::Store store;
    const auto dependencies = store.dependencies();
    EbayInventoryLocationSummary warehouse;
    warehouse.merchantLocationKey = "WH-1";
    warehouse.name = "Warehouse";
    warehouse.postalCode = "97202";
    warehouse.country = "US";
    const std::vector<EbayInventoryLocationSummary> locations{warehouse};
    const auto resolve = [&](const ListingEditorSnapshot& snapshot, std::string defaultKey) {
        return Resolver::resolvedListingLocation({.snapshot = snapshot,
                                                  .inventoryLocations = locations,
                                                  .defaultInventoryLocationKey = std::move(defaultKey),
                                                  .defaultCountryCode = "US",
                                                  .missingLocationMessage = "No location.",
                                                  .missingCountryMessage = "No country."},
                                                 dependencies);
    };
    ListingEditorSnapshot snapshot;
    EXPECT_EQ(resolve(snapshot, "wh-1"),
              (Resolver::ResolvedListingLocation{
                  .merchantLocationKey = "WH-1", .locationName = "Warehouse", .postalCode = "97202", .country = "US"}));
    EXPECT_EQ(ruleRefusal([&] { resolve(snapshot, ""); }), "No location.");
    snapshot.fieldValuesByName = {{"__ebay_legacy_postal_code", "12345"}};
    EXPECT_EQ(resolve(snapshot, "WH-1").merchantLocationKey, "");
    EXPECT_EQ(resolve(snapshot, "WH-1").postalCode, "12345");
    snapshot.fieldValuesByName = {{"__ebay_merchant_location_key", "gone"},
                                  {"__ebay_legacy_location_name", std::string(250, 'n')},
                                  {"__ebay_legacy_country", "Canada"}};
    EXPECT_EQ(ruleRefusal([&] { resolve(snapshot, "WH-1"); }),
              "Item location has 250 characters; eBay takes at most 200. Shorten it and save again.");
    snapshot.fieldValuesByName["__ebay_legacy_location_name"] = std::string(200, 'n');
    const auto fallback = resolve(snapshot, "WH-1");
    EXPECT_EQ(fallback.merchantLocationKey, "");
    EXPECT_EQ(fallback.locationName, std::string(200, 'n'));
    EXPECT_EQ(fallback.country, "CA");
}

TEST(EbayListingPayloadFieldRulesTest, StoredShippingDetailsAreRebuiltFromTheDraftFields)
{
    EXPECT_FALSE(Resolver::resolvedDraftLegacyShippingDetails({.source = std::nullopt,
                                                               .shippingRateType = "flat",
                                                               .shippingServiceCode = "X",
                                                               .shippingCostText = "1",
                                                               .freeShipping = false}));
    TradingShippingDetailsSnapshot source;
    source.shippingType = "Flat";
    source.domesticServices = {serviceEntry("Old", "7.00", false, 1), serviceEntry("Second", "9", true, 2)};
    source.internationalServices = {serviceEntry("USPSPriorityMailInternational", "25", std::nullopt, 5),
                                    serviceEntry("USPSFirstClassMailInternational", "15", std::nullopt, 9)};
    const std::optional<TradingShippingDetailsSnapshot> stored = source;
    const auto flat = Resolver::resolvedDraftLegacyShippingDetails({.source = stored,
                                                                    .shippingRateType = "flat",
                                                                    .shippingServiceCode = "USPSPriority",
                                                                    .shippingCostText = "0",
                                                                    .freeShipping = true});
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->domesticServices[0].serviceCode, "USPSPriority");
    EXPECT_EQ(flat->domesticServices[0].cost, "0");
    EXPECT_EQ(flat->domesticServices[1].cost, "0");
    EXPECT_EQ(flat->internationalServices[0].priority, 1);
    EXPECT_EQ(flat->internationalServices[1].priority, 2);
    EXPECT_EQ(flat->shippingType, "Flat");

    const auto calculated = Resolver::resolvedDraftLegacyShippingDetails({.source = stored,
                                                                          .shippingRateType = "calculated",
                                                                          .shippingServiceCode = "USPSPriority",
                                                                          .shippingCostText = "",
                                                                          .freeShipping = false});
    for (const auto& entry : calculated->domesticServices) {
        EXPECT_EQ(entry.cost, "");
        EXPECT_FALSE(entry.freeShipping);
    }
    EXPECT_EQ(calculated->shippingType, "CalculatedDomesticFlatInternational");
}

TEST(EbayListingPayloadFieldRulesTest, CalculatedServicesAndTheirPackageCheck)
{
    EbayShippingServiceSummary ground;
    ground.serviceCode = "USPSGroundAdvantage";
    ground.isValidForSellingFlow = true;
    std::optional<EbayShippingServiceCatalogSnapshot> catalog = EbayShippingServiceCatalogSnapshot{};
    catalog->marketplaceID = " ebay_us ";
    catalog->services = {ground};
    TradingShippingDetailsSnapshot details;
    details.shippingType = "Calculated";
    details.domesticServices = {serviceEntry("ignored", "", std::nullopt, 1),
                                serviceEntry("uspsgroundadvantage", "", std::nullopt, 2)};
    const std::optional<TradingShippingDetailsSnapshot> stored = details;
    const auto services = Resolver::calculatedShippingServices({.shippingRateType = "flat",
                                                                .shippingServiceCode = "USPSGroundAdvantage",
                                                                .legacyShippingDetails = stored,
                                                                .catalog = catalog,
                                                                .marketplaceID = "EBAY_US"});
    ASSERT_EQ(services.size(), 1U);
    EXPECT_EQ(services[0].serviceCode, "USPSGroundAdvantage");
    EXPECT_TRUE(Resolver::calculatedShippingServices({.shippingRateType = "calculated",
                                                      .shippingServiceCode = "USPSGroundAdvantage",
                                                      .legacyShippingDetails = std::nullopt,
                                                      .catalog = catalog,
                                                      .marketplaceID = "EBAY_GB"})
                    .empty());

    const std::optional<TradingShippingDetailsSnapshot> none;
    std::optional<Resolver::PackageWeightAndSizePayload> package = Resolver::PackageWeightAndSizePayload{
        .packageType = "PackageThickEnvelope",
        .weightValue = 1,
        .weightUnit = {},
        .length = 10,
        .width = 8,
        .height = 0,
        .dimensionUnit = {}};
    EXPECT_EQ(ruleRefusal([&] {
                  Resolver::validateCalculatedShippingPackageIfNeeded(
                      {.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading,
                       .shippingRateType = "calculated",
                       .legacyShippingDetails = none,
                       .packageWeightAndSize = package});
              }),
              "Calculated shipping requires package length, width, and height greater than zero.");
    EXPECT_NO_THROW(Resolver::validateCalculatedShippingPackageIfNeeded(
        {.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies,
         .shippingRateType = "calculated",
         .legacyShippingDetails = none,
         .packageWeightAndSize = package}));
    EXPECT_NO_THROW(Resolver::validateCalculatedShippingPackageIfNeeded(
        {.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading,
         .shippingRateType = "flat",
         .legacyShippingDetails = none,
         .packageWeightAndSize = std::nullopt}));
    package->height = 4;
    package->weightValue = 0;
    EXPECT_EQ(ruleRefusal([&] {
                  Resolver::validateCalculatedShippingPackageIfNeeded(
                      {.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading,
                       .shippingRateType = "calculated",
                       .legacyShippingDetails = none,
                       .packageWeightAndSize = package});
              }),
              "Calculated shipping requires a package weight greater than zero.");
}

} // namespace
} // namespace quendral
