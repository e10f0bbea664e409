#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"

#include <gtest/gtest.h>

#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

using Rate = EbayLegacyShippingRateType;
using EbayLegacyShippingTypeResolver::configuration;
namespace Support = EbayLegacyShippingServiceSupport;

EbayShippingServiceSummary service(std::string code, bool international = false)
{
    EbayShippingServiceSummary s;
    s.serviceCode = std::move(code);
    s.isInternational = international;
    return s;
}

TEST(EbayLegacyShippingRateTypeTest, StrictRawValuesLenientReading)
{
    EXPECT_EQ(rawValue(Rate::flat), "flat");
    EXPECT_EQ(displayLabel(Rate::flat), "Flat rate");
    EXPECT_EQ(tradingValue(Rate::calculated), "Calculated");
    EXPECT_EQ(allEbayLegacyShippingRateTypes[0], Rate::flat);
    EXPECT_FALSE(ebayLegacyShippingRateTypeFromRawValue("Flat"));

    EXPECT_EQ(resolvedEbayLegacyShippingRateType(" \nFLAT ", Rate::calculated), Rate::flat);
    EXPECT_EQ(resolvedEbayLegacyShippingRateType("Flat", Rate::calculated), Rate::flat);
    EXPECT_EQ(resolvedEbayLegacyShippingRateType("", Rate::calculated), Rate::calculated);
    for (const char* other : {"Flat rate", "free", "Calculated shipping"}) {
        EXPECT_EQ(resolvedEbayLegacyShippingRateType(other, Rate::flat), Rate::flat) << other;
    }
    EXPECT_EQ(normalizedEbayLegacyShippingRateTypeCode("Calculated", Rate::flat), "calculated");

    EXPECT_EQ(Json(Rate::calculated), "calculated");
    EXPECT_THROW(Json("Calculated").get<Rate>(), JsonReadError);
}

TEST(EbayLegacyShippingTypeResolverTest, ReadsTradingShippingTypes)
{
    struct Case {
        const char* text;
        bool international;
        EbayLegacyShippingTypeConfiguration expected;
    };
    const std::vector<Case> cases = {
        {"Calculated", false, {Rate::calculated, std::nullopt}},
        {"CalculatedDomesticFlatInternational", false, {Rate::calculated, Rate::flat}},
        {"flatdomesticcalculatedinternational", false, {Rate::flat, Rate::calculated}},
        {"Free", false, {Rate::flat, std::nullopt}},
        {"Flat", true, {Rate::flat, Rate::flat}},
        {"Calculated ", true, {Rate::calculated, Rate::calculated}},
        {"Freight", true, {Rate::flat, Rate::flat}},
        {"", false, {Rate::flat, std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(configuration(c.text, c.international), c.expected) << c.text;
}

TEST(EbayLegacyShippingTypeResolverTest, WritesAndReadsBackTradingShippingTypes)
{
    EXPECT_EQ((EbayLegacyShippingTypeConfiguration{Rate::flat, std::nullopt}).tradingValue(), "Flat");
    EXPECT_EQ((EbayLegacyShippingTypeConfiguration{Rate::calculated, std::nullopt}).tradingValue(), "Calculated");
    EXPECT_EQ(EbayLegacyShippingTypeResolver::tradingValue(Rate::calculated, Rate::calculated), "Calculated");
    for (const char* text :
         {"Flat", "Calculated", "FlatDomesticCalculatedInternational", "CalculatedDomesticFlatInternational"}) {
        EXPECT_EQ(configuration(text, true).tradingValue(), text);
    }
}

TEST(EbayLegacyShippingServiceSupportTest, DomesticSelectionOnTheUSMarketplace)
{
    struct Case {
        EbayShippingServiceSummary service;
        bool unsupported;
    };
    const std::vector<Case> cases = {
        {service("USPSGroundAdvantage"), false},
        {service("US_UPSWorldwideSaver"), true},
        {service("epacketchina"), true},
        {service("US_FEDEXINTLECONOMY"), true},
        {service("FastWorldWideCourier"), true},
        {service("e-Packet_Fast"), true},
        {service("ePa_cket"), true},
        {service(" other "), true},
        {service("USPSGroundAdvantage", true), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Support::isUnsupportedMarketplaceDomesticSelectionService(c.service, "EBAY_US"), c.unsupported)
            << c.service.serviceCode;
    }
    EXPECT_TRUE(Support::isUnsupportedMarketplaceDomesticSelectionService(service("US_UPSWorldwide"), " ebay_us "));
}

TEST(EbayLegacyShippingServiceSupportTest, DomesticSelectionElsewhere)
{
    EXPECT_TRUE(
        Support::isUnsupportedMarketplaceDomesticSelectionService(service("USPSPriorityMailInternational"), "EBAY_GB"));
    EXPECT_FALSE(Support::isUnsupportedMarketplaceDomesticSelectionService(service("US_UPSSurePostFrom"), "EBAY_GB"));
    EXPECT_TRUE(Support::isUnsupportedGenericServiceCode("\nOTHER "));
    EXPECT_FALSE(Support::isUnsupportedGenericServiceCode("Others"));
}

TEST(EbayLegacyShippingServiceSupportTest, SelectableListsFromTheCatalog)
{
    auto sellable = [](std::string code, bool international, std::vector<std::string> types) {
        EbayShippingServiceSummary s = service(std::move(code), international);
        s.serviceTypes = std::move(types);
        s.isValidForSellingFlow = true;
        return s;
    };
    EbayShippingServiceCatalogSnapshot catalog;
    catalog.services = {sellable("UPSGround", false, {"Calculated"}),
                        sellable("Other", false, {"Calculated"}),
                        sellable("FedExHome", false, {"Flat", "Calculated"}),
                        sellable("USPSGroundAdvantage", false, {"Flat"}),
                        sellable("UPSWorldwideExpedited", true, {"Calculated"}),
                        sellable("Other", true, {"Flat"})};
    auto codes = [](const std::vector<EbayShippingServiceSummary>& services) {
        std::vector<std::string> out;
        for (const auto& s : services) out.push_back(s.serviceCode);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(codes(Support::supportedDomesticSelectionServices(catalog, "EBAY_US", Rate::calculated)),
              (V{"UPSGround", "FedExHome"}));
    EXPECT_EQ(codes(Support::supportedDomesticSelectionServices(catalog, "EBAY_US", Rate::flat)),
              (V{"FedExHome", "USPSGroundAdvantage"}));
    EXPECT_EQ(codes(Support::supportedInternationalSelectionServices(catalog, Rate::calculated)),
              V{"UPSWorldwideExpedited"});
    EXPECT_EQ(codes(Support::supportedInternationalSelectionServices(catalog, Rate::flat)), V{});
    EXPECT_TRUE(Support::supportedDomesticSelectionServices(EbayShippingServiceCatalogSnapshot{}, "EBAY_US", Rate::flat)
                    .empty());

    EXPECT_EQ(codes(Support::supportedInternationalSelectionServices(
                  {service("Domestic"), service(" Other ", true), service("IntlEconomy", true)})),
              V{"IntlEconomy"});
    EXPECT_EQ(codes(Support::supportedSelectionServices({service("A"), service("Intl", true)}, "EBAY_DE")), V{"A"});
}

} // namespace
} // namespace quendral
