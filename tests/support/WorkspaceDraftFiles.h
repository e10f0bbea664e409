#pragma once
// The draft files of one seller workspace folder, as the store would bind
// them, for tests that read or lay out a workspace on disk.

#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral::test_support {

inline DraftStorageCoordinator workspaceDraftFiles(const SellerWorkspaceStorageCoordinator::WorkspacePaths& paths)
{
    return {.draftsFileURL = paths.draftsFileURL,
            .publishedDraftsFileURL = paths.publishedDraftsFileURL,
            .draftImagesDirectoryURL = paths.draftImagesDirectoryURL,
            .publishedDraftImagesDirectoryURL = paths.publishedDraftImagesDirectoryURL};
}

} // namespace quendral::test_support
