#pragma once
// One item's tokens and estimated AI cost within a run usage report, and the
// reasons a Draft Builder price falls back to the model's own estimate.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/EnumTable.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// Input tokens billed at the standard rate: Anthropic counts cache reads
/// apart already; the others include them in their input count.
std::int64_t standardInputTokens(LLMProvider provider, std::int64_t billableInputTokens,
                                 std::int64_t cacheReadInputTokens);

/// Identity in lists: `itemID`. Counts are summed over all calls and stages of
/// the item; the two cache counts are never negative.
struct RunUsageItemSummary {
    Uuid runID;
    Uuid itemID;
    int itemNumber = 1;
    std::string itemName;
    int attachedImageCount = 0;
    RowRunStatus status = RowRunStatus::success;
    Date startedAt{};
    Date endedAt{};
    std::int64_t billableInputTokens = 0;
    std::int64_t cacheWriteInputTokens = 0;
    std::int64_t cacheReadInputTokens = 0;
    std::int64_t billableOutputTokens = 0;
    std::optional<Decimal> estimatedCost;
    std::optional<std::string> pricingVersion;

    RunUsageItemSummary() = default;
    /// A negative cache-write or cache-read count is stored as 0; the other
    /// counts are stored as given.
    RunUsageItemSummary(Uuid runID, Uuid itemID, int itemNumber, std::string itemName, int attachedImageCount,
                        RowRunStatus status, Date startedAt, Date endedAt, std::int64_t billableInputTokens,
                        std::int64_t billableOutputTokens, std::optional<Decimal> estimatedCost = std::nullopt,
                        std::optional<std::string> pricingVersion = std::nullopt,
                        std::int64_t cacheWriteInputTokens = 0, std::int64_t cacheReadInputTokens = 0);

    const Uuid& id() const { return itemID; }

    /// The whole prompt as reported: `billableInputTokens`.
    std::int64_t promptInputTokens() const { return billableInputTokens; }
    /// Cache writes plus cache reads.
    std::int64_t cachedInputTokens() const { return cacheWriteInputTokens + cacheReadInputTokens; }
    /// Input not read from a cache: Anthropic reports it apart already; the
    /// others include cache reads in their input count.
    std::int64_t standardInputTokens(LLMProvider provider) const;

    friend bool operator==(const RunUsageItemSummary&, const RunUsageItemSummary&) = default;
};

/// "run-usage-reports.json" layout: dates as seconds since 2001-01-01 (JSON
/// numbers), the cost as a JSON number, absent optionals left out. Missing
/// cache counts (older records) and negative ones read as 0.
void to_json(nlohmann::json& json, const RunUsageItemSummary& value);
void from_json(const nlohmann::json& json, RunUsageItemSummary& value);

/// Why a Draft Builder item's list price fell back to the model's estimate,
/// which includes shipping. Written into decision traces as its stored text.
enum class RunPricingFallbackReason { noPricedEbayComps, insufficientPricedEbayComps, marketLookupUnavailable };

inline constexpr auto runPricingFallbackReasonTable = makeEnumTable<RunPricingFallbackReason>(
    EnumCase<RunPricingFallbackReason>{RunPricingFallbackReason::noPricedEbayComps,
                                       "llm_shipping_included_estimate_no_priced_comps"},
    EnumCase<RunPricingFallbackReason>{RunPricingFallbackReason::insufficientPricedEbayComps,
                                       "llm_shipping_included_estimate_insufficient_priced_comps"},
    EnumCase<RunPricingFallbackReason>{RunPricingFallbackReason::marketLookupUnavailable,
                                       "llm_shipping_included_estimate_market_lookup_unavailable"});

constexpr std::string_view rawValue(RunPricingFallbackReason reason)
{
    return runPricingFallbackReasonTable.raw(reason);
}
/// Exact, case-sensitive match of the stored text.
constexpr std::optional<RunPricingFallbackReason> runPricingFallbackReasonFromRawValue(std::string_view raw)
{
    return runPricingFallbackReasonTable.fromRaw(raw);
}

} // namespace quendral
