#pragma once
// The listing editor's category change for one draft: awaits the store's
// rebuild of the draft for the picked category and turns its outcome into the
// editor's next state (snapshot, status line, overlay outcome, last error).
// The rebuild is the store's; this step owns the order and every message.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// A category change of a saved draft.
struct SavedDraftCategoryChangeRequest {
    Uuid draftID{};
    /// The draft as the editor currently holds it.
    ListingEditorSnapshot currentSnapshot{};
    /// The draft's photos, passed to the rebuild.
    std::vector<SavedDraftImage> images{};
    EbayCategoryOption selectedCategory{};
    /// The provider chosen for this draft in the editor.
    std::optional<LLMProvider> providerOverride{};
    /// For the caller; no text here uses it.
    std::string displayName{};
};

/// A category change of a post-run draft (the store finds the row's photos).
struct PostRunDraftCategoryChangeRequest {
    Uuid rowID{};
    ListingEditorSnapshot currentSnapshot{};
    EbayCategoryOption selectedCategory{};
    std::optional<LLMProvider> providerOverride{};
    std::string displayName{};
};

/// A draft rebuilt for the picked category.
struct DraftCategoryRebuildResult {
    ListingEditorSnapshot snapshot{};
    /// The names of the seller's item specifics the new category's fields do
    /// not name, kept on the draft as custom item specifics (one per value kept).
    std::vector<std::string> keptCustomItemSpecificNames{};
    /// What was kept as it was that eBay will refuse until the seller
    /// changes it, in readiness's sentences.
    std::vector<std::string> keptValuesEbayRefuses{};

    friend bool operator==(const DraftCategoryRebuildResult&, const DraftCategoryRebuildResult&) = default;
};

/// What a change's status line says it kept, so that the line can be read
/// again as the draft stands: the kept custom item specifics by name, and the
/// readiness sentences of what eBay will refuse of what was kept.
struct DraftCategoryChangeKeptNote {
    std::vector<std::string> customItemSpecificNames{};
    std::vector<std::string> valuesEbayRefuses{};

    bool empty() const { return customItemSpecificNames.empty() && valuesEbayRefuses.empty(); }
    friend bool operator==(const DraftCategoryChangeKeptNote&, const DraftCategoryChangeKeptNote&) = default;
};

/// What the editor applies after a change.
struct DraftCategoryChangeExecutionResult {
    /// Absent when the rebuild failed; the draft then keeps its snapshot.
    std::optional<ListingEditorSnapshot> updatedSnapshot{};
    std::string statusMessage{};
    /// `succeeded`, or `failed` carrying the error's description.
    AppOperationStatus overlayStatus = AppOperationStatus::succeeded();
    std::string overlayDetail{};
    /// The store's last error; absent on success.
    std::optional<std::string> lastErrorMessage{};
    /// What the status line names as kept, so that the line can drop each
    /// one the seller has since removed or put right.
    DraftCategoryChangeKeptNote kept{};

    friend bool operator==(const DraftCategoryChangeExecutionResult&,
                           const DraftCategoryChangeExecutionResult&) = default;
};

namespace DraftCategoryChangeCoordinator {

struct SavedDependencies {
    /// Rebuilds the draft for the request's category (id, snapshot, images,
    /// category and provider override are read); throws with a text for the seller.
    std::function<DraftCategoryRebuildResult(const SavedDraftCategoryChangeRequest& request)> rebuildSnapshot;
};

struct PostRunDependencies {
    /// Rebuilds the run row's draft for the request's category; throws with a text for the seller.
    std::function<DraftCategoryRebuildResult(const PostRunDraftCategoryChangeRequest& request)> rebuildSnapshot;
};

/// One rebuild, no retry; throws only a `CancellationError`. Success reads "Category updated to
/// <rebuilt path as the editor shows it>. Review specifics and save the
/// draft.", followed, when the rebuild kept any, by " <n> item specifics the
/// new category does not list were kept as custom item specifics." ("1 item
/// specific ... was kept as a custom item specific."), then, when eBay will
/// refuse some of what was kept, " Kept as they were, but eBay will refuse
/// them until they are changed: " and the sentences; failure "Category
/// update failed: <reason>".
DraftCategoryChangeExecutionResult applySavedDraftChange(const SavedDraftCategoryChangeRequest& request,
                                                         const SavedDependencies& dependencies);
/// The same for a post-run draft; success ends ". Review specifics and save or publish.".
DraftCategoryChangeExecutionResult applyPostRunDraftChange(const PostRunDraftCategoryChangeRequest& request,
                                                           const PostRunDependencies& dependencies);

/// A change's status line as the draft stands now (`snapshot`): of the kept
/// custom item specifics it counts, only those the draft still holds with a
/// value under their name; of the kept values it names as refused, only
/// those readiness still names (`readinessIssues`); and neither sentence once
/// nothing of it stands. Any other status line is returned as it is.
std::string statusAsDraftStandsNow(const std::string& status, const DraftCategoryChangeKeptNote& kept,
                                   const ListingEditorSnapshot& snapshot,
                                   const std::vector<std::string>& readinessIssues);

} // namespace DraftCategoryChangeCoordinator
} // namespace quendral
