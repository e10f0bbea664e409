#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

EbayShippingServiceSummary service(std::string code, bool international, std::vector<std::string> types,
                                   bool sellable = true)
{
    EbayShippingServiceSummary s;
    s.serviceCode = std::move(code);
    s.isInternational = international;
    s.serviceTypes = std::move(types);
    s.isValidForSellingFlow = sellable;
    return s;
}

std::vector<std::string> codes(const std::vector<EbayShippingServiceSummary>& services)
{
    std::vector<std::string> out;
    for (const auto& s : services) out.push_back(s.serviceCode);
    return out;
}

TEST(EbayShippingServiceCatalogDomainTest, DisplayNamesAndLabels)
{
    EbayShippingServiceSummary s;
    s.serviceCode = "USPSGroundAdvantage";
    s.description = "  ";
    EXPECT_EQ(s.displayName(), "USPSGroundAdvantage");
    EXPECT_EQ(s.displayLabel(), "USPSGroundAdvantage");

    EXPECT_EQ((EbayShippingCarrierSummary{" ", "\n"}).displayName(), "");
    EXPECT_EQ((EbayShippingCarrierSummary{" UPS ", " "}).displayName(), "UPS");

    struct Case {
        const char* description;
        const char* carrier;
        const char* label;
    };
    for (const auto& c :
         {Case{"USPS Ground Advantage", "USPS", "USPS Ground Advantage"}, Case{"Ground", " UPS ", "UPS Ground"},
          Case{"Priority Mail (usps)", "USPS", "Priority Mail (usps)"}, Case{" Ground ", "  ", "Ground"}}) {
        EbayShippingServiceSummary labelled;
        labelled.description = c.description;
        labelled.carrierDescription = c.carrier;
        EXPECT_EQ(labelled.displayLabel(), c.label);
    }
}

TEST(EbayShippingServiceCatalogDomainTest, RateSupportComparesWholeTrimmedTypes)
{
    EXPECT_TRUE(service("A", false, {" \nCalculated\n "}).supportsCalculatedRate());
    EXPECT_TRUE(service("A", false, {"FLAT"}).supportsFlatRate());
    EXPECT_FALSE(service("A", false, {"Flat rate"}).supportsFlatRate());
    const auto none = service("A", false, {});
    EXPECT_FALSE(none.supportsFlatRate());
    EXPECT_FALSE(none.supportsCalculatedRate());

    EbayShippingServiceCatalogSnapshot catalog;
    catalog.services = {none};
    EXPECT_EQ(codes(catalog.allSellableServices()), std::vector<std::string>{"A"});
    EXPECT_EQ(codes(catalog.domesticSellableServices()), std::vector<std::string>{"A"});
    EXPECT_TRUE(catalog.domesticFlatRateSellableServices().empty());
}

TEST(EbayShippingServiceCatalogDomainTest, SellableListsKeepStoredOrder)
{
    EbayShippingServiceCatalogSnapshot catalog;
    catalog.services = {service("A", false, {"Flat"}), service("B", true, {"Flat", "Calculated"}, false),
                        service("C", true, {"Calculated"}), service("D", false, {"Calculated", "Flat"})};
    using V = std::vector<std::string>;
    EXPECT_EQ(codes(catalog.domesticFlatRateSellableServices()), (V{"A", "D"}));
    EXPECT_EQ(codes(catalog.domesticCalculatedRateSellableServices()), V{"D"});
    EXPECT_EQ(codes(catalog.internationalFlatRateSellableServices()), V{});
    EXPECT_EQ(codes(catalog.internationalCalculatedRateSellableServices()), V{"C"});
    EXPECT_EQ(codes(catalog.internationalSellableServices()), V{"C"});
    EXPECT_EQ(codes(catalog.allSellableServices()), (V{"A", "C", "D"}));
}

TEST(EbayShippingServiceCatalogDomainTest, ServicesReadTolerantly)
{
    const auto minimal =
        parseJson(R"({"serviceCode":"UPSGround","description":null})").get<EbayShippingServiceSummary>();
    EbayShippingServiceSummary expected;
    expected.serviceCode = "UPSGround";
    EXPECT_EQ(minimal, expected);

    EXPECT_ANY_THROW(parseJson(R"({"serviceCode":"X","isInternational":"yes"})").get<EbayShippingServiceSummary>());

    const Json written = expected;
    EXPECT_FALSE(written.contains("shippingTimeMin"));
    EXPECT_FALSE(written.contains("shippingTimeMax"));
    EXPECT_TRUE(written.contains("isValidForSellingFlow"));
    EXPECT_EQ(written.get<EbayShippingServiceSummary>(), expected);
}

TEST(EbayShippingServiceCatalogDomainTest, SnapshotsAndCarriersReadStrictly)
{
    EbayShippingServiceCatalogSnapshot catalog;
    catalog.marketplaceID = "EBAY_US";
    catalog.siteID = "0";
    catalog.syncedAt = *date::parseIso8601("2026-03-01T10:00:00Z");
    catalog.carriers = {{"USPS", "USPS"}};
    auto timed = service("USPSGroundAdvantage", false, {"Flat"});
    timed.shippingTimeMin = 2;
    timed.shippingTimeMax = 5;
    catalog.services = {timed};
    const Json json = catalog;
    EXPECT_EQ(json.get<EbayShippingServiceCatalogSnapshot>(), catalog);

    Json noSite = json;
    noSite.erase("siteID");
    EXPECT_THROW(noSite.get<EbayShippingServiceCatalogSnapshot>(), JsonReadError);
    Json carrierWithoutDescription = json;
    carrierWithoutDescription["carriers"][0].erase("description");
    EXPECT_THROW(carrierWithoutDescription.get<EbayShippingServiceCatalogSnapshot>(), JsonReadError);

    // A catalog written before services carried the selling flag: every
    // service reads as unsellable, so all sellable lists are empty.
    Json older = json;
    older["services"][0].erase("isValidForSellingFlow");
    const auto read = older.get<EbayShippingServiceCatalogSnapshot>();
    EXPECT_TRUE(read.allSellableServices().empty());
    EXPECT_TRUE(read.domesticFlatRateSellableServices().empty());
}

} // namespace
} // namespace quendral
