#include "QuendralDomain/RunSessions/RunUsageItemDomain.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"
#include "support/RequiredKeys.h"

namespace quendral {
namespace {

const Uuid runID = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Uuid itemID = *Uuid::parse("0B7B8C3A-1D2E-4F50-8A6B-7C8D9E0F1A2B");

RunUsageItemSummary sampleItem()
{
    return RunUsageItemSummary(runID, itemID, 3, "Vintage brass compass", 4, RowRunStatus::failed,
                               date::fromReferenceSeconds(60), date::fromReferenceSeconds(90.5), 1200, 300,
                               *Decimal::parse("0.000248"), "2026-07-30.local.4", 50, 900);
}

TEST(RunUsageItemSummaryTest, NegativeCacheCountsAreStoredAsZero)
{
    const RunUsageItemSummary item(runID, itemID, 1, "x", 1, RowRunStatus::success, {}, {}, -4, -2, std::nullopt,
                                   std::nullopt, -5, -6);
    EXPECT_EQ(item.cacheWriteInputTokens, 0);
    EXPECT_EQ(item.cacheReadInputTokens, 0);
    EXPECT_EQ(item.billableInputTokens, -4);
    EXPECT_EQ(item.billableOutputTokens, -2);
    EXPECT_EQ(item.id(), itemID);
}

TEST(RunUsageItemSummaryTest, TokenViews)
{
    auto item = sampleItem();
    EXPECT_EQ(item.promptInputTokens(), 1200);
    EXPECT_EQ(item.cachedInputTokens(), 950);
    EXPECT_EQ(item.standardInputTokens(LLMProvider::openAI), 300);
    EXPECT_EQ(item.standardInputTokens(LLMProvider::anthropic), 1200);
    item.cacheReadInputTokens = 5000;
    EXPECT_EQ(item.standardInputTokens(LLMProvider::google), 0);
    EXPECT_EQ(item.standardInputTokens(LLMProvider::moonshot), 0);
}

TEST(RunUsageItemSummaryTest, JsonLayoutAndRoundTrip)
{
    const auto item = sampleItem();
    const Json json = item;
    EXPECT_EQ(json.at("runID"), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(json.at("status"), "failed");
    EXPECT_TRUE(json.at("startedAt").is_number());
    EXPECT_DOUBLE_EQ(json.at("startedAt").get<double>(), 60.0);
    EXPECT_DOUBLE_EQ(json.at("endedAt").get<double>(), 90.5);
    EXPECT_TRUE(json.at("estimatedCost").is_number());
    EXPECT_EQ(json.at("cacheReadInputTokens"), 900);

    const auto back = parseJson(prettySorted(json)).get<RunUsageItemSummary>();
    EXPECT_EQ(back, item);
    EXPECT_EQ(back.estimatedCost->toString(), "0.000248");
}

TEST(RunUsageItemSummaryTest, ReadingToleratesOlderRecords)
{
    Json json = sampleItem();
    json.erase("cacheWriteInputTokens");
    json["cacheReadInputTokens"] = -5;
    json.erase("estimatedCost");
    json.erase("pricingVersion");
    json["unknown"] = true;
    const auto item = json.get<RunUsageItemSummary>();
    EXPECT_EQ(item.cacheWriteInputTokens, 0);
    EXPECT_EQ(item.cacheReadInputTokens, 0);
    EXPECT_EQ(item.estimatedCost, std::nullopt);
    EXPECT_FALSE(Json(item).contains("estimatedCost"));
    EXPECT_FALSE(Json(item).contains("pricingVersion"));
}

TEST(RunUsageItemSummaryTest, RequiredKeysAndKnownStatus)
{
    EXPECT_TRUE(test::failsWithoutEachKey<RunUsageItemSummary>(
        sampleItem(), {"runID", "itemID", "itemNumber", "itemName", "attachedImageCount", "status", "startedAt",
                       "endedAt", "billableInputTokens", "billableOutputTokens"}));
    Json json = sampleItem();
    json["status"] = "Success";
    EXPECT_THROW(json.get<RunUsageItemSummary>(), JsonReadError);
    json = sampleItem();
    json["startedAt"] = "2001-01-01T00:01:00Z";
    EXPECT_THROW(json.get<RunUsageItemSummary>(), JsonReadError);
}

TEST(RunPricingFallbackReasonTest, StoredTextsAreExact)
{
    const std::pair<RunPricingFallbackReason, const char*> cases[] = {
        {RunPricingFallbackReason::noPricedEbayComps, "llm_shipping_included_estimate_no_priced_comps"},
        {RunPricingFallbackReason::insufficientPricedEbayComps,
         "llm_shipping_included_estimate_insufficient_priced_comps"},
        {RunPricingFallbackReason::marketLookupUnavailable, "llm_shipping_included_estimate_market_lookup_unavailable"},
    };
    for (const auto& [reason, text] : cases) {
        EXPECT_EQ(rawValue(reason), text);
        EXPECT_EQ(runPricingFallbackReasonFromRawValue(text), reason);
    }
    EXPECT_EQ(runPricingFallbackReasonFromRawValue("LLM_SHIPPING_INCLUDED_ESTIMATE_NO_PRICED_COMPS"), std::nullopt);
    EXPECT_EQ(runPricingFallbackReasonFromRawValue(""), std::nullopt);
}

} // namespace
} // namespace quendral
