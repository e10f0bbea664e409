/*
 * Checks how usage figures become text: token counts grouped by the locale, plain counts without
 * grouping, costs with a dollar sign, and provider and model on one line.
 */
#include "QuendralWorkflowCore/AIUsage/RunUsageTexts.h"

#include <gtest/gtest.h>

#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralFoundation/Locale.h"

namespace quendral {
namespace {

TEST(RunUsageTextsTest, TokenCountsAreGroupedByTheLocale)
{
    EXPECT_EQ(runUsageTokenText(1234567), "1,234,567");
    EXPECT_EQ(runUsageTokenText(0), "0");
    EXPECT_EQ(runUsagePlainCountText(1234), "1234");
    // The setting outlasts this call and would reach later tests in the same process, whose texts
    // expect commas, so en_US is set again at the end.
    locale::setCurrentLocale("de_DE");
    EXPECT_EQ(runUsageTokenText(1234567), "1.234.567");
    locale::setCurrentLocale("en_US");
}

TEST(RunUsageTextsTest, CostsShowTwoToFourFractionDigits)
{
    struct Case {
        const char* amount;
        const char* text;
    };
    // A tie at the fourth digit goes to the even neighbour: 0.00005 becomes 0.0000 and shows as
    // $0.00, while 0.00015 becomes 0.0002.
    for (const Case& c :
         {Case{"1.5", "$1.50"}, Case{"0.123", "$0.123"}, Case{"0.012345", "$0.0123"}, Case{"0.00001", "$0.00"},
          Case{"0.00005", "$0.00"}, Case{"0.00015", "$0.0002"}, Case{"12", "$12.00"}, Case{"1234.5", "$1,234.50"}}) {
        EXPECT_EQ(runUsageEstimatedCostText(Decimal::parse(c.amount), 10, 0, 0, 5), c.text) << c.amount;
    }
    // Without a cost: "Not set" once anything was used, else the zero amount.
    EXPECT_EQ(runUsageEstimatedCostText(std::nullopt, 0, 0, 0, 1), "Not set");
    EXPECT_EQ(runUsageEstimatedCostText(std::nullopt, 0, 3, 0, 0), "Not set");
    EXPECT_EQ(runUsageEstimatedCostText(std::nullopt, 0, 0, 0, 0), "$0.00");
}

TEST(RunUsageTextsTest, ProviderAndModel)
{
    RunUsageReport report;
    report.provider = LLMProvider::anthropic;
    report.modelName = "claude-sonnet-5";
    EXPECT_EQ(runUsageProviderModelText(report), "Anthropic \u2022 claude-sonnet-5");
}

} // namespace
} // namespace quendral
