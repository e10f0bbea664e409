#include "QuendralWorkflowCore/LegacyShippingEditing/LiveListingLegacyShippingSectionRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Rules = LiveListingLegacyShippingSectionRules;
using Field = Rules::ReturnTextField;
using Rate = EbayLegacyShippingRateType;

EbayLegacyReturnPolicyCategoryPolicy categoryRules()
{
    EbayLegacyReturnPolicyCategoryPolicy rules;
    rules.domestic.returnWindows = {"Days_30", "Days_60", "Days_90"};
    rules.domestic.shippingCostPayers = {"Buyer", "Seller"};
    rules.international.refundOptions = {"MoneyBack"};
    return rules;
}

std::vector<std::string> titles(const std::vector<Rules::ReturnFieldPresentation>& fields)
{
    std::vector<std::string> result;
    for (const auto& field : fields) result.push_back(field.title);
    return result;
}

TEST(LiveListingLegacyShippingSectionRulesTest, TheRefreshTaskIsNamedByMarketplaceCategoryAndRates)
{
    const auto mixed = EbayLegacyShippingTypeResolver::configuration("CalculatedDomesticFlatInternational", true);
    EXPECT_EQ(Rules::refreshTaskIdentity("EBAY_US", "9355", mixed), "legacy-active-EBAY_US-9355-calculated-flat");
    EXPECT_TRUE(Rules::packageWeightRequired(mixed));

    const auto flat = EbayLegacyShippingTypeResolver::configuration("Flat", false);
    EXPECT_EQ(Rules::refreshTaskIdentity("", "9355", flat), "legacy-active--9355-flat-none");
    EXPECT_FALSE(Rules::packageWeightRequired(flat));
    EXPECT_TRUE(Rules::packageWeightRequired(EbayLegacyShippingTypeConfiguration{Rate::flat, Rate::calculated}));
}

TEST(LiveListingLegacyShippingSectionRulesTest, ReturnWindowsAreLabelledAmongTheCategorysWindows)
{
    const std::vector<std::string> windows = {"Days_30", "Days_60", "Days_90"};
    EXPECT_EQ(Rules::returnWindowLabel(" days_60 ", windows), "60 days");
    EXPECT_EQ(Rules::returnWindowLabel("Days_90", windows), "Days_90") << "no catalog label: the value itself";
    EXPECT_EQ(Rules::returnWindowLabel(" Days_14 ", windows), "Days_14") << "not listed by the category";
    EXPECT_EQ(Rules::returnWindowLabel("  ", windows), "");
}

TEST(LiveListingLegacyShippingSectionRulesTest, ReturnsNotAcceptedShowOnlyTheSwitches)
{
    const auto block = Rules::returnsBlockPresentation(TradingReturnPolicySnapshot{}, categoryRules());
    EXPECT_FALSE(block.showsDomesticFields);
    EXPECT_TRUE(block.domesticFields.empty());
    EXPECT_FALSE(block.showsInternationalGroup);
    EXPECT_TRUE(block.internationalFields.empty());
}

TEST(LiveListingLegacyShippingSectionRulesTest, TheCategorysRulesOfferChoicesAndWithoutThemTheFieldsTakeText)
{
    TradingReturnPolicySnapshot policy;
    policy.returnsAccepted = true;
    const auto ruled = Rules::returnsBlockPresentation(policy, categoryRules());
    ASSERT_EQ(titles(ruled.domesticFields), (std::vector<std::string>{"Return Window", "Return Shipping Paid By"}));
    EXPECT_EQ(ruled.domesticFields[0], (Rules::ReturnFieldPresentation{.field = Field::returnWindow,
                                                                       .title = "Return Window",
                                                                       .placeholder = "Select return window",
                                                                       .choices = {"30 days", "60 days", "Days_90"}}));
    EXPECT_EQ(ruled.domesticFields[1].choices, (std::vector<std::string>{"Buyer", "Seller"}));
    EXPECT_EQ(ruled.domesticFields[1].placeholder, "Select payer");

    policy.refundOption = "moneyback";
    const auto unruled = Rules::returnsBlockPresentation(policy, std::nullopt);
    ASSERT_EQ(titles(unruled.domesticFields),
              (std::vector<std::string>{"Return Window", "Return Shipping Paid By", "Refund Option"}));
    EXPECT_EQ(unruled.domesticFields[0].placeholder, "Return window");
    EXPECT_EQ(unruled.domesticFields[1].placeholder, "Select payer");
    EXPECT_EQ(unruled.domesticFields[2].placeholder, "Refund option");
    EXPECT_TRUE(unruled.domesticFields[2].choices.empty());
    EXPECT_EQ(Rules::returnFieldLabel(Field::refundOption, std::nullopt)(policy.refundOption), "Money back");

    auto describing = categoryRules();
    describing.domestic.descriptionEnabled = true;
    policy.refundOption.clear();
    EXPECT_EQ(titles(Rules::returnsBlockPresentation(policy, describing).domesticFields).back(),
              "Return Description (optional)");
    policy.description = "Unworn only";
    EXPECT_EQ(titles(Rules::returnsBlockPresentation(policy, std::nullopt).domesticFields).back(),
              "Return Description (optional)");
}

TEST(LiveListingLegacyShippingSectionRulesTest, TheInternationalFieldsWaitForInternationalAcceptance)
{
    TradingReturnPolicySnapshot policy;
    policy.usesSeparateInternationalPolicy = true;
    policy.internationalReturnsAccepted = false;
    const auto notAccepted = Rules::returnsBlockPresentation(policy, categoryRules());
    EXPECT_TRUE(notAccepted.showsInternationalGroup);
    EXPECT_FALSE(notAccepted.showsInternationalFields);
    EXPECT_TRUE(notAccepted.internationalFields.empty());

    policy.internationalReturnsAccepted = true;
    const auto accepted = Rules::returnsBlockPresentation(policy, categoryRules());
    EXPECT_EQ(titles(accepted.internationalFields),
              (std::vector<std::string>{"International Return Window", "International Return Shipping Paid By",
                                        "International Refund Option"}));
    EXPECT_EQ(accepted.internationalFields[2].choices, (std::vector<std::string>{"Money back"}));
    EXPECT_EQ(accepted.internationalFields[0].placeholder, "Return window") << "no international windows listed";
}

TEST(LiveListingLegacyShippingSectionRulesTest, APickedLabelMapsBackToTheCategorysValue)
{
    const auto rules = categoryRules();
    const auto allowed = Rules::returnFieldAllowedValues(Field::returnWindow, rules);
    const auto label = Rules::returnFieldLabel(Field::returnWindow, rules);
    const auto stored = LiveListingLegacyReturnPolicyEdits::withReturnText({}, Field::returnWindow, "60 days", allowed,
                                                                           label);
    EXPECT_EQ(stored.returnWindow, "Days_60");
    EXPECT_TRUE(Rules::returnFieldAllowedValues(Field::description, rules).empty());
    EXPECT_FALSE(Rules::returnFieldLabel(Field::description, rules));
}

} // namespace
} // namespace quendral
