#pragma once
// One mass update over the drafts the seller selected: saved drafts (a
// changed draft is saved, with the editor's unsaved legacy shipping edits, so
// the caller may drop its edit copies) or the draft-queue rows of the last
// run (a changed row gets a new working snapshot and a status line). The
// form reaches it only through the closure that applies it.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftUpdateResultDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"
#include "QuendralWorkflowCore/MassUpdate/SavedDraftMassUpdateApplicationCoordinator.h"

namespace quendral {

struct SavedDraftMassUpdateExecutionRequest {
    /// Processed in this order.
    std::vector<Uuid> selectedDraftIDs{};
    /// The marketplace, the seller's choices and the condition availability, alike for every draft.
    SavedDraftMassUpdateApplicationInputs inputs{};
};

struct PostRunDraftMassUpdateExecutionRequest {
    /// The draft-queue rows, processed in this order.
    std::vector<Uuid> selectedRowIDs{};
    /// The marketplace, the seller's choices and the condition availability, alike for every draft.
    SavedDraftMassUpdateApplicationInputs inputs{};
};

struct SavedDraftMassUpdateExecutionResult {
    /// Changed and saved, in processing order; the caller drops their edit copies.
    std::vector<Uuid> updatedDraftIDs{};
    /// Came out equal to the stored draft, or the store found nothing to change.
    int unchangedCount = 0;
    std::string statusMessage{};
    bool shouldClearEnabledFlags = false;

    friend bool operator==(const SavedDraftMassUpdateExecutionResult&,
                           const SavedDraftMassUpdateExecutionResult&) = default;
};

struct PostRunDraftMassUpdateExecutionResult {
    std::vector<Uuid> updatedRowIDs{};
    int unchangedCount = 0;
    std::string statusMessage{};
    /// The status line of every changed row.
    std::map<Uuid, std::string> uploadStatusByRowID{};
    bool shouldClearEnabledFlags = false;

    friend bool operator==(const PostRunDraftMassUpdateExecutionResult&,
                           const PostRunDraftMassUpdateExecutionResult&) = default;
};

/// What the caller knows of one draft-queue row.
struct PostRunDraftMassUpdateContext {
    Uuid rowID{};
    /// The row's draft as built from its run result, unedited.
    ListingEditorSnapshot persistedSnapshot{};
    /// The seller's edited copy, else the unedited one.
    ListingEditorSnapshot preUpdateSnapshot{};
};

namespace DraftMassUpdateExecutionCoordinator {

struct Dependencies {
    /// Applies the sheet's form to the snapshot (SavedDraftMassUpdateApplicationCoordinator::apply).
    std::function<void(ListingEditorSnapshot& snapshot, const SavedDraftMassUpdateApplicationInputs& inputs)>
        applyBulkMassUpdateForm;
    /// The stored snapshot, or nothing when the draft is gone.
    std::function<std::optional<ListingEditorSnapshot>(const Uuid& draftID)> persistedSavedDraftSnapshot;
    /// The editor's unsaved copy, else the stored snapshot.
    std::function<ListingEditorSnapshot(const Uuid& draftID, const ListingEditorSnapshot& storedSnapshot)>
        workingSavedDraftSnapshot;
    /// The editor's unsaved legacy shipping details, else the stored ones.
    std::function<std::optional<TradingShippingDetailsSnapshot>(const Uuid& draftID)>
        workingSavedDraftLegacyShippingDetails;
    /// The store's update of the draft with its stored photos, stamped with the
    /// current time; it may keep the write for `finishSavedDraftUpdates`.
    std::function<SavedDraftUpdateResult(const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                                         const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails)>
        updateSavedDraft;
    /// Called once after the drafts when any was saved: writes "saved-drafts.json"
    /// once for the whole run. A failure (after which the store holds its
    /// earlier drafts again) fails every save of the run. Unset when each
    /// update writes the file itself.
    std::function<SavedDraftUpdateResult()> finishSavedDraftUpdates;
    std::function<std::optional<PostRunDraftMassUpdateContext>(const Uuid& rowID)> postRunContext;
    /// Stores the new working snapshot; the unedited one is what the view
    /// compares with to tell whether the row counts as edited.
    std::function<void(const Uuid& rowID, const ListingEditorSnapshot& snapshot,
                       const ListingEditorSnapshot& uneditedSnapshot)>
        setPostRunWorkingSnapshot;
    std::function<std::string(const Uuid& rowID, const ListingEditorSnapshot& snapshot)> postRunUploadStatusMessage;
};

/// Saves each draft whose updated working copy differs from the stored
/// snapshot (unsaved edits included). A draft that is gone or fails to save
/// counts neither way.
SavedDraftMassUpdateExecutionResult executeSavedDrafts(const SavedDraftMassUpdateExecutionRequest& request,
                                                       const Dependencies& dependencies);

/// Gives each row whose snapshot the form changed a new working snapshot and
/// a status line; a row that is gone counts neither way.
PostRunDraftMassUpdateExecutionResult executePostRunDrafts(const PostRunDraftMassUpdateExecutionRequest& request,
                                                           const Dependencies& dependencies);

} // namespace DraftMassUpdateExecutionCoordinator
} // namespace quendral
