#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralDomain/AIProviders/LLMUsageDomain.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using Bucket = LLMTokenUsageBillingBucket;

const Date when = date::fromUnixSeconds(1'790'000'000);

TEST(LLMBillableUsageRecordTest, ConstructorStoresNegativeCountsAsZero)
{
    const LLMBillableUsageRecord record(when, -1, 5, -7, 3);
    EXPECT_EQ(record.recordedAt, when);
    EXPECT_EQ(record.inputTokens, 0);
    EXPECT_EQ(record.outputTokens, 5);
    EXPECT_EQ(record.cacheWriteTokens, 0);
    EXPECT_EQ(record.cacheReadTokens, 3);
}

TEST(LLMBillableUsageRecordTest, FromUsage)
{
    struct Case {
        const char* name;
        LLMTokenUsage usage;
        std::optional<LLMBillableUsageRecord> expected;
    };
    const Case cases[] = {
        {"present zero input wins over components",
         LLMTokenUsage(0, 1, std::nullopt, std::nullopt, std::nullopt, {{"in", 500, Bucket::input}}),
         LLMBillableUsageRecord(when, 0, 1, 0, 0)},
        {"only informational components",
         LLMTokenUsage(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                       {{"image", 40, Bucket::informational}}),
         std::nullopt},
        {"only output", LLMTokenUsage(std::nullopt, 5), LLMBillableUsageRecord(when, 0, 5, 0, 0)},
        {"negative input clamped", LLMTokenUsage(-3, 4), LLMBillableUsageRecord(when, 0, 4, 0, 0)},
        {"only negative input", LLMTokenUsage(-3, std::nullopt), std::nullopt},
        {"total alone is not billable", LLMTokenUsage(std::nullopt, std::nullopt, 900), std::nullopt},
        {"components fill absent counts by bucket",
         LLMTokenUsage(std::nullopt, 2, std::nullopt, std::nullopt, 9,
                       {{"text", 100, Bucket::input},
                        {"image", 50, Bucket::input},
                        {"write", 7, Bucket::cacheWrite},
                        {"read", 11, Bucket::cacheRead},
                        {"reasoning", 3, Bucket::output}}),
         LLMBillableUsageRecord(when, 150, 2, 7, 9)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LLMBillableUsageRecord::fromUsage(c.usage, when), c.expected) << c.name;
    }
}

TEST(LLMBillableUsageRecordTest, ProviderDependentInputCounts)
{
    struct Case {
        LLMProvider provider;
        LLMBillableUsageRecord record;
        std::int64_t billable;
        std::int64_t prompt;
    };
    const Case cases[] = {
        {LLMProvider::openAI, {when, 1000, 0, 200, 900}, 0, 1000},
        {LLMProvider::openAI, {when, 1000, 0, 200, 300}, 500, 1000},
        {LLMProvider::anthropic, {when, 100, 0, 2000, 3000}, 100, 5100},
        {LLMProvider::google, {when, 1000, 0, 0, 600}, 400, 1600},
        {LLMProvider::google, {when, 100, 0, 0, 600}, 0, 700},
        {LLMProvider::moonshot, {when, 1000, 0, 50, 600}, 400, 1650},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.record.billableInputTokens(c.provider), c.billable) << rawValue(c.provider);
        EXPECT_EQ(c.record.promptInputTokens(c.provider), c.prompt) << rawValue(c.provider);
    }
}

} // namespace
} // namespace quendral
