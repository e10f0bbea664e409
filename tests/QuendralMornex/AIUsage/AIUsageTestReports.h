/*
 * Builds usage reports from a short spec, so a test states only the values it checks. Times,
 * tokens and items follow from the spec, while costs are fixed. The report is returned unsaved, so
 * a caller can still change it before storing it.
 */
#pragma once
// Usage reports for the AI usage tests, stored the way runs store them:
// through the store's usage report file.

#include <chrono>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::test_support {

// Designated initializers must name the fields in this order, so moving one can break callers.
struct UsageReportSpec {
    std::string runTypeID = "identify-items";
    AIUsageArea area = AIUsageArea::fastID;
    LLMProvider provider = LLMProvider::openAI;
    std::string modelName = "gpt-5-mini";
    Date endedAt{};
    std::vector<Uuid> itemIDs{};
    std::int64_t input = 1000;
    std::int64_t cacheRead = 0;
    std::int64_t output = 250;
};

inline RunUsageReport usageReport(const UsageReportSpec& spec)
{
    RunUsageReport report;
    // Two reports built from the same spec still count as different entries.
    report.id = Uuid::random();
    report.usageArea = spec.area;
    report.runTypeID = spec.runTypeID;
    report.provider = spec.provider;
    report.modelName = spec.modelName;
    report.startedAt = spec.endedAt - std::chrono::minutes(3);
    report.endedAt = spec.endedAt;
    report.billableInputTokens = spec.input;
    report.cacheReadInputTokens = spec.cacheRead;
    report.billableOutputTokens = spec.output;
    report.estimatedCost = Decimal::parse("0.0125");
    int number = static_cast<int>(spec.itemIDs.size());
    for (const Uuid& itemID : spec.itemIDs) {
        RunUsageItemSummary item;
        item.runID = report.id;
        item.itemID = itemID;
        // Numbered backwards, so the details must sort them.
        item.itemNumber = number--;
        item.itemName = "Item " + std::to_string(item.itemNumber);
        item.attachedImageCount = 2;
        // Whole-number shares: 1000 tokens over three items give 333 each, 999 in all. Without
        // items the loop does not run, so nothing is divided by zero.
        item.billableInputTokens = spec.input / static_cast<std::int64_t>(spec.itemIDs.size());
        item.billableOutputTokens = spec.output / static_cast<std::int64_t>(spec.itemIDs.size());
        item.estimatedCost = Decimal::parse("0.004");
        report.items.push_back(item);
    }
    report.itemCount = static_cast<int>(report.items.size());
    // A caller that wants a failed item changes it afterwards.
    report.succeededItemCount = report.itemCount;
    return report;
}

} // namespace quendral::test_support
