#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RunUsageReportingCoordinator {

namespace {

namespace fs = std::filesystem;

struct UsageReportTokenTotals {
    std::int64_t billableInputTokens = 0;
    std::int64_t billableOutputTokens = 0;
    std::int64_t cacheWriteInputTokens = 0;
    std::int64_t cacheReadInputTokens = 0;
};

UsageReportTokenTotals usageReportTokenTotals(const LLMUsageTotalsByStage& totalsByStage)
{
    LLMTokenUsageAccumulator total;
    for (const LLMUsageStage stage : allLLMUsageStages) {
        const auto entry = totalsByStage.find(stage);
        if (entry != totalsByStage.end() && entry->second.requestCount > 0) total.merge(entry->second);
    }
    return {total.inputTokens, total.outputTokens, total.cacheCreationInputTokens, total.cacheReadInputTokens};
}

RunUsageItemSummary pricedUsageItemSummary(Uuid runID, Uuid itemID, int itemNumber, std::string itemName,
                                           int attachedImageCount, RowRunStatus status, Date startedAt, Date endedAt,
                                           const UsageReportTokenTotals& tokens, const PricingEstimate& pricing)
{
    return RunUsageItemSummary(runID, itemID, itemNumber, std::move(itemName), attachedImageCount, status, startedAt,
                               endedAt, tokens.billableInputTokens, tokens.billableOutputTokens, pricing.estimatedCost,
                               pricing.pricingVersion, tokens.cacheWriteInputTokens, tokens.cacheReadInputTokens);
}

/// Deeper nesting than any report holds is a damaged file, not a reason to recurse.
constexpr int usageReportsMaximumNesting = 64;
/// How many reports are encoded before they go to the file together.
constexpr std::size_t usageReportsPerWrite = 256;

/// The file grows to tens of megabytes: it is written a few hundred reports
/// at a time, the same bytes as the whole list pretty-printed at once, and
/// never held whole in memory.
void writeUsageReportsFile(const fs::path& fileURL, const std::vector<RunUsageReport>& reports)
{
    files::writeAtomicallyInParts(fileURL, [&](const files::PiecesWriter& write) {
        if (reports.empty()) {
            const std::string_view empty = "[]";
            write({&empty, 1});
            return;
        }
        std::vector<std::string> texts;
        std::vector<std::string_view> pieces;
        for (std::size_t first = 0; first < reports.size(); first += usageReportsPerWrite) {
            const std::size_t end = std::min(reports.size(), first + usageReportsPerWrite);
            texts.clear();
            pieces.clear();
            for (std::size_t index = first; index < end; ++index) {
                texts.push_back(prettySortedArrayElement(Json(reports[index])));
            }
            for (std::size_t index = first; index < end; ++index) {
                pieces.emplace_back(index == 0 ? "[\n" : ",\n");
                pieces.emplace_back(texts[index - first]);
            }
            if (end == reports.size()) pieces.emplace_back("\n]");
            write(pieces);
        }
    });
}

/// How much of the file is read at once. The reader keeps its own copy of
/// what it has not handed out yet, so a part costs about three times its
/// size while it is read; a report is a few kilobytes. Start-up counts the
/// reports while the window makes its first frame, so the part is small.
constexpr std::size_t usageReportsReadPartBytes = 256u << 10;

/// Hands each of the file's reports to `take`, read a part at a time and each
/// report parsed on its own: a file of tens of megabytes never becomes one
/// document in memory, nor is it whole in memory beside its reports. False
/// when there is no file.
bool forEachUsageReportInFile(const fs::path& fileURL, const std::function<void(RunUsageReport&&)>& take)
{
    JsonArrayReader reader(usageReportsMaximumNesting);
    std::size_t read = 0;
    const bool found = files::readInParts(fileURL, usageReportsReadPartBytes, [&](std::string_view part) {
        for (const std::string_view element : reader.read(part)) {
            RunUsageReport report;
            try {
                report = parseJson(element).get<RunUsageReport>();
            } catch (const JsonReadError& error) {
                throw JsonReadError("report " + std::to_string(read + 1) + ": " + error.what());
            }
            ++read;
            take(std::move(report));
        }
    });
    if (!found) return false;
    reader.finish();
    return true;
}

/// The file's reports in its order; nothing when there is no file.
std::optional<std::vector<RunUsageReport>> readUsageReportsFile(const fs::path& fileURL)
{
    std::vector<RunUsageReport> reports;
    if (!forEachUsageReportInFile(fileURL, [&](RunUsageReport&& report) { reports.push_back(std::move(report)); })) {
        return std::nullopt;
    }
    return reports;
}

// A caller without reports either starts afresh or failed to load the file
// (the store's list stays empty then). A file it could not read, or whose
// reports it does not hold, is history the new list lacks: it is kept beside
// the new file instead of being replaced. A caller with reports read the file
// or wrote it itself, so the check costs nothing on the usual path.
void setAsideUnloadedUsageReportsFile(const UsageReportsFile& file, const std::vector<RunUsageReport>& existingReports)
{
    if (!existingReports.empty()) return;
    std::string problem;
    try {
        const std::optional<std::vector<RunUsageReport>> stored = readUsageReportsFile(file.fileURL);
        if (!stored || stored->empty()) return;
        problem = "holds reports that were never loaded";
    } catch (const std::exception& error) {
        problem = "could not be read (" + std::string(error.what()) + ")";
    }
    const fs::path moved = file.now ? files::setAsideDamagedFile(file.fileURL, file.now())
                                    : files::setAsideDamagedFile(file.fileURL);
    if (file.logFailure) {
        file.logFailure("AI Usage Reports File: " + problem + "; kept as " + moved.filename().string() +
                        " and replaced.");
    }
}

} // namespace

