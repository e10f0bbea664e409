#pragma once
// AI usage reports: one per run with one item per processed row, and one per
// standalone AI action (category-change refill, Fill Blank Specifics, API key
// test) with exactly one item. Builds them from the per-stage totals and
// billable records, prices them through the caller's estimate, and keeps
// them all in "run-usage-reports.json" (one file in the data folder, whose
// location the caller gives), newest first.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/AIPricing.h"
#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunUsageItemDomain.h"
#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMUsageAggregationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::RunUsageReportingCoordinator {

using PricingEstimate = AIPricingEstimate;
/// The store passes AIPricingCatalog::estimate.
using PricingEstimator = std::function<PricingEstimate(LLMProvider provider, const std::string& modelName,
                                                       const std::vector<LLMBillableUsageRecord>& usageRecords)>;

/// One processed row of a run.
struct ItemSummaryRequest {
    Uuid runID{};
    ImageRow row{};
    int itemNumber = 1;
    RowRunResult result{};
    Date startedAt{};
    Date endedAt{};
    LLMProvider provider = LLMProvider::openAI;
    std::string modelName{};
    LLMUsageTotalsByStage totalsByStage{};
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};
};

/// A whole run.
struct ReportRequest {
    Uuid runID{};
    RunPresetDefinition presetDefinition{};
    ResolvedLLMConfiguration llmConfiguration{};
    Date startedAt{};
    Date endedAt{};
    std::vector<RunUsageItemSummary> itemSummaries{};
    LLMUsageTotalsByStage totalsByStage{};
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};
};

/// One standalone AI action.
struct StandaloneReportRequest {
    AIUsageArea usageArea = AIUsageArea::profile;
    std::string actionID{};   ///< "category-change-fill", "fill-blank-specifics", "test-api-key"
    std::string actionName{}; ///< "Change Category", "Fill Blank Specifics", "Test API Key"
    LLMProvider provider = LLMProvider::openAI;
    std::string modelName{};
    Date startedAt{};
    Date endedAt{};
    std::string itemName{};
    int attachedImageCount = 0;
    RowRunStatus status = RowRunStatus::success;
    LLMUsageTotalsByStage totalsByStage{};
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};

    friend bool operator==(const StandaloneReportRequest&, const StandaloneReportRequest&) = default;
};

/// The single item of a standalone report.
struct StandaloneItemSummaryRequest {
    Uuid runID{};
    Uuid itemID{};
    std::string itemName{};
    int attachedImageCount = 0;
    RowRunStatus status = RowRunStatus::success;
    Date startedAt{};
    Date endedAt{};
    LLMProvider provider = LLMProvider::openAI;
    std::string modelName{};
    LLMUsageTotalsByStage totalsByStage{};
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};
};

// The builders never fail. Token counts are the stage totals (request count
// above 0, merged in stage order); the billable records feed only the cost.

/// Named by the result's identified item, "Unknown item" when blank.
RunUsageItemSummary makeRunUsageItemSummary(const ItemSummaryRequest& request, const PricingEstimator& estimatePricing);
/// Items sorted by item number (stable); Fast ID reports are "identify-items",
/// Draft Builder reports "build-drafts".
RunUsageReport makeRunUsageReport(const ReportRequest& request, const PricingEstimator& estimatePricing);
/// A new random report id and item id; the item is "Untitled item" when blank.
RunUsageReport makeStandaloneAIUsageReport(const StandaloneReportRequest& request,
                                           const PricingEstimator& estimatePricing);
RunUsageItemSummary makeStandaloneRunUsageItemSummary(const StandaloneItemSummaryRequest& request,
                                                      const PricingEstimator& estimatePricing);

/// The trimmed primary text, else the trimmed fallback, else "Untitled item".
std::string resolvedAIUsageItemName(std::string_view primary, std::string_view fallback);

/// "run-usage-reports.journal", beside the reports file: the reports stored
/// since the file was last written whole, so that storing one writes that
/// report's worth instead of the whole file. Each record (the framing of
/// QuendralFoundation/JournalRecords.h) holds a JSON array of reports in the
/// file's own form; a report it holds replaces the report of its id, or joins
/// the list. Every reader here reads the file and then the journal over it;
/// a whole write of the file leaves no journal behind.
std::filesystem::path journalPathBeside(const std::filesystem::path& filePath);

