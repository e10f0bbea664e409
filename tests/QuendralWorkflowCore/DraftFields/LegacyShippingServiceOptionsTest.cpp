/*
 * Checks how shipping services are labelled, filtered and cleared for the shipping form. A catalog
 * is narrowed by marketplace, rate type and domestic or international use; the resulting services
 * feed the display lookup and decide which stored codes may stay. The last test covers the fixed
 * option pairs and how a stored value finds its label among them.
 */
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Options = LegacyShippingServiceOptions;
using Scope = ActiveLegacyShippingServiceScope;

// The defaults make a domestic flat-rate service that is valid for selling, so each call names
// only what its test varies.
EbayShippingServiceSummary shippingService(std::string code, std::string description, std::string carrier = {},
                                           std::vector<std::string> types = {"Flat"}, bool international = false)
{
    EbayShippingServiceSummary service;
    service.serviceCode = std::move(code);
    service.description = std::move(description);
    service.carrierDescription = std::move(carrier);
    service.serviceTypes = std::move(types);
    service.isInternational = international;
    service.isValidForSellingFlow = true;
    return service;
}

TEST(LegacyShippingServiceOptionsTest, SharedLabelsCarryTheirCodesAndTextsResolveBackToCodes)
{
    // Two services share carrier and description and so need their codes in the label. "UPS Next
    // Day" already starts with its carrier, which is not added twice. The service with a blank
    // code gets no label.
    const EbayShippingServiceDisplayLookup lookup({
        shippingService("USPSGround", "Ground", "USPS"),
        shippingService("USPSGroundAlt", "Ground", "USPS"),
        shippingService("UPSNextDay", "UPS Next Day", "UPS"),
        shippingService("  ", "Blank code"),
    });
    EXPECT_EQ(lookup.labels(),
              (std::vector<std::string>{"USPS Ground [USPSGround]", "USPS Ground [USPSGroundAlt]", "UPS Next Day"}));
    EXPECT_EQ(lookup.displayLabel(" upsnextday "), "UPS Next Day");
    EXPECT_EQ(lookup.displayLabel("Unknown"), "Unknown");
    EXPECT_EQ(lookup.displayLabel("  "), "");

    // A code in brackets is enough even when the text before it matches nothing, as "Something
    // [USPSGround]" shows. Beyond that the whole text must match, so a near miss gives no code
    // instead of a wrong one.
    const struct {
        std::string text;
        std::optional<std::string> expected;
    } cases[] = {
        {"USPS Ground [USPSGroundAlt]", "USPSGroundAlt"},
        {"ups-next-day", "UPSNextDay"},
        {"Something [USPSGround]", "USPSGround"},
        {"Next Day", std::nullopt},         // a part of a label is no label
        {"UPS Next Day Air", std::nullopt}, // nor is a longer name holding one
        {"FedEx", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const auto& item : cases) EXPECT_EQ(lookup.resolvedCode(item.text), item.expected) << item.text;
}

TEST(LegacyShippingServiceOptionsTest, OptionsComeFromTheCatalogOfTheRowsMarketplace)
{
    EbayShippingServiceCatalogSnapshot catalog;
    catalog.marketplaceID = "EBAY_US";
    // One service for each reason to filter: a flat one, a calculated one, and a flat
    // international one that the domestic list must leave out.
    catalog.services = {
        shippingService("Flat1", "Flat One"),
        shippingService("Calc1", "Calc One", {}, {"Calculated"}),
        shippingService("Intl1", "Intl One", {}, {"Flat"}, true),
    };
    const auto codes = [](const std::vector<EbayShippingServiceSummary>& services) {
        std::vector<std::string> result;
        for (const auto& service : services) result.push_back(service.serviceCode);
        return result;
    };
    using Rate = EbayLegacyShippingRateType;
    // The marketplace is compared trimmed and without regard to case.
    EXPECT_EQ(codes(Options::ebayLegacyShippingServices(catalog, " ebay_us ", Rate::flat)),
              (std::vector<std::string>{"Flat1"}));
    // A row without a marketplace accepts whatever catalog is there, while a different marketplace
    // gets an empty list.
    EXPECT_EQ(codes(Options::ebayLegacyShippingServices(catalog, "", Rate::calculated)),
              (std::vector<std::string>{"Calc1"}));
    EXPECT_TRUE(Options::ebayLegacyShippingServices(catalog, "EBAY_GB", Rate::flat).empty());
    EXPECT_TRUE(Options::ebayLegacyShippingServices(std::nullopt, "EBAY_US", Rate::flat).empty());
    EXPECT_EQ(codes(Options::ebayLegacyInternationalShippingServices(catalog, "EBAY_US", Rate::flat)),
              (std::vector<std::string>{"Intl1"}));
}

TEST(LegacyShippingServiceOptionsTest, SelectionsTheOptionsNoLongerOfferAreCleared)
{
    TradingShippingDetailsSnapshot details;
    details.domesticServices.resize(3);
    // The three rows are a code still offered but spelled loosely, a code no longer offered, and a
    // blank one.
    details.domesticServices[0].serviceCode = " flat1 ";
    details.domesticServices[1].serviceCode = "Gone";
    details.domesticServices[1].cost = "5";
    details.internationalServices.resize(1);
    details.internationalServices[0].serviceCode = "Gone";

    auto unchanged = details;
    // An empty option list clears nothing, so the codes survive while no options are at hand.
    Options::clearInvalidLegacyShippingServiceSelections(unchanged, Scope::domestic, {});
    EXPECT_EQ(unchanged, details);

    // " flat1 " matches "Flat1" and is kept just as stored, not respelled. For "Gone" only the
    // code is cleared and the cost of 5 stays. The international row holds the same code and is
    // untouched, because the scope is domestic.
    Options::clearInvalidLegacyShippingServiceSelections(details, Scope::domestic, {shippingService("Flat1", "F")});
    EXPECT_EQ(details.domesticServices[0].serviceCode, " flat1 ");
    EXPECT_EQ(details.domesticServices[1].serviceCode, "");
    EXPECT_EQ(details.domesticServices[1].cost, "5");
    EXPECT_EQ(details.domesticServices[2].serviceCode, "");
    EXPECT_EQ(details.internationalServices[0].serviceCode, "Gone");
}

TEST(LegacyShippingServiceOptionsTest, OptionPairsAndTheLabelOfAStoredValue)
{
    // The pairs are checked by position, so their order is part of what is fixed here.
    const auto& rates = Options::ebayLegacyShippingRateTypeOptionPairs();
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates[0], (EbayLegacyTradingOption{"flat", "Flat rate"}));
    EXPECT_EQ(rates[1], (EbayLegacyTradingOption{"calculated", "Calculated"}));
    EXPECT_EQ(Options::ebayLegacyReturnWindowOptionPairs().at(1), (EbayLegacyTradingOption{"Days_30", "30 days"}));

    // A stored value is matched trimmed and without regard to case. One that is not among the
    // pairs is shown as itself, trimmed, so the seller still sees what is stored.
    EXPECT_EQ(Options::ebayLegacyOptionLabel(" CALCULATED ", rates), "Calculated");
    EXPECT_EQ(Options::ebayLegacyOptionLabel(" freight ", rates), "freight");
    EXPECT_EQ(Options::ebayLegacyOptionLabel("  ", rates), "");
}

} // namespace
} // namespace quendral
