// The pricing card's rules: a business-policy picker's labels, placeholder
// and shown default; which mode shows the payment row; and what an amount
// field shows and stores as the seller types, the shared amount reader
// included ("12,50" is 12.50).

#include "QuendralWorkflowCore/DraftFields/DraftPricingSectionRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Rules = DraftPricingSectionRules;

TEST(DraftPricingSectionRulesTest, APickerLabelsEveryPolicyInOrderAndDefaultsOnlyWhenAsked)
{
    const std::vector<EbayPolicySummary> policies = {{.policyID = "P1", .name = "  Immediate pay \n"},
                                                     {.policyID = "P2", .name = "   "},
                                                     {.policyID = "P3", .name = ""},
                                                     {.policyID = "P4", .name = "Immediate pay"}};
    const auto picker = Rules::policyPicker(policies, true, "No payment policies synced");
    EXPECT_EQ(picker.labels,
              (std::vector<std::string>{"Immediate pay", "Unnamed policy", "Unnamed policy", "Immediate pay"}));
    EXPECT_EQ(picker.placeholder, "Select policy");
    EXPECT_EQ(picker.defaultPolicyID, "P1");
    EXPECT_EQ(Rules::policyPicker(policies, false, "x").defaultPolicyID, "");

    const auto empty = Rules::policyPicker({}, true, "No payment policies synced");
    EXPECT_TRUE(empty.labels.empty());
    EXPECT_EQ(empty.placeholder, "No payment policies synced");
    EXPECT_EQ(empty.defaultPolicyID, "");
}

TEST(DraftPricingSectionRulesTest, OnlyBusinessPoliciesShowThePaymentRow)
{
    EXPECT_TRUE(Rules::showsPaymentPolicyRow(EbayDraftPublishStructureMode::businessPolicies));
    EXPECT_FALSE(Rules::showsPaymentPolicyRow(EbayDraftPublishStructureMode::legacyTrading));
}

TEST(DraftPricingSectionRulesTest, ATypedAmountIsStoredWithTwoDecimalsAndKeepsATypedComma)
{
    struct Case {
        const char* typed;
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"12.345", "12.34", "12.34"},
        {".5", "0.5", "0.5"},
        {"1,299.99", "1299.99", "1,299.99"},
        {"$20", "20", "20"},
        {"-5", "5", "5"},
        {"1.2.3", "1.23", "1.23"},
        {"10.", "10.", "10."},
        {"abc", "", ""},
        {"$15", "15", "15"},
        // A decimal comma is read as the point; while its decimals are still
        // to come the comma stays on screen.
        {"12,50", "12.50", "12,50"},
        {"12,", "12", "12,"},
        {"1,250", "1250", "1,250"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.typed);
        const auto amount = Rules::typedAmount(item.typed);
        EXPECT_EQ(amount.stored, item.stored);
        EXPECT_EQ(amount.shown, item.shown);
    }
}

TEST(DraftPricingSectionRulesTest, AFieldShowsTheStoredAmountUnlessTheLastKeystrokeStandsForIt)
{
    // A stored 12.999 shows as 12.99; what is stored is not touched by showing it.
    EXPECT_EQ(Rules::shownAmount("12.999", std::nullopt), "12.99");
    EXPECT_EQ(Rules::shownAmount(" 7 ", std::nullopt), "7");
    const auto typing = Rules::typedAmount("12,");
    EXPECT_EQ(Rules::shownAmount("12", typing), "12,");
    // Once the value was changed elsewhere, the keystroke no longer counts.
    EXPECT_EQ(Rules::shownAmount("30", typing), "30");
}

} // namespace
} // namespace quendral
