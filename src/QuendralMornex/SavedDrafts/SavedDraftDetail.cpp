#include "QuendralMornex/SavedDrafts/SavedDraftDetail.h"

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftDetailPresenters.h"

namespace quendral {

namespace Presenters = SavedDraftDetailPresenters;

SavedDraftDetail::SavedDraftDetail(MainViewState& viewState, AppStore& store, DraftWorkingCopies& workingCopies,
                                   QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), workingCopies_(workingCopies)
{
    connect(&viewState_, &MainViewState::draftsStateChanged, this, &SavedDraftDetail::refresh);
    connect(&viewState_, &MainViewState::operationsStateChanged, this, &SavedDraftDetail::refresh);
    connect(store_.drafts(), &DraftStore::savedDraftsChanged, this, &SavedDraftDetail::refresh);
    connect(&store_, &AppStore::profileChanged, this, &SavedDraftDetail::refresh);
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this,
            &SavedDraftDetail::refresh);
    // The owner refreshes it once its wiring is in place.
}

const SavedListingDraft* SavedDraftDetail::shownDraft() const
{
    return shownDraftID_ ? store_.drafts()->savedDraftWithID(*shownDraftID_) : nullptr;
}

const SavedListingDraft* SavedDraftDetail::editorDraft() const
{
    return openedDraftID_ ? store_.drafts()->savedDraftWithID(*openedDraftID_) : nullptr;
}

ListingEditorSnapshot SavedDraftDetail::liveSnapshot() const
{
    const SavedListingDraft* draft = editorDraft();
    return draft ? workingCopies_.savedDraftSnapshot(draft->id, draft->editorSnapshot) : ListingEditorSnapshot{};
}

std::vector<SavedDraftImage> SavedDraftDetail::liveImages() const
{
    const SavedListingDraft* draft = editorDraft();
    return draft ? workingCopies_.savedDraftImages(*draft) : std::vector<SavedDraftImage>{};
}

SavedDraftListingReadiness SavedDraftDetail::liveReadiness(const SavedListingDraft& draft) const
{
    // The list judges every draft as it is edited; the pane shows that same answer.
    const auto& judged = *viewState_.draftsState().savedDraftReadinessByID;
    if (const auto found = judged.find(draft.id); found != judged.end()) return found->second;
    return wiring_.liveReadiness ? wiring_.liveReadiness(draft) : SavedDraftListingReadiness{};
}

void SavedDraftDetail::refresh()
{
    const DraftsViewState& drafts = viewState_.draftsState();
    shownDraftID_ = Presenters::shownDraftID(drafts.selectedSavedDraftID, *drafts.filteredSavedDraftsCache);
    if (!shownDraft()) shownDraftID_.reset();

    // With nothing to show, the editor keeps the draft it holds while the
    // store has it: the pane hides it behind the empty state, and the key
    // that lists the draft again shows it as it was.
    const QString marketplace = marketplaceID();
    const std::optional<Uuid> held = shownDraftID_ ? shownDraftID_ : editorDraft() ? openedDraftID_ : std::nullopt;
    if (held != openedDraftID_ || (held && marketplace != openedMarketplaceID_)) {
        openedDraftID_ = held;
        openedMarketplaceID_ = marketplace;
        if (held) {
            if (wiring_.openSections) wiring_.openSections(*held, marketplace);
        } else if (wiring_.closeSections) {
            wiring_.closeSections();
        }
    }
    const SavedListingDraft* draft = editorDraft();
    readiness_ = draft ? liveReadiness(*draft) : SavedDraftListingReadiness{};
    if (wiring_.setCategoryActionDisabled) wiring_.setCategoryActionDisabled(isCategoryActionDisabled());
    Shown now{.draftID = shownDraftID_,
              .emptyTitle = emptyTitle(),
              .emptyDescription = emptyDescription(),
              .isReady = isReady(),
              .marketplaceID = marketplace};
    if (now != shown_) {
        shown_ = std::move(now);
        emit changed();
    }
    emit refreshed();
}

QString SavedDraftDetail::draftIDText() const
{
    return shownDraftID_ ? QString::fromStdString(shownDraftID_->uuidString()) : QString();
}

QString SavedDraftDetail::emptyTitle() const
{
    return QString::fromStdString(Presenters::emptyState(!store_.drafts()->savedDrafts().empty()).title);
}

QString SavedDraftDetail::emptyDescription() const
{
    return QString::fromStdString(Presenters::emptyState(!store_.drafts()->savedDrafts().empty()).description);
}

QString SavedDraftDetail::marketplaceID() const
{
    const auto marketplace = store_.activeSellerMarketplace(store_.profile().effectiveEbayEnvironment());
    return marketplace ? QString::fromStdString(marketplace->id) : QString();
}

bool SavedDraftDetail::isCategoryActionDisabled() const
{
    if (!openedDraftID_) return false;
    const DraftOperationsViewState& operations = viewState_.operationsState();
    return operations.changingSavedDraftCategoryIDs.contains(*openedDraftID_) ||
           operations.uploadingSavedDraftIDs.contains(*openedDraftID_);
}

} // namespace quendral
