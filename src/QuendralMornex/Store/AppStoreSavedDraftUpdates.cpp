// Edits of a saved draft and the return to an earlier version. Both change the
// draft in memory at once and leave the file to the saved drafts write; what
// happens once the write ends is settled in its callbacks.

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/Store/SavedDraftPhotoDeletions.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"

namespace quendral {

namespace {

/// The photo names `previous` held that are not in `after`, in name order.
std::vector<std::string> savedDraftUpdateUnreferencedImages(const SavedListingDraft& previous,
                                                            const std::set<std::string>& after)
{
    // Both sets are ordered, which std::set_difference requires, and the result keeps that order.
    // With {a, b, c} before and {b, d} after, the result is {a, c}: d is new and does not appear.
    const std::set<std::string> before = DraftStorageCoordinator::referencedImageFilenames(previous);
    std::vector<std::string> gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    return gone;
}

/// The snapshot with the seller's marketplace stamped in, when one is known.
ListingEditorSnapshot savedDraftUpdateStampedSnapshot(const AppStore& store, const ListingEditorSnapshot& snapshot)
{
    // The environment is settled by the developer mode rule first, because the marketplace is
    // looked up per environment; the profile's raw choice could name a different one.
    const EbayEnvironment environment = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(
        store.profile().ebayEnvironment, store.profile());
    if (const auto marketplace = store.activeSellerMarketplace(environment)) {
        // The stamped snapshot is a new value. The caller's snapshot stays as it was, and comes
        // back unstamped below when no marketplace is known.
        return DraftSnapshotRules::snapshotApplyingSellerMarketplace(snapshot, *marketplace);
    }
    return snapshot;
}

/// Puts the changed draft in place of the one at `index` and queues its
/// write: once written, the photos only the previous content named are
/// deleted (unless named again meanwhile); a failed write puts the previous
/// draft back and reports `failurePrefix` and the error. The previous draft,
/// with all its versions, is copied once, for the undo.
void replaceSavedDraftContent(AppStore& store, std::size_t index, SavedListingDraft changed,
                              const std::string& failurePrefix, AppStore::SavedDraftUpdateCompletion completion)
{
    DraftStore& drafts = *store.drafts();
    // The copy has to be made before replaceSavedDraft below overwrites the entry. It is held by
    // shared pointer so that the undo callback can own it without copying the draft and its
    // versions again.
    auto previous = std::make_shared<SavedListingDraft>(drafts.savedDrafts()[index]);
    // The names are read here because `changed` is moved from two steps later.
    std::set<std::string> named = DraftStorageCoordinator::referencedImageFilenames(changed);
    std::vector<std::string> unreferenced = savedDraftUpdateUnreferencedImages(*previous, named);
    drafts.replaceSavedDraft(index, std::move(changed));
    // Told of the change before the write is queued, with both the names now in use and those that
    // dropped out, so that a name taken up again by a later change can be kept from deletion.
    SavedDraftPhotoDeletions::shared().noteChange(store.backings().draftImagesDirectoryURL, named, unreferenced);
    // Two callbacks need the one completion, so it is shared between them and not copied into
    // each.
    auto shared = std::make_shared<AppStore::SavedDraftUpdateCompletion>(std::move(completion));
    store.saveSavedDraftsToDisk({
        .undo =
            [&drafts, previous] {
                // Looked up again by id, since the list may have changed while the write was under
                // way and `index` may now point to another draft. If the draft has been deleted
                // meanwhile, nothing is put back. The saved copy is moved out, so the undo is good
                // for a single run.
                const auto at = drafts.savedDraftIndexByID().find(previous->id);
                if (at != drafts.savedDraftIndexByID().end())
                    drafts.replaceSavedDraft(at->second, std::move(*previous));
            },
        .afterWrite =
            [&store, shared] {
                // A finished write also clears an error left by an earlier operation. The error is
                // settled before the completion runs, so a completion that reads the message sees
                // the new state.
                store.setLastErrorMessage(std::nullopt);
                if (*shared) (*shared)(SavedDraftUpdateResult::saved());
            },
        .afterFailure =
            [&store, failurePrefix, shared](const std::string& error) {
                // The same text goes to the store's error message and to the completion. An error
                // of "disk full" in an edit gives "Failed to save draft changes: disk full".
                std::string message = failurePrefix + error;
                store.setLastErrorMessage(message);
                if (*shared) (*shared)(SavedDraftUpdateResult::failed(std::move(message)));
            },
    });
}

} // namespace

// A returned `saved` means the change is in memory and its write is queued. Whether the file was
// written is told later through the completion, which may still report a failure after the draft
// has been put back.
SavedDraftUpdateResult AppStore::updateSavedDraft(const SavedDraftUpdateRequest& request,
                                                  SavedDraftUpdateCompletion completion)
{
    // Serves the early exits, where nothing is queued: the completion runs at once, before this
    // method returns, with the same result. The path that queues a write does not use it, because
    // there the completion is moved on to the write's callbacks.
    const auto finish = [&completion](SavedDraftUpdateResult result) {
        if (completion) completion(result);
        return result;
    };
    const auto found = drafts_->savedDraftIndexByID().find(request.draftID);
    // An unknown id fails with an empty text and leaves the store's error message alone.
    if (found == drafts_->savedDraftIndexByID().end()) return finish(SavedDraftUpdateResult::failed({}));
    const std::size_t index = found->second;
    const SavedListingDraft& previous = drafts_->savedDrafts()[index];

    // Stamped before the comparison below. An editor snapshot that differs from the stored one
    // just by the missing marketplace would otherwise count as a change and add a version.
    const ListingEditorSnapshot snapshot = savedDraftUpdateStampedSnapshot(*this, request.snapshot);
    // Images left out of the request mean "keep the stored ones", while an empty list given in the
    // request means "no images". The reference points into the request or the stored draft, so it
    // is good until the draft is replaced.
    const std::vector<SavedDraftImage>& images = request.images ? *request.images : previous.images;
    // Shipping details follow the same rule: a request without them keeps those already stored.
    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails = request.legacyShippingDetails
                                                                                     ? request.legacyShippingDetails
                                                                                     : previous.legacyShippingDetails;
    // All three parts must match for the edit to count as no change. Such a save adds no version,
    // leaves the save date as it was and queues no write.
    if (snapshot == previous.editorSnapshot && images == previous.images &&
        legacyShippingDetails == previous.legacyShippingDetails) {
        return finish(SavedDraftUpdateResult::unchanged());
    }

    SavedListingDraft updated = previous;
    // The version records the content being replaced, so it takes its values from `previous` and
    // must be added with the old date. A draft created on Monday and never saved since gets
    // Monday's date; one last saved on Tuesday gets Tuesday's.
    appendSavedDraftVersion(updated, previous.editorSnapshot, previous.images, previous.legacyShippingDetails,
                            previous.lastSavedAt.value_or(previous.createdAt));
    updated.editorSnapshot = snapshot;
    updated.images = images;
    updated.legacyShippingDetails = legacyShippingDetails;
    updated.lastSavedAt = request.savedAt;
    // Runs after the new snapshot is in place, to bring the fields derived from it into line;
    // skipping it would leave those of the old content beside the new snapshot.
    DraftSnapshotRules::applyDerivedDraftSnapshotFields(snapshot, updated);

    // `index` still holds, because nothing has changed the list since the lookup. `previous`
    // refers to the entry that is replaced in this call, so it must not be read as the old content
    // afterwards.
    replaceSavedDraftContent(*this, index, std::move(updated), "Failed to save draft changes: ", std::move(completion));
    return SavedDraftUpdateResult::saved();
}

// Swaps the chosen version with the current content. It reports like updateSavedDraft: early
// failures at once, the result of the write through the completion.
SavedDraftUpdateResult AppStore::restoreSavedDraftVersion(const Uuid& draftID, const Uuid& versionID,
                                                          SavedDraftUpdateCompletion completion)
{
    const auto finish = [&completion](SavedDraftUpdateResult result) {
        if (completion) completion(result);
        return result;
    };
    const auto found = drafts_->savedDraftIndexByID().find(draftID);
    if (found == drafts_->savedDraftIndexByID().end()) return finish(SavedDraftUpdateResult::failed({}));
    const std::size_t index = found->second;
    const SavedListingDraft& previous = drafts_->savedDrafts()[index];
    const auto version = std::find_if(previous.versionHistory.begin(), previous.versionHistory.end(),
                                      [&](const SavedDraftVersion& candidate) { return candidate.id == versionID; });
    // A missing version fails just like a missing draft, with an empty text and before anything
    // has been copied or changed.
    if (version == previous.versionHistory.end()) return finish(SavedDraftUpdateResult::failed({}));

    SavedListingDraft restored = previous;
    // The chosen version is copied before the draft is replaced, since the iterator points into
    // the stored draft's history.
    const SavedDraftVersion chosen = *version;
    // The position found in the stored history is applied to the copy's history, which is still
    // identical here. A match at position 2 removes the copy's third entry. This has to come
    // before the next step, which changes the copy's history.
    restored.versionHistory.erase(restored.versionHistory.begin() + (version - previous.versionHistory.begin()));
    // The content being left is kept as a version dated by its own last save, so a restore can
    // itself be undone by restoring that version.
    appendSavedDraftVersion(restored, previous.editorSnapshot, previous.images, previous.legacyShippingDetails,
                            previous.lastSavedAt.value_or(previous.createdAt));
    // An older version is stamped with the seller's marketplace of today, so the restored snapshot
    // may differ from the stored version in that respect.
    const ListingEditorSnapshot snapshot = savedDraftUpdateStampedSnapshot(*this, chosen.snapshot);
    restored.editorSnapshot = snapshot;
    restored.images = chosen.images;
    restored.legacyShippingDetails = chosen.legacyShippingDetails;
    // The restore counts as a save made now; the date of the chosen version is not brought back.
    restored.lastSavedAt = now();
    DraftSnapshotRules::applyDerivedDraftSnapshotFields(snapshot, restored);

    replaceSavedDraftContent(*this, index, std::move(restored),
                             "Failed to restore draft version: ", std::move(completion));
    return SavedDraftUpdateResult::saved();
}

} // namespace quendral
