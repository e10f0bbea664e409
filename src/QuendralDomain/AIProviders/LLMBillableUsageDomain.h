#pragma once
// The priced view of one AI call: the four token counts a price list charges
// for and when the call was recorded. In memory only.

#include <cstdint>
#include <optional>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral {

struct LLMTokenUsage;

struct LLMBillableUsageRecord {
    Date recordedAt{};
    std::int64_t inputTokens = 0;
    std::int64_t outputTokens = 0;
    std::int64_t cacheWriteTokens = 0;
    std::int64_t cacheReadTokens = 0;

    LLMBillableUsageRecord() = default;
    /// A negative count is stored as 0.
    LLMBillableUsageRecord(Date recordedAt, std::int64_t inputTokens, std::int64_t outputTokens,
                           std::int64_t cacheWriteTokens, std::int64_t cacheReadTokens);

    /// Each count from the usage's own field when present (0 included), else
    /// from its components of the matching bucket. None when the call used
    /// nothing billable.
    static std::optional<LLMBillableUsageRecord> fromUsage(const LLMTokenUsage& usage, Date recordedAt);

    /// Input tokens charged at the plain input price.
    std::int64_t billableInputTokens(LLMProvider provider) const;
    /// The whole prompt, cached parts included, as used to choose a price tier.
    std::int64_t promptInputTokens(LLMProvider provider) const;

    friend bool operator==(const LLMBillableUsageRecord&, const LLMBillableUsageRecord&) = default;
};

} // namespace quendral
