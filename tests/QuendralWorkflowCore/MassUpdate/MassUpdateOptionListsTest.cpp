#include "QuendralWorkflowCore/MassUpdate/MassUpdateOptionLists.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace ListRules = MassUpdateOptionListRules;

EbayPolicySummary policy(std::string name)
{
    EbayPolicySummary value;
    value.policyID = "P-" + name;
    value.name = std::move(name);
    return value;
}

EbayShippingServiceSummary service(std::string code, std::string description, std::vector<std::string> types)
{
    EbayShippingServiceSummary value;
    value.serviceCode = std::move(code);
    value.description = std::move(description);
    value.serviceTypes = std::move(types);
    value.isValidForSellingFlow = true;
    return value;
}

std::vector<std::string> values(const std::vector<MassUpdateSuggestion>& suggestions)
{
    std::vector<std::string> result;
    for (const auto& suggestion : suggestions) result.push_back(suggestion.value);
    return result;
}

TEST(MassUpdateOptionListsTest, WithoutAccountDataEveryAccountListIsEmpty)
{
    const std::optional<EbayAccountDataSnapshot> noData;
    const std::optional<EbayShippingServiceCatalogSnapshot> noCatalog;
    const std::string marketplace;
    const MassUpdateOptionLists lists = ListRules::lists(
        {.accountData = noData, .marketplaceID = marketplace, .shippingServiceCatalog = noCatalog});
    EXPECT_TRUE(lists.fulfillmentPolicies.empty());
    EXPECT_TRUE(lists.storeCategoryIDs.empty());
    EXPECT_TRUE(lists.inventoryLocationKeys.empty());
    EXPECT_TRUE(lists.shippingPolicySuggestions.empty());
    EXPECT_TRUE(lists.shippingServiceOptions.empty());
    EXPECT_FALSE(lists.countrySuggestions.empty());
    EXPECT_EQ(values(lists.dispatchTimeSuggestions), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(lists.dispatchTimeSuggestions[0].label, "Same business day");
    EXPECT_EQ(values(lists.returnCostPayerSuggestions), (std::vector<std::string>{"Buyer", "Seller"}));
    EXPECT_EQ(lists.shippingRateTypeSuggestions,
              (std::vector<MassUpdateSuggestion>{{"flat", "Flat rate"}, {"calculated", "Calculated"}}));
    EXPECT_EQ(lists.weightPrimaryLabel, "lbs.") << "no marketplace: the default one's, which a publish goes to";
    EXPECT_EQ(lists.dimensionLabel, "in.");
}

TEST(MassUpdateOptionListsTest, AccountListsPoliciesLocationsAndCaptions)
{
    EbayAccountDataSnapshot data;
    data.policies.fulfillmentPolicies = {policy(" Standard "), policy("  "), policy("Standard")};
    data.policies.returnPolicies = {policy("30 days")};
    data.inventoryLocations = {{.merchantLocationKey = " Home "},
                               {.merchantLocationKey = "home"},
                               {.merchantLocationKey = ""},
                               {.merchantLocationKey = "Shed"}};
    const std::optional<EbayAccountDataSnapshot> accountData = data;
    const std::optional<EbayShippingServiceCatalogSnapshot> noCatalog;
    const std::string marketplace = " ebay_us ";
    const MassUpdateOptionLists lists = ListRules::lists(
        {.accountData = accountData, .marketplaceID = marketplace, .shippingServiceCatalog = noCatalog});
    EXPECT_EQ(values(lists.shippingPolicySuggestions),
              (std::vector<std::string>{"Standard", "Unnamed policy", "Standard"}));
    EXPECT_EQ(values(lists.returnPolicySuggestions), (std::vector<std::string>{"30 days"}));
    EXPECT_EQ(lists.inventoryLocationKeys, (std::vector<std::string>{"Home", "Shed"}));
    EXPECT_EQ(lists.fulfillmentPolicies.size(), 3U) << "the apply step gets the policies themselves";
    EXPECT_EQ(lists.weightPrimaryLabel, "lbs.");
    EXPECT_EQ(lists.weightSecondaryLabel, "oz.");
    EXPECT_EQ(lists.dimensionLabel, "in.");
}

TEST(MassUpdateOptionListsTest, ShippingServicesFollowTheRateType)
{
    EbayShippingServiceCatalogSnapshot catalog;
    catalog.marketplaceID = "EBAY_US";
    catalog.services = {service("Flat1", "Flat One", {"Flat"}), service("Calc1", "Calc One", {"Calculated"})};
    const std::optional<EbayShippingServiceCatalogSnapshot> cached = catalog;
    EXPECT_EQ(values(ListRules::shippingServiceOptions(cached, "EBAY_US", EbayLegacyShippingRateType::flat)),
              (std::vector<std::string>{"Flat1"}));
    EXPECT_EQ(values(ListRules::shippingServiceOptions(cached, "EBAY_US", EbayLegacyShippingRateType::calculated)),
              (std::vector<std::string>{"Calc1"}));
    EXPECT_TRUE(ListRules::shippingServiceOptions(cached, "EBAY_GB", EbayLegacyShippingRateType::flat).empty())
        << "a catalog of another marketplace";
    EXPECT_TRUE(ListRules::shippingServiceOptions(std::nullopt, "EBAY_US", EbayLegacyShippingRateType::flat).empty());
}

TEST(MassUpdateOptionListsTest, SelectionTextMatchesValuesOnly)
{
    const std::vector<MassUpdateSuggestion> suggestions{{"USED", "Used"}, {"USED", "Second"}, {"NEW", "Brand New"}};
    EXPECT_EQ(ListRules::selectionText(suggestions, " used "), "Used");
    EXPECT_EQ(ListRules::selectionText(suggestions, "Brand New"), "Brand New") << "a label is not a value";
    EXPECT_EQ(ListRules::selectionText(suggestions, " odd "), " odd ") << "kept untrimmed";
    EXPECT_EQ(ListRules::selectionText({}, "x"), "x");
}

} // namespace
} // namespace quendral
