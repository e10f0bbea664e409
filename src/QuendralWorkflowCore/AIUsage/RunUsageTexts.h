#pragma once
// The texts every AI usage view shows its numbers with: token counts grouped
// by the current locale, estimated costs in US dollars with two to four
// fraction digits, end times, and the provider-and-model line.

#include <cstdint>
#include <optional>
#include <string>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Decimal.h"

namespace quendral {

struct RunUsageReport;

/// A token count with the current locale's grouping ("1,234,567" in en_US).
std::string runUsageTokenText(std::int64_t tokens);

/// The cost text: with a cost, USD in the current locale with as many
/// fraction digits as the amount needs, at least 2 and at most 4 (half to
/// even at the fourth); without one, "Not set" when any count is not zero,
/// else the zero amount.
std::string runUsageEstimatedCostText(const std::optional<Decimal>& estimatedCost, std::int64_t promptInputTokens,
                                      std::int64_t cacheWriteInputTokens, std::int64_t cacheReadInputTokens,
                                      std::int64_t outputTokens);

/// The report's own cost text, from its stored (not its standard) input.
std::string runUsageEstimatedCostText(const RunUsageReport& report);

/// A usage report's time: the current locale's medium date and short time in
/// the default time zone.
std::string runUsageDateText(Date date);

/// "Anthropic • claude-sonnet-5": the provider's short name and the model.
std::string runUsageProviderModelText(const RunUsageReport& report);

/// Counts of items and item numbers: plain digits without grouping.
std::string runUsagePlainCountText(long long value);

} // namespace quendral
