#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"

#include <utility>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunUsageTokenCounts.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

std::string_view title(AIUsageArea area)
{
    switch (area) {
    case AIUsageArea::draftBuilder: return "Draft Builder";
    case AIUsageArea::fastID: return "Fast ID";
    case AIUsageArea::savedDrafts: return "Saved Drafts";
    case AIUsageArea::activeListings: return "Live eBay Listings";
    case AIUsageArea::profile: return "Profile";
    }
    return {};
}

QUENDRAL_JSON_ENUM(AIUsageArea, aiUsageAreaTable)

RunUsageReport::RunUsageReport(Uuid id, std::optional<RunPresetID> presetID, std::optional<AIUsageArea> usageArea,
                               std::string workflowName, std::string runTypeID, std::string runTypeName,
                               std::optional<std::string> contextName, LLMProvider provider, std::string modelName,
                               Date startedAt, Date endedAt, int itemCount, int succeededItemCount, int failedItemCount,
                               std::int64_t billableInputTokens, std::int64_t billableOutputTokens,
                               std::optional<Decimal> estimatedCost, std::optional<std::string> pricingVersion,
                               std::vector<RunUsageItemSummary> items, std::int64_t cacheWriteInputTokens,
                               std::int64_t cacheReadInputTokens)
    : id(id),
      presetID(presetID),
      usageArea(usageArea),
      workflowName(std::move(workflowName)),
      runTypeID(std::move(runTypeID)),
      runTypeName(std::move(runTypeName)),
      contextName(std::move(contextName)),
      provider(provider),
      modelName(std::move(modelName)),
      startedAt(startedAt),
      endedAt(endedAt),
      itemCount(itemCount),
      succeededItemCount(succeededItemCount),
      failedItemCount(failedItemCount),
      billableInputTokens(billableInputTokens),
      cacheWriteInputTokens(nonNegativeTokenCount(cacheWriteInputTokens)),
      cacheReadInputTokens(nonNegativeTokenCount(cacheReadInputTokens)),
      billableOutputTokens(billableOutputTokens),
      estimatedCost(std::move(estimatedCost)),
      pricingVersion(std::move(pricingVersion)),
      items(std::move(items))
{
}

std::int64_t RunUsageReport::standardInputTokens() const
{
    return quendral::standardInputTokens(provider, billableInputTokens, cacheReadInputTokens);
}

AIUsageArea RunUsageReport::resolvedUsageArea() const
{
    if (usageArea) return *usageArea;
    return presetID == RunPresetID::fastItemIdentification ? AIUsageArea::fastID : AIUsageArea::draftBuilder;
}

std::string RunUsageReport::areaName() const { return std::string(title(resolvedUsageArea())); }

std::string RunUsageReport::resolvedActionID() const
{
    const std::string normalized = text::lowercased(text::trimmed(runTypeID));
    for (const char* known :
         {"identify-items", "build-drafts", "change-category", "fill-blank-specifics", "test-api-key"}) {
        if (normalized == known) return normalized;
    }
    // Earlier versions named the category change after its follow-up fill.
    if (normalized == "category-change-fill") return "change-category";

    // resolvedUsageArea already derives the area of older reports from the preset.
    switch (resolvedUsageArea()) {
    case AIUsageArea::draftBuilder: return "build-drafts";
    case AIUsageArea::fastID: return "identify-items";
    case AIUsageArea::savedDrafts:
    case AIUsageArea::activeListings: return "change-category";
    case AIUsageArea::profile: return "test-api-key";
    }
    return "build-drafts";
}

std::string RunUsageReport::activityName() const
{
    const std::string action = resolvedActionID();
    if (action == "identify-items") return "Identify Items";
    if (action == "change-category") return "Change Category";
    if (action == "fill-blank-specifics") return "Fill Blank Specifics";
    if (action == "test-api-key") return "Test API Key";
    return "Build Drafts";
}

std::optional<std::string> RunUsageReport::contextDisplayName() const
{
    if (!contextName) return std::nullopt;
    std::string trimmed = text::trimmed(*contextName);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

void to_json(nlohmann::json& json, const RunUsageReport& value)
{
    constexpr auto seconds = DateEncoding::referenceSeconds;
    JsonWriter writer;
    writer.set("id", value.id)
        .setOptional("presetID", value.presetID)
        .setOptional("usageArea", value.usageArea)
        .set("workflowName", value.workflowName)
        .set("runTypeID", value.runTypeID)
        .set("runTypeName", value.runTypeName)
        .setOptional("contextName", value.contextName)
        .set("provider", value.provider)
        .set("modelName", value.modelName)
        .setDate("startedAt", value.startedAt, seconds)
        .setDate("endedAt", value.endedAt, seconds)
        .set("itemCount", value.itemCount)
        .set("succeededItemCount", value.succeededItemCount)
        .set("failedItemCount", value.failedItemCount)
        .setOptional("estimatedCost", value.estimatedCost)
        .setOptional("pricingVersion", value.pricingVersion)
        .set("items", value.items);
    writeRunUsageTokenCounts(writer, value);
    json = writer.take();
}

void from_json(const nlohmann::json& json, RunUsageReport& value)
{
    constexpr auto seconds = DateEncoding::referenceSeconds;
    JsonReader reader(json);
    value.id = reader.required<Uuid>("id");
    value.presetID = reader.optional<RunPresetID>("presetID");
    value.usageArea = reader.optional<AIUsageArea>("usageArea");
    value.workflowName = reader.required<std::string>("workflowName");
    value.runTypeID = reader.required<std::string>("runTypeID");
    value.runTypeName = reader.required<std::string>("runTypeName");
    value.contextName = reader.optional<std::string>("contextName");
    value.provider = requiredLLMProvider(reader);
    value.modelName = reader.required<std::string>("modelName");
    value.startedAt = reader.requiredDate("startedAt", seconds);
    value.endedAt = reader.requiredDate("endedAt", seconds);
    value.itemCount = reader.required<int>("itemCount");
    value.succeededItemCount = reader.required<int>("succeededItemCount");
    value.failedItemCount = reader.required<int>("failedItemCount");
    readRunUsageTokenCounts(reader, value);
    value.estimatedCost = reader.optional<Decimal>("estimatedCost");
    value.pricingVersion = reader.optional<std::string>("pricingVersion");
    value.items = reader.required<std::vector<RunUsageItemSummary>>("items");
}

} // namespace quendral
