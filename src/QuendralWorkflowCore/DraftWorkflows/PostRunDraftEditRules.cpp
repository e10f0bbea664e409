/*
 * Derives the bar's controls from one ActionBarState, with an upload, a category change or a save
 * acting as the shared gate on the editing buttons.
 */
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftEditRules.h"

#include "QuendralFoundation/Text.h"

namespace quendral::PostRunDraftEditRules {

ActionBarControls actionBarControls(const ActionBarState& state)
{
    const bool busy = state.isUploading || state.isChangingCategory || state.isSaving;
    ActionBarControls controls;
    controls.showsUnsavedBadge = state.hasChanges;
    controls.providerMenuEnabled = !busy && !state.isFilling;
    controls.fillEnabled = !busy && !state.isFilling;
    controls.isFilling = state.isFilling;
    controls.publishEnabled = !busy && state.isReady;
    controls.isPublishing = state.isUploading;
    controls.saveEnabled = !busy;
    controls.isSaving = state.isSaving;
    controls.revertEnabled = !busy && state.hasChanges;
    controls.showsStatusRow = state.uploadStatus && !state.uploadStatus->empty();
    // Reads showsStatusRow, so it must come after that assignment; a log path without status text
    // shows no button.
    controls.showsOpenUploadLog = controls.showsStatusRow && state.uploadLogPath &&
                                  !text::isBlank(*state.uploadLogPath);
    // Uses its own test instead of busy, so a category change leaves the log button enabled.
    controls.openUploadLogEnabled = !state.isUploading && !state.isSaving;
    return controls;
}

} // namespace quendral::PostRunDraftEditRules
