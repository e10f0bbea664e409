#include "QuendralWorkflowCore/DraftPublishing/DraftPublishExecutionCoordinator.h"

namespace quendral::DraftPublishExecutionCoordinator {

void execute(const DraftPublishConfirmationContext& context, const Dependencies& dependencies)
{
    using Kind = DraftPublishConfirmationScope::Kind;
    const DraftPublishConfirmationScope& scope = context.scope;
    switch (scope.kind) {
    case Kind::savedDraft: {
        if (scope.ids.empty()) return;
        const Uuid& draftID = scope.ids.front();
        auto liveState = dependencies.savedDraftLiveState(draftID);
        if (!liveState) return;
        // The single workflow reports its own outcome.
        dependencies.uploadSavedDraft(draftID, liveState->snapshot, liveState->images);
        return;
    }
    case Kind::savedDraftBulk: dependencies.publishSavedDrafts(scope.ids); return;
    case Kind::postRunDraft: {
        if (scope.ids.empty()) return;
        const Uuid& rowID = scope.ids.front();
        auto snapshot = dependencies.postRunSnapshotForPublish(rowID);
        if (!snapshot) return;
        dependencies.uploadPostRunDraft(rowID, *snapshot);
        return;
    }
    case Kind::postRunDraftBulk: dependencies.publishPostRunDrafts(scope.ids); return;
    }
}

} // namespace quendral::DraftPublishExecutionCoordinator
