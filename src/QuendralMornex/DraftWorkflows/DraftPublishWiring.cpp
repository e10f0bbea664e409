#include "QuendralMornex/DraftWorkflows/DraftPublishWiring.h"

#include <utility>
#include <variant>
#include <vector>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftPublishing.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishConfirmationCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral {

namespace {

constexpr const char* noDraftSelectedForBulkPublishMessage = "Select at least one draft.";

} // namespace

DraftPublishWiring::DraftPublishWiring(MainViewState& viewState, AppStore& store, DraftPublishing& publishing,
                                       QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), publishing_(publishing)
{
}

// --- Confirmations and pickers ---------------------------------------------------------------------

void DraftPublishWiring::presentSavedDraftPublishConfirmation(const Uuid& draftID)
{
    const auto context = DraftPublishConfirmationCoordinator::savedDraftConfirmationContext(
        {.draftIDs = {draftID}, .scope = DraftPublishConfirmationScope::savedDraft(draftID)},
        publishing_.savedDraftPublishConfirmationDependencies());
    // Also when no context came back: a stale confirmation must not stay open.
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftPublishConfirmationContext = context; });
}

void DraftPublishWiring::presentSavedDraftBulkPublishConfirmation()
{
    // The order the bulk publish will take them in: the saved list's.
    const std::vector<Uuid> ids = publishing_.savedDraftPublishTargets(std::nullopt);
    if (ids.empty()) {
        viewState_.updateOperationsState([](DraftOperationsViewState& state) {
            state.savedDraftBulkPublishStatusMessage = noDraftSelectedForBulkPublishMessage;
        });
        return;
    }
    const auto context = DraftPublishConfirmationCoordinator::savedDraftConfirmationContext(
        {.draftIDs = ids, .scope = DraftPublishConfirmationScope::savedDraftBulk(ids)},
        publishing_.savedDraftPublishConfirmationDependencies());
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftPublishConfirmationContext = context; });
}

void DraftPublishWiring::presentSavedDraftCategoryPicker(const SavedListingDraft& draft,
                                                         const ListingEditorSnapshot& snapshot)
{
    const auto leaves = store_.ebayAccount()->leafCategoryFile(store_.ebayCategoryStorageURLs(std::nullopt).hierarchy);
    const SharedCategoryList allCategories = leaves->categories();
    const auto picked = DraftCategorySelectionCoordinator::pickerContext(
        {.draftID = draft.id,
         .identifiedItem = draft.identifiedItem,
         .runResult = draft.runResult,
         .snapshot = snapshot,
         .allCategories = allCategories},
        draftCategorySelectionDependencies_ ? draftCategorySelectionDependencies_()
                                            : DraftCategorySelectionCoordinator::Dependencies{});
    if (const auto* error = std::get_if<DraftCategorySelectionCoordinator::PickerError>(&picked)) {
        store_.setLastErrorMessage(MessageSource::categoryPicker, error->message);
        return;
    }
    viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
        state.draftCategoryPickerContext = std::get<DraftCategoryPickerContext>(picked);
    });
}

// --- The category change ---------------------------------------------------------------------------

void DraftPublishWiring::endDraftCategoryChangeOverlay(const Uuid& targetID, const AppOperationStatus& status,
                                                       const std::optional<std::string>& detail)
{
    const DraftOperationsViewState& operations = viewState_.operationsState();
    if (!operations.draftCategoryChangeOverlayContext ||
        operations.draftCategoryChangeOverlayContext->targetID != targetID) {
        return;
    }
    if (const auto operationID = operations.activeDraftCategoryChangeOperationID) {
        std::vector<AppOperationLock> locks = store_.operationLocks();
        AppOperationLockCoordinator::finishOperation(locks,
                                                     {.operationID = *operationID,
                                                      .status = status,
                                                      .detail = detail,
                                                      .progressLabel = std::nullopt,
                                                      .relatedEntityID = targetID,
                                                      .logPath = std::nullopt},
                                                     store_.now());
        store_.setOperationLocks(std::move(locks));
    }
    viewState_.updateOperationsState([](DraftOperationsViewState& state) {
        state.activeDraftCategoryChangeOperationID.reset();
        state.draftCategoryChangeOverlayContext.reset();
    });
}

} // namespace quendral
