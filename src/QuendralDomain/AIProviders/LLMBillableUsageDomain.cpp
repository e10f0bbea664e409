#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralDomain/AIProviders/LLMUsageDomain.h"

#include <algorithm>

namespace quendral {

namespace {

std::int64_t countOrComponents(const std::optional<std::int64_t>& count,
                               const std::vector<LLMTokenUsageComponent>& components, LLMTokenUsageBillingBucket bucket)
{
    if (count) return *count;
    std::int64_t sum = 0;
    for (const auto& component : components) {
        if (component.billingBucket == bucket && component.count >= 1) sum += component.count;
    }
    return sum;
}

} // namespace

LLMBillableUsageRecord::LLMBillableUsageRecord(Date recordedAt, std::int64_t inputTokens, std::int64_t outputTokens,
                                               std::int64_t cacheWriteTokens, std::int64_t cacheReadTokens)
    : recordedAt(recordedAt),
      inputTokens(nonNegativeTokenCount(inputTokens)),
      outputTokens(nonNegativeTokenCount(outputTokens)),
      cacheWriteTokens(nonNegativeTokenCount(cacheWriteTokens)),
      cacheReadTokens(nonNegativeTokenCount(cacheReadTokens))
{
}

std::optional<LLMBillableUsageRecord> LLMBillableUsageRecord::fromUsage(const LLMTokenUsage& usage, Date recordedAt)
{
    using Bucket = LLMTokenUsageBillingBucket;
    const auto input = countOrComponents(usage.inputTokens, usage.components, Bucket::input);
    const auto output = countOrComponents(usage.outputTokens, usage.components, Bucket::output);
    const auto cacheWrite = countOrComponents(usage.cacheCreationInputTokens, usage.components, Bucket::cacheWrite);
    const auto cacheRead = countOrComponents(usage.cacheReadInputTokens, usage.components, Bucket::cacheRead);
    if (input < 1 && output < 1 && cacheWrite < 1 && cacheRead < 1) return std::nullopt;
    return LLMBillableUsageRecord(recordedAt, input, output, cacheWrite, cacheRead);
}

std::int64_t LLMBillableUsageRecord::billableInputTokens(LLMProvider provider) const
{
    switch (provider) {
    case LLMProvider::openAI: return nonNegativeTokenCount(inputTokens - cacheWriteTokens - cacheReadTokens);
    case LLMProvider::google:
    case LLMProvider::moonshot: return nonNegativeTokenCount(inputTokens - cacheReadTokens);
    case LLMProvider::anthropic: return inputTokens;
    }
    return inputTokens;
}

std::int64_t LLMBillableUsageRecord::promptInputTokens(LLMProvider provider) const
{
    const std::int64_t withCache = inputTokens + cacheWriteTokens + cacheReadTokens;
    switch (provider) {
    case LLMProvider::openAI: return inputTokens;
    case LLMProvider::anthropic: return withCache;
    case LLMProvider::google:
    case LLMProvider::moonshot: return std::max(inputTokens, withCache);
    }
    return inputTokens;
}

} // namespace quendral
