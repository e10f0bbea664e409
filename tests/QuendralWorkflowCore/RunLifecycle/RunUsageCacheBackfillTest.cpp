#include "QuendralWorkflowCore/RunLifecycle/RunUsageCacheBackfill.h"

#include "QuendralDomain/RunSessions/RunSessionDomain.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Backfill = RunUsageCacheBackfill;

TEST(RunUsageCacheBackfillTest, TokenCountsAreTheAsciiDigitsRightAfterTheFirstLabel)
{
    struct Case {
        const char* label;
        const char* line;
        std::optional<std::int64_t> count;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"cache_write", "LLM Token Summary [Run | Total]: input=10 cache_write=120 cache_read=7", 120},
             {"cache_read", "cache_read=7", 7},
             // Found at the end of a longer word too: the first occurrence wins.
             {"input", "cachedinput=7 input=5", 7},
             {"cache_read", "cache_write=3", std::nullopt},
             {"cache_read", "cache_read= 4", std::nullopt},
             {"cache_read", "cache_read=", std::nullopt},
             {"cache_read", "cache_read=12abc", 12},
             // Other numerals end the count as unreadable, not as a shorter one.
             {"cache_read", "cache_read=1\xd9\xa3", std::nullopt},
             {"cache_read", "cache_read=12345678901234567890", std::nullopt},
             {"cache_read", "cache_read=9223372036854775807", 9223372036854775807},
             {"cache_read", "CACHE_READ=5", std::nullopt},
         }) {
        EXPECT_EQ(Backfill::tokenCount(c.label, c.line), c.count) << c.label << " in " << c.line;
    }
}

TEST(RunUsageCacheBackfillTest, GroupNumbersComeFromGroupSummaryLinesOnly)
{
    struct Case {
        const char* line;
        std::optional<std::int64_t> group;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"LLM Token Summary [Group 12 | Total]: input=3 cache_read=2", 12},
             {"2026 LLM Token Summary [Group +3 | Total]:", 3},
             {"LLM Token Summary [Group -2 | Total]:", -2},
             {"LLM Token Summary [Group  4 | Total]:", std::nullopt},
             {"LLM Token Summary [Group | Total]:", std::nullopt},
             {"LLM Token Summary [Group x | Total]:", std::nullopt},
             {"LLM Token Summary [Run | Total]: cache_read=2", std::nullopt},
             {" | Total]: LLM Token Summary [Group 5 | Total]:", std::nullopt},
             {"LLM Token Summary [Group 5", std::nullopt},
         }) {
        EXPECT_EQ(Backfill::logSummaryGroupNumber(c.line), c.group) << c.line;
    }
}

TEST(RunUsageCacheBackfillTest, ALogSummaryTakesTheLastRunLineAndEachGroupsLastLine)
{
    const std::string log = "=== Run Started ===\n"
                            "LLM Token Summary [Group 1 | Total]: input=10 cache_write=100\r\n"
                            "   LLM Token Summary [Group 3 | Total]: input=10 cache_read=5   \n"
                            "LLM Token Summary [Group 3 | Total]: input=10 cache_read=6\n"
                            "LLM Token Summary [Run | Total]: cache_write=1\n"
                            "\tLLM Token Summary [Run | Total]: cache_write=100 cache_read=6\n";
    const auto summary = Backfill::cachedRunUsageLogSummary(log);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->totalCacheWriteInputTokens, 100);
    EXPECT_EQ(summary->totalCacheReadInputTokens, 6);
    EXPECT_EQ(summary->cacheWriteInputTokensByGroup, (std::map<std::int64_t, std::int64_t>{{1, 100}}));
    EXPECT_EQ(summary->cacheReadInputTokensByGroup, (std::map<std::int64_t, std::int64_t>{{3, 6}}));

    // Counts of zero, or none at all, give no summary; so does text that is not UTF-8.
    EXPECT_FALSE(Backfill::cachedRunUsageLogSummary("LLM Token Summary [Run | Total]: cache_write=0\n"
                                                    "LLM Token Summary [Group 1 | Total]: input=4\n"));
    EXPECT_FALSE(Backfill::cachedRunUsageLogSummary("no summary lines here"));
    EXPECT_FALSE(Backfill::cachedRunUsageLogSummary("LLM Token Summary [Run | Total]: cache_write=3 \xff\n"));
}

