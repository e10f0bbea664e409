// The shipping card's rules: the catalog task's identity, the calculated
// rates flag, the closing location note and the country lists.

#include "QuendralWorkflowCore/DraftEditing/DraftShippingSectionRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quendral {
namespace {

namespace Rules = DraftShippingSectionRules;
using Rate = EbayLegacyShippingRateType;

TEST(DraftShippingSectionRulesTest, TheCatalogTaskIsNamedByMarketplaceAndBothRateTypes)
{
    struct Case {
        const char* marketplace;
        EbayLegacyShippingTypeConfiguration rates;
        const char* identity;
        bool calculated;
    };
    const Case cases[] = {
        {"EBAY_US", {.domesticRateType = Rate::flat}, "legacy-draft-EBAY_US-flat-none", false},
        {"EBAY_US", {Rate::calculated, Rate::calculated}, "legacy-draft-EBAY_US-calculated-calculated", true},
        {"EBAY_GB", {Rate::flat, Rate::calculated}, "legacy-draft-EBAY_GB-flat-calculated", true},
        {"EBAY_US", {Rate::flat, Rate::flat}, "legacy-draft-EBAY_US-flat-flat", false},
        {"EBAY_US", {.domesticRateType = Rate::calculated}, "legacy-draft-EBAY_US-calculated-none", true},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.identity);
        EXPECT_EQ(Rules::catalogTaskIdentity(item.marketplace, item.rates), item.identity);
        EXPECT_EQ(Rules::calculatedRatesInUse(item.rates), item.calculated);
    }
}

TEST(DraftShippingSectionRulesTest, TheNoteNamesTheCurrentLocationAsGivenOrTheDraftDefaults)
{
    const std::string defaults = "Postal code and country come from the Draft Defaults selected before the run and "
                                 "can be changed for this draft.";
    EXPECT_EQ(Rules::locationNote(""), defaults);
    EXPECT_EQ(Rules::locationNote("   \n"), defaults);
    EXPECT_EQ(Rules::locationNote(" Portland, OR "),
              "Current eBay location:  Portland, OR . The postal code and country above are sent with the listing.");
}

TEST(DraftShippingSectionRulesTest, CountryCodesAndNamesGoIndexForIndex)
{
    const auto codes = Rules::countryCodes();
    const auto names = Rules::countryNames();
    ASSERT_EQ(codes.size(), names.size());
    const auto us = std::find(codes.begin(), codes.end(), "US");
    ASSERT_NE(us, codes.end());
    EXPECT_EQ(names[static_cast<std::size_t>(us - codes.begin())], "United States");
}

} // namespace
} // namespace quendral
