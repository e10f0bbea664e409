#pragma once
// The four token counts that a run usage report and each of its items store
// under the same keys, written and read in one place. Include it from those
// records' .cpp files only: it needs the complete JSON reader and writer.

#include <cstdint>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralFoundation/Json.h"

namespace quendral {

template <class UsageRecord>
void writeRunUsageTokenCounts(JsonWriter& writer, const UsageRecord& value)
{
    writer.set("billableInputTokens", value.billableInputTokens)
        .set("cacheWriteInputTokens", value.cacheWriteInputTokens)
        .set("cacheReadInputTokens", value.cacheReadInputTokens)
        .set("billableOutputTokens", value.billableOutputTokens);
}

/// Records written before cache counts were kept have none: they read as 0,
/// and so do negative ones.
template <class UsageRecord>
void readRunUsageTokenCounts(const JsonReader& reader, UsageRecord& value)
{
    value.billableInputTokens = reader.required<std::int64_t>("billableInputTokens");
    value.cacheWriteInputTokens = nonNegativeTokenCount(reader.value<std::int64_t>("cacheWriteInputTokens", 0));
    value.cacheReadInputTokens = nonNegativeTokenCount(reader.value<std::int64_t>("cacheReadInputTokens", 0));
    value.billableOutputTokens = reader.required<std::int64_t>("billableOutputTokens");
}

} // namespace quendral