RunUsageReport runReport(std::optional<RunPresetID> preset, std::vector<int> itemNumbers)
{
    RunUsageReport report;
    report.id = Uuid::random();
    report.presetID = preset;
    report.startedAt = date::fromUnixSeconds(1'773'400'000);
    for (const int number : itemNumbers) {
        RunUsageItemSummary item;
        item.itemNumber = number;
        report.items.push_back(item);
    }
    return report;
}

TEST(RunUsageCacheBackfillTest, FillsOnlyRunReportsWithoutAnyCacheCounts)
{
    const std::string log = "LLM Token Summary [Group 1 | Total]: cache_write=40\n"
                            "LLM Token Summary [Group 3 | Total]: cache_read=9\n"
                            "LLM Token Summary [Run | Total]: cache_write=40 cache_read=9\n";
    RunUsageReport blank = runReport(RunPresetID::generalItemIdentification, {1, 2, 3});
    RunUsageReport standalone = runReport(std::nullopt, {1});
    RunUsageReport counted = runReport(RunPresetID::fastItemIdentification, {1});
    counted.cacheReadInputTokens = 2;
    RunUsageReport itemCounted = runReport(RunPresetID::fastItemIdentification, {1});
    std::vector<RunUsageItemSummary> countedItems = itemCounted.items.unpacked();
    countedItems[0].cacheWriteInputTokens = 1;
    itemCounted.items = countedItems;
    std::vector<RunUsageReport> reports = {blank, standalone, counted, itemCounted};

    int reads = 0;
    EXPECT_TRUE(Backfill::backfillCacheTokens(reports, [&](const RunUsageReport&) {
        ++reads;
        return std::optional<std::string>(log);
    }));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(reports[0].cacheWriteInputTokens, 40);
    EXPECT_EQ(reports[0].cacheReadInputTokens, 9);
    EXPECT_EQ(reports[0].items[0].cacheWriteInputTokens, 40);
    EXPECT_EQ(reports[0].items[1].cacheWriteInputTokens, 0);
    EXPECT_EQ(reports[0].items[1].cacheReadInputTokens, 0);
    EXPECT_EQ(reports[0].items[2].cacheReadInputTokens, 9);
    EXPECT_EQ(reports[1], standalone);
    EXPECT_EQ(reports[2], counted);
    EXPECT_EQ(reports[3], itemCounted);

    // Filled once, a report is never read again; a missing log changes nothing.
    EXPECT_FALSE(Backfill::backfillCacheTokens(reports, [&](const RunUsageReport&) {
        ++reads;
        return std::optional<std::string>(log);
    }));
    std::vector<RunUsageReport> noLog = {blank};
    EXPECT_FALSE(Backfill::backfillCacheTokens(noLog, [](const RunUsageReport&) { return std::nullopt; }));
    EXPECT_EQ(reads, 1);

    // Counts only on the run line fill the totals and leave every item at 0.
    std::vector<RunUsageReport> runLineOnly = {blank};
    EXPECT_TRUE(Backfill::backfillCacheTokens(runLineOnly, [](const RunUsageReport&) {
        return std::optional<std::string>("LLM Token Summary [Run | Total]: cache_read=8\n");
    }));
    EXPECT_EQ(runLineOnly[0].cacheReadInputTokens, 8);
    for (const RunUsageItemSummary& item : runLineOnly[0].items) EXPECT_EQ(item.cachedInputTokens(), 0);
}

} // namespace
} // namespace quendral
