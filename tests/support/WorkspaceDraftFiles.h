#pragma once
// The draft files of one seller workspace folder, as the store would bind
// them, for tests that read or lay out a workspace on disk.

#include <chrono>

#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral::test_support {

inline DraftStorageCoordinator workspaceDraftFiles(const SellerWorkspaceStorageCoordinator::WorkspacePaths& paths)
{
    return {.draftsFilePath = paths.draftsFilePath,
            .publishedDraftsFilePath = paths.publishedDraftsFilePath,
            .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
            .publishedDraftImagesFolder = paths.publishedDraftImagesFolder};
}

/// The published record of `draft`, listed once on production an hour after
/// it was made: what a seller's published history holds of it.
inline PublishedDraftRecord publishedRecordOf(const SavedListingDraft& draft)
{
    PublishedDraftRecord record;
    record.id = Uuid::random();
    record.sourceDraftID = draft.id;
    record.originalDraftCreatedAt = draft.createdAt;
    record.lastPublishedAt = draft.createdAt + std::chrono::hours(1);
    record.identifiedItem = draft.identifiedItem;
    record.editorSnapshot = draft.editorSnapshot;
    record.publishEvents = {{.id = Uuid::random(),
                             .publishedAt = record.lastPublishedAt,
                             .environment = EbayEnvironment::production,
                             .sku = "",
                             .offerID = "",
                             .listingID = "110000000001",
                             .listingURL = std::nullopt,
                             .uploadLogPath = std::nullopt}};
    return record;
}

} // namespace quendral::test_support
