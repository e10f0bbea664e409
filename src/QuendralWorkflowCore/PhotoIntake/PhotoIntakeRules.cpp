#include "QuendralWorkflowCore/PhotoIntake/PhotoIntakeRules.h"

#include <algorithm>

#include "QuendralFoundation/CountedWords.h"
#include "QuendralWorkflowCore/DraftEditing/DraftPhotoRemovalPolicy.h"

namespace quendral::PhotoIntakeRules {

using RunWorkspaceBars::ButtonStyle;

RunWorkspacePanel runWorkspacePanel(bool shouldShowPostRunListingWorkspace, RunPresetID selectedWorkflowPresetID,
                                    bool isRunningRows)
{
    if (shouldShowPostRunListingWorkspace) {
        return runPresetDefinition(selectedWorkflowPresetID).id == RunPresetID::fastItemIdentification
                   ? RunWorkspacePanel::fastIDResults
                   : RunWorkspacePanel::postRunDraftQueue;
    }
    if (isRunningRows) return RunWorkspacePanel::rowsOnly;
    return RunWorkspacePanel::libraryAndRows;
}

SplitHeights splitHeights(double poolSectionHeight, double rowImageStripHeight)
{
    return {.libraryMinimum = std::max(288.0, poolSectionHeight + 54),
            .libraryIdeal = 348,
            .rowsMinimum = rowImageStripHeight + 120};
}

SplitHeights fittedSplitHeights(const SplitHeights& heights, double sharedHeight, double libraryFloor)
{
    const double room = sharedHeight - heights.rowsMinimum;
    SplitHeights fitted = heights;
    fitted.libraryMinimum = std::clamp(room, std::min(libraryFloor, heights.libraryMinimum), heights.libraryMinimum);
    fitted.libraryIdeal = std::clamp(room, fitted.libraryMinimum, heights.libraryIdeal);
    return fitted;
}

std::vector<Uuid> draggedImageIDs(const std::vector<Uuid>& orderedSelection, const Uuid& draggedID)
{
    const bool draggedIsSelected = std::find(orderedSelection.begin(), orderedSelection.end(), draggedID) !=
                                   orderedSelection.end();
    if (draggedIsSelected && orderedSelection.size() >= 2) return orderedSelection;
    return {draggedID};
}

bool isLiveRowsCard(bool isRunningRows, bool shouldShowPostRunListingWorkspace)
{
    return isRunningRows && !shouldShowPostRunListingWorkspace;
}

std::string rowsCardTitle(bool isLive) { return isLive ? "Group Progress" : "Groups"; }

EmptyState rowsCardEmptyState(bool isLive, const std::string& workflowName)
{
    if (isLive) {
        return {.title = "No Active Groups",
                .systemImage = "rectangle.stack",
                .description = "Group progress appears here while " + workflowName + " is active."};
    }
    return {.title = "No Groups Yet",
            .systemImage = "rectangle.stack",
            .description = "Select photos from the library and click Create Group."};
}

EmptyState libraryEmptyState()
{
    return {.title = "No Imported Photos",
            .systemImage = "photo",
            .description = "Import photos to start assembling groups."};
}

bool hasRunActivity(bool isRunningRows, bool hasQueueStatus, bool hasRunResult)
{
    return isRunningRows || hasQueueStatus || hasRunResult;
}

std::string groupNumberTag(int rowNumber) { return "Group " + std::to_string(rowNumber); }

std::string photoCountTag(std::size_t photoCount) { return text::counted(photoCount, "photo", "photos"); }

std::string noteButtonTitle(bool isNoteEditorPresented)
{
    return isNoteEditorPresented ? "Remove Group Note" : "Add Group Note";
}

RemoveSelectedButton removeSelectedButton(int selectedCount, std::size_t photoCount, bool isRunningRows)
{
    const bool keepsAPhoto = selectedCount >= 0 && static_cast<std::size_t>(selectedCount) < photoCount;
    return {.title = "Remove Selected (" + std::to_string(selectedCount) + ")",
            .isEnabled = selectedCount > 0 && keepsAPhoto && !isRunningRows,
            .tooltip = keepsAPhoto ? std::string("Move the selected photos back to the photo library")
                                   : std::string(DraftPhotoRemovalPolicy::lastPhotoErrorMessage)};
}

bool isRowExpanded(bool isSingleExpandMode, const std::optional<Uuid>& expandedRunRowID, const Uuid& rowID)
{
    return !isSingleExpandMode || expandedRunRowID == rowID;
}

std::optional<Uuid> toggledExpandedRow(const std::optional<Uuid>& expandedRunRowID, const Uuid& rowID)
{
    if (expandedRunRowID == rowID) return std::nullopt;
    return rowID;
}

namespace {

FixedCountButton resetButton(const std::string& workflowName, bool isRunningRows, bool isAfterSpacer)
{
    return {.action = FixedCountAction::reset,
            .text = "Reset " + workflowName,
            .symbol = "arrow.counterclockwise.circle",
            .style = ButtonStyle::secondary,
            .isEnabled = !isRunningRows,
            .isAfterSpacer = isAfterSpacer};
}

} // namespace

std::vector<FixedCountButton> fixedCountIntakeButtons(const FixedCountIntakeInputs& inputs)
{
    const bool idle = !inputs.isRunningRows;
    const bool hasPhotos = inputs.availableImageCount > 0;
    return {
        {.action = FixedCountAction::importPhotos,
         .text = "Import Photos",
         .symbol = "square.and.arrow.down",
         .style = ButtonStyle::secondary,
         .isEnabled = idle},
        {.action = FixedCountAction::deleteSelected,
         .text = "Delete Selected",
         .symbol = "trash",
         .style = ButtonStyle::danger,
         .isEnabled = idle && inputs.selectedImageCount > 0},
        {.action = FixedCountAction::emptyLibrary,
         .text = "Empty Library",
         .symbol = "trash.slash",
         .style = ButtonStyle::danger,
         .isEnabled = idle && hasPhotos},
        // Stays enabled while the count does not divide, so pressing it says why.
        {.action = FixedCountAction::buildGroups,
         .text = "Build Groups",
         .symbol = "rectangle.2.swap",
         .style = ButtonStyle::primary,
         .isEnabled = idle && hasPhotos},
        resetButton(inputs.workflowName, inputs.isRunningRows, /*isAfterSpacer=*/true),
    };
}

std::vector<FixedCountButton> fixedCountReviewButtons(const FixedCountReviewInputs& inputs)
{
    const bool idle = !inputs.isRunningRows;
    return {
        {.action = FixedCountAction::backToLibrary,
         .text = "Back to Photo Library",
         .symbol = "arrow.left",
         .style = ButtonStyle::secondary,
         .isEnabled = idle},
        resetButton(inputs.workflowName, inputs.isRunningRows, /*isAfterSpacer=*/false),
        {.action = FixedCountAction::providerMenu,
         .text = "",
         .symbol = "cpu",
         .style = ButtonStyle::secondary,
         .isEnabled = idle},
        {.action = FixedCountAction::run,
         .text = fixedCountRunButtonTitle(inputs.presetID),
         .symbol = "play.fill",
         .style = ButtonStyle::primary,
         .isEnabled = inputs.builtRowCount > 0 && inputs.canStartRun,
         .isAfterSpacer = true},
    };
}

std::string fixedCountRunButtonTitle(RunPresetID presetID)
{
    return presetID == RunPresetID::fastItemIdentification ? "Run Fast ID" : "Build Drafts";
}

std::string fixedCountIntakeSubtitle(int fixedPhotoCount)
{
    return "Import photos, review the library in filename order, then build locked " + std::to_string(fixedPhotoCount) +
           "-photo groups.";
}

EmptyState fixedCountIntakeEmptyState(const std::string& workflowName)
{
    return {.title = "No Imported Photos",
            .systemImage = "photo",
            .description = "Import photos to begin " + workflowName + "."};
}

std::string fixedCountReviewSubtitle(const std::string& workflowName)
{
    return "Groups are locked here. Remove anything you do not want to send into " + workflowName + ".";
}

EmptyState fixedCountReviewEmptyState()
{
    return {.title = "No Built Groups",
            .systemImage = "rectangle.stack.badge.minus",
            .description = "Every reviewed group has been removed. Go back to the photo library to rebuild from the "
                           "remaining photos."};
}

std::optional<std::string> fixedCountCredentialsWarning(RunPresetID presetID, bool canStartRun)
{
    if (canStartRun) return std::nullopt;
    return fixedCountRunButtonTitle(presetID) + " stays disabled until the selected AI provider has a saved API key.";
}

BuildRequestDecision buildGroupsRequest(const std::optional<std::string>& buildWarningMessage)
{
    if (buildWarningMessage) return {.errorMessage = buildWarningMessage, .showsConfirmation = false};
    return {.errorMessage = std::nullopt, .showsConfirmation = true};
}

} // namespace quendral::PhotoIntakeRules
