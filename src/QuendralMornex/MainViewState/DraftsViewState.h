#pragma once
// The main view's own state for the draft workspaces: the post-run session
// with its draft queue and Fast ID table, the saved drafts workspace with the
// working copies of drafts under edit and their autosave, the published
// history, and the mass update sheet. A plain value, like ShellViewState:
// changes are seen by comparing old and new values, so the large derived
// lists are shared caches that copy as a pointer.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/SharedCache.h"
#include "QuendralMornex/MainViewState/ViewTaskHandle.h"
#include "QuendralMornex/PostRunResults/PostRunResultsModels.h"
#include "QuendralWorkflowCore/DraftEditing/ListingEditorDraft.h"
#include "QuendralWorkflowCore/DraftLists/DraftPaneModels.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"

namespace quendral {

/// The unedited snapshot of a post-run row, and the run time of the result it came from.
struct PostRunOriginalSnapshotCacheEntry {
    Date runAt{};
    ListingEditorSnapshot snapshot{};

    friend bool operator==(const PostRunOriginalSnapshotCacheEntry&,
                           const PostRunOriginalSnapshotCacheEntry&) = default;
};

struct DraftsViewState {
    // Post-run session.
    /// The run workspace is collapsed to the results of the last run.
    bool isPostRunCollapseMode = false;
    std::optional<RunPresetID> postRunWorkflowPresetID{};
    /// The session has had rows that can become drafts.
    bool postRunSessionHadDraftPool = false;
    bool isHydratingPostRunDraftPool = false;
    std::optional<ViewTaskHandle> postRunDraftPoolHydrationTask{};
    /// The current preparation; a finishing one changes state only while it is current.
    std::optional<Uuid> postRunDraftPoolHydrationTaskID{};
    /// The post-run rows the seller has edited.
    std::map<Uuid, ListingEditorDraft> listingDraftsByRowID{};
    /// Rows of the draft queue chosen for saving, bulk publishing, mass update or deletion.
    std::set<Uuid> selectedRowIDsForDraftSaving{};
    /// The queue's cards, in display order.
    SharedCache<std::vector<PostRunListingEntry>> postRunListingEntriesCache{};
    std::optional<ViewTaskHandle> postRunListingEntriesRefreshTask{};
    std::optional<Uuid> postRunListingEntriesRefreshTaskID{};
    /// How far each row's detail pane has loaded: 0, then one step per section.
    std::map<Uuid, int> postRunDetailSectionLoadPhaseByRowID{};
    SharedCache<std::map<Uuid, PostRunOriginalSnapshotCacheEntry>> postRunOriginalSnapshotCacheByRowID{};
    std::map<Uuid, Uuid> selectedPreviewImageIDByRowID{};
    FastIDSortField fastIDSortField = FastIDSortField::entryNumber;
    bool fastIDSortAscending = true;

    // Saved drafts workspace.
    std::optional<Uuid> selectedSavedDraftID{};
    std::set<Uuid> selectedSavedDraftIDsForBulkEditing{};
    SavedDraftsPaneState savedDraftsPaneState{};
    /// The list as shown, filtered and sorted, as the drafts' ids: readers look each draft up in the
    /// store's index, so a re-filter never copies thousands of drafts with their versions.
    SharedCache<std::vector<Uuid>> filteredSavedDraftsCache{};
    SharedCache<std::map<Uuid, SavedDraftListingReadiness>> savedDraftReadinessByID{};
    /// Many drafts' readiness is being judged on workers: the list is made
    /// once their answers are in, together with them.
    bool savedDraftListAwaitsReadiness = false;
    std::map<Uuid, Uuid> selectedPreviewImageIDByDraftID{};
    /// By saved draft id or post-run row id.
    std::map<Uuid, LLMProvider> draftEditorLLMProvidersByID{};
    /// The one open dropdown of any listing editor (saved, post-run or live).
    std::optional<std::string> expandedSavedDraftDropdownFieldKey{};
    bool suppressNextSavedDraftDropdownAutoCollapse = false;

    // Working copies of saved drafts under edit; no entry: no pending change of that kind.
    std::map<Uuid, ListingEditorSnapshot> savedDraftSnapshotEditsByID{};
    std::map<Uuid, std::vector<SavedDraftImage>> savedDraftImageEditsByID{};
    std::map<Uuid, TradingShippingDetailsSnapshot> savedDraftLegacyShippingDetailsEditsByID{};
    /// Photos imported into a draft under edit and not saved with it yet.
    std::map<Uuid, std::set<std::string>> stagedSavedDraftImportedFilenamesByDraftID{};
    std::map<Uuid, ViewTaskHandle> savedDraftAutosaveTasksByID{};
    /// The token of the autosave most recently scheduled for each draft.
    std::map<Uuid, Uuid> savedDraftAutosaveTaskTokensByID{};
    std::map<Uuid, SavedDraftAutosavePhase> savedDraftAutosavePhaseByID{};

    // Published history.
    std::optional<Uuid> selectedPublishedDraftID{};
    std::set<Uuid> selectedPublishedDraftIDsForBulkEditing{};
    PublishedDraftsPaneState publishedDraftsPaneState{};
    /// What the duplicate confirmation will duplicate.
    std::vector<Uuid> pendingPublishedDraftDuplicateIDs{};
    std::optional<std::string> publishedDraftHistoryStatusMessage{};
    std::map<Uuid, Uuid> selectedPreviewImageIDByPublishedDraftID{};

    // Mass update.
    SavedDraftMassUpdateForm savedDraftMassUpdateForm{};
    bool showingSavedDraftMassUpdateSheet = false;
    bool showingSavedDraftMassUpdateConfirmation = false;
    std::optional<std::string> expandedMassUpdateDropdownFieldKey{};
    std::map<std::string, std::string> massUpdateDropdownSearchTextByFieldKey{};
    std::optional<std::string> savedDraftMassUpdateStatusMessage{};
    std::optional<std::string> postRunDraftMassUpdateStatusMessage{};

    /// Starts a draft pool preparation under `task`: an earlier one is
    /// cancelled and superseded.
    void beginPostRunDraftPoolHydration(ViewTaskHandle task);
    /// Ends the preparation `taskID` while it is the current one; false (and
    /// nothing changed) for a superseded one.
    bool finishPostRunDraftPoolHydration(const Uuid& taskID);
    /// Starts a rebuild of the queue's cards under `task`, cancelling an earlier one.
    void beginPostRunListingEntriesRefresh(ViewTaskHandle task);
    /// A rebuild ended: forgets its task while it is the current one.
    bool finishPostRunListingEntriesRefresh(const Uuid& taskID);
    /// Cancels the running rebuild and forgets its task.
    void cancelPostRunListingEntriesRefresh();
    /// Cancels the draft pool preparation and the rebuild it waits for.
    void cancelPostRunDraftPoolHydration();

    friend bool operator==(const DraftsViewState&, const DraftsViewState&) = default;
};

} // namespace quendral
