#include "QuendralWorkflowCore/RunWorkspaceBars/RunWorkspaceBars.h"

namespace quendral::RunWorkspaceBars {

bool shouldShowResetWorkspaceButton(bool isPostRunCollapseMode, std::size_t availableImageCount, std::size_t rowCount)
{
    return isPostRunCollapseMode || availableImageCount > 0 || rowCount > 0;
}

bool canOpenRunSetup(bool isRunningRows, bool shouldShowResetWorkspaceButton, bool isFixedCountRowBuildActive)
{
    return !isRunningRows && !shouldShowResetWorkspaceButton && !isFixedCountRowBuildActive;
}

ActionBarContent actionBarContent(const ActionBarInputs& in)
{
    const RunPresetDefinition& preset = runPresetDefinition(in.presetID);
    const bool hasSelection = in.selectedImageCount > 0;
    ActionBarContent content;

    if (!in.shouldShowPostRunListingWorkspace && !in.isRunningRows) {
        content.leadingButtons = {
            {ActionButton::setup, preset.setupTitle, "slider.horizontal.3", ButtonStyle::secondary, in.canOpenRunSetup},
            {ActionButton::importPhotos, "Import Photos", "square.and.arrow.down", ButtonStyle::secondary,
             !in.isRunningRows},
            {ActionButton::createGroup, "Create Group (" + std::to_string(in.selectedImageCount) + ")",
             "plus.circle.fill", ButtonStyle::primary, hasSelection && !in.isRunningRows},
            {ActionButton::clearSelection, "Clear Library Selection", "xmark.circle", ButtonStyle::ghost,
             hasSelection && !in.isRunningRows},
        };
    }
    if (in.shouldShowResetWorkspaceButton && !in.isRunningRows) {
        content.leadingButtons.push_back(
            {ActionButton::reset, "Reset", "arrow.counterclockwise.circle", ButtonStyle::danger, !in.isRunningRows});
    }

    if (in.shouldShowPostRunListingWorkspace) return content;
    content.showsProviderMenu = true;
    content.isProviderMenuEnabled = !in.isRunningRows;
    const bool canRun = in.rowCount > 0 && in.canStartRun;
    if (in.isRunningRows) {
        content.trailingButtons.push_back({ActionButton::run, std::string(preset.runActionInProgressTitle()),
                                           "hourglass", ButtonStyle::primary, canRun});
        const bool canStop = !in.isStopRunRequested;
        if (in.isStopRunRequested) {
            content.trailingButtons.push_back(
                {ActionButton::stop, "Stopping...", "hourglass.circle", ButtonStyle::danger, canStop});
        } else {
            content.trailingButtons.push_back({ActionButton::stop, std::string(preset.stopRunActionTitle()),
                                               "stop.fill", ButtonStyle::danger, canStop});
        }
    } else {
        content.trailingButtons.push_back(
            {ActionButton::run, std::string(preset.runActionTitle()), "play.fill", ButtonStyle::primary, canRun});
    }
    return content;
}

std::string providerMenuLabel(const std::string& providerDisplayName) { return "AI Provider: " + providerDisplayName; }

StatusBarContent statusBarContent(const StatusBarInputs& in)
{
    StatusBarContent content;
    const auto capsule = [](const std::string& text, const char* symbol, CapsuleTint tint) {
        return StatusCapsule{text, symbol, tint};
    };
    if (in.runProgressMessage) {
        content.activity = capsule(*in.runProgressMessage, "gearshape.2.fill", CapsuleTint::ink);
    } else if (in.shouldShowPostRunListingWorkspace && in.postRunDraftBulkPublishProgressMessage) {
        content.activity = capsule(*in.postRunDraftBulkPublishProgressMessage, "arrow.up.circle.fill",
                                   CapsuleTint::ink);
    } else if (in.shouldShowPostRunListingWorkspace && in.postRunDraftBulkPublishStatusMessage) {
        content.activity = capsule(*in.postRunDraftBulkPublishStatusMessage, "checkmark.seal.fill", CapsuleTint::ink);
    } else if (in.lastRunSummaryMessage) {
        content.activity = capsule(*in.lastRunSummaryMessage, "checkmark.seal.fill", CapsuleTint::ink);
    }
    if (in.runWarningMessage) {
        content.warning = capsule(*in.runWarningMessage, "exclamationmark.triangle.fill", CapsuleTint::warning);
    }
    return content;
}

} // namespace quendral::RunWorkspaceBars
