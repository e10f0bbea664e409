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
