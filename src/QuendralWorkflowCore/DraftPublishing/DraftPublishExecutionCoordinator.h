#pragma once
// After the seller confirms, sends the confirmed drafts down one of four
// roads by the confirmation's scope: one or several saved drafts, one or
// several rows of the last run. The single roads report their own outcome
// (status lines, overlay, alert), so nothing is reported here; the bulk roads
// get every chosen id, also those the confirmation counted as blocked or
// busy, and decide again for each when its turn comes.

#include <functional>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishOutcome.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftSinglePublishWorkflowCoordinator.h"

namespace quendral::DraftPublishExecutionCoordinator {

struct Dependencies {
    /// Nothing when the draft no longer exists.
    std::function<std::optional<SavedDraftSinglePublishLiveState>(const Uuid&)> savedDraftLiveState;
    /// Nothing when the row has no draft.
    std::function<std::optional<ListingEditorSnapshot>(const Uuid&)> postRunSnapshotForPublish;
    std::function<DraftPublishOutcome(const Uuid&, const ListingEditorSnapshot&, const std::vector<SavedDraftImage>&)>
        uploadSavedDraft;
    std::function<DraftPublishOutcome(const Uuid&, const ListingEditorSnapshot&)> uploadPostRunDraft;
    std::function<void(const std::vector<Uuid>&)> publishSavedDrafts;
    std::function<void(const std::vector<Uuid>&)> publishPostRunDrafts;
};

/// Never throws.
void execute(const DraftPublishConfirmationContext& context, const Dependencies& dependencies);

} // namespace quendral::DraftPublishExecutionCoordinator