/// The reports file and where trouble with it is reported.
struct UsageReportsFile {
    std::filesystem::path filePath{};
    /// Told, in one line, when the file on disk could not be read and was
    /// moved aside before being replaced. Optional.
    RunLogLineWriter logFailure{};
    /// The clock that stamps the name of a copy kept aside; unset, the system clock.
    std::function<Date()> now{};
    /// The journal's length from which a store writes the file whole instead
    /// (the file, the journal's reports in it, and no journal). Unset: a
    /// quarter of the file's length, and no less than a megabyte, so that the
    /// whole writes cost a few times each report's worth however long the
    /// history grows. Tests set it.
    std::optional<std::uintmax_t> journalFoldLength{};
};

/// Replaces any report with the new one's id, appends it and sorts newest
/// first; returns the sorted list. On disk the report goes to the journal,
/// appended and flushed, while the file lies in its place and the journal is
/// short of its fold length; otherwise the list is written whole, atomically,
/// and the journal removed. Reports
/// are the seller's usage history, so a file the caller did not load is never
/// overwritten: when the caller holds no reports and the file on disk does not
/// read, or holds reports, it is first renamed beside itself to
/// "<name>.damaged-<yyyyMMdd-HHmmss>" and the failure is reported. Throws the
/// encoding, rename or write error; nothing is ever partly written.
std::vector<RunUsageReport> storeRunUsageReport(const RunUsageReport& report,
                                                const std::vector<RunUsageReport>& existingReports,
                                                const UsageReportsFile& file);
/// The same for several reports in one write, as if stored in the given order.
std::vector<RunUsageReport> storeRunUsageReports(const std::vector<RunUsageReport>& added,
                                                 const std::vector<RunUsageReport>& existingReports,
                                                 const UsageReportsFile& file);

/// The stored reports, newest first; empty when there is no file. Throws the
/// read or decode error. A journal that did not read whole gives the reports
/// that did (settleRunUsageReports deals with it).
std::vector<RunUsageReport> loadRunUsageReports(const std::filesystem::path& filePath);

/// The stored reports, as loadRunUsageReports gives them, for the one that
/// keeps the file: a journal whose last record was cut short (a crash while a
/// report was appended) is trimmed to the records that read, silently; one
/// with damage elsewhere has the reports that did read written into the file
/// whole, on disk, and only then is renamed beside itself to
/// "<name>.damaged-<yyyyMMdd-HHmmss>"; `notice` tells the seller, also when
/// that write failed (the journal then stays in its place). Throws the file's
/// read or decode error (its journal is then left as it is), and
/// CancellationError at the next report once `stop` is cancelled, before
/// anything is written or set aside (a quit does not wait for the whole read).
struct SettledUsageReports {
    std::vector<RunUsageReport> reports;
    std::optional<std::string> notice;
};
SettledUsageReports settleRunUsageReports(const UsageReportsFile& file, const CancellationToken& stop = {});

/// How many reports the file holds, each decoded as loadRunUsageReports
/// decodes it and let go at once, so that the count costs no more memory
/// than one report; 0 when there is no file. Throws what loadRunUsageReports
/// throws, and CancellationError at the next report once `stop` is
/// cancelled (a quit does not wait for seconds of counting).
std::size_t countRunUsageReports(const std::filesystem::path& filePath, const CancellationToken& stop = {});
/// The same count read from the file's structure and each report's id alone,
/// without decoding the rest: an eighth of the time. What it cannot tell is a
/// report whose other fields do not decode, which countRunUsageReports and
/// every read of the list refuse. Throws a JsonReadError where the structure
/// or an id does not read, and what reading the file throws.
std::size_t countRunUsageReportsByTheirIDs(const std::filesystem::path& filePath, const CancellationToken& stop = {});

/// Writes the reports, in the given order, in the file's own form (pretty,
/// sorted keys, dates as seconds since 2001), atomically, and removes the
/// journal. For a list that was read from this file and its journal; throws
/// the encoding or write error.
void writeRunUsageReports(const std::vector<RunUsageReport>& reports, const std::filesystem::path& filePath);

/// Later end first, then later start; otherwise the given order.
void sortByReportOrder(std::vector<RunUsageReport>& reports);

} // namespace quendral::RunUsageReportingCoordinator
