#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingLocationCatalog.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "QuendralFoundation/Locale.h"

namespace quendral {
namespace {

using namespace EbayLegacyShippingLocationCatalog;
using Values = std::vector<std::string>;

std::vector<std::string> codesOf(const std::vector<EbayLegacyShippingLocationOption>& list)
{
    std::vector<std::string> out;
    for (const auto& option : list) out.push_back(option.code);
    return out;
}

bool holds(const Values& values, const std::string& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

TEST(EbayLegacyShippingLocationCatalogTest, OptionListsFollowTheirTables)
{
    const auto shipTo = codesOf(shipToOptions());
    ASSERT_GT(shipTo.size(), 12U);
    EXPECT_EQ(shipTo[0], "Worldwide");
    EXPECT_TRUE(shipToOptions()[0].isExclusive);
    EXPECT_EQ(shipTo[11], "South America");
    EXPECT_EQ(shipToOptions()[12].group, "Countries");
    EXPECT_TRUE(holds(shipTo, "European Union"));
    EXPECT_FALSE(holds(shipTo, "Southeast Asia"));

    const auto exclude = codesOf(excludeOptions());
    EXPECT_EQ(exclude[0], "none");
    EXPECT_EQ(excludeOptions()[0].displayLabel(), "No exclusions (none)");
    EXPECT_EQ(exclude[15], "Southeast Asia");
    EXPECT_FALSE(holds(exclude, "European Union"));
    EXPECT_FALSE(holds(exclude, "Latin America"));
    EXPECT_EQ(codesOf(options(Purpose::exclude)), exclude);

    EXPECT_TRUE(holds(codesOf(countryOptions()), "FR"));
    EXPECT_EQ(shipToRegionOptions()[0].displayLabel(), "Africa");
}

TEST(EbayLegacyShippingLocationCatalogTest, NormalisesValuesToCanonicalCodes)
{
    struct Case {
        Values input;
        Purpose purpose;
        Values expected;
    };
    const std::string franceLabel = displayLabel("FR", Purpose::shipTo);
    const std::vector<Case> cases = {
        {{" europe ", "EUROPE", "Europe"}, Purpose::shipTo, {"Europe"}},
        {{"EuropeanUnion", "European Union", "europeanunion"}, Purpose::shipTo, {"European Union"}},
        {{"SoutheastAsia"}, Purpose::exclude, {"Southeast Asia"}},
        {{"SoutheastAsia"}, Purpose::shipTo, {"SoutheastAsia"}},
        {{"LatinAmerica"}, Purpose::shipTo, {"Latin America"}},
        {{"LatinAmerica"}, Purpose::exclude, {"LatinAmerica"}},
        {{"France", "fr", franceLabel}, Purpose::shipTo, {"FR"}},
        {{"FR", "worldwide", "DE"}, Purpose::shipTo, {"Worldwide"}},
        {{"Alaska/Hawaii", "NONE"}, Purpose::exclude, {}},
        {{"No exclusions"}, Purpose::exclude, {}},
        {{"n-o-n-e"}, Purpose::exclude, {}},
        {{"caribbean"}, Purpose::shipTo, {"Central America and Caribbean"}},
        {{"caribbean"}, Purpose::exclude, {"caribbean"}},
        {{}, Purpose::shipTo, {}},
        {{"  ", "\n"}, Purpose::exclude, {}},
        {{" Atlantis ", "po box", "PO Box"}, Purpose::exclude, {"Atlantis", "PO Box"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalizedValues(c.input, c.purpose), c.expected)
            << (c.input.empty() ? "" : c.input.front()) << " / " << static_cast<int>(c.purpose);
    }
}

TEST(EbayLegacyShippingLocationCatalogTest, ReportsUnknownValuesOnce)
{
    EXPECT_EQ(unknownValues({"Atlantis", " atlantis ", "PO Box", "  "}, Purpose::exclude), Values{"Atlantis"});
    EXPECT_EQ(unknownValues({"caribbean"}, Purpose::shipTo), Values{});
    EXPECT_EQ(unknownValues({"caribbean"}, Purpose::exclude), Values{"caribbean"});
    EXPECT_TRUE(containsKnownOption("caribbean", Purpose::shipTo));
    EXPECT_FALSE(containsKnownOption("caribbean", Purpose::exclude));
    EXPECT_TRUE(isNoExclusionsValue("  n-o-n-e "));
    EXPECT_FALSE(isNoExclusionsValue("no"));
}

TEST(EbayLegacyShippingLocationCatalogTest, LabelsForOneValue)
{
    const std::string france = locale::regionDisplayName("FR", "en_US_POSIX");
    EXPECT_EQ(displayLabel("fr", Purpose::shipTo), france + " (FR)");
    EXPECT_EQ(pickerLabel("fr", Purpose::shipTo), france);
    EXPECT_EQ(displayLabel("  Atlantis ", Purpose::shipTo), "Atlantis");
    EXPECT_EQ(pickerLabel("  Atlantis ", Purpose::exclude), "Atlantis");
    EXPECT_EQ(displayLabel(" ", Purpose::shipTo), "");
    EXPECT_EQ(pickerLabel("", Purpose::exclude), "");
    EXPECT_EQ(displayLabel("caribbean", Purpose::shipTo), "Central America and Caribbean");
    EXPECT_EQ(pickerLabel("NONE", Purpose::exclude), "No exclusions");
}

TEST(EbayLegacyShippingLocationCatalogTest, ServiceDestinationsFollowTheListingCoverage)
{
    EXPECT_TRUE(isServiceShipToLocation("FR", {"Europe"}));
    EXPECT_TRUE(isServiceShipToLocation("fr", {"European Union"}));
    EXPECT_FALSE(isServiceShipToLocation("US", {"Europe"}));
    EXPECT_TRUE(isServiceShipToLocation("US", {}));
    EXPECT_TRUE(isServiceShipToLocation("US", {"Worldwide"}));
    EXPECT_TRUE(isServiceShipToLocation("Atlantis", {"Europe"}));
    EXPECT_TRUE(isServiceShipToLocation(" ", {"Europe"}));
    EXPECT_TRUE(isServiceShipToLocation("Europe", {"Worldwide"}));
    EXPECT_FALSE(isServiceShipToLocation("Europe", {"European Union"}));
    EXPECT_FALSE(isServiceShipToLocation("Worldwide", {"Europe"}));
    EXPECT_TRUE(isServiceShipToLocation("US", {"North America"}));
    EXPECT_TRUE(isServiceShipToLocation("BR", {"Latin America"}));
    EXPECT_TRUE(isServiceShipToLocation("Caribbean", {"Americas"}));

    EXPECT_EQ(serviceShipToLocations({"Europe", "US", "Atlantis"}, {"European Union"}), Values{"Atlantis"});
    EXPECT_EQ(serviceShipToLocations({"europe", "US"}, {}), (Values{"Europe", "US"}));
    EXPECT_EQ(serviceShipToLocations({"DE", "US"}, {"worldwide"}), (Values{"DE", "US"}));
    EXPECT_EQ(serviceShipToLocations({" "}, {"Europe"}), Values{});

    EXPECT_EQ(uncoveredServiceShipToLocations({"US", "Atlantis", "DE"}, {"Europe"}), Values{"US"});
    EXPECT_EQ(uncoveredServiceShipToLocationLabels({"US", "Atlantis", "DE"}, {"Europe"}),
              Values{displayLabel("US", Purpose::shipTo)});
    EXPECT_EQ(uncoveredServiceShipToLocations({"US"}, {"Worldwide", "DE"}), Values{});
    EXPECT_EQ(uncoveredServiceShipToLocations({"US"}, {}), Values{});
}

} // namespace
} // namespace quendral
