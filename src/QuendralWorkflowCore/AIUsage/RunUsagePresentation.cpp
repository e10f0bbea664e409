/*
 * Turns one usage report, or one of its items, into the display strings of the AI usage screen.
 * The functions hold no state and only read the report: they pick its figures and leave number,
 * date and cost formatting to the shared usage texts, so a count reads the same in a row, a badge
 * and a card. For the item table, a caller takes positions from `itemOrder` and passes the item at
 * each position to `itemRow` with the report's provider.
 */
#include "QuendralWorkflowCore/AIUsage/RunUsagePresentation.h"

#include <algorithm>
#include <numeric>

#include "QuendralWorkflowCore/AIUsage/RunUsageTexts.h"

namespace quendral::RunUsagePresentation {

RunUsageHistoryRowTexts historyRow(const RunUsageReport& report)
{
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new column has to be added at the same place in both.
    return {.ended = runUsageDateText(report.endedAt),
            .area = report.areaName(),
            .action = report.activityName(),
            .providerModel = runUsageProviderModelText(report),
            .items = runUsagePlainCountText(report.itemCount),
            .input = runUsageTokenText(report.standardInputTokens()),
            .cached = runUsageTokenText(report.cachedInputTokens()),
            .output = runUsageTokenText(report.billableOutputTokens),
            .cost = runUsageEstimatedCostText(report)};
}

std::vector<std::string> toolbarBadgeTexts(const RunUsageReport& report)
{
    return {report.areaName(), "Input " + runUsageTokenText(report.standardInputTokens()),
            "Cached " + runUsageTokenText(report.cachedInputTokens()),
            "Output " + runUsageTokenText(report.billableOutputTokens)};
}

std::string detailSubtitle(const RunUsageReport& report)
{
    return report.areaName() + " \u2022 Ended " + runUsageDateText(report.endedAt) + " \u2022 " +
           runUsageProviderModelText(report);
}

std::vector<RunUsageSummaryCard> summaryCards(const RunUsageReport& report)
{
    std::vector<RunUsageSummaryCard> cards;
    cards.push_back({"Area", report.areaName(), RunUsageAccent::accent});
    cards.push_back({"Action", report.activityName(), RunUsageAccent::ink});
    // The only optional card: without a context the list has eight cards instead of nine, so the
    // later cards have no fixed index.
    if (auto context = report.contextDisplayName()) cards.push_back({"Context", *context, RunUsageAccent::mutedInk});
    // The line break puts the model on a second line of the same card value.
    cards.push_back({"Provider / Model", std::string(apiProviderName(report.provider)) + "\n" + report.modelName,
                     RunUsageAccent::mutedInk});
    cards.push_back({"Items", runUsagePlainCountText(report.itemCount), RunUsageAccent::warning});
    cards.push_back({"Input", runUsageTokenText(report.standardInputTokens()), RunUsageAccent::accent});
    cards.push_back({"Cached Input", runUsageTokenText(report.cachedInputTokens()), RunUsageAccent::warning});
    cards.push_back({"Output", runUsageTokenText(report.billableOutputTokens), RunUsageAccent::success});
    cards.push_back({"Estimated Cost", runUsageEstimatedCostText(report), RunUsageAccent::ink});
    return cards;
}

std::vector<RunUsageMetadataPair> metadataPairs(const RunUsageReport& report)
{
    return {{"Started", runUsageDateText(report.startedAt)},
            {"Ended", runUsageDateText(report.endedAt)},
            {"Succeeded", runUsagePlainCountText(report.succeededItemCount)},
            {"Failed", runUsagePlainCountText(report.failedItemCount)}};
}

std::vector<RunUsageMetadataPair> cacheMetadataPairs(const RunUsageReport& report)
{
    std::vector<RunUsageMetadataPair> pairs;
    // Reads and writes are tested separately, so a report with 500 read and 0 written tokens gives
    // the single pair "Cache Read".
    if (report.cacheReadInputTokens >= 1) {
        pairs.push_back({"Cache Read", runUsageTokenText(report.cacheReadInputTokens)});
    }
    if (report.cacheWriteInputTokens >= 1) {
        pairs.push_back({"Cache Write", runUsageTokenText(report.cacheWriteInputTokens)});
    }
    return pairs;
}

std::vector<std::size_t> itemOrder(const RunUsageReport& report)
{
    // Sorts positions instead of items, so the report stays untouched and no item is copied. Item
    // numbers 3, 1, 3, 2 give the positions 1, 3, 0, 2.
    std::vector<int> numbers;
    numbers.reserve(report.items.size());
    for (const RunUsageItemSummary& item : report.items) numbers.push_back(item.itemNumber);
    std::vector<std::size_t> order(numbers.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The sort has to be stable: it is what keeps items with equal numbers in stored order.
    std::stable_sort(order.begin(), order.end(),
                     [&numbers](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; });
    return order;
}

RunUsageItemRowTexts itemRow(const RunUsageItemSummary& item, LLMProvider provider)
{
    // Only the failed status counts as a failure; any other status is written as "Success".
    const bool failed = item.status == RowRunStatus::failed;
    // The input cell shows the standard input for the given provider, while the cost text is given
    // the item's billable input and its cache counts.
    return {.number = runUsagePlainCountText(item.itemNumber),
            .name = item.itemName,
            .photos = runUsagePlainCountText(item.attachedImageCount),
            .status = failed ? "Failed" : "Success",
            .isFailed = failed,
            .input = runUsageTokenText(item.standardInputTokens(provider)),
            .cached = runUsageTokenText(item.cachedInputTokens()),
            .output = runUsageTokenText(item.billableOutputTokens),
            .cost = runUsageEstimatedCostText(item.estimatedCost, item.billableInputTokens, item.cacheWriteInputTokens,
                                              item.cacheReadInputTokens, item.billableOutputTokens)};
}

} // namespace quendral::RunUsagePresentation
