// The legacy shipping pickers' options, read from the store's cached catalog.

#include "QuendralMornex/LegacyShipping/LegacyShippingOptions.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"

namespace quendral {
namespace {

// Builds a service that passes as usable in the selling flow. The carrier is USPS throughout,
// which is where the "USPS " in front of each expected label comes from.
EbayShippingServiceSummary catalogService(std::string code, std::string description, std::vector<std::string> types,
                                          bool international = false)
{
    EbayShippingServiceSummary service;
    service.serviceCode = std::move(code);
    service.description = std::move(description);
    service.carrierDescription = "USPS";
    service.serviceTypes = std::move(types);
    service.isInternational = international;
    service.isValidForSellingFlow = true;
    return service;
}

struct LegacyShippingOptionsTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    // Stores four services for the production environment under the given marketplace. Two share
    // the description "Ground" so that their labels clash, one is calculated instead of flat, and
    // one is international, so each filter has something to leave out.
    void publishCatalog(const std::string& marketplaceID)
    {
        EbayShippingServiceCatalogSnapshot catalog;
        catalog.marketplaceID = marketplaceID;
        catalog.services = {catalogService("USPSGround", "Ground", {"Flat"}),
                            catalogService("USPSGroundAlt", "Ground", {"Flat"}),
                            catalogService("USPSPriority", "Priority Mail", {"Calculated"}),
                            catalogService("USPSIntl", "International", {"Flat"}, true)};
        store().ebayAccount()->setEbayShippingServiceCatalogByEnvironment({{EbayEnvironment::production, catalog}});
    }
};

TEST_F(LegacyShippingOptionsTest, OffersTheCachedServicesOfTheRowsSideRateAndMarketplace)
{
    signIn();
    // The options are made while the cache is still empty, so the test also shows that they
    // announce a later catalog and read it afresh.
    LegacyShippingOptions options(store());
    QSignalSpy changes(&options, &LegacyShippingOptions::catalogChanged);
    EXPECT_TRUE(options.serviceLabels(false, "EBAY_US", "flat").isEmpty()) << "nothing cached yet";

    publishCatalog("EBAY_US");
    EXPECT_GE(changes.count(), 1);
    // Both flat domestic services would be labelled "USPS Ground", so each gets its code in
    // brackets to tell them apart. A label that occurs once, as in the next checks, stays without
    // a code.
    EXPECT_EQ(options.serviceLabels(false, "EBAY_US", "flat"),
              (QStringList{"USPS Ground [USPSGround]", "USPS Ground [USPSGroundAlt]"}));
    // An empty marketplace still finds the catalog stored for EBAY_US, and the rate type is
    // compared without its spaces and case.
    EXPECT_EQ(options.serviceLabels(false, "", " CALCULATED "), QStringList{"USPS Priority Mail"});
    EXPECT_EQ(options.serviceLabels(true, "EBAY_US", "flat"), QStringList{"USPS International"});
    // The cached catalog belongs to another marketplace, so nothing is offered in its place.
    EXPECT_TRUE(options.serviceLabels(false, "EBAY_GB", "flat").isEmpty());
    // The typed overload gives the services themselves; the marketplace is matched without regard
    // to case.
    EXPECT_EQ(options.services(ActiveLegacyShippingServiceScope::domestic, "ebay_us", EbayLegacyShippingRateType::flat)
                  .size(),
              2u);
}

TEST_F(LegacyShippingOptionsTest, RateTypeAndReturnWindowLabels)
{
    LegacyShippingOptions options(store());
    EXPECT_EQ(options.rateTypeLabels(), (QStringList{"Flat rate", "Calculated"}));
    EXPECT_EQ(options.returnWindowLabels(), (QStringList{"14 days", "30 days", "60 days"}));
    // Known values are trimmed and matched in any case. An unknown one such as "freight" comes
    // back unchanged, so a stored value stays visible, and a blank one gives an empty label.
    EXPECT_EQ(options.rateTypeLabel(" calculated "), "Calculated");
    EXPECT_EQ(options.rateTypeLabel("freight"), "freight");
    EXPECT_EQ(options.returnWindowLabel("days_60"), "60 days");
    EXPECT_EQ(options.returnWindowLabel(" "), "");
}

} // namespace
} // namespace quendral
