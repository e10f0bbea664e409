/*
 * Checks two ribbon rules: which stored report belongs to the rows on screen, and which usage
 * badges a report gets. A report matches when its item ids and the row ids form the same set, so
 * order and repeats do not count, and the first match in stored order wins. The badges follow from
 * the token counts and the provider.
 */
#include "QuendralWorkflowCore/AIUsage/RunUsageRibbonRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Rules = RunUsageRibbonRules;

RunUsageReport reportOver(const std::vector<Uuid>& rows)
{
    RunUsageReport report;
    report.id = Uuid::random();
    for (const Uuid& row : rows) {
        RunUsageItemSummary item;
        item.itemID = row;
        report.items.push_back(item);
    }
    return report;
}

TEST(RunUsageRibbonRulesTest, TheLatestReportOverExactlyTheRowsOnScreen)
{
    std::vector<Uuid> rows;
    for (int i = 0; i < 5; ++i) rows.push_back(Uuid::random());
    const std::vector<Uuid> firstFour(rows.begin(), rows.begin() + 4);
    // Stored order: the latest first.
    const std::vector<RunUsageReport> reports{
        reportOver(firstFour), reportOver({rows[4], rows[0], rows[1], rows[2], rows[3], rows[0]}), reportOver(rows)};
    const Rules::ReportItemSets sets(reports);
    // The reports at 1 and 2 both cover all five rows. Position 1 wins because it comes first,
    // although its rows are shuffled and rows[0] appears twice.
    EXPECT_EQ(sets.matchingReportPosition(rows), 1u);
    EXPECT_EQ(sets.matchingReportPosition({rows[3], rows[2], rows[1], rows[0]}), 0u);
    // Rows that are only a part of a report's items do not match it.
    EXPECT_EQ(sets.matchingReportPosition({rows[0], rows[1]}), std::nullopt);
    EXPECT_EQ(sets.matchingReportPosition({}), std::nullopt);
    EXPECT_EQ(Rules::ReportItemSets(std::vector<RunUsageReport>{}).matchingReportPosition(rows), std::nullopt);
}

TEST(RunUsageRibbonRulesTest, BadgesCountStandardInputAndShowCachedOnlyWhenUsed)
{
    RunUsageReport report;
    report.provider = LLMProvider::openAI;
    report.billableInputTokens = 1000;
    report.cacheReadInputTokens = 300;
    report.billableOutputTokens = 42;
    auto badges = Rules::runUsageMetricBadges(report);
    ASSERT_EQ(badges.size(), 3u);
    // 1000 billed less 300 cached gives 700 for OpenAI; Anthropic's 1000 stays whole.
    EXPECT_EQ(badges[0].text, "Input 700");
    EXPECT_EQ(badges[1].text, "Cached 300");
    EXPECT_EQ(badges[1].symbol, "square.stack.3d.up.fill");
    EXPECT_EQ(badges[2].text, "Output 42");
    report.provider = LLMProvider::anthropic;
    EXPECT_EQ(Rules::runUsageMetricBadges(report)[0].text, "Input 1,000");

    report.cacheReadInputTokens = 0;
    badges = Rules::runUsageMetricBadges(report);
    ASSERT_EQ(badges.size(), 2u);
    EXPECT_EQ(badges[1].kind, RunUsageBadgeKind::output);
    // A cache write alone brings the Cached badge back between input and output.
    report.cacheWriteInputTokens = 1;
    badges = Rules::runUsageMetricBadges(report);
    ASSERT_EQ(badges.size(), 3u);
    EXPECT_EQ(badges[1].text, "Cached 1");
}

} // namespace
} // namespace quendral
