#pragma once
// A mass update one draft at a time, for a caller that spreads the drafts of
// one request over time (the sheet, over turns of the event loop): each
// draft of the request in its order, then the finish once. The whole-run
// operations of DraftMassUpdateExecutionCoordinator are these steps in a loop.

#include <optional>
#include <string>
#include <string_view>

#include "QuendralWorkflowCore/MassUpdate/DraftMassUpdateExecutionCoordinator.h"

namespace quendral::DraftMassUpdateExecutionCoordinator {

/// Updates one selected saved draft and counts it in `result`; answers
/// whether it was saved.
bool executeSavedDraft(const Uuid& draftID, const SavedDraftMassUpdateApplicationInputs& inputs,
                       const Dependencies& dependencies, SavedDraftMassUpdateExecutionResult& result);
/// After the last draft of the request: the run's one write, then the summary.
void finishSavedDrafts(const SavedDraftMassUpdateExecutionRequest& request, const Dependencies& dependencies,
                       SavedDraftMassUpdateExecutionResult& result);

/// What the saved drafts' status line says from the end of the run until the
/// write that carries its saves has ended.
inline constexpr std::string_view savedDraftsSavingStatusMessage = "Saving…";
/// The run's outcome once that write ended: `result` as it stands when the
/// disk holds the saves; when the write failed (the store then holds the
/// drafts as they were), nothing updated and the failure as the status line.
SavedDraftMassUpdateExecutionResult savedDraftsWriteEnded(SavedDraftMassUpdateExecutionResult result,
                                                          const std::optional<std::string>& failure);

/// Updates one selected draft-queue row and counts it in `result`; answers
/// whether its working snapshot changed.
bool executePostRunDraft(const Uuid& rowID, const SavedDraftMassUpdateApplicationInputs& inputs,
                         const Dependencies& dependencies, PostRunDraftMassUpdateExecutionResult& result);
/// After the last row of the request: the summary.
void finishPostRunDrafts(const PostRunDraftMassUpdateExecutionRequest& request,
                         PostRunDraftMassUpdateExecutionResult& result);

} // namespace quendral::DraftMassUpdateExecutionCoordinator