RunUsageItemSummary makeRunUsageItemSummary(const ItemSummaryRequest& request, const PricingEstimator& estimatePricing)
{
    std::string itemName = text::trimmed(request.result.identifiedItem);
    if (itemName.empty()) itemName = "Unknown item";
    return pricedUsageItemSummary(request.runID, request.row.id, request.itemNumber, std::move(itemName),
                                  static_cast<int>(request.row.images.size()), request.result.status, request.startedAt,
                                  request.endedAt, usageReportTokenTotals(request.totalsByStage),
                                  estimatePricing(request.provider, request.modelName, request.billableUsageRecords));
}

RunUsageReport makeRunUsageReport(const ReportRequest& request, const PricingEstimator& estimatePricing)
{
    const bool isFastID = request.presetDefinition.id == RunPresetID::fastItemIdentification;
    std::vector<RunUsageItemSummary> items = request.itemSummaries;
    std::stable_sort(items.begin(), items.end(), [](const RunUsageItemSummary& a, const RunUsageItemSummary& b) {
        return a.itemNumber < b.itemNumber;
    });
    const auto succeeded = std::count_if(items.begin(), items.end(), [](const RunUsageItemSummary& item) {
        return item.status == RowRunStatus::success;
    });
    const auto failed = std::count_if(items.begin(), items.end(), [](const RunUsageItemSummary& item) {
        return item.status == RowRunStatus::failed;
    });
    const UsageReportTokenTotals tokens = usageReportTokenTotals(request.totalsByStage);
    const PricingEstimate pricing = estimatePricing(
        request.llmConfiguration.provider, request.llmConfiguration.apiModelName, request.billableUsageRecords);
    const int itemCount = static_cast<int>(items.size());
    return RunUsageReport(request.runID, request.presetDefinition.id,
                          isFastID ? AIUsageArea::fastID : AIUsageArea::draftBuilder,
                          request.presetDefinition.workflowName, isFastID ? "identify-items" : "build-drafts",
                          isFastID ? "Identify Items" : "Build Drafts", std::nullopt, request.llmConfiguration.provider,
                          request.llmConfiguration.apiModelName, request.startedAt, request.endedAt, itemCount,
                          static_cast<int>(succeeded), static_cast<int>(failed), tokens.billableInputTokens,
                          tokens.billableOutputTokens, pricing.estimatedCost, pricing.pricingVersion, std::move(items),
                          tokens.cacheWriteInputTokens, tokens.cacheReadInputTokens);
}

