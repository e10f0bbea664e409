#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DraftReadinessFixtures.h"

namespace quendral {
namespace {

using namespace readiness_fixtures;
using Strings = std::vector<std::string>;
constexpr auto fullDraft = LegacyTradingValidationMode::fullDraft;
constexpr auto liveBase = LegacyTradingValidationMode::liveBase;

const std::string serviceIssue =
    "Shipping service must match an active eBay shipping service for the selected shipping cost type.";

TradingShippingServiceEntry row(std::string code, std::string cost = "", std::vector<std::string> shipTo = {})
{
    TradingShippingServiceEntry entry;
    entry.serviceCode = std::move(code);
    entry.cost = std::move(cost);
    entry.shipToLocations = std::move(shipTo);
    return entry;
}

TradingShippingDetailsSnapshot details(std::vector<TradingShippingServiceEntry> domestic,
                                       std::vector<TradingShippingServiceEntry> international = {},
                                       std::vector<std::string> coverage = {})
{
    TradingShippingDetailsSnapshot d;
    d.shippingType = "Flat";
    d.shipToLocations = std::move(coverage);
    d.domesticServices = std::move(domestic);
    d.internationalServices = std::move(international);
    return d;
}

TEST(DraftLegacyTradingReadinessTest, LiveListingsAreCheckedOnlyForLocationAndHandlingTime)
{
    Store store;
    ListingEditorSnapshot snapshot = legacyTradingDraft();
    snapshot.fieldValuesByName = {{"Brand", "Acme"},
                                  {std::string(Field::legacyShippingServiceCode), "Other"},
                                  {std::string(Field::legacyReturnsAccepted), "true"}};
    EXPECT_EQ(issuesOf(store, snapshot, liveBase),
              (Strings{"Item location or postal code is required.",
                       "Handling time must be a whole number zero or greater for legacy Trading drafts."}));
    EXPECT_EQ(store.catalogRequests, 0);
}

TEST(DraftLegacyTradingReadinessTest, HandlingTimeIsAWholeNumberZeroOrGreater)
{
    const std::string issue = "Handling time must be a whole number zero or greater for legacy Trading drafts.";
    const struct {
        const char* value;
        bool passes;
    } cases[] = {{"", false}, {"1.5", false}, {"two", false}, {"-1", false}, {"99999999999999999999", false},
                 {"0", true}, {"3", true},    {"+3", true},   {" 7 ", true}};
    for (const auto& c : cases) {
        Store store;
        const Strings expected = c.passes ? Strings{} : Strings{issue};
        EXPECT_EQ(issuesOf(store, with(legacyTradingDraft(), Field::legacyDispatchTimeMax, c.value)), expected)
            << c.value;
    }
}

TEST(DraftLegacyTradingReadinessTest, ADraftWithoutLegacySettingsListsThemInOrder)
{
    Store store;
    store.catalog = nullptr;
    ListingEditorSnapshot snapshot = legacyTradingDraft();
    snapshot.fieldValuesByName = {{"Brand", "Acme"}};
    EXPECT_EQ(issuesOf(store, snapshot),
              (Strings{"Item location or postal code is required.",
                       "Handling time must be a whole number zero or greater for legacy Trading drafts.",
                       "Shipping service code is required for legacy Trading drafts.",
                       "Sync eBay shipping services for EBAY_US before publishing legacy shipping.",
                       "Flat-rate shipping cost is required and must be zero or greater when free shipping is off."}));
}

TEST(DraftLegacyTradingReadinessTest, TheCatalogMustBeSyncedForTheDraftsMarketplace)
{
    Store store;
    store.catalog = std::make_shared<EbayShippingServiceCatalogSnapshot>(shippingCatalog(" ebay_de "));
    const auto german = with(legacyTradingDraft(), Field::marketplaceID, " EBAY_DE ");
    EXPECT_EQ(issuesOf(store, german), Strings{});
    store.catalog = std::make_shared<EbayShippingServiceCatalogSnapshot>(shippingCatalog("EBAY_US"));
    EXPECT_EQ(issuesOf(store, german),
              Strings{"Sync eBay shipping services for EBAY_DE before publishing legacy shipping."});
}

TEST(DraftLegacyTradingReadinessTest, ThePrimaryServiceMustBeSellableForTheCostType)
{
    const struct {
        const char* name;
        const char* code;
        const char* rateType;
        const char* freeShipping;
        Strings issues;
    } cases[] = {
        {"Other, any case", "oTHER", "flat", "false", {serviceIssue}},
        {"calculated-only service at a flat rate", "UPSGround", "flat", "false", {serviceIssue}},
        {"free shipping makes the rate flat", "UPSGround", "calculated", "true", {serviceIssue}},
        {"a service from abroad on EBAY_US", "US_EconomyShippingFromGreatBritain", "flat", "false", {serviceIssue}},
        {"an international service", "USPSPriorityMailInternational", "flat", "false", {serviceIssue}},
        {"flat, case-insensitive", "uspspriority", "flat", "false", {}},
    };
    for (const auto& c : cases) {
        Store store;
        auto snapshot = with(legacyTradingDraft(), Field::legacyShippingServiceCode, c.code);
        snapshot = with(snapshot, Field::legacyShippingRateType, c.rateType);
        snapshot = with(snapshot, Field::legacyFreeShipping, c.freeShipping);
        EXPECT_EQ(issuesOf(store, snapshot), c.issues) << c.name;
    }
}

TEST(DraftLegacyTradingReadinessTest, FurtherDomesticRowsAreNumberedAfterBlankRowsAreDropped)
{
    Store store;
    const auto snapshot = legacyTradingDraft();
    EXPECT_EQ(issuesOf(store, snapshot, fullDraft, details({row("USPSPriority")})), Strings{});
    EXPECT_EQ(issuesOf(store, snapshot, fullDraft, details({row("USPSPriority"), row("", "5.00")})),
              Strings{"Domestic shipping row 2 needs a shipping service."});
    EXPECT_EQ(issuesOf(store, snapshot, fullDraft, details({row("USPSPriority"), row(""), row("UPSGround")})),
              Strings{"Domestic shipping service row 2 must match an active eBay shipping service for the selected "
                      "shipping cost type."});
    store.catalog = nullptr;
    EXPECT_EQ(issuesOf(store, snapshot, fullDraft, details({row("USPSPriority"), row("Bogus")})),
              Strings{"Sync eBay shipping services for EBAY_US before publishing legacy shipping."});
}

TEST(DraftLegacyTradingReadinessTest, InternationalRowsAndLocations)
{
    const std::string coverageIssue =
        "International shipping row 1 destinations must be inside International Coverage: ";
    const auto valid = [](std::string cost = "5", std::string additional = "") {
        auto entry = row("USPSPriorityMailInternational", std::move(cost), {"CA"});
        entry.additionalCost = std::move(additional);
        return entry;
    };
    const struct {
        const char* name;
        TradingShippingDetailsSnapshot details;
        Strings issues;
    } cases[] = {
        {"a valid row", details({row("USPSPriority")}, {valid()}, {"CA"}), {}},
        {"Worldwide covers every destination", details({row("USPSPriority")}, {valid()}, {"Worldwide"}), {}},
        {"only a blank row",
         details({row("USPSPriority")}, {row("")}, {"Atlantis"}),
         {"International Coverage contains unsupported location: Atlantis.",
          "Add at least one international shipping service or turn off Offer international shipping."}},
        {"three decimals",
         details({row("USPSPriority")}, {valid("5.999")}, {"CA"}),
         {"International flat-rate shipping cost must be zero or greater with no more than 2 decimal places."}},
        {"negative cost",
         details({row("USPSPriority")}, {valid("-1")}, {"CA"}),
         {"International flat-rate shipping cost must be zero or greater with no more than 2 decimal places."}},
        {"empty cost",
         details({row("USPSPriority")}, {valid("")}, {"CA"}),
         {"International flat-rate shipping cost must be zero or greater with no more than 2 decimal places."}},
        {"comma decimal cost", details({row("USPSPriority")}, {valid("5,50")}, {"CA"}), {}},
        {"additional cost as a word",
         details({row("USPSPriority")}, {valid("5", "abc")}, {"CA"}),
         {"International additional shipping cost must be zero or greater with no more than 2 decimal places."}},
        {"additional cost of three decimals",
         details({row("USPSPriority")}, {valid("5", "0.125")}, {"CA"}),
         {"International additional shipping cost must be zero or greater with no more than 2 decimal places."}},
        {"two valid rows", details({row("USPSPriority")}, {valid(), valid()}, {"CA"}), {}},
        {"Other twice",
         details({row("USPSPriority")}, {row("Other", "5", {"CA"}), row("other", "5", {"CA"})}, {"CA"}),
         {"International shipping service must match an active eBay shipping service for the selected shipping cost "
          "type."}},
        {"no destination",
         details({row("USPSPriority")}, {row("USPSPriorityMailInternational", "5")}, {"CA"}),
         {"Each international shipping row needs at least one destination."}},
        {"an unknown destination",
         details({row("USPSPriority")}, {row("USPSPriorityMailInternational", "5", {"Mars"})}, {"CA"}),
         {"International shipping row 1 destinations contains unsupported location: Mars."}},
        {"a destination outside coverage",
         details({row("USPSPriority")}, {row("USPSPriorityMailInternational", "5", {"DE"})}, {"CA"}),
         {coverageIssue + "Germany (DE)."}},
        {"no service code",
         details({row("USPSPriority")}, {row("", "-1", {"Mars"})}, {"CA"}),
         {"Each international shipping row needs a shipping service."}},
    };
    for (const auto& c : cases) {
        Store store;
        EXPECT_EQ(issuesOf(store, legacyTradingDraft(), fullDraft, c.details), c.issues) << c.name;
    }

    Store calculated;
    auto calculatedDetails = details({row("USPSPriority")}, {valid("")}, {"CA"});
    calculatedDetails.shippingType = "FlatDomesticCalculatedInternational";
    auto snapshot = with(legacyTradingDraft(), Field::packageWeightValue, "2");
    for (const auto key : {Field::packageDimensionLength, Field::packageDimensionWidth, Field::packageDimensionHeight})
        snapshot = with(snapshot, key, "4");
    EXPECT_EQ(issuesOf(calculated, snapshot, fullDraft, calculatedDetails), Strings{});
}

TEST(DraftLegacyTradingReadinessTest, ExcludedLocationsTheCatalogDoesNotKnow)
{
    Store store;
    auto one = details({row("USPSPriority")});
    one.excludeShipToLocations = {"Atlantis"};
    EXPECT_EQ(issuesOf(store, legacyTradingDraft(), fullDraft, one),
              Strings{"Excluded Shipping Locations contains unsupported location: Atlantis."});
    one.excludeShipToLocations = {"Atlantis", "Lemuria", "Alaska/Hawaii"};
    EXPECT_EQ(issuesOf(store, legacyTradingDraft(), fullDraft, one),
              Strings{"Excluded Shipping Locations contains unsupported locations: Atlantis, Lemuria."});
}

TEST(DraftLegacyTradingReadinessTest, FlatCostAndReturns)
{
    const std::string costIssue =
        "Flat-rate shipping cost is required and must be zero or greater when free shipping is off.";
    const std::string windowRequired = "Return window is required when returns are accepted on a legacy Trading draft.";
    const std::string windowMatch =
        "Return window must match an active eBay return window when returns are accepted on a legacy Trading draft.";
    const std::string payerRequired =
        "Return shipping paid by is required when returns are accepted on a legacy Trading draft.";
    const struct {
        const char* name;
        std::vector<std::pair<std::string_view, std::string>> fields;
        Strings issues;
    } cases[] = {
        {"zero cost", {{Field::legacyShippingCost, "0"}}, {}},
        {"comma decimal cost", {{Field::legacyShippingCost, "4,50"}}, {}},
        {"negative cost", {{Field::legacyShippingCost, "-1"}}, {costIssue}},
        {"word cost", {{Field::legacyShippingCost, "free"}}, {costIssue}},
        {"free shipping skips the cost", {{Field::legacyShippingCost, ""}, {Field::legacyFreeShipping, "true"}}, {}},
        {"returns with window and payer",
         {{Field::legacyReturnsAccepted, "true"},
          {Field::legacyReturnWindow, "days_30"},
          {Field::legacyReturnShippingCostPayer, "Buyer"}},
         {}},
        {"an inactive window",
         {{Field::legacyReturnsAccepted, "true"}, {Field::legacyReturnWindow, "Days_45"}},
         {windowMatch, payerRequired}},
        {"returns with nothing else", {{Field::legacyReturnsAccepted, "yes"}}, {windowRequired, payerRequired}},
    };
    for (const auto& c : cases) {
        Store store;
        auto snapshot = legacyTradingDraft();
        for (const auto& [key, value] : c.fields) snapshot = with(snapshot, key, value);
        EXPECT_EQ(issuesOf(store, snapshot), c.issues) << c.name;
    }
}

TEST(DraftLegacyTradingReadinessTest, CalculatedShippingNeedsAPackageTheServicesShare)
{
    const std::string weightIssue = "Calculated shipping requires a package weight greater than zero.";
    const std::string sizeIssue = "Calculated shipping requires package length, width, and height greater than zero.";
    const auto calculatedDraft = [](std::string weight, std::string length, std::string width, std::string height) {
        auto snapshot = with(legacyTradingDraft(), Field::legacyShippingRateType, "Calculated");
        snapshot = with(snapshot, Field::packageWeightValue, std::move(weight));
        snapshot = with(snapshot, Field::packageDimensionLength, std::move(length));
        snapshot = with(snapshot, Field::packageDimensionWidth, std::move(width));
        return with(snapshot, Field::packageDimensionHeight, std::move(height));
    };
    Store store;
    EXPECT_EQ(issuesOf(store, calculatedDraft("1,250", "10", "8", "4")), Strings{});
    // The publish refuses such a weight before calculated shipping is asked: readiness names that first.
    const std::string packageIssue = "Package weight must be a number greater than zero.";
    EXPECT_EQ(issuesOf(store, calculatedDraft("0", "10", "", "3")), (Strings{packageIssue, weightIssue, sizeIssue}));
    EXPECT_EQ(issuesOf(store, calculatedDraft("heavy", "10", "8", "4")), (Strings{packageIssue, weightIssue}));

    // The primary code stands in for the first row; repeated codes count once.
    const auto twoServices = details({row("USPSMedia"), row("upsground"), row("UPSGROUND")});
    const auto base = calculatedDraft("2", "10", "8", "4");
    EXPECT_EQ(issuesOf(store, base, fullDraft, twoServices), Strings{});
    EXPECT_EQ(issuesOf(store, with(base, Field::packageType, "Package/Thick Envelope"), fullDraft, twoServices),
              Strings{"Package type must be supported by each selected calculated shipping service: UPSGround "
                      "service."});
    EXPECT_EQ(issuesOf(store, with(base, Field::packageType, "Crate of bananas"), fullDraft, twoServices), Strings{});

    auto withWorldwide = details({row("USPSPriority")}, {row("UPSWorldWideSaver", "", {"CA"})}, {"CA"});
    withWorldwide.shippingType = "Calculated";
    EXPECT_EQ(issuesOf(store, base, fullDraft, withWorldwide),
              Strings{"Selected calculated shipping services do not share a compatible package type."});

    // Flat domestic with calculated international: only the international rows' services count.
    withWorldwide.shippingType = "FlatDomesticCalculatedInternational";
    EXPECT_EQ(issuesOf(store, with(legacyTradingDraft(), Field::packageWeightValue, "1"), fullDraft, withWorldwide),
              Strings{sizeIssue});

    const std::optional<TradingShippingDetailsSnapshot> none;
    const auto catalog = shippingCatalog();
    const auto services = DraftReadinessEvaluator::calculatedShippingServices(
        {.domesticRateType = EbayLegacyShippingRateType::calculated,
         .shippingServiceCode = "UPSGround",
         .legacyShippingDetails = none,
         .shippingCatalog = &catalog,
         .marketplaceID = "EBAY_US"});
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0].serviceCode, "UPSGround");
}

TEST(DraftLegacyTradingReadinessTest, AmountsWithAtMostTwoFractionDigits)
{
    for (const char* passes : {"0", "5", "1.5", "1.", "12,50", "1,250.00"})
        EXPECT_TRUE(DraftReadinessEvaluator::isNonNegativeAmount(passes)) << passes;
    for (const char* fails : {"", "-1", "1.234", "1.2.3", "abc"})
        EXPECT_FALSE(DraftReadinessEvaluator::isNonNegativeAmount(fails)) << fails;
    EXPECT_TRUE(DraftReadinessEvaluator::hasAtMostFractionDigits("1.", 2));
    EXPECT_FALSE(DraftReadinessEvaluator::hasAtMostFractionDigits("1.2.3", 2));
}

} // namespace
} // namespace quendral
