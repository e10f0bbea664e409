#include "QuendralDomain/RunSessions/RunUsageItemDomain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <vector>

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

// Packed items read back as the items packed, whatever each holds and
// whatever the one before it held (the packing leans on that one).
TEST(RunUsageItemSummariesTest, UnpackTheItemsPacked)
{
    const RunUsageItemSummary first = sampleItem();
    RunUsageItemSummary sameRun = sampleItem();
    sameRun.itemID = Uuid::random();
    sameRun.itemNumber = -7;
    sameRun.itemName = "";
    sameRun.startedAt = date::fromReferenceSeconds(-4'000'000'000.25); // before 1970, earlier than the one before
    sameRun.endedAt = sameRun.startedAt - std::chrono::microseconds(3);
    sameRun.billableInputTokens = std::numeric_limits<std::int64_t>::min();
    sameRun.billableOutputTokens = std::numeric_limits<std::int64_t>::max();
    sameRun.estimatedCost = std::nullopt;
    RunUsageItemSummary otherRun = sampleItem();
    otherRun.runID = Uuid::random();
    otherRun.status = RowRunStatus::success;
    otherRun.itemName = "Lampe en laiton \u00e9maill\u00e9 \U0001F4A1, a name well past any short text's room";
    otherRun.estimatedCost = *Decimal::parse("-12345678901234567890.123456789");
    otherRun.pricingVersion = "2026-07-30.local.4"; // the same as the one before had none
    RunUsageItemSummary samePricing = otherRun;
    samePricing.itemID = Uuid::random();
    RunUsageItemSummary otherPricing = samePricing;
    otherPricing.pricingVersion = "2027-01-01";
    otherPricing.attachedImageCount = 1'000'000;
    RunUsageItemSummary noPricing = otherPricing;
    noPricing.pricingVersion = std::nullopt;
    RunUsageItemSummary blank;

    const std::vector<RunUsageItemSummary> items{first,        sameRun,   otherRun, samePricing,
                                                 otherPricing, noPricing, blank,    first};
    const RunUsageItemSummaries packed(items);
    EXPECT_EQ(packed.size(), items.size());
    EXPECT_EQ(packed.unpacked(), items);
    for (std::size_t index = 0; index < items.size(); ++index) EXPECT_EQ(packed[index], items[index]) << index;
    EXPECT_THROW(packed.at(items.size()), std::out_of_range);

    RunUsageItemSummaries appended;
    for (const RunUsageItemSummary& item : items) appended.push_back(item);
    EXPECT_EQ(appended.unpacked(), items);
    EXPECT_EQ(appended, packed);
    EXPECT_TRUE(RunUsageItemSummaries().empty());
    EXPECT_EQ(RunUsageItemSummaries().unpacked(), std::vector<RunUsageItemSummary>{});
}

TEST(RunUsageItemSummariesTest, CompareAndWriteAsTheirItems)
{
    RunUsageItemSummary tenths = sampleItem();
    tenths.estimatedCost = *Decimal::parse("1.5");
    RunUsageItemSummary hundredths = sampleItem();
    hundredths.estimatedCost = *Decimal::parse("1.50");
    ASSERT_EQ(tenths, hundredths);
    EXPECT_EQ(RunUsageItemSummaries({tenths}), RunUsageItemSummaries({hundredths}));
    RunUsageItemSummary renamed = tenths;
    renamed.itemName += "!";
    EXPECT_FALSE(RunUsageItemSummaries({tenths}) == RunUsageItemSummaries({renamed}));
    EXPECT_FALSE(RunUsageItemSummaries({tenths}) == RunUsageItemSummaries({tenths, tenths}));

    const std::vector<RunUsageItemSummary> items{sampleItem(), renamed};
    const Json written = RunUsageItemSummaries(items);
    EXPECT_EQ(written, Json(items));
    EXPECT_EQ(written.get<RunUsageItemSummaries>().unpacked(), items);
}

} // namespace
} // namespace quendral