RunUsageReport makeStandaloneAIUsageReport(const StandaloneReportRequest& request,
                                           const PricingEstimator& estimatePricing)
{
    const Uuid reportID = Uuid::random();
    RunUsageItemSummary item = makeStandaloneRunUsageItemSummary({.runID = reportID,
                                                                  .itemID = Uuid::random(),
                                                                  .itemName = request.itemName,
                                                                  .attachedImageCount = request.attachedImageCount,
                                                                  .status = request.status,
                                                                  .startedAt = request.startedAt,
                                                                  .endedAt = request.endedAt,
                                                                  .provider = request.provider,
                                                                  .modelName = request.modelName,
                                                                  .totalsByStage = request.totalsByStage,
                                                                  .billableUsageRecords = request.billableUsageRecords},
                                                                 estimatePricing);
    const UsageReportTokenTotals tokens = usageReportTokenTotals(request.totalsByStage);
    const PricingEstimate pricing = estimatePricing(request.provider, request.modelName, request.billableUsageRecords);
    return RunUsageReport(reportID, std::nullopt, request.usageArea, std::string(title(request.usageArea)),
                          request.actionID, request.actionName, std::nullopt, request.provider, request.modelName,
                          request.startedAt, request.endedAt, 1, request.status == RowRunStatus::success ? 1 : 0,
                          request.status == RowRunStatus::failed ? 1 : 0, tokens.billableInputTokens,
                          tokens.billableOutputTokens, pricing.estimatedCost, pricing.pricingVersion, {std::move(item)},
                          tokens.cacheWriteInputTokens, tokens.cacheReadInputTokens);
}

RunUsageItemSummary makeStandaloneRunUsageItemSummary(const StandaloneItemSummaryRequest& request,
                                                      const PricingEstimator& estimatePricing)
{
    std::string itemName = text::trimmed(request.itemName);
    if (itemName.empty()) itemName = "Untitled item";
    return pricedUsageItemSummary(request.runID, request.itemID, 1, std::move(itemName), request.attachedImageCount,
                                  request.status, request.startedAt, request.endedAt,
                                  usageReportTokenTotals(request.totalsByStage),
                                  estimatePricing(request.provider, request.modelName, request.billableUsageRecords));
}

std::string resolvedAIUsageItemName(std::string_view primary, std::string_view fallback)
{
    if (std::string name = text::trimmed(primary); !name.empty()) return name;
    if (std::string name = text::trimmed(fallback); !name.empty()) return name;
    return "Untitled item";
}

void sortByReportOrder(std::vector<RunUsageReport>& reports)
{
    std::stable_sort(reports.begin(), reports.end(), [](const RunUsageReport& a, const RunUsageReport& b) {
        if (a.endedAt != b.endedAt) return a.endedAt > b.endedAt;
        return a.startedAt > b.startedAt;
    });
}

std::vector<RunUsageReport> storeRunUsageReport(const RunUsageReport& report,
                                                const std::vector<RunUsageReport>& existingReports,
                                                const UsageReportsFile& file)
{
    return storeRunUsageReports({report}, existingReports, file);
}

std::vector<RunUsageReport> storeRunUsageReports(const std::vector<RunUsageReport>& added,
                                                 const std::vector<RunUsageReport>& existingReports,
                                                 const UsageReportsFile& file)
{
    // As if stored one after the other: a later report replaces an earlier one with its id.
    std::unordered_map<Uuid, std::size_t> lastByID;
    for (std::size_t index = 0; index < added.size(); ++index) lastByID.insert_or_assign(added[index].id, index);
    std::vector<RunUsageReport> reports;
    reports.reserve(existingReports.size() + lastByID.size());
    for (const RunUsageReport& existing : existingReports) {
        if (!lastByID.contains(existing.id)) reports.push_back(existing);
    }
    for (std::size_t index = 0; index < added.size(); ++index) {
        if (lastByID.at(added[index].id) == index) reports.push_back(added[index]);
    }
    sortByReportOrder(reports);
    setAsideUnloadedUsageReportsFile(file, existingReports);
    writeUsageReportsFile(file.fileURL, reports);
    return reports;
}

void writeRunUsageReports(const std::vector<RunUsageReport>& reports, const std::filesystem::path& fileURL)
{
    writeUsageReportsFile(fileURL, reports);
}

std::vector<RunUsageReport> loadRunUsageReports(const std::filesystem::path& fileURL)
{
    std::optional<std::vector<RunUsageReport>> reports = readUsageReportsFile(fileURL);
    if (!reports) return {};
    sortByReportOrder(*reports);
    return std::move(*reports);
}

std::size_t countRunUsageReports(const std::filesystem::path& fileURL)
{
    std::size_t count = 0;
    forEachUsageReportInFile(fileURL, [&count](RunUsageReport&&) { ++count; });
    return count;
}

} // namespace quendral::RunUsageReportingCoordinator
