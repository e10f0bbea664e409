/*
 * Checks the small conversions between what a draft stores and what an upload or its form shows:
 * prices, currency labels, labels of eBay enumeration values, reserved publish fields and the
 * return policy cache key. They are separate functions that share no state. Most trim their input
 * first, and each case table pairs a raw text with the exact result.
 */
#include "QuendralWorkflowCore/DraftFields/DraftUploadValueRules.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral {
namespace {

namespace Rules = DraftCategoryFieldValueRules;

TEST(DraftUploadValueRulesTest, PricesBecomeTwoDecimalsFromTheLowestUsablePrice)
{
    // The lowest price is 0.99, and it is compared before rounding: "0.989999" would round to 0.99
    // but is refused. An accepted price is rounded, not cut, so 1234.567 becomes 1234.57.
    const struct {
        std::string text;
        std::optional<std::string> expected;
    } cases[] = {
        {"$1,234.567", "1234.57"}, {" 12 ", "12.00"},          {"0.99", "0.99"},
        {"12,50", "12.50"}, // a seller's decimal comma, as every typed amount reads it
        {"0.98", std::nullopt},    {"0.989999", std::nullopt}, {"-5", std::nullopt},
        {"", std::nullopt},        {"$", std::nullopt},        {"abc", std::nullopt},
        {"12 USD", std::nullopt},
    };
    for (const auto& item : cases) EXPECT_EQ(Rules::normalizedDraftUploadPrice(item.text), item.expected) << item.text;
}

TEST(DraftUploadValueRulesTest, CurrenciesAndTheirLabels)
{
    EXPECT_EQ(Rules::draftUploadCurrencyOptions(), (std::vector<std::string>{"USD", "CAD", "GBP", "AUD"}));
    // Euro has a label although it is not among the options offered. A code without a label of its
    // own goes through the general word rule, which keeps "CHF" and turns "nzd" into "Nzd".
    const struct {
        std::string code;
        std::string expected;
    } cases[] = {
        {" gbp ", "British Pound"}, {"EUR", "Euro"}, {"usd", "US Dollar"}, {"CHF", "CHF"}, {"nzd", "Nzd"}, {" ", " "}};
    for (const auto& item : cases) EXPECT_EQ(Rules::draftUploadCurrencyDisplayLabel(item.code), item.expected);
}

TEST(DraftUploadValueRulesTest, OptionLabelsOfEbayEnumerations)
{
    // Underscores become blanks and words are capitalised, but a short word already in capitals
    // stays: "NEW" and "GTC" keep theirs, while "USED" becomes "Used". Text without any word comes
    // back unchanged.
    const struct {
        std::string value;
        std::string expected;
    } cases[] = {
        {"USED_VERY_GOOD", "Used Very Good"},
        {"NEW_OTHER", "NEW Other"},
        {"GTC", "GTC"},
        {"DAYS_30", "Days 30"},
        {"FIXED_PRICE_ITEM", "Fixed Price Item"},
        {"___", "___"},
        {"  ", "  "},
        {"kilogram", "Kilogram"},
        {"xl", "Xl"},
        {"4X", "4X"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(DraftConditionValueLabels::humanReadableDraftOptionLabel(item.value), item.expected) << item.value;
    }
}

TEST(DraftUploadValueRulesTest, ReservedPublishFieldsFallBackWhenBlank)
{
    ListingEditorSnapshot snapshot;
    snapshot.fieldValuesByName = {{"__ebay_currency", "  "}, {"__ebay_listing_duration", " DAYS_30 "}};
    const auto read = DraftReadinessEvaluator::Dependencies::defaultResolvedDraftPublishFieldValue;
    // A stored value of blanks counts as missing, so the fallback is used, and it is trimmed as
    // well.
    EXPECT_EQ(read("__ebay_currency", snapshot, " USD "), "USD");
    EXPECT_EQ(read("__ebay_listing_duration", snapshot, "GTC"), "DAYS_30");
    EXPECT_EQ(read("__ebay_missing", snapshot, ""), "");
}

TEST(DraftUploadValueRulesTest, ReturnPolicyCacheKey)
{
    // Both parts are trimmed and put in lower case, so spellings of one marketplace share an
    // entry. If either part is blank the key is empty.
    EXPECT_EQ(Rules::legacyReturnPolicyMetadataCacheKey(" EBAY_US ", " 38229 "), "ebay_us::38229");
    EXPECT_EQ(Rules::legacyReturnPolicyMetadataCacheKey("EBAY_US", " "), "");
    EXPECT_EQ(Rules::legacyReturnPolicyMetadataCacheKey("", "38229"), "");
}

} // namespace
} // namespace quendral
