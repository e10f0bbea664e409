#include "QuendralWorkflowCore/LegacyShippingEditing/LiveListingLegacyReturnPolicyEdits.h"

#include <gtest/gtest.h>

#include "QuendralDomain/TradingCatalogs/EbayLegacyReturnPolicyMetadataDomain.h"

namespace quendral {
namespace {

namespace Edits = LiveListingLegacyReturnPolicyEdits;
using Field = Edits::ReturnTextField;

TradingReturnPolicySnapshot fullPolicy()
{
    TradingReturnPolicySnapshot policy;
    policy.returnsAccepted = true;
    policy.returnWindow = "Days_30";
    policy.returnShippingCostPayer = "Buyer";
    policy.refundOption = "MoneyBack";
    policy.description = "Unused only";
    policy.usesSeparateInternationalPolicy = true;
    policy.internationalReturnsAccepted = true;
    policy.internationalReturnWindow = "Days_60";
    policy.internationalReturnShippingCostPayer = "Seller";
    policy.internationalRefundOption = "MoneyBackOrReplacement";
    return policy;
}

TEST(LiveListingLegacyReturnPolicyEditsTest, TurningReturnsOffEmptiesTheDomesticTermsOnly)
{
    const auto off = Edits::withReturnsAccepted(fullPolicy(), false);
    auto expected = fullPolicy();
    expected.returnsAccepted = false;
    expected.returnWindow = expected.returnShippingCostPayer = expected.refundOption = expected.description = "";
    EXPECT_EQ(off, expected);
    EXPECT_FALSE(Edits::returnsAccepted(off));
    EXPECT_FALSE(Edits::returnsAccepted(TradingReturnPolicySnapshot{}));
    EXPECT_EQ(Edits::withReturnsAccepted(off, true).returnsAccepted, true);
}

TEST(LiveListingLegacyReturnPolicyEditsTest, TheSeparateInternationalSwitchSetsAndClearsTheInternationalTerms)
{
    const auto off = Edits::withSeparateInternationalReturns(fullPolicy(), false);
    EXPECT_EQ(off.usesSeparateInternationalPolicy, false);
    EXPECT_FALSE(off.internationalReturnsAccepted.has_value());
    EXPECT_EQ(off.internationalReturnWindow + off.internationalReturnShippingCostPayer + off.internationalRefundOption,
              "");
    EXPECT_FALSE(Edits::separateInternationalReturns(off));
    EXPECT_EQ(off.returnWindow, "Days_30") << "domestic terms stay";

    struct Case {
        std::optional<bool> before;
        bool after;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{false, false}, Case{true, true}}) {
        TradingReturnPolicySnapshot policy;
        policy.internationalReturnsAccepted = c.before;
        const auto on = Edits::withSeparateInternationalReturns(policy, true);
        EXPECT_EQ(on.usesSeparateInternationalPolicy, true);
        EXPECT_EQ(on.internationalReturnsAccepted, c.after);
    }
}

TEST(LiveListingLegacyReturnPolicyEditsTest, InternationalAcceptanceAlwaysKeepsSeparateTerms)
{
    const auto off = Edits::withInternationalReturnsAccepted(fullPolicy(), false);
    EXPECT_EQ(off.usesSeparateInternationalPolicy, true);
    EXPECT_EQ(off.internationalReturnsAccepted, false);
    EXPECT_EQ(off.internationalReturnWindow + off.internationalReturnShippingCostPayer + off.internationalRefundOption,
              "");
    EXPECT_TRUE(Edits::separateInternationalReturns(off));

    const auto on = Edits::withInternationalReturnsAccepted(TradingReturnPolicySnapshot{}, true);
    EXPECT_EQ(on.usesSeparateInternationalPolicy, true);
    EXPECT_TRUE(Edits::internationalReturnsAccepted(on));
}

TEST(LiveListingLegacyReturnPolicyEditsTest, SeparateTermsAreReadFromTheFlagElseFromWhatIsThere)
{
    TradingReturnPolicySnapshot blankWindow;
    blankWindow.internationalReturnWindow = "  ";
    EXPECT_FALSE(Edits::separateInternationalReturns(blankWindow));
    TradingReturnPolicySnapshot refund;
    refund.internationalRefundOption = "MoneyBack";
    EXPECT_TRUE(Edits::separateInternationalReturns(refund));
}

TEST(LiveListingLegacyReturnPolicyEditsTest, TextsAreShownByLabelAndStoredAsTheValueTheyName)
{
    const std::vector<std::string> refunds = {"MoneyBack", "MoneyBackOrReplacement"};
    const Edits::OptionLabel refundLabel = [](std::string_view value) {
        return EbayLegacyReturnPolicyOptionResolver::refundOptionLabel(value);
    };
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"Money back or replacement", "MoneyBackOrReplacement"},
        {"  moneyback ", "MoneyBack"},
        {"Store credit ", "Store credit"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto policy = Edits::withReturnText(fullPolicy(), Field::refundOption, c.typed, refunds, refundLabel);
        EXPECT_EQ(policy.refundOption, c.stored);
        EXPECT_EQ(policy.internationalRefundOption, "MoneyBackOrReplacement");
    }
    EXPECT_EQ(Edits::returnText(fullPolicy(), Field::internationalRefundOption, refundLabel),
              "Money back or replacement");

    auto described = fullPolicy();
    described.description = " as typed ";
    EXPECT_EQ(Edits::returnText(described, Field::description, {}), " as typed ");
    EXPECT_EQ(Edits::withReturnText(described, Field::description, " Unused  ", refunds, {}).description, "Unused")
        << "without a label the allowed values play no part";
}

} // namespace
} // namespace quendral
