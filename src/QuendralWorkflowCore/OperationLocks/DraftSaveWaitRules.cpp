#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"

#include <algorithm>

namespace quendral::DraftSaveWaitRules {

AppOperationLockCoordinator::BeginRequest waitLock(const Copying& copying)
{
    const std::string drafts = std::to_string(copying.drafts) + (copying.drafts == 1 ? " draft" : " drafts");
    return {.kind = AppOperationKind::saveRowsAsDrafts,
            .scope = AppOperationScope::workspace(),
            .title = "Finishing Draft Save",
            .detail = "Copying the photos of " + drafts +
                      " into this seller workspace. The seller workspace changes once they are saved; Cancel "
                      "removes the copies and leaves the rows unsaved.",
            .isBlocking = true,
            .isCancelable = true,
            .progressLabel = progressLabel(copying)};
}

std::string progressLabel(const Copying& copying)
{
    const int photo = std::min(copying.copiedPhotos + 1, copying.photos);
    return "Copying photo " + std::to_string(photo) + " of " + std::to_string(copying.photos) + "...";
}

} // namespace quendral::DraftSaveWaitRules

namespace quendral::DraftSaveWaitRules {

Ending ending(const Ended& ended, const std::string& seller)
{
    const std::string where = seller.empty() ? "the seller workspace they came from" : seller;
    if (ended.savedDrafts > 0) {
        if (!ended.cancelAsked) return {AppOperationStatus::succeeded(), copiedLabel, std::nullopt};
        const bool one = ended.savedDrafts == 1;
        return {AppOperationStatus::succeeded(), finishedBeforeCancelLabel,
                "The save had already finished when Cancel was pressed: " + std::to_string(ended.savedDrafts) +
                    (one ? " draft is" : " drafts are") + " in the Saved Drafts of " + where +
                    (one ? ", and its row has" : ", and their rows have") + " left the Draft Queue."};
    }
    if (ended.failed > 0) {
        // The save's own message says why.
        return {AppOperationStatus::failed("The drafts could not be saved."), failedLabel, std::nullopt};
    }
    if (!ended.cancelAsked) return {AppOperationStatus::canceled(), canceledLabel, std::nullopt};
    return {AppOperationStatus::canceled(), canceledLabel,
            std::string(canceledSentence) + " The rows stay in the Draft Queue of " + where + "."};
}

} // namespace quendral::DraftSaveWaitRules
