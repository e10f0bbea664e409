#include "QuendralWorkflowCore/RunLifecycle/LLMUsageAggregationCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace LLMUsageAggregationCoordinator;
using Lines = std::vector<std::string>;

struct LogFixture {
    Lines lines;
    RunLogLineWriter writer()
    {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

LLMTokenUsage usage(std::optional<std::int64_t> input, std::optional<std::int64_t> output,
                    std::optional<std::int64_t> total = std::nullopt,
                    std::optional<std::int64_t> cacheWrite = std::nullopt,
                    std::optional<std::int64_t> cacheRead = std::nullopt,
                    std::vector<LLMTokenUsageComponent> components = {})
{
    return LLMTokenUsage(input, output, total, cacheWrite, cacheRead, std::move(components));
}

TEST(LLMUsageAggregationCoordinatorTest, RecordsLogsAndBillsEachCall)
{
    LogFixture log;
    LLMUsageTotals totals;
    record({.usage = usage(184, 21, 205), .stage = LLMUsageStage::itemIdentification, .appendLog = log.writer()},
           totals);
    record({.usage = usage(100, 10, std::nullopt, std::nullopt, 64),
            .stage = LLMUsageStage::itemIdentification,
            .appendLog = log.writer()},
           totals);
    EXPECT_EQ(log.lines, (Lines{"LLM Usage [Item Identification]: input=184, output=21, total=205",
                                "LLM Usage [Item Identification]: input=100, output=10, total=174, cache_read=64"}));
    ASSERT_EQ(totals.totalsByStage.size(), 1u);
    const LLMTokenUsageAccumulator& stage = totals.totalsByStage.at(LLMUsageStage::itemIdentification);
    EXPECT_EQ(stage.requestCount, 2);
    EXPECT_EQ(stage.inputTokens, 284);
    EXPECT_EQ(stage.totalTokens, 379);
    EXPECT_EQ(stage.cacheReadInputTokens, 64);
    ASSERT_EQ(totals.billableUsageRecords.size(), 2u);
    EXPECT_EQ(totals.billableUsageRecords[1].cacheReadTokens, 64);
}

TEST(LLMUsageAggregationCoordinatorTest, UsageEdgeCases)
{
    LogFixture log;
    LLMUsageTotals totals;
    // Absent, or without any value: nothing at all.
    record({.usage = std::nullopt, .stage = LLMUsageStage::categorySelection, .appendLog = log.writer()}, totals);
    record({.usage = LLMTokenUsage(), .stage = LLMUsageStage::categorySelection, .appendLog = log.writer()}, totals);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(totals, LLMUsageTotals{});

    // A total alone counts a call but bills nothing.
    record({.usage = usage(std::nullopt, std::nullopt, 50),
            .stage = LLMUsageStage::apiKeyValidation,
            .appendLog = log.writer()},
           totals);
    EXPECT_EQ(log.lines.back(), "LLM Usage [API Key Validation]: total=50");
    EXPECT_EQ(totals.totalsByStage.at(LLMUsageStage::apiKeyValidation).totalTokens, 50);
    EXPECT_TRUE(totals.billableUsageRecords.empty());

    // Components fill the buckets whose counts are absent.
    record({.usage = usage(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           {{"image", 30, LLMTokenUsageBillingBucket::input},
                            {"reasoning", 12, LLMTokenUsageBillingBucket::output},
                            {"note", 5, LLMTokenUsageBillingBucket::informational}}),
            .stage = LLMUsageStage::photoFieldFill},
           totals);
    ASSERT_EQ(totals.billableUsageRecords.size(), 1u);
    EXPECT_EQ(totals.billableUsageRecords[0].inputTokens, 30);
    EXPECT_EQ(totals.billableUsageRecords[0].outputTokens, 12);

    // Negative counts: no record when nothing reaches 1, zero otherwise.
    record({.usage = usage(-5, 0), .stage = LLMUsageStage::photoFieldFill}, totals);
    EXPECT_EQ(totals.billableUsageRecords.size(), 1u);
    record({.usage = usage(-5, 7), .stage = LLMUsageStage::photoFieldFill}, totals);
    ASSERT_EQ(totals.billableUsageRecords.size(), 2u);
    EXPECT_EQ(totals.billableUsageRecords[1].inputTokens, 0);
    EXPECT_EQ(totals.billableUsageRecords[1].outputTokens, 7);
    EXPECT_EQ(totals.totalsByStage.at(LLMUsageStage::photoFieldFill).requestCount, 3);
}

TEST(LLMUsageAggregationCoordinatorTest, GroupAndRunAreUpdatedTogetherAndMerged)
{
    LogFixture log;
    LLMUsageTotals group;
    LLMUsageTotals run;
    record({.usage = usage(10, 5), .stage = LLMUsageStage::categorySelection, .appendLog = log.writer()},
           GroupAndRunTotals{.group = group, .run = run});
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(group, run);
    EXPECT_EQ(group.billableUsageRecords.size(), 1u);

    LLMUsageTotals target;
    merge(LLMUsageTotals{}, target);
    EXPECT_EQ(target, LLMUsageTotals{});
    LLMUsageTotals source = group;
    source.totalsByStage[LLMUsageStage::listingTextRefinement]; // an entry without calls is copied too
    merge(source, target);
    EXPECT_EQ(target, source);
    merge(source, target);
    EXPECT_EQ(target.totalsByStage.at(LLMUsageStage::categorySelection).requestCount, 2);
    EXPECT_EQ(target.billableUsageRecords.size(), 2u);
}

TEST(LLMUsageAggregationCoordinatorTest, SummaryLines)
{
    LLMUsageTotals run;
    for (int call = 0; call < 3; ++call) {
        record({.usage = usage(call == 0 ? 200 : 100, 30, std::nullopt, std::nullopt,
                               call == 0 ? 256 : std::optional<std::int64_t>{}),
                .stage = LLMUsageStage::itemIdentification},
               run);
    }
    record({.usage = usage(56, 20), .stage = LLMUsageStage::listingTextRefinement}, run);
    record({.usage = usage(56, 20), .stage = LLMUsageStage::listingTextRefinement}, run);
    run.totalsByStage[LLMUsageStage::photoFieldFill]; // no calls: no line

    LogFixture log;
    appendSummary("Run", run.totalsByStage, log.writer());
    EXPECT_EQ(log.lines,
              (Lines{
                  "LLM Token Summary [Run | Total]: calls=5, input=512, output=130, total=898, cache_read=256",
                  "LLM Token Summary [Run | Item Identification]: calls=3, input=400, output=90, total=746, "
                  "cache_read=256",
                  "LLM Token Summary [Run | Listing Text Refinement]: calls=2, input=112, output=40, total=152",
              }));

    LogFixture empty;
    appendSummary("Group 1", {}, empty.writer());
    appendSummary("Group 1", {{LLMUsageStage::photoFieldFill, {}}}, empty.writer());
    EXPECT_TRUE(empty.lines.empty());
}

TEST(LLMUsageAggregationCoordinatorTest, ZeroTotalsStillReadInputOutputAndTotal)
{
    LLMUsageTotals group;
    record({.usage = usage(0, 0), .stage = LLMUsageStage::presetCategoryCombinedVision}, group);
    LogFixture log;
    appendSummary("Group 3", group.totalsByStage, log.writer());
    EXPECT_EQ(log.lines, (Lines{"LLM Token Summary [Group 3 | Total]: calls=1, input=0, output=0, total=0",
                                "LLM Token Summary [Group 3 | Preset Category Combined Vision]: calls=1, input=0, "
                                "output=0, total=0"}));
}

} // namespace
} // namespace quendral
