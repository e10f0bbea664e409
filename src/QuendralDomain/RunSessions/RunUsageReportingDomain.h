#pragma once
// The usage report of one run or one stand-alone AI action: the tokens it
// used, its estimated AI cost and one summary per item. All reports live in
// "run-usage-reports.json".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunUsageItemDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/EnumTable.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

enum class RunPresetID;

/// The part of the application an AI call came from.
enum class AIUsageArea { draftBuilder, fastID, savedDrafts, activeListings, profile };

inline constexpr auto aiUsageAreaTable = makeEnumTable<AIUsageArea>(
    EnumCase<AIUsageArea>{AIUsageArea::draftBuilder, "draftBuilder"},
    EnumCase<AIUsageArea>{AIUsageArea::fastID, "fastID"},
    EnumCase<AIUsageArea>{AIUsageArea::savedDrafts, "savedDrafts"},
    EnumCase<AIUsageArea>{AIUsageArea::activeListings, "activeListings"},
    EnumCase<AIUsageArea>{AIUsageArea::profile, "profile"});

inline constexpr std::array<AIUsageArea, 5> allAIUsageAreas = aiUsageAreaTable.allCases();

constexpr std::string_view rawValue(AIUsageArea area) { return aiUsageAreaTable.raw(area); }
constexpr std::optional<AIUsageArea> aiUsageAreaFromRawValue(std::string_view raw)
{
    return aiUsageAreaTable.fromRaw(raw);
}
/// "Draft Builder", "Fast ID", "Saved Drafts", "Live eBay Listings", "Profile".
std::string_view title(AIUsageArea area);

void to_json(nlohmann::json& json, const AIUsageArea& value);
void from_json(const nlohmann::json& json, AIUsageArea& value);

/// Identity in lists: `id`. The two cache counts are never negative.
struct RunUsageReport {
    Uuid id;
    /// Absent for stand-alone actions.
    std::optional<RunPresetID> presetID;
    /// Absent in older reports.
    std::optional<AIUsageArea> usageArea;
    std::string workflowName;
    std::string runTypeID;
    std::string runTypeName;
    std::optional<std::string> contextName;
    LLMProvider provider = LLMProvider::openAI;
    std::string modelName;
    Date startedAt{};
    Date endedAt{};
    int itemCount = 0;
    int succeededItemCount = 0;
    int failedItemCount = 0;
    std::int64_t billableInputTokens = 0;
    std::int64_t cacheWriteInputTokens = 0;
    std::int64_t cacheReadInputTokens = 0;
    std::int64_t billableOutputTokens = 0;
    std::optional<Decimal> estimatedCost;
    std::optional<std::string> pricingVersion;
    RunUsageItemSummaries items;

    RunUsageReport() = default;
    /// A negative cache-write or cache-read count is stored as 0.
    RunUsageReport(Uuid id, std::optional<RunPresetID> presetID, std::optional<AIUsageArea> usageArea,
                   std::string workflowName, std::string runTypeID, std::string runTypeName,
                   std::optional<std::string> contextName, LLMProvider provider, std::string modelName, Date startedAt,
                   Date endedAt, int itemCount, int succeededItemCount, int failedItemCount,
                   std::int64_t billableInputTokens, std::int64_t billableOutputTokens,
                   std::optional<Decimal> estimatedCost, std::optional<std::string> pricingVersion,
                   std::vector<RunUsageItemSummary> items, std::int64_t cacheWriteInputTokens = 0,
                   std::int64_t cacheReadInputTokens = 0);

    std::int64_t promptInputTokens() const { return billableInputTokens; }
    std::int64_t cachedInputTokens() const { return cacheWriteInputTokens + cacheReadInputTokens; }
    /// With the report's own provider; see RunUsageItemSummary.
    std::int64_t standardInputTokens() const;

    /// The stored area; older reports derive it from the preset.
    AIUsageArea resolvedUsageArea() const;
    std::string areaName() const;
    /// One of "identify-items", "build-drafts", "change-category",
    /// "fill-blank-specifics", "test-api-key".
    std::string resolvedActionID() const;
    /// "Identify Items", "Build Drafts", ...: the action's name for display.
    std::string activityName() const;
    /// The trimmed context name; absent when blank.
    std::optional<std::string> contextDisplayName() const;

    friend bool operator==(const RunUsageReport&, const RunUsageReport&) = default;
};

/// "run-usage-reports.json" layout; see RunUsageItemSummary. The provider is
/// read tolerantly; an unknown area, preset or status fails the record.
void to_json(nlohmann::json& json, const RunUsageReport& value);
void from_json(const nlohmann::json& json, RunUsageReport& value);

} // namespace quendral
