#pragma once
// The row loop of a Draft Builder run: hands each row in order to the row
// pipeline, keeps the queue status, results, times, counts and token usage of
// the run, and carries the category field catalog from row to row. A stop
// takes effect only between rows.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/RunUsageItemDomain.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunRowLoop.h"

namespace quendral::DraftBuilderRunCoordinator {

struct Request {
    std::vector<ImageRow> rows{};
    RunContextDefinition runContext{};
    std::string contextMarkdown{};
    std::string additionalContextInstructions{};
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    EbayBrowseSearchConfiguration browseSearchConfiguration{};
    /// Resolved to a supported marketplace by `make`.
    std::string marketplaceID{};
    DraftBuilderRowCoordinator::SharedCategoryList availableEbayCategories{};
    DraftBuilderRowCoordinator::SharedCategoryIndex availableEbayCategoryIndex{};
    std::optional<EbayCategoryOption> fixedRunCategoryOption{};
    std::optional<DraftCategoryFieldResolution> presetCategoryFieldResolution{};
    std::vector<std::string> presetCategoryCombinedTargetFieldNames{};
    DraftBuilderMarketPricingCoordinator::PricingConfiguration pricingConfiguration{};
    DraftBuilderCategoryFieldRequirementsCoordinator::EbayConfiguration categoryFieldRequirementsConfiguration{};
    DraftBuilderFieldValueResolutionCoordinator::EbayConfiguration fieldValueEbayConfiguration{};
    DraftBuilderRowCoordinator::SharedCategoryFieldCatalog initialCategoryFieldCatalog{};

    /// The request as stored: the marketplace id resolved through
    /// `EbayMarketplace::resolve` (trimmed, upper case, else the default).
    static Request make(Request fields);
};

/// What `makeUsageItemSummary` receives for one finished row: the same for both runs.
using UsageItemSummaryRequest = RunUsageItemSummaryRequest;

struct Response : RunRowLoopOutcome {
    DraftBuilderRowCoordinator::SharedCategoryFieldCatalog updatedCategoryFieldCatalog{};
    /// What each finished row's draft needs the seller to look at.
    std::map<Uuid, DraftBuilderRowCoordinator::RowAttention> rowAttentionByRowID{};
};

struct Dependencies {
    /// Empty text when the row has no note.
    std::function<std::string(const Uuid& rowID)> rowNote{};
    /// The whole row pipeline; reports a failed row in its response, never throws.
    std::function<DraftBuilderRowCoordinator::Response(const DraftBuilderRowCoordinator::Request& request)> runRow{};
    std::function<RunUsageItemSummary(const UsageItemSummaryRequest& request)> makeUsageItemSummary{};
};

/// The caller's stop flag and progress callbacks; absent callbacks are skipped.
struct Callbacks {
    /// Asked once before each row.
    std::function<bool()> shouldStopRequested{};
    /// The stop line only.
    RunLogLineWriter appendLog{};
    /// Rows finished so far, row count.
    std::function<void(int finishedCount, int rowCount)> onStopBeforeNextRow{};
    /// Item number (1-based), row count, row id.
    std::function<void(int itemNumber, int rowCount, const Uuid& rowID)> onWillStartRow{};
    std::function<void(const Uuid& rowID, const DraftBuilderRowCoordinator::Response& response)> onDidFinishRow{};
};

/// Never throws.
Response run(const Request& request, const Dependencies& dependencies, const Callbacks& callbacks);

} // namespace quendral::DraftBuilderRunCoordinator
