#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace EbayTradingPackageCodeCatalog;
using Codes = std::vector<std::string>;

EbayShippingServiceSummary serviceTaking(std::vector<std::string> packageTypes)
{
    EbayShippingServiceSummary service;
    service.serviceCode = "Service";
    service.packageTypes = std::move(packageTypes);
    return service;
}

TEST(EbayTradingPackageCodeCatalogTest, CatalogTables)
{
    ASSERT_EQ(options().size(), 30U);
    EXPECT_EQ(codes().size(), 30U);
    EXPECT_EQ(codes().front(), "Letter");
    EXPECT_EQ(codes().back(), "Winepak");
    EXPECT_EQ(options()[18], (Option{"PackageThickEnvelope", "Package/Thick Envelope"}));
    EXPECT_EQ(defaultCalculatedPackageCode, "PackageThickEnvelope");
}

TEST(EbayTradingPackageCodeCatalogTest, ResolvesCodesLabelsAndOlderNames)
{
    EXPECT_EQ(resolvedCode("  package/thick envelope "), "PackageThickEnvelope");
    EXPECT_EQ(resolvedCode("package thick-envelope"), "PackageThickEnvelope");
    EXPECT_EQ(resolvedCode("Mailers"), "MailingBoxes");
    EXPECT_EQ(resolvedCode("mailing box"), "MailingBoxes");
    EXPECT_EQ(resolvedCode("UPS Letter"), "UPSLetter");
    for (const char* unknown : {"", "  \n", "/-.,", "Shoe Box"}) EXPECT_FALSE(resolvedCode(unknown)) << unknown;

    EXPECT_EQ(displayLabel(" USPSLargePack "), "USPS Large Pack");
    EXPECT_EQ(displayLabel("  Shoe Box "), "Shoe Box");
    EXPECT_FALSE(contains(""));
    EXPECT_TRUE(contains("uspsflatrateenvelope"));
}

TEST(EbayTradingPackageCodeCatalogTest, ServiceSupportOfOnePackageCode)
{
    const auto letters = serviceTaking({"Letter", "Large Envelope"});
    EXPECT_TRUE(packageCode("LargeEnvelope", letters));
    EXPECT_TRUE(packageCode("large envelope", letters));
    EXPECT_FALSE(packageCode("PackageThickEnvelope", letters));

    // A service that names nothing the catalog knows does not constrain.
    EXPECT_TRUE(packageCode("Roll", serviceTaking({})));
    EXPECT_TRUE(packageCode("Roll", serviceTaking({"Crate", " "})));
    EXPECT_FALSE(packageCode("Shoe Box", serviceTaking({})));
}

TEST(EbayTradingPackageCodeCatalogTest, CommonCodesAndAutomaticChoice)
{
    EXPECT_EQ(commonSupportedPackageCodes({}), codes());
    EXPECT_EQ(automaticCalculatedPackageCode({}), "PackageThickEnvelope");

    const auto a = serviceTaking({"Letter", "LargeEnvelope"});
    const auto b = serviceTaking({"LargeEnvelope", "PackageThickEnvelope"});
    const auto unconstrained = serviceTaking({"Crate"});
    EXPECT_EQ(commonSupportedPackageCodes({a, unconstrained, b}), Codes{"LargeEnvelope"});
    EXPECT_EQ(automaticCalculatedPackageCode({a, b}), "LargeEnvelope");

    const auto c = serviceTaking({"Roll"});
    EXPECT_EQ(commonSupportedPackageCodes({a, c}), Codes{});
    EXPECT_FALSE(automaticCalculatedPackageCode({a, c}));

    // Catalog order decides, not the order the service lists them in.
    const auto reversed = serviceTaking({"Large Envelope", "letter"});
    EXPECT_EQ(commonSupportedPackageCodes({reversed}), (Codes{"Letter", "LargeEnvelope"}));
    EXPECT_EQ(automaticCalculatedPackageCode({reversed}), "Letter");
}

} // namespace
} // namespace quendral
