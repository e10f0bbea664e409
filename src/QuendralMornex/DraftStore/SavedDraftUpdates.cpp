// Edits of a saved draft and the return to an earlier version. Both change the
// draft in memory at once and leave the file to the saved drafts write; what
// happens once the write ends is settled in its callbacks.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftStore/DraftStoreRoot.h"
#include "QuendralMornex/DraftStore/SavedDraftPhotoDeletions.h"
#include "QuendralMornex/StoreShared/AppStoreLocations.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"

namespace quendral {

namespace {

/// The photo names `previous` held that are not in `after`, in name order.
std::vector<std::string> savedDraftUpdateUnreferencedImages(const SavedListingDraft& previous,
                                                            const std::set<std::string>& after)
{
    const std::set<std::string> before = DraftStorageCoordinator::referencedImageFilenames(previous);
    std::vector<std::string> gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    return gone;
}

/// The snapshot with the seller's marketplace stamped in, when one is known.
ListingEditorSnapshot savedDraftUpdateStampedSnapshot(const DraftStoreRoot& root, const ListingEditorSnapshot& snapshot)
{
    const EbayEnvironment environment = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(
        root.profile().ebayEnvironment, root.profile());
    if (const auto marketplace = root.activeSellerMarketplace(environment)) {
        return DraftSnapshotRules::snapshotApplyingSellerMarketplace(snapshot, *marketplace);
    }
    return snapshot;
}

/// Puts the changed draft in place of the one at `index` and queues its
/// write: once written, the photos only the previous content named are
/// deleted (unless another draft names them, or they are named again meanwhile); a failed write puts the previous
/// draft back and reports `failurePrefix` and the error. The previous draft,
/// with all its versions, is copied once, for the undo.
void replaceSavedDraftContent(DraftStoreRoot& root, DraftStore& drafts, std::size_t index, SavedListingDraft changed,
                              const std::string& failurePrefix, DraftStore::SavedDraftUpdateCompletion completion)
{
    auto previous = std::make_shared<SavedListingDraft>(drafts.savedDrafts()[index]);
    std::set<std::string> named = DraftStorageCoordinator::referencedImageFilenames(changed);
    std::vector<std::string> unreferenced = savedDraftUpdateUnreferencedImages(*previous, named);
    drafts.replaceSavedDraft(index, std::move(changed));
    // Another draft may name them too (a copy whose own copies could not be
    // made), or one of this draft's versions: the counts of the names, kept
    // with every change, say so without a look at every draft.
    if (!unreferenced.empty()) {
        unreferenced = DraftStorageCoordinator::unnamedStoredPhotoNames(unreferenced, drafts.storedPhotoNameCounts());
    }
    SavedDraftPhotoDeletions::shared().noteChange(root.backings().draftImagesDirectoryPath, named, unreferenced);
    auto shared = std::make_shared<DraftStore::SavedDraftUpdateCompletion>(std::move(completion));
    // Each draft's edits tell in a place of their own: one draft's landing
    // clears only what that draft's edits told.
    const MessageSlot slot(MessageSource::draftEdits, previous->id);
    const std::uint64_t toldBefore = root.lastErrorMessageMark(slot);
    drafts.files().saveSavedDraftsToDisk({
        .undo =
            [&drafts, previous] {
                const auto at = drafts.savedDraftIndexByID().find(previous->id);
                if (at != drafts.savedDraftIndexByID().end())
                    drafts.replaceSavedDraft(at->second, std::move(*previous));
            },
        .afterWrite =
            [&root, shared, slot, toldBefore] {
                root.clearLastErrorMessageToldBefore(slot, toldBefore);
                if (*shared) (*shared)(SavedDraftUpdateResult::saved());
            },
        .afterFailure = {},
        // The system's reason, not the path of a file the seller never opens.
        .afterFailureWithReason =
            [&root, failurePrefix, shared, slot](const std::string&, const std::string& reason) {
                std::string message = failurePrefix + reason;
                root.setLastErrorMessage(slot, message);
                if (*shared) (*shared)(SavedDraftUpdateResult::failed(std::move(message)));
            },
    });
}

} // namespace

SavedDraftUpdateResult DraftStore::updateSavedDraft(const SavedDraftUpdateRequest& request,
                                                    SavedDraftUpdateCompletion completion)
{
    const auto finish = [&completion](SavedDraftUpdateResult result) {
        if (completion) completion(result);
        return result;
    };
    // A draft whose deletion waits for the disk is gone already for an update.
    const auto found = savedDraftIndexByID().find(request.draftID);
    if (found == savedDraftIndexByID().end() || files_.removesOnceWritten(request.draftID))
        return finish(SavedDraftUpdateResult::failed({}));
    const std::size_t index = found->second;
    const SavedListingDraft& previous = savedDrafts()[index];

    const ListingEditorSnapshot snapshot = savedDraftUpdateStampedSnapshot(root_, request.snapshot);
    const std::vector<SavedDraftImage>& images = request.images ? *request.images : previous.images;
    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails = request.legacyShippingDetails
                                                                                     ? request.legacyShippingDetails
                                                                                     : previous.legacyShippingDetails;
    if (snapshot == previous.editorSnapshot && images == previous.images &&
        legacyShippingDetails == previous.legacyShippingDetails) {
        return finish(SavedDraftUpdateResult::unchanged());
    }

    SavedListingDraft updated = previous;
    appendSavedDraftVersion(updated, previous.editorSnapshot, previous.images, previous.legacyShippingDetails,
                            previous.lastSavedAt.value_or(previous.createdAt));
    updated.editorSnapshot = snapshot;
    updated.images = images;
    updated.legacyShippingDetails = legacyShippingDetails;
    updated.lastSavedAt = request.savedAt;
    DraftSnapshotRules::applyDerivedDraftSnapshotFields(snapshot, updated);

    replaceSavedDraftContent(root_, *this, index, std::move(updated),
                             "Failed to save draft changes: ", std::move(completion));
    return SavedDraftUpdateResult::saved();
}

SavedDraftUpdateResult DraftStore::restoreSavedDraftVersion(const Uuid& draftID, const Uuid& versionID,
                                                            SavedDraftUpdateCompletion completion)
{
    const auto finish = [&completion](SavedDraftUpdateResult result) {
        if (completion) completion(result);
        return result;
    };
    const auto found = savedDraftIndexByID().find(draftID);
    if (found == savedDraftIndexByID().end() || files_.removesOnceWritten(draftID))
        return finish(SavedDraftUpdateResult::failed({}));
    const std::size_t index = found->second;
    const SavedListingDraft& previous = savedDrafts()[index];
    const auto version = std::find_if(previous.versionHistory.begin(), previous.versionHistory.end(),
                                      [&](const SavedDraftVersion& candidate) { return candidate.id == versionID; });
    if (version == previous.versionHistory.end()) return finish(SavedDraftUpdateResult::failed({}));

    SavedListingDraft restored = previous;
    const SavedDraftVersion chosen = *version;
    restored.versionHistory.erase(restored.versionHistory.begin() + (version - previous.versionHistory.begin()));
    appendSavedDraftVersion(restored, previous.editorSnapshot, previous.images, previous.legacyShippingDetails,
                            previous.lastSavedAt.value_or(previous.createdAt));
    const ListingEditorSnapshot snapshot = savedDraftUpdateStampedSnapshot(root_, chosen.snapshot.decoded());
    restored.editorSnapshot = snapshot;
    restored.images = chosen.images;
    restored.legacyShippingDetails = chosen.legacyShippingDetails;
    restored.lastSavedAt = root_.now();
    DraftSnapshotRules::applyDerivedDraftSnapshotFields(snapshot, restored);

    replaceSavedDraftContent(root_, *this, index, std::move(restored),
                             "Failed to restore draft version: ", std::move(completion));
    return SavedDraftUpdateResult::saved();
}

} // namespace quendral
