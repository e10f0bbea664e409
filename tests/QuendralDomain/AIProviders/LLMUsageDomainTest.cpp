#include "QuendralDomain/AIProviders/LLMUsageDomain.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using Bucket = LLMTokenUsageBillingBucket;

LLMTokenUsage usageWith(std::vector<LLMTokenUsageComponent> components)
{
    return LLMTokenUsage(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::move(components));
}

TEST(LLMTokenUsageTest, ConstructionDropsComponentsWithoutCount)
{
    const auto usage = usageWith({{"a", 0, Bucket::input}, {"b", -2, Bucket::output}, {"c", 7, Bucket::output}});
    ASSERT_EQ(usage.components.size(), 1u);
    EXPECT_EQ(usage.components[0].key, "c");

    const auto empty = usageWith({{"reasoning", 0, Bucket::output}});
    EXPECT_TRUE(empty.components.empty());
    EXPECT_FALSE(empty.hasAnyValues());
    EXPECT_EQ(empty.logSummary(), "");
    EXPECT_EQ(empty.resolvedTotalTokens(), std::nullopt);
}

TEST(LLMTokenUsageTest, CountsAreKeptUnclamped)
{
    const LLMTokenUsage usage(-3, 4);
    EXPECT_EQ(usage.inputTokens, -3);
    EXPECT_EQ(usage.resolvedTotalTokens(), 1);
}

TEST(LLMTokenUsageTest, ResolvedTotalPrefersTheProvidersTotal)
{
    EXPECT_EQ(LLMTokenUsage(100, 50, 10).resolvedTotalTokens(), 10);
    EXPECT_EQ(LLMTokenUsage(100, 50, std::nullopt, 5, 20).resolvedTotalTokens(), 175);
    EXPECT_EQ(LLMTokenUsage(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0).resolvedTotalTokens(), 0);
}

TEST(LLMTokenUsageTest, LogSummary)
{
    struct Case {
        LLMTokenUsage usage;
        const char* summary;
    };
    const Case cases[] = {
        {LLMTokenUsage(1200, 300, std::nullopt, std::nullopt, 1000, {{"reasoning", 120, Bucket::output}}),
         "input=1200, output=300, total=2500, cache_read=1000, reasoning=120"},
        {LLMTokenUsage(0, std::nullopt), "input=0, total=0"},
        {LLMTokenUsage(0, 0, std::nullopt, 0, 0), "input=0, output=0, total=0"},
        {LLMTokenUsage(10, 2, 99, 3, 4, {{"image", 5, Bucket::informational}, {"audio", 1, Bucket::input}}),
         "input=10, output=2, total=99, cache_write=3, cache_read=4, image=5, audio=1"},
        {usageWith({{"thinking", 8, Bucket::output}}), "thinking=8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.usage.logSummary(), c.summary);
    }
}

TEST(LLMTokenUsageTest, PresentZeroCountsAsValue)
{
    EXPECT_TRUE(LLMTokenUsage(0, std::nullopt).hasAnyValues());
    EXPECT_FALSE(LLMTokenUsage().hasAnyValues());
}

TEST(LLMUsageStageTest, StagesInMergeOrderWithLabels)
{
    const std::pair<const char*, const char*> expected[] = {
        {"apiKeyValidation", "API Key Validation"},
        {"presetCategoryCombinedVision", "Preset Category Combined Vision"},
        {"itemIdentification", "Item Identification"},
        {"categorySelection", "Category Selection"},
        {"photoFieldFill", "Photo Field Fill"},
        {"listingTextRefinement", "Listing Text Refinement"},
    };
    ASSERT_EQ(allLLMUsageStages.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rawValue(allLLMUsageStages[i]), expected[i].first);
        EXPECT_EQ(logLabel(allLLMUsageStages[i]), expected[i].second);
        EXPECT_EQ(llmUsageStageFromRawValue(expected[i].first), allLLMUsageStages[i]);
    }
    EXPECT_EQ(llmUsageStageFromRawValue("Item Identification"), std::nullopt);
    EXPECT_EQ(llmTokenUsageBillingBucketFromRawValue("cacheRead"), Bucket::cacheRead);
    EXPECT_EQ(llmTokenUsageBillingBucketFromRawValue("cache_read"), std::nullopt);
    EXPECT_EQ(rawValue(Bucket::informational), "informational");
}

TEST(LLMTokenUsageAccumulatorTest, RecordSkipsAbsentAndEmptyUsage)
{
    LLMTokenUsageAccumulator accumulator;
    accumulator.record(std::nullopt);
    accumulator.record(usageWith({{"reasoning", 0, Bucket::output}}));
    EXPECT_EQ(accumulator, LLMTokenUsageAccumulator());
    EXPECT_FALSE(accumulator.hasAnyValues());
    EXPECT_EQ(accumulator.summarizedUsage(), std::nullopt);

    accumulator.record(LLMTokenUsage(0, std::nullopt));
    EXPECT_EQ(accumulator.requestCount, 1);
    EXPECT_TRUE(accumulator.hasAnyValues());
}

