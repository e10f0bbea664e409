#pragma once
// Provider-neutral token counts of AI calls, the workflow stage a call belongs
// to, and the running totals kept per stage, item and run. In memory only.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/EnumTable.h"

namespace quendral {

/// Which price a provider's finer usage count is billed at.
enum class LLMTokenUsageBillingBucket { input, output, cacheWrite, cacheRead, informational };

inline constexpr auto llmTokenUsageBillingBucketTable = makeEnumTable<LLMTokenUsageBillingBucket>(
    EnumCase<LLMTokenUsageBillingBucket>{LLMTokenUsageBillingBucket::input, "input"},
    EnumCase<LLMTokenUsageBillingBucket>{LLMTokenUsageBillingBucket::output, "output"},
    EnumCase<LLMTokenUsageBillingBucket>{LLMTokenUsageBillingBucket::cacheWrite, "cacheWrite"},
    EnumCase<LLMTokenUsageBillingBucket>{LLMTokenUsageBillingBucket::cacheRead, "cacheRead"},
    EnumCase<LLMTokenUsageBillingBucket>{LLMTokenUsageBillingBucket::informational, "informational"});

constexpr std::string_view rawValue(LLMTokenUsageBillingBucket bucket)
{
    return llmTokenUsageBillingBucketTable.raw(bucket);
}
constexpr std::optional<LLMTokenUsageBillingBucket> llmTokenUsageBillingBucketFromRawValue(std::string_view raw)
{
    return llmTokenUsageBillingBucketTable.fromRaw(raw);
}

/// One entry of a provider's finer breakdown ("reasoning", "image", ...).
struct LLMTokenUsageComponent {
    std::string key;
    std::int64_t count = 0;
    LLMTokenUsageBillingBucket billingBucket = LLMTokenUsageBillingBucket::informational;

    friend bool operator==(const LLMTokenUsageComponent&, const LLMTokenUsageComponent&) = default;
};

/// The tokens one call reported. An absent count differs from 0: absent counts
/// are skipped by every sum and log part, a present 0 is not.
struct LLMTokenUsage {
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
    std::optional<std::int64_t> totalTokens;
    std::optional<std::int64_t> cacheCreationInputTokens;
    std::optional<std::int64_t> cacheReadInputTokens;
    std::vector<LLMTokenUsageComponent> components;

    LLMTokenUsage() = default;
    /// Keeps the counts as given and only the components with a count above 0.
    LLMTokenUsage(std::optional<std::int64_t> inputTokens, std::optional<std::int64_t> outputTokens,
                  std::optional<std::int64_t> totalTokens = std::nullopt,
                  std::optional<std::int64_t> cacheCreationInputTokens = std::nullopt,
                  std::optional<std::int64_t> cacheReadInputTokens = std::nullopt,
                  std::vector<LLMTokenUsageComponent> components = {});

    /// Any count present (0 included) or any component.
    bool hasAnyValues() const;
    /// The provider's total, else the sum of the present input, output and cache counts.
    std::optional<std::int64_t> resolvedTotalTokens() const;
    /// "input=1200, output=300, total=2500, cache_read=1000, reasoning=120". The
    /// part names are read back from run logs, so they must not change.
    std::string logSummary() const;

    friend bool operator==(const LLMTokenUsage&, const LLMTokenUsage&) = default;
};

/// The workflow stage an AI call belongs to; per-stage totals merge in this order.
enum class LLMUsageStage {
    apiKeyValidation,
    presetCategoryCombinedVision,
    itemIdentification,
    categorySelection,
    photoFieldFill,
    listingTextRefinement,
};

inline constexpr auto llmUsageStageTable = makeEnumTable<LLMUsageStage>(
    EnumCase<LLMUsageStage>{LLMUsageStage::apiKeyValidation, "apiKeyValidation"},
    EnumCase<LLMUsageStage>{LLMUsageStage::presetCategoryCombinedVision, "presetCategoryCombinedVision"},
    EnumCase<LLMUsageStage>{LLMUsageStage::itemIdentification, "itemIdentification"},
    EnumCase<LLMUsageStage>{LLMUsageStage::categorySelection, "categorySelection"},
    EnumCase<LLMUsageStage>{LLMUsageStage::photoFieldFill, "photoFieldFill"},
    EnumCase<LLMUsageStage>{LLMUsageStage::listingTextRefinement, "listingTextRefinement"});

inline constexpr std::array<LLMUsageStage, 6> allLLMUsageStages = llmUsageStageTable.allCases();

constexpr std::string_view rawValue(LLMUsageStage stage) { return llmUsageStageTable.raw(stage); }
constexpr std::optional<LLMUsageStage> llmUsageStageFromRawValue(std::string_view raw)
{
    return llmUsageStageTable.fromRaw(raw);
}
/// "Item Identification": the stage's name in run log lines.
std::string_view logLabel(LLMUsageStage stage);

/// A token count as usage records keep it: a negative count is stored as 0.
constexpr std::int64_t nonNegativeTokenCount(std::int64_t count) { return count < 0 ? 0 : count; }

/// Running totals over many calls.
struct LLMTokenUsageAccumulator {
    std::int64_t requestCount = 0;
    std::int64_t inputTokens = 0;
    std::int64_t outputTokens = 0;
    std::int64_t totalTokens = 0;
    std::int64_t cacheCreationInputTokens = 0;
    std::int64_t cacheReadInputTokens = 0;
    /// Component keys in the order they were first seen; each key of
    /// `componentTotalsByKey` occurs here exactly once.
    std::vector<std::string> componentOrder;
    std::map<std::string, LLMTokenUsageComponent> componentTotalsByKey;

    bool hasAnyValues() const { return requestCount > 0; }
    /// Adds one call's usage; absent or empty usage changes nothing.
    void record(const std::optional<LLMTokenUsage>& usage);
    /// Adds another accumulator's totals; an empty one changes nothing.
    void merge(const LLMTokenUsageAccumulator& other);
    /// The totals as one usage: input, output and total always present, cache
    /// counts only when above 0. Absent when nothing was recorded.
    std::optional<LLMTokenUsage> summarizedUsage() const;

    friend bool operator==(const LLMTokenUsageAccumulator&, const LLMTokenUsageAccumulator&) = default;

private:
    void addComponent(const LLMTokenUsageComponent& component);
};

/// An AI operation's answer with the tokens it cost (absent when the provider
/// reported nothing).
template <class Value>
struct LLMOperationResult {
    Value value;
    std::optional<LLMTokenUsage> usage;

    friend bool operator==(const LLMOperationResult&, const LLMOperationResult&) = default;
};

} // namespace quendral
