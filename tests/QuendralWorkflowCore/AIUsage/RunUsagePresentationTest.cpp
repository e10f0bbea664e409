/*
 * Checks the texts that the presentation functions build from a RunUsageReport: the history row,
 * toolbar badges, summary cards, metadata pairs and item rows. One builder supplies a filled
 * report, and each test changes a few fields and formats it again, so later expectations depend on
 * the changes above them. The provider decides whether cached reads are taken off the input
 * figure. Token counts are grouped by thousands, while item and photo counts stay plain.
 */
#include "QuendralWorkflowCore/AIUsage/RunUsagePresentation.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Presentation = RunUsagePresentation;

// The figures make each rule visible: 10000 billed with 8000 cached gives 2,000 where cached reads
// are subtracted, and an item count of 1234 shows that no separator is added. No cost is set,
// hence "Not set".
RunUsageReport moonshotReport()
{
    RunUsageReport report;
    report.id = Uuid::random();
    report.usageArea = AIUsageArea::fastID;
    report.runTypeID = "identify-items";
    report.provider = LLMProvider::moonshot;
    report.modelName = "kimi-k2";
    report.itemCount = 1234;
    report.billableInputTokens = 10000;
    report.cacheReadInputTokens = 8000;
    report.billableOutputTokens = 2500;
    return report;
}

TEST(RunUsagePresentationTest, HistoryRowAndToolbar)
{
    RunUsageReport report = moonshotReport();
    auto row = Presentation::historyRow(report);
    EXPECT_EQ(row.area, "Fast ID");
    EXPECT_EQ(row.action, "Identify Items");
    EXPECT_EQ(row.providerModel, "Moonshot \u2022 kimi-k2");
    EXPECT_EQ(row.items, "1234");
    EXPECT_EQ(row.input, "2,000");
    EXPECT_EQ(row.cached, "8,000");
    EXPECT_EQ(row.output, "2,500");
    EXPECT_EQ(row.cost, "Not set");
    report.provider = LLMProvider::anthropic;
    // For Anthropic the cached reads are not part of the billed input, so the full 10000 stands.
    EXPECT_EQ(Presentation::historyRow(report).input, "10,000");
    // Cache reads beyond the input never give a negative input.
    report.provider = LLMProvider::openAI;
    report.cacheReadInputTokens = 12000;
    EXPECT_EQ(Presentation::historyRow(report).input, "0");

    report.cacheReadInputTokens = 0;
    // The toolbar keeps its Cached badge at zero, unlike the ribbon badges, which leave it out.
    EXPECT_EQ(Presentation::toolbarBadgeTexts(report),
              (std::vector<std::string>{"Fast ID", "Input 10,000", "Cached 0", "Output 2,500"}));
}

TEST(RunUsagePresentationTest, SummaryCardsAndMetadata)
{
    RunUsageReport report = moonshotReport();
    report.contextName = "   ";
    auto cards = Presentation::summaryCards(report);
    // A context name of spaces adds no card. A real name adds one at index 2, which moves the
    // provider card and those after it up by one.
    ASSERT_EQ(cards.size(), 8u);
    EXPECT_EQ(cards[1].title, "Action");
    EXPECT_EQ(cards[2].title, "Provider / Model");
    EXPECT_EQ(cards[2].value, "Moonshot\nkimi-k2");
    EXPECT_EQ(cards[3].value, "1234");
    report.contextName = " Vintage cameras ";
    cards = Presentation::summaryCards(report);
    ASSERT_EQ(cards.size(), 9u);
    EXPECT_EQ(cards[2], (RunUsageSummaryCard{"Context", "Vintage cameras", RunUsageAccent::mutedInk}));
    EXPECT_EQ(cards[5], (RunUsageSummaryCard{"Input", "2,000", RunUsageAccent::accent}));
    EXPECT_EQ(cards[8].title, "Estimated Cost");

    report.succeededItemCount = 1200;
    report.failedItemCount = 34;
    const auto pairs = Presentation::metadataPairs(report);
    EXPECT_EQ(pairs[2], (RunUsageMetadataPair{"Succeeded", "1200"}));
    EXPECT_EQ(pairs[3], (RunUsageMetadataPair{"Failed", "34"}));
    EXPECT_EQ(Presentation::cacheMetadataPairs(report), (std::vector<RunUsageMetadataPair>{{"Cache Read", "8,000"}}));
    // A zero count leaves out its pair, so the list stays empty until a cache write is counted.
    report.cacheReadInputTokens = 0;
    EXPECT_TRUE(Presentation::cacheMetadataPairs(report).empty());
    report.cacheWriteInputTokens = 5;
    EXPECT_EQ(Presentation::cacheMetadataPairs(report), (std::vector<RunUsageMetadataPair>{{"Cache Write", "5"}}));
}

TEST(RunUsagePresentationTest, ItemsByNumberAndTheirCells)
{
    RunUsageReport report = moonshotReport();
    for (const auto& [number, name] :
         std::vector<std::pair<int, std::string>>{{3, "Lamp"}, {1, "Stool"}, {2, "Vase A"}, {2, "Vase B"}}) {
        RunUsageItemSummary item;
        item.itemID = Uuid::random();
        item.itemNumber = number;
        item.itemName = name;
        report.items.push_back(item);
    }
    // The result holds positions in report.items, not item numbers: Stool is at 1 and Lamp at 0.
    // The two items numbered 2 keep the order they were added in.
    EXPECT_EQ(Presentation::itemOrder(report), (std::vector<std::size_t>{1, 2, 3, 0}));

    RunUsageItemSummary item;
    item.itemNumber = 1234;
    item.attachedImageCount = 1500;
    item.status = RowRunStatus::failed;
    item.billableInputTokens = 1000;
    item.cacheReadInputTokens = 1200;
    item.cacheWriteInputTokens = 10;
    item.estimatedCost = Decimal::parse("0.012345");
    auto row = Presentation::itemRow(item, LLMProvider::openAI);
    EXPECT_EQ(row.number, "1234");
    EXPECT_EQ(row.photos, "1500");
    EXPECT_EQ(row.status, "Failed");
    EXPECT_TRUE(row.isFailed);
    EXPECT_EQ(row.input, "0");
    // An item's cached cell adds reads and writes, 1200 + 10, whereas the report's metadata lists
    // them as separate pairs.
    EXPECT_EQ(row.cached, "1,210");
    EXPECT_EQ(row.cost, "$0.0123");
    EXPECT_EQ(Presentation::itemRow(item, LLMProvider::anthropic).input, "1,000");
    item.status = RowRunStatus::success;
    EXPECT_EQ(Presentation::itemRow(item, LLMProvider::openAI).status, "Success");
}

} // namespace
} // namespace quendral
