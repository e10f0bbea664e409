#pragma once
// The confirmation every publish to eBay starts with: how many of the chosen
// drafts will be published, how many are held back by readiness issues and
// how many are busy with another operation. Drafts that vanished since they
// were chosen are counted nowhere. Reads through closures, changes nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftBulkPublishCoordinator.h"

namespace quendral {

struct SavedDraftPublishConfirmationRequest {
    /// In the order of the selection.
    std::vector<Uuid> draftIDs;
    /// Carried unchanged into the context.
    DraftPublishConfirmationScope scope;
};

struct PostRunDraftPublishConfirmationRequest {
    std::vector<Uuid> rowIDs;
    DraftPublishConfirmationScope scope;
};

namespace DraftPublishConfirmationCoordinator {

struct SavedDependencies {
    std::function<bool(const Uuid&)> isBusy;
    /// Nothing when the draft no longer exists.
    std::function<std::optional<SavedDraftBulkPublishLiveState>(const Uuid&)> liveState;
    std::function<SavedDraftListingReadiness(const Uuid&, const ListingEditorSnapshot&,
                                             const std::vector<SavedDraftImage>&)>
        savedDraftListingReadiness;
};

struct PostRunDependencies {
    std::function<bool(const Uuid&)> isBusy;
    /// Nothing when the row has no draft.
    std::function<std::optional<PostRunDraftBulkPublishPreparedRow>(const Uuid&)> preparedRow;
    std::function<SavedDraftListingReadiness(const Uuid&, const ListingEditorSnapshot&,
                                             const std::vector<SavedDraftImage>&)>
        savedDraftListingReadiness;
};

/// Nothing when none of the drafts exists any more. A busy draft's readiness
/// is not asked.
std::optional<DraftPublishConfirmationContext> savedDraftConfirmationContext(
    const SavedDraftPublishConfirmationRequest& request, const SavedDependencies& dependencies);
std::optional<DraftPublishConfirmationContext> postRunDraftConfirmationContext(
    const PostRunDraftPublishConfirmationRequest& request, const PostRunDependencies& dependencies);

/// "2 drafts will be published. 1 draft will not publish because of draft
/// errors. 1 draft is currently busy and will be skipped.": the second and
/// third sentences only for counts of at least 1.
std::string confirmationMessage(const DraftPublishConfirmationContext& context);

} // namespace DraftPublishConfirmationCoordinator
} // namespace quendral