TEST(LLMTokenUsageAccumulatorTest, RecordSumsCountsAndResolvedTotals)
{
    LLMTokenUsageAccumulator accumulator;
    accumulator.record(LLMTokenUsage(100, 20, std::nullopt, 5, 40));
    accumulator.record(LLMTokenUsage(10, 2, 1000));
    accumulator.record(LLMTokenUsage(std::nullopt, 3));
    EXPECT_EQ(accumulator.requestCount, 3);
    EXPECT_EQ(accumulator.inputTokens, 110);
    EXPECT_EQ(accumulator.outputTokens, 25);
    EXPECT_EQ(accumulator.cacheCreationInputTokens, 5);
    EXPECT_EQ(accumulator.cacheReadInputTokens, 40);
    EXPECT_EQ(accumulator.totalTokens, 165 + 1000 + 3);
}

TEST(LLMTokenUsageAccumulatorTest, ComponentsKeepFirstBucketAndFirstSeenOrder)
{
    LLMTokenUsageAccumulator accumulator;
    accumulator.record(usageWith(
        {{"reasoning", 10, Bucket::output}, {"image", 3, Bucket::input}, {"reasoning", 5, Bucket::informational}}));
    accumulator.record(usageWith({{"audio", 1, Bucket::input}, {"reasoning", 2, Bucket::informational}}));

    EXPECT_EQ(accumulator.componentOrder, (std::vector<std::string>{"reasoning", "image", "audio"}));
    EXPECT_EQ(accumulator.componentTotalsByKey.at("reasoning"),
              (LLMTokenUsageComponent{"reasoning", 17, Bucket::output}));

    LLMTokenUsageAccumulator other;
    other.record(usageWith({{"video", 4, Bucket::input}, {"image", 6, Bucket::cacheRead}}));
    accumulator.merge(other);
    EXPECT_EQ(accumulator.componentOrder, (std::vector<std::string>{"reasoning", "image", "audio", "video"}));
    EXPECT_EQ(accumulator.componentTotalsByKey.at("image"), (LLMTokenUsageComponent{"image", 9, Bucket::input}));
    EXPECT_EQ(accumulator.componentTotalsByKey.size(), accumulator.componentOrder.size());
}

TEST(LLMTokenUsageAccumulatorTest, MergeAddsCountersAndIgnoresEmptyAccumulators)
{
    LLMTokenUsageAccumulator run;
    run.record(LLMTokenUsage(100, 10));
    const auto before = run;

    run.merge(LLMTokenUsageAccumulator());
    LLMTokenUsageAccumulator zeroRequests;
    zeroRequests.inputTokens = 500;
    zeroRequests.componentOrder = {"x"};
    zeroRequests.componentTotalsByKey["x"] = {"x", 5, Bucket::input};
    run.merge(zeroRequests);
    EXPECT_EQ(run, before);

    LLMTokenUsageAccumulator item;
    item.record(LLMTokenUsage(1, 2, std::nullopt, 3, 4));
    item.record(LLMTokenUsage(5, 6));
    run.merge(item);
    EXPECT_EQ(run.requestCount, 3);
    EXPECT_EQ(run.inputTokens, 106);
    EXPECT_EQ(run.outputTokens, 18);
    EXPECT_EQ(run.totalTokens, 110 + 10 + 11);
    EXPECT_EQ(run.cacheCreationInputTokens, 3);
    EXPECT_EQ(run.cacheReadInputTokens, 4);
}

TEST(LLMTokenUsageAccumulatorTest, SummaryAlwaysShowsMainCountsAndCacheOnlyWhenUsed)
{
    LLMTokenUsageAccumulator accumulator;
    accumulator.record(LLMTokenUsage(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0));
    const auto summary = accumulator.summarizedUsage();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->inputTokens, 0);
    EXPECT_EQ(summary->outputTokens, 0);
    EXPECT_EQ(summary->totalTokens, 0);
    EXPECT_EQ(summary->cacheReadInputTokens, std::nullopt);
    EXPECT_EQ(summary->cacheCreationInputTokens, std::nullopt);
    EXPECT_EQ(summary->logSummary(), "input=0, output=0, total=0");

    accumulator.record(LLMTokenUsage(100, 20, std::nullopt, 7, 30, {{"reasoning", 9, Bucket::output}}));
    EXPECT_EQ(accumulator.summarizedUsage()->logSummary(),
              "input=100, output=20, total=157, cache_write=7, cache_read=30, reasoning=9");
}

TEST(LLMOperationResultTest, CarriesValueAndUsage)
{
    const LLMOperationResult<std::string> result{"answer", LLMTokenUsage(1, 2)};
    EXPECT_EQ(result.value, "answer");
    EXPECT_EQ(result.usage->outputTokens, 2);
}

} // namespace
} // namespace quendral
