#pragma once
// The main view's own state for the long draft operations started from the
// main window (saving run rows as drafts, deleting a draft photo, changing a
// category, publishing, filling blank specifics from photos) and for editing
// the seller's live eBay listings. A plain value, like ShellViewState.
//
// A running publish or category change shows in three places at once: its
// drafts or rows in the matching set, its overlay context, and its operation
// lock in the store, whose id is kept here.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingLegacyPolicyDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/DraftPhotoContexts.h"
#include "QuendralMornex/MainViewState/ViewTaskHandle.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsPaneModels.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeCoordinator.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/DraftEditing/DraftSaveWorkflowCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftBulkPublishWorkflowCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishOverlayCoordinator.h"

namespace quendral {

/// The progress overlay of a running category change.
struct DraftCategoryChangeOverlayContext {
    Uuid id = Uuid::random();
    /// The saved draft or post-run row being changed.
    Uuid targetID{};
    std::string title{};
    std::string detail{};

    friend bool operator==(const DraftCategoryChangeOverlayContext&,
                           const DraftCategoryChangeOverlayContext&) = default;
};

struct DraftOperationsViewState {
    // Saving post-run rows as drafts.
    bool isSavingSelectedDrafts = false;
    /// A save waiting for the seller's answer to title conflicts.
    std::optional<PendingDraftSaveRequest> pendingDraftSaveRequest{};
    bool showingDraftSaveConflictDialog = false;
    std::optional<DraftExactDuplicateAlertContext> draftExactDuplicateAlertContext{};

    // Deleting a draft photo: a value shows the confirmation.
    std::optional<DraftPhotoDeletionContext> pendingDraftPhotoDeletionContext{};

    // Changing a draft's category.
    std::optional<DraftCategoryPickerContext> draftCategoryPickerContext{};
    /// While set, the workspace shows the overlay and is disabled.
    std::optional<DraftCategoryChangeOverlayContext> draftCategoryChangeOverlayContext{};
    /// The operation lock of the running category change.
    std::optional<Uuid> activeDraftCategoryChangeOperationID{};
    std::set<Uuid> changingSavedDraftCategoryIDs{};
    std::set<Uuid> changingPostRunDraftCategoryRowIDs{};

    // Publishing to eBay.
    std::optional<DraftPublishConfirmationContext> draftPublishConfirmationContext{};
    /// A bulk publish is running.
    bool isPublishingSelectedDrafts = false;
    /// The running publish, single or bulk.
    std::optional<ViewTaskHandle> draftPublishTask{};
    /// Read by a bulk publish between drafts.
    bool draftPublishCancellationRequested = false;
    std::optional<DraftPublishOverlayContext> draftPublishOverlayContext{};
    /// The operation lock of the running publish.
    std::optional<Uuid> activeDraftPublishOperationID{};
    std::set<Uuid> uploadingSavedDraftIDs{};
    std::map<Uuid, std::string> draftUploadStatusByDraftID{};
    std::optional<std::string> savedDraftBulkPublishStatusMessage{};
    std::set<Uuid> uploadingPostRunDraftRowIDs{};
    std::map<Uuid, std::string> postRunDraftUploadStatusByRowID{};
    /// What a category change's status line names as kept (custom item
    /// specifics, values eBay refuses), by saved draft or row id: the line
    /// names only what still stands on the draft.
    std::map<Uuid, DraftCategoryChangeKeptNote> categoryChangeKeptNotesByDraftID{};
    std::map<Uuid, std::string> postRunUploadLogPathByRowID{};
    /// Rows waiting in the running bulk publish.
    std::set<Uuid> queuedPostRunDraftPublishRowIDs{};
    std::set<Uuid> failedPostRunDraftPublishRowIDs{};
    std::optional<std::string> postRunDraftBulkPublishStatusMessage{};
    std::optional<std::string> postRunDraftBulkPublishProgressMessage{};
    std::optional<DraftBulkPublishFailureAlertContext> draftBulkPublishFailureAlertContext{};

    // Filling blank item specifics from photos.
    std::set<Uuid> fillingSavedDraftSpecificsIDs{};
    std::set<Uuid> fillingPostRunDraftSpecificsRowIDs{};
    std::optional<DraftSpecificsFillResultAlertContext> draftSpecificsFillResultAlertContext{};
    /// While set, the photo choice shows over a dimmed, disabled workspace.
    std::optional<DraftFillPhotoSelectionContext> draftFillPhotoSelectionContext{};
    std::set<Uuid> draftFillSelectedImageIDs{};
    std::optional<std::string> draftFillPhotoSelectionErrorMessage{};

    // Live eBay listings.
    EbayEnvironment sellerListingsEnvironment = EbayEnvironment::production;
    SellerActiveListingsPaneState sellerActiveListingsPaneState{};
    /// The eBay item id of the selected listing.
    std::optional<std::string> selectedSellerActiveListingID{};
    std::optional<std::string> sellerActiveListingActionMenuListingID{};
    std::optional<SellerActiveListingEditSheetContext> sellerActiveListingEditSheetContext{};
    std::optional<SellerActiveListingEditSession> sellerActiveListingEditSession{};
    /// None: the default provider.
    std::optional<LLMProvider> sellerActiveListingEditLLMProvider{};
    /// Working copies by edit session `draftID`.
    std::map<Uuid, TradingShippingDetailsSnapshot> sellerActiveListingLegacyShippingDetailsEditsByID{};
    std::map<Uuid, TradingReturnPolicySnapshot> sellerActiveListingLegacyReturnPolicyEditsByID{};
    std::optional<CustomItemSpecificEditorContext> customItemSpecificEditorContext{};
    std::optional<ViewTaskHandle> sellerActiveListingEditLoadTask{};
    std::optional<ViewTaskHandle> sellerActiveListingEditPublishTask{};
    std::optional<ViewTaskHandle> sellerActiveListingEditEnrichmentTask{};
    std::optional<std::string> sellerActiveListingEditFailureMessage{};
    std::optional<SellerActiveListingFillResultAlertContext> sellerActiveListingFillResultAlertContext{};
    std::set<std::string> sellerActiveListingRecentlyFilledFieldKeys{};
    bool isShowingSellerActiveListingFillPhotoSelection = false;
    std::set<Uuid> sellerActiveListingFillSelectedImageIDs{};
    std::optional<std::string> sellerActiveListingFillPhotoSelectionErrorMessage{};

    /// The publish overlay's three members as the overlay coordinator takes them.
    DraftPublishOverlayState publishOverlayState() const;
    /// Writes a state the overlay coordinator returned back, one to one.
    void applyPublishOverlayState(DraftPublishOverlayState state);

    /// A saved draft being published or having its category changed.
    bool isSavedDraftBusy(const Uuid& draftID) const;
    /// A post-run row being published or having its category changed.
    bool isPostRunRowBusy(const Uuid& rowID) const;

    /// Cancels the live listing editor's load, publish and fill, and forgets them.
    void cancelAndClearSellerActiveListingEditTasks();

    friend bool operator==(const DraftOperationsViewState&, const DraftOperationsViewState&) = default;
};

} // namespace quendral
