#include "QuendralDomain/RunSessions/RunUsageItemDomain.h"

#include <utility>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/RunSessions/RunUsageTokenCounts.h"
#include "QuendralFoundation/Json.h"

namespace quendral {

RunUsageItemSummary::RunUsageItemSummary(Uuid runID, Uuid itemID, int itemNumber, std::string itemName,
                                         int attachedImageCount, RowRunStatus status, Date startedAt, Date endedAt,
                                         std::int64_t billableInputTokens, std::int64_t billableOutputTokens,
                                         std::optional<Decimal> estimatedCost,
                                         std::optional<std::string> pricingVersion, std::int64_t cacheWriteInputTokens,
                                         std::int64_t cacheReadInputTokens)
    : runID(runID),
      itemID(itemID),
      itemNumber(itemNumber),
      itemName(std::move(itemName)),
      attachedImageCount(attachedImageCount),
      status(status),
      startedAt(startedAt),
      endedAt(endedAt),
      billableInputTokens(billableInputTokens),
      cacheWriteInputTokens(nonNegativeTokenCount(cacheWriteInputTokens)),
      cacheReadInputTokens(nonNegativeTokenCount(cacheReadInputTokens)),
      billableOutputTokens(billableOutputTokens),
      estimatedCost(std::move(estimatedCost)),
      pricingVersion(std::move(pricingVersion))
{
}

std::int64_t standardInputTokens(LLMProvider provider, std::int64_t billableInputTokens,
                                 std::int64_t cacheReadInputTokens)
{
    if (provider == LLMProvider::anthropic) return billableInputTokens;
    return nonNegativeTokenCount(billableInputTokens - cacheReadInputTokens);
}

std::int64_t RunUsageItemSummary::standardInputTokens(LLMProvider provider) const
{
    return quendral::standardInputTokens(provider, billableInputTokens, cacheReadInputTokens);
}

void to_json(nlohmann::json& json, const RunUsageItemSummary& value)
{
    constexpr auto seconds = DateEncoding::referenceSeconds;
    JsonWriter writer;
    writer.set("runID", value.runID)
        .set("itemID", value.itemID)
        .set("itemNumber", value.itemNumber)
        .set("itemName", value.itemName)
        .set("attachedImageCount", value.attachedImageCount)
        .set("status", value.status)
        .setDate("startedAt", value.startedAt, seconds)
        .setDate("endedAt", value.endedAt, seconds)
        .setOptional("estimatedCost", value.estimatedCost)
        .setOptional("pricingVersion", value.pricingVersion);
    writeRunUsageTokenCounts(writer, value);
    json = writer.take();
}

void from_json(const nlohmann::json& json, RunUsageItemSummary& value)
{
    constexpr auto seconds = DateEncoding::referenceSeconds;
    JsonReader reader(json);
    value.runID = reader.required<Uuid>("runID");
    value.itemID = reader.required<Uuid>("itemID");
    value.itemNumber = reader.required<int>("itemNumber");
    value.itemName = reader.required<std::string>("itemName");
    value.attachedImageCount = reader.required<int>("attachedImageCount");
    value.status = reader.required<RowRunStatus>("status");
    value.startedAt = reader.requiredDate("startedAt", seconds);
    value.endedAt = reader.requiredDate("endedAt", seconds);
    readRunUsageTokenCounts(reader, value);
    value.estimatedCost = reader.optional<Decimal>("estimatedCost");
    value.pricingVersion = reader.optional<std::string>("pricingVersion");
}

} // namespace quendral
