#include "QuendralWorkflowCore/DraftLists/PostRunListingEntryRules.h"

#include <algorithm>
#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftCardPresenters.h"
#include "QuendralWorkflowCore/RunActivity/RowResultTagRules.h"

namespace quendral::PostRunListingEntryRules {

std::vector<SavedDraftImage> postRunDraftImages(const ImageRow& row)
{
    std::vector<SavedDraftImage> images;
    images.reserve(row.images.size());
    // The draft photo keeps its rotation within 0...359 itself.
    for (const ImportedImage& image : row.images) {
        images.emplace_back(image.id, image.originalFilename, image.storedFilename, image.rotationDegrees);
    }
    return images;
}

std::vector<Uuid> prioritizedRowIDs(std::vector<Uuid> rowIDs, const std::optional<Uuid>& prioritized)
{
    if (!prioritized) return rowIDs;
    const auto found = std::find(rowIDs.begin(), rowIDs.end(), *prioritized);
    if (found != rowIDs.end()) std::rotate(rowIDs.begin(), found, found + 1);
    return rowIDs;
}

std::size_t refreshBatchSize(bool isHydratingPostRunDraftPool) { return isHydratingPostRunDraftPool ? 1 : 2; }

std::string entryTitleText(const std::string& draftTitle, const std::string& identifiedItem)
{
    return text::trimmed(draftTitle).empty() ? identifiedItem : draftTitle;
}

ReadinessLine readinessLine(const std::optional<SavedDraftListingReadiness>& readiness)
{
    if (!readiness) return {.kind = ReadinessLine::Kind::checking, .text = "Checking readiness..."};
    return {.kind = readiness->issues.empty() ? ReadinessLine::Kind::ready : ReadinessLine::Kind::notReady,
            .text = SavedDraftCardPresenters::readinessText(*readiness)};
}

ReadinessLine cardReadinessLine(const RowRunResult& result, const std::optional<SavedDraftListingReadiness>& readiness)
{
    if (result.status == RowRunStatus::failed)
        return {.kind = ReadinessLine::Kind::failed,
                .text = RowResultTag::failureSummary(result, RunPresetWorkflowStyle::draftBuilder)};
    return readinessLine(readiness);
}

std::string cardPriceText(const RowRunResult& result, const std::string& priceText)
{
    return result.status == RowRunStatus::failed ? std::string("-") : priceText;
}

PoolRibbonState poolRibbonState(const PoolRibbonInput& input)
{
    const bool busy = input.isSavingSelectedDrafts || input.isPublishingSelectedDrafts || input.isRunningRows;
    const bool allSelected = input.areAllDraftPoolRowsSelected;
    return {
        .isBusy = busy,
        .selectionBadgeText = std::to_string(input.markedCount) + " selected",
        .selectionBadgeSymbol = input.markedCount == 0 ? "circle" : "checkmark.circle.fill",
        .selectionBadgeIsAccent = input.markedCount > 0,
        .selectAllTitle = allSelected ? "Deselect All" : "Select All",
        .selectAllSymbol = allSelected ? "checkmark.circle" : "checklist",
        .canToggleSelectAll = input.selectableCount > 0 && !busy,
        .canActOnMarkedRows = input.markedCount > 0 && !busy,
        .publishTitle = input.isPublishingSelectedDrafts ? "Publishing..." : "Publish",
        .showsPublishProgress = input.isPublishingSelectedDrafts,
        .saveTitle = input.isSavingSelectedDrafts ? "Saving..." : "Save",
        .showsSaveProgress = input.isSavingSelectedDrafts,
    };
}

DetailPaneState detailPaneState(const DetailPaneInput& input)
{
    if (input.isHydratingPostRunDraftPool && input.isPostRunListingWorkspaceShown && input.isDraftBuilderPreset) {
        return DetailPaneState::hydrating;
    }
    if (!input.selectedRowStatus) return DetailPaneState::noSelection;
    return *input.selectedRowStatus == RowRunStatus::failed ? DetailPaneState::failed : DetailPaneState::editor;
}

} // namespace quendral::PostRunListingEntryRules
