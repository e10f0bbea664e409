#include "QuendralMornex/WorkspaceSync/WorkspaceChangeObserver.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QuendralFoundation/ParallelWork.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralMornex/WorkspaceSync/WorkspaceObserverDrainScope.h"
#include "QuendralWorkflowCore/DraftLists/DraftPaneModels.h"
#include "QuendralWorkflowCore/DraftLists/DraftPoolSelectionCoordinator.h"
#include "QuendralWorkflowCore/DraftLists/PublishedDraftListCoordinator.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftListCoordinator.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral {

namespace {

/// The kept search texts as views, in store order; they stay valid until the texts are next made.
template <typename Kept>
std::vector<std::string_view> keptTextViews(const std::vector<Kept>& kept)
{
    std::vector<std::string_view> texts;
    texts.reserve(kept.size());
    for (const auto& text : kept) texts.emplace_back(text.text);
    return texts;
}

namespace Rules = WorkspaceChangeRules;

std::set<Uuid> workspaceObserverIDSet(const std::vector<Uuid>& ids) { return {ids.begin(), ids.end()}; }

SavedDraftListingReadiness savedDraftReadinessIn(const std::map<Uuid, SavedDraftListingReadiness>& readiness,
                                                 const SavedListingDraft& draft)
{
    static const SavedDraftListingReadiness notJudged{};
    const auto found = readiness.find(draft.id);
    return found == readiness.end() ? notJudged : found->second;
}

template <class Map>
std::set<Uuid> workspaceObserverKeySet(const Map& map)
{
    std::set<Uuid> keys;
    for (const auto& entry : map) keys.emplace_hint(keys.end(), entry.first);
    return keys;
}

} // namespace

WorkspaceChangeObserver::WorkspaceChangeObserver(MainViewState& viewState, AppStore& store, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store)
{
    for (int watcher = 0; watcher <= static_cast<int>(Watcher::changingPostRunCategoryRowCount); ++watcher) {
        takeChange(static_cast<Watcher>(watcher));
    }

    connect(store_.runs(), &RunStore::isRunningRowsChanged, this, [this] { notice({Watcher::isRunningRows}); });
    connect(store_.photoLibrary(), &PhotoLibraryStore::rowsChanged, this, [this] { notice({Watcher::rows}); });
    connect(store_.photoLibrary(), &PhotoLibraryStore::rowRunResultsByRowIDChanged, this,
            [this] { notice({Watcher::rowRunResults}); });
    connect(store_.drafts(), &DraftStore::savedDraftsChanged, this, [this] { notice({Watcher::savedDrafts}); });
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this] {
        notice({Watcher::savedDraftSnapshotEdits, Watcher::savedDraftImageEdits, Watcher::savedDraftLegacyShippingEdits,
                Watcher::savedDraftsControls, Watcher::publishedDraftsControls});
    });
    connect(store_.drafts(), &DraftStore::publishedDraftsChanged, this, [this] { notice({Watcher::publishedDrafts}); });
    connect(&store_, &AppStore::profileChanged, this, [this] { notice({Watcher::profile}); });
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this,
            [this] { notice({Watcher::ebayAccountData}); });
    connect(store_.drafts(), &DraftStore::draftCategoryMetadataStored, this, [this](const QString& categoryID) {
        storedCategoryIDs_.insert(categoryID.toStdString());
        notice({Watcher::storedCategoryMetadata});
    });
    connect(&viewState_, &MainViewState::operationsStateChanged, this, [this] {
        notice({Watcher::isSavingSelectedDrafts, Watcher::isPublishingSelectedDrafts, Watcher::uploadingPostRunRowCount,
                Watcher::changingPostRunCategoryRowCount});
    });
    // A publish's lock outlives the row it takes away and its upload flag: the
    // session that could not end while the lock ran ends once no lock does.
    connect(&store_, &AppStore::operationLocksChanged, this, [this] {
        if (store_.firstActiveOperationLock()) return;
        QTimer::singleShot(0, this, [this] { endPostRunSessionWhenDone(); });
    });
}

WorkspaceChangeObserver::~WorkspaceChangeObserver()
{
    if (savedDraftJudgingPass_) savedDraftJudgingPass_->token.cancel();
}

void WorkspaceChangeObserver::viewAppeared()
{
    {
        const WorkspaceObserverDrainScope scope(draining_);
        refreshSavedDraftListData(std::nullopt, true);
        if (viewState_.draftsState().isPostRunCollapseMode) refreshPostRunListingEntries();
        syncSavedDraftListPresentation();
    }
    drain();
}

void WorkspaceChangeObserver::publishedDraftsListAppeared()
{
    {
        const WorkspaceObserverDrainScope scope(draining_);
        syncPublishedDraftListPresentation();
    }
    drain();
}

void WorkspaceChangeObserver::notice(std::initializer_list<Watcher> watchers)
{
    for (const Watcher watcher : watchers) {
        if (std::find(pending_.begin(), pending_.end(), watcher) == pending_.end()) pending_.push_back(watcher);
    }
    drain();
}

void WorkspaceChangeObserver::drain()
{
    if (draining_) return;
    const WorkspaceObserverDrainScope scope(draining_);
    while (!pending_.empty()) {
        const Watcher watcher = pending_.front();
        pending_.pop_front();
        if (takeChange(watcher)) handle(watcher);
    }
}

bool WorkspaceChangeObserver::takeChange(Watcher watcher)
{
    const auto take = [](auto& kept, const auto& current) {
        if (kept == current) return false;
        kept = current;
        return true;
    };
    const DraftsViewState& drafts = viewState_.draftsState();
    const DraftOperationsViewState& operations = viewState_.operationsState();
    switch (watcher) {
    case Watcher::isRunningRows: return take(isRunningRows_, store_.runs()->isRunningRows());
    case Watcher::rows: return take(rows_, store_.photoLibrary()->rows());
    case Watcher::rowRunResults: return take(rowRunResults_, store_.photoLibrary()->rowRunResultsByRowID());
    case Watcher::savedDrafts: return takeSavedDraftsChange();
    case Watcher::savedDraftSnapshotEdits:
        lastEditedDraftIDs_ = Rules::changedKeys(snapshotEdits_, drafts.savedDraftSnapshotEditsByID);
        return take(snapshotEdits_, drafts.savedDraftSnapshotEditsByID);
    case Watcher::savedDraftImageEdits:
        lastEditedDraftIDs_ = Rules::changedKeys(imageEdits_, drafts.savedDraftImageEditsByID);
        return take(imageEdits_, drafts.savedDraftImageEditsByID);
    case Watcher::savedDraftLegacyShippingEdits:
        lastEditedDraftIDs_ = Rules::changedKeys(legacyShippingEdits_, drafts.savedDraftLegacyShippingDetailsEditsByID);
        return take(legacyShippingEdits_, drafts.savedDraftLegacyShippingDetailsEditsByID);
    case Watcher::publishedDrafts: return take(publishedDraftsRevision_, store_.drafts()->publishedDraftsRevision());
    case Watcher::savedDraftsControls:
        return take(savedDraftsControlKey_, drafts.savedDraftsPaneState.controlStateKey());
    case Watcher::publishedDraftsControls:
        return take(publishedDraftsControlKey_, drafts.publishedDraftsPaneState.controlStateKey());
    case Watcher::profile: return take(profile_, store_.profile());
    case Watcher::ebayAccountData: return take(ebayAccountData_, store_.ebayAccount()->ebayAccountDataByEnvironment());
    case Watcher::storedCategoryMetadata:
        lastStoredCategoryIDs_ = std::exchange(storedCategoryIDs_, {});
        return !lastStoredCategoryIDs_.empty();
    case Watcher::isSavingSelectedDrafts: return take(isSavingSelectedDrafts_, operations.isSavingSelectedDrafts);
    case Watcher::isPublishingSelectedDrafts:
        return take(isPublishingSelectedDrafts_, operations.isPublishingSelectedDrafts);
    case Watcher::uploadingPostRunRowCount:
        return take(uploadingPostRunRowCount_, operations.uploadingPostRunDraftRowIDs.size());
    case Watcher::changingPostRunCategoryRowCount:
        return take(changingPostRunCategoryRowCount_, operations.changingPostRunDraftCategoryRowIDs.size());
    }
    return false;
}

bool WorkspaceChangeObserver::takeSavedDraftsChange()
{
    const DraftStore& store = *store_.drafts();
    const std::uint64_t revision = store.savedDraftsRevision();
    const std::optional<std::uint64_t> since = std::exchange(savedDraftsFingerprintRevision_, revision);
    // An autosave changes one draft in its place: its pair alone is read
    // again, where a pass over every draft would look each one up.
    const std::optional<Uuid> alone = since ? store.savedDraftChangedAloneSince(*since) : std::nullopt;
    const std::map<Uuid, std::size_t>& indexByID = store.savedDraftIndexByID();
    const auto index = alone ? indexByID.find(*alone) : indexByID.end();
    if (index != indexByID.end() && indexByID.size() == savedDrafts_.size() && index->second < savedDrafts_.size() &&
        savedDrafts_[index->second].first == *alone) {
        lastSavedDraftsChange_ = {};
        lastSavedDraftChangedAlone_.reset();
        const std::uint64_t draftRevision = store.savedDraftRevision(*alone);
        std::uint64_t& seen = savedDrafts_[index->second].second;
        if (seen == draftRevision) return false;
        seen = draftRevision;
        lastSavedDraftsChange_.changedIDs.insert(*alone);
        lastSavedDraftChangedAlone_ = *alone;
        return true;
    }
    Rules::SavedDraftsFingerprint current = savedDraftsFingerprint();
    const bool samePlaces = std::ranges::equal(savedDrafts_, current, {},
                                               &Rules::SavedDraftsFingerprint::value_type::first,
                                               &Rules::SavedDraftsFingerprint::value_type::first);
    if (samePlaces && indexByID.size() == current.size()) {
        // The same drafts in the same places, each once: only revisions can differ, and a
        // save of one draft compares 5,000 pairs instead of indexing them all.
        lastSavedDraftsChange_ = {};
        for (std::size_t index = 0; index < current.size(); ++index) {
            if (current[index].second != savedDrafts_[index].second) {
                lastSavedDraftsChange_.changedIDs.insert(current[index].first);
            }
        }
    } else {
        lastSavedDraftsChange_ = Rules::savedDraftsChange(savedDrafts_, current);
    }
    lastSavedDraftChangedAlone_.reset();
    if (samePlaces && lastSavedDraftsChange_.changedIDs.size() == 1) {
        lastSavedDraftChangedAlone_ = *lastSavedDraftsChange_.changedIDs.begin();
    }
    if (!samePlaces) validSavedDraftIDs_ = workspaceObserverKeySet(indexByID);
    savedDrafts_ = std::move(current);
    return !lastSavedDraftsChange_.isEmpty();
}

void WorkspaceChangeObserver::handle(Watcher watcher)
{
    handledWatchers_.push_back(watcher);
    const auto inCollapseMode = [this] { return viewState_.draftsState().isPostRunCollapseMode; };
    switch (watcher) {
    case Watcher::isRunningRows:
        if (isRunningRows_) {
            cancelPostRunDraftPoolHydration();
        } else {
            presentCompletedRunWorkspace();
            endPostRunSessionWhenDone();
        }
        return;
    case Watcher::rows:
        syncExpandedRowSelection();
        syncListingDrafts();
        syncDraftRowSelection();
        markDraftPool();
        if (inCollapseMode()) refreshPostRunListingEntries();
        endPostRunSessionWhenDone();
        return;
    case Watcher::rowRunResults:
        syncExpandedRowSelection();
        syncDraftRowSelection();
        markDraftPool();
        if (!store_.runs()->isRunningRows()) refreshPostRunListingEntries();
        endPostRunSessionWhenDone();
        return;
    case Watcher::savedDrafts: {
        unjudgedSavedDraftIDs_.insert(lastSavedDraftsChange_.changedIDs.begin(),
                                      lastSavedDraftsChange_.changedIDs.end());
        unjudgedSavedDraftIDs_.insert(lastSavedDraftsChange_.removedIDs.begin(),
                                      lastSavedDraftsChange_.removedIDs.end());
        for (const Uuid& id : lastSavedDraftsChange_.removedIDs) savedDraftReadinessRevisions_.erase(id);
        // Let go here, in the change's own turn: a list loaded whole leaves
        // every id in it, and the next autosave would free them all.
        lastSavedDraftsChange_ = {};
        judgeWaitingSavedDrafts(true, lastSavedDraftChangedAlone_);
        syncSavedDraftState();
        if (inCollapseMode()) refreshPostRunListingEntries();
        syncSavedDraftListPresentation();
        return;
    }
    case Watcher::savedDraftSnapshotEdits:
    case Watcher::savedDraftImageEdits:
    case Watcher::savedDraftLegacyShippingEdits:
        for (const auto& id : lastEditedDraftIDs_) unjudgedSavedDraftIDs_.erase(id);
        refreshSavedDraftListData(lastEditedDraftIDs_, false);
        syncSavedDraftListPresentation();
        return;
    case Watcher::publishedDrafts:
        syncPublishedDraftState();
        syncPublishedDraftListPresentation();
        return;
    case Watcher::savedDraftsControls:
        // The list and the selection that follows it are told as one change:
        // a view told of the list alone would show it beside the selection
        // from before (the list lays out its cards at once when told).
        viewState_.holdingDraftsStateAnnouncement([this] {
            refreshSavedDraftListData(std::set<Uuid>{}, true);
            syncSavedDraftListPresentation();
        });
        return;
    case Watcher::publishedDraftsControls: syncPublishedDraftListPresentation(); return;
    case Watcher::profile:
    case Watcher::ebayAccountData:
        forgetSavedDraftReadiness();
        refreshSavedDraftListData(std::nullopt, true);
        if (inCollapseMode()) refreshPostRunListingEntries();
        syncSavedDraftListPresentation();
        return;
    case Watcher::storedCategoryMetadata: judgeSavedDraftsInStoredCategories(); return;
    case Watcher::isSavingSelectedDrafts:
    case Watcher::isPublishingSelectedDrafts:
    case Watcher::uploadingPostRunRowCount:
    case Watcher::changingPostRunCategoryRowCount: endPostRunSessionWhenDone(); return;
    }
}

// ---------------------------------------------------------------------------
// The post-run session

void WorkspaceChangeObserver::presentCompletedRunWorkspace()
{
    activatePostRunCollapseMode(store_.runs()->activeRunConfiguration().presetID);
    const bool hasRowsWithRunResults = !Rules::rowsWithRunResultIDs(store_.photoLibrary()->rows(),
                                                                    store_.photoLibrary()->rowRunResultsByRowID())
                                            .empty();
    if (Rules::completedRunStep(shouldShowPostRunListingWorkspace(), selectedWorkflowPresetID(),
                                hasRowsWithRunResults) == Rules::CompletedRunStep::beginDraftPoolHydration) {
        if (hooks_.beginPostRunDraftPoolHydration) hooks_.beginPostRunDraftPoolHydration();
        return;
    }
    cancelPostRunDraftPoolHydration();
    refreshPostRunListingEntries();
}

void WorkspaceChangeObserver::cancelPostRunDraftPoolHydration()
{
    viewState_.updateDraftsState([](DraftsViewState& state) { state.cancelPostRunDraftPoolHydration(); });
}

void WorkspaceChangeObserver::activatePostRunCollapseMode(RunPresetID finishedPreset)
{
    // The finished run's workflow goes in with the collapse mode, in one
    // change: every view that follows the drafts state reads it once.
    const PhotoLibraryStore& library = *store_.photoLibrary();
    if (library.rows().empty()) {
        viewState_.updateDraftsState([&](DraftsViewState& state) {
            state.postRunWorkflowPresetID = finishedPreset;
            state.isPostRunCollapseMode = false;
            state.postRunSessionHadDraftPool = false;
        });
        viewState_.updateShellState([](ShellViewState& state) { state.expandedRunRowID.reset(); });
        return;
    }
    if (Rules::rowsWithRunResultIDs(library.rows(), library.rowRunResultsByRowID()).empty()) {
        viewState_.updateDraftsState([&](DraftsViewState& state) { state.postRunWorkflowPresetID = finishedPreset; });
        return;
    }
    const bool hasSelectableRows = !draftPoolSelectableRowIDs().empty();
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.postRunWorkflowPresetID = finishedPreset;
        state.isPostRunCollapseMode = true;
        if (hasSelectableRows) state.postRunSessionHadDraftPool = true;
    });
    // The queue on screen always has a row selected while it has rows.
    if (!shouldShowPostRunListingWorkspace()) return;
    const std::vector<Uuid> display = postRunDisplayRowIDs();
    const std::optional<Uuid>& expanded = viewState_.shellState().expandedRunRowID;
    if (expanded && std::find(display.begin(), display.end(), *expanded) != display.end()) return;
    viewState_.updateShellState([&](ShellViewState& state) {
        state.expandedRunRowID = display.empty() ? std::nullopt : std::optional<Uuid>(display.front());
    });
}

void WorkspaceChangeObserver::refreshPostRunListingEntries()
{
    if (hooks_.refreshPostRunListingEntries) hooks_.refreshPostRunListingEntries();
}

void WorkspaceChangeObserver::syncExpandedRowSelection()
{
    const PhotoLibraryStore& library = *store_.photoLibrary();
    const DraftsViewState& drafts = viewState_.draftsState();
    const auto result = Rules::syncExpandedRowSelection(
        {.hasRows = !library.rows().empty(),
         .isPostRunCollapseMode = drafts.isPostRunCollapseMode,
         .hasRowsWithRunResults = !Rules::rowsWithRunResultIDs(library.rows(), library.rowRunResultsByRowID()).empty(),
         .expandedRunRowID = viewState_.shellState().expandedRunRowID,
         .postRunDisplayRowIDs = postRunDisplayRowIDs(),
         .postRunSessionHadDraftPool = drafts.postRunSessionHadDraftPool});
    viewState_.updateShellState([&](ShellViewState& state) { state.expandedRunRowID = result.expandedRunRowID; });
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.postRunSessionHadDraftPool = result.postRunSessionHadDraftPool; });
}

void WorkspaceChangeObserver::syncListingDrafts()
{
    if (hooks_.syncListingDrafts) hooks_.syncListingDrafts();
}

void WorkspaceChangeObserver::syncDraftRowSelection()
{
    const PhotoLibraryStore& library = *store_.photoLibrary();
    const auto valid = workspaceObserverIDSet(Rules::draftPoolSelectableRowIDs(
        Rules::rowsWithRunResultIDs(library.rows(), library.rowRunResultsByRowID()), library.rowRunResultsByRowID()));
    const DraftsViewState& drafts = viewState_.draftsState();
    const DraftOperationsViewState& operations = viewState_.operationsState();
    const DraftPoolSelectionUpdateResult result = DraftPoolSelectionCoordinator::syncSelection(
        {.validSelectableRowIDs = valid,
         .currentSelection = drafts.selectedRowIDsForDraftSaving,
         .isPublishingSelectedDrafts = operations.isPublishingSelectedDrafts,
         .currentMassUpdateStatusMessage = drafts.postRunDraftMassUpdateStatusMessage,
         .currentBulkPublishStatusMessage = operations.postRunDraftBulkPublishStatusMessage,
         .currentBulkPublishProgressMessage = operations.postRunDraftBulkPublishProgressMessage,
         .currentQueuedPublishRowIDs = operations.queuedPostRunDraftPublishRowIDs});
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.selectedRowIDsForDraftSaving = result.selectedRowIDs;
        state.postRunDraftMassUpdateStatusMessage = result.massUpdateStatusMessage;
    });
    viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
        state.postRunDraftBulkPublishStatusMessage = result.bulkPublishStatusMessage;
        state.postRunDraftBulkPublishProgressMessage = result.bulkPublishProgressMessage;
        state.queuedPostRunDraftPublishRowIDs = result.queuedPublishRowIDs;
    });
}

void WorkspaceChangeObserver::markDraftPool()
{
    if (!Rules::shouldMarkDraftPool(viewState_.draftsState().isPostRunCollapseMode,
                                    !draftPoolSelectableRowIDs().empty()))
        return;
    viewState_.updateDraftsState([](DraftsViewState& state) { state.postRunSessionHadDraftPool = true; });
}

void WorkspaceChangeObserver::endPostRunSessionWhenDone()
{
    if (!Rules::shouldEndPostRunSession(canEndTransientPostRunSession(), !draftPoolSelectableRowIDs().empty())) return;
    // The session ends by itself once the save or publish of its last draft
    // is over. What that save or publish reported (a damaged file set aside,
    // an archive that failed) stays the seller's to read: the reset clears
    // only what a reset told, and keeps every failure in the activity centre.
    if (hooks_.resetWorkspaceToMainScreen) hooks_.resetWorkspaceToMainScreen();
}

bool WorkspaceChangeObserver::canEndTransientPostRunSession() const
{
    const DraftsViewState& drafts = viewState_.draftsState();
    const DraftOperationsViewState& operations = viewState_.operationsState();
    return drafts.isPostRunCollapseMode && drafts.postRunSessionHadDraftPool &&
           !viewState_.shellState().isResettingWorkspace && !store_.runs()->isRunningRows() &&
           !store_.firstActiveOperationLock() && !operations.isSavingSelectedDrafts &&
           !operations.isPublishingSelectedDrafts && operations.uploadingPostRunDraftRowIDs.empty() &&
           operations.changingPostRunDraftCategoryRowIDs.empty();
}

bool WorkspaceChangeObserver::shouldShowPostRunListingWorkspace() const
{
    const std::optional<RunPresetID> screenPreset = workflowPresetID(viewState_.shellState().mainScreenMode);
    const DraftsViewState& drafts = viewState_.draftsState();
    return screenPreset && drafts.isPostRunCollapseMode && drafts.postRunWorkflowPresetID == screenPreset;
}

RunPresetID WorkspaceChangeObserver::selectedWorkflowPresetID() const
{
    return workflowPresetID(viewState_.shellState().mainScreenMode)
        .value_or(store_.runs()->activeRunConfiguration().presetID);
}

std::vector<Uuid> WorkspaceChangeObserver::postRunDisplayRowIDs() const
{
    const PhotoLibraryStore& library = *store_.photoLibrary();
    return Rules::postRunDisplayRowIDs(library.rows(), library.rowRunResultsByRowID(),
                                       store_.drafts()->savedDraftSourcePlaces());
}

std::vector<Uuid> WorkspaceChangeObserver::draftPoolSelectableRowIDs() const
{
    return Rules::draftPoolSelectableRowIDs(postRunDisplayRowIDs(), store_.photoLibrary()->rowRunResultsByRowID());
}

// ---------------------------------------------------------------------------
// Saved and published drafts

Rules::SavedDraftsFingerprint WorkspaceChangeObserver::savedDraftsFingerprint() const
{
    const DraftStore& drafts = *store_.drafts();
    Rules::SavedDraftsFingerprint fingerprint;
    fingerprint.reserve(drafts.savedDrafts().size());
    for (const auto& draft : drafts.savedDrafts()) {
        fingerprint.emplace_back(draft.id, drafts.savedDraftRevision(draft.id));
    }
    return fingerprint;
}

bool WorkspaceChangeObserver::judgeWaitingSavedDrafts(bool refilter, const std::optional<Uuid>& changedAlone)
{
    // The end of a pass on workers lists every draft as it then stands, these too.
    if (savedDraftJudgingPass_) return false;
    const DraftStore& draftStore = *store_.drafts();
    const std::vector<SavedListingDraft>& drafts = draftStore.savedDrafts();
    const std::map<Uuid, std::size_t>& indexByID = draftStore.savedDraftIndexByID();
    const auto started = std::chrono::steady_clock::now();
    // A turn that filters the list has its work: it judges only the few drafts
    // every turn judges (all of a small change), the turns after it the rest.
    const std::chrono::microseconds budget = refilter ? std::chrono::microseconds(0) : savedDraftJudgingTurnBudget_;
    std::optional<DraftReadinessEvaluator::Dependencies> bundle;
    std::set<Uuid> taken;
    std::map<Uuid, SavedDraftListingReadiness> judged;
    auto next = unjudgedSavedDraftIDs_.begin();
    while (next != unjudgedSavedDraftIDs_.end() &&
           (judged.size() < savedDraftsJudgedPerTurnAtLeast_ || std::chrono::steady_clock::now() - started < budget)) {
        const auto index = indexByID.find(*next);
        // A draft that is gone only leaves the map: nothing to judge.
        if (index != indexByID.end() && index->second < drafts.size()) {
            if (!bundle) bundle = store_.draftReadinessEvaluatorDependencies();
            judged.emplace(*next, judgeSavedDraftForList(drafts[index->second], *bundle));
        }
        taken.insert(*next);
        next = unjudgedSavedDraftIDs_.erase(next);
    }
    if (!unjudgedSavedDraftIDs_.empty() && !savedDraftJudgingTurnQueued_) {
        savedDraftJudgingTurnQueued_ = true;
        QTimer::singleShot(0, this, [this] { judgeWaitingSavedDraftsInTurn(); });
    }
    // Other drafts judged in the same turn may move too: then the whole list is filtered.
    const bool onlyChangedJudged = changedAlone && taken.size() == 1 && taken.contains(*changedAlone);
    return refreshSavedDraftListData(taken, refilter, judged, onlyChangedJudged ? changedAlone : std::nullopt);
}

void WorkspaceChangeObserver::judgeWaitingSavedDraftsInTurn()
{
    savedDraftJudgingTurnQueued_ = false;
    if (unjudgedSavedDraftIDs_.empty()) return;
    // A turn of its own, so it keeps to the rule that handlers never run inside one another.
    if (draining_) {
        savedDraftJudgingTurnQueued_ = true;
        QTimer::singleShot(0, this, [this] { judgeWaitingSavedDraftsInTurn(); });
        return;
    }
    {
        const WorkspaceObserverDrainScope scope(draining_);
        if (judgeWaitingSavedDrafts(false)) syncSavedDraftListPresentation();
    }
    drain();
}

bool WorkspaceChangeObserver::refreshSavedDraftListData(const std::optional<std::set<Uuid>>& readinessIDs,
                                                        bool refilter,
                                                        const std::map<Uuid, SavedDraftListingReadiness>& judged,
                                                        const std::optional<Uuid>& changedAlone)
{
    // A pass on workers is under way: the list waits for it, and its end lists
    // every draft again, with whatever changed meanwhile.
    if (savedDraftJudgingPass_) return false;
    const DraftStore& draftStore = *store_.drafts();
    const std::vector<SavedListingDraft>& drafts = draftStore.savedDrafts();
    const DraftsViewState& state = viewState_.draftsState();

    if (!readinessIDs) {
        // Every draft judged now, or by the pass: none waits any more.
        unjudgedSavedDraftIDs_.clear();
        // Drafts with working copies are judged here as edited; the others
        // keep an answer that still holds, and many without one go to workers.
        std::vector<Uuid> toJudge;
        for (const SavedListingDraft& draft : drafts) {
            if (judged.contains(draft.id) || hasSavedDraftWorkingCopies(draft.id) || savedDraftReadinessHolds(draft))
                continue;
            toJudge.push_back(draft.id);
        }
        if (toJudge.size() >= savedDraftsJudgedOnWorkersFrom_ && !std::exchange(judgeNextPassHere_, false)) {
            startSavedDraftJudgingPass(std::move(toJudge));
            return false;
        }
    }
    std::optional<SharedCache<std::map<Uuid, SavedDraftListingReadiness>>> nextReadiness;
    if (!readinessIDs || !readinessIDs->empty()) {
        // One bundle for the pass, made only when a draft is judged.
        std::optional<DraftReadinessEvaluator::Dependencies> bundle;
        const std::map<Uuid, SavedDraftListingReadiness>& listed = *state.savedDraftReadinessByID;
        const Rules::SavedDraftReadinessJudge judge = [&](const SavedListingDraft& draft) {
            if (const auto found = judged.find(draft.id); found != judged.end()) return found->second;
            if (!readinessIDs && savedDraftReadinessHolds(draft)) return listed.at(draft.id);
            if (!bundle) bundle = store_.draftReadinessEvaluatorDependencies();
            return judgeSavedDraftForList(draft, *bundle);
        };
        if (auto next = Rules::refreshedSavedDraftReadiness(*state.savedDraftReadinessByID, drafts,
                                                            draftStore.savedDraftIndexByID(), readinessIDs, judge)) {
            nextReadiness = SharedCache(std::move(*next));
        }
    }
    return listSavedDrafts(std::move(nextReadiness), readinessIDs, refilter, changedAlone);
}

bool WorkspaceChangeObserver::listSavedDrafts(
    std::optional<SharedCache<std::map<Uuid, SavedDraftListingReadiness>>> nextReadiness,
    const std::optional<std::set<Uuid>>& readinessIDs, bool refilter, const std::optional<Uuid>& changedAlone)
{
    const DraftStore& draftStore = *store_.drafts();
    const std::vector<SavedListingDraft>& drafts = draftStore.savedDrafts();
    const DraftsViewState& state = viewState_.draftsState();
    const SavedDraftsPaneState& pane = state.savedDraftsPaneState;
    const bool listReadsReadiness = pane.readinessFilter != SavedDraftReadinessFilter::all ||
                                    pane.sortMode == SavedDraftSortMode::readyFirst;
    std::optional<SharedCache<std::vector<Uuid>>> nextFiltered;
    if (refilter || !readinessIDs || (nextReadiness && listReadsReadiness)) {
        const auto& readiness = nextReadiness ? **nextReadiness : *state.savedDraftReadinessByID;
        std::optional<std::vector<Uuid>> shown;
        if (changedAlone) shown = savedDraftListWithOnlyChanged(*changedAlone, readiness);
        // Where each listed draft lies in the store, when this pass knows it.
        std::optional<std::vector<std::size_t>> positions;
        // A search typed further, with nothing judged anew: the list it narrows is already sorted.
        if (!shown && readinessIDs && readinessIDs->empty()) {
            if ((positions = savedDraftListNarrowedBySearch())) {
                shown.emplace();
                shown->reserve(positions->size());
                for (const std::size_t position : *positions) shown->push_back(savedDraftSearchTexts_[position].id);
            }
        }
        if (!shown) {
            const std::vector<std::string_view> searchTexts = text::isBlank(pane.searchText)
                                                                  ? std::vector<std::string_view>{}
                                                                  : savedDraftSearchTexts(drafts);
            positions = pane.filteredDraftPositions(
                drafts, searchTexts,
                [&readiness](const SavedListingDraft& draft) { return savedDraftReadinessIn(readiness, draft); },
                store_.now());
            shown.emplace();
            shown->reserve(positions->size());
            for (const std::size_t position : *positions) shown->push_back(drafts[position].id);
        }
        nextFiltered = SharedCache(std::move(*shown));
        lastFilteredSavedDrafts_ = FilteredSavedDraftList{
            .shown = *nextFiltered,
            .controlKey = pane.controlStateKey(),
            .readiness = nextReadiness ? *nextReadiness : state.savedDraftReadinessByID,
            .controls = pane,
            .positions = std::move(positions),
            .savedDraftsRevision = draftStore.savedDraftsRevision(),
        };
    }
    if (!nextReadiness && !nextFiltered) return false;
    const bool filtered = nextFiltered.has_value();
    viewState_.updateDraftsState([&](DraftsViewState& next) {
        if (nextReadiness) next.savedDraftReadinessByID = std::move(*nextReadiness);
        if (nextFiltered) next.filteredSavedDraftsCache = std::move(*nextFiltered);
        if (!readinessIDs) next.savedDraftListAwaitsReadiness = false;
    });
    return filtered;
}

std::optional<std::vector<Uuid>> WorkspaceChangeObserver::savedDraftListWithOnlyChanged(
    const Uuid& changedID, const std::map<Uuid, SavedDraftListingReadiness>& readiness) const
{
    const DraftsViewState& state = viewState_.draftsState();
    const SavedDraftsPaneState& pane = state.savedDraftsPaneState;
    // Only the list made last from these controls holds every other draft
    // where a full pass would; a date window moves with the clock, a search
    // reads texts kept elsewhere, and the title sort keeps an order of its own.
    if (!lastFilteredSavedDrafts_ || !(lastFilteredSavedDrafts_->shown == state.filteredSavedDraftsCache) ||
        lastFilteredSavedDrafts_->controlKey != pane.controlStateKey() || !text::isBlank(pane.searchText) ||
        pane.dateFilter != DraftListDateFilter::allTime || pane.sortMode == SavedDraftSortMode::titleAZ) {
        return std::nullopt;
    }
    const bool readyFirst = pane.sortMode == SavedDraftSortMode::readyFirst;
    // The other drafts' readiness placed them: it must be the one they were placed by.
    if ((readyFirst || pane.readinessFilter != SavedDraftReadinessFilter::all) &&
        !(lastFilteredSavedDrafts_->readiness == state.savedDraftReadinessByID)) {
        return std::nullopt;
    }
    const DraftStore& draftStore = *store_.drafts();
    const std::vector<SavedListingDraft>& drafts = draftStore.savedDrafts();
    const std::map<Uuid, std::size_t>& indexByID = draftStore.savedDraftIndexByID();
    const auto draftWithID = [&](const Uuid& id) -> const SavedListingDraft* {
        const auto found = indexByID.find(id);
        return found == indexByID.end() || found->second >= drafts.size() ? nullptr : &drafts[found->second];
    };
    const SavedListingDraft* changed = draftWithID(changedID);
    if (!changed) return std::nullopt;

    const std::vector<Uuid>& before = *state.filteredSavedDraftsCache;
    std::vector<Uuid> shown;
    shown.reserve(before.size() + 1);
    std::ranges::copy_if(before, std::back_inserter(shown), [&](const Uuid& id) { return id != changedID; });
    const bool ready = savedDraftReadinessIn(readiness, *changed).isReady();
    if ((pane.readinessFilter == SavedDraftReadinessFilter::ready && !ready) ||
        (pane.readinessFilter == SavedDraftReadinessFilter::needsAttention && ready)) {
        return shown;
    }
    const auto placeOf = [&](const SavedListingDraft& draft) {
        return SavedDraftsPaneState::ListPlace{.ready = readyFirst && savedDraftReadinessIn(readiness, draft).isReady(),
                                               .createdAt = draft.createdAt,
                                               .title = draft.listPaneDisplayTitle(),
                                               .position = indexByID.at(draft.id)};
    };
    const SavedDraftsPaneState::ListPlace changedPlace = placeOf(*changed);
    bool lost = false;
    const auto place = std::ranges::partition_point(shown, [&](const Uuid& id) {
        const SavedListingDraft* draft = draftWithID(id);
        if (!draft) {
            lost = true;
            return false;
        }
        return pane.listsBefore(placeOf(*draft), changedPlace);
    });
    if (lost) return std::nullopt;
    shown.insert(place, changedID);
    return shown;
}

std::optional<std::vector<std::size_t>> WorkspaceChangeObserver::savedDraftListNarrowedBySearch()
{
    const DraftsViewState& state = viewState_.draftsState();
    const SavedDraftsPaneState& pane = state.savedDraftsPaneState;
    const DraftStore& draftStore = *store_.drafts();
    const std::vector<SavedListingDraft>& drafts = draftStore.savedDrafts();
    // The list made last holds the drafts as they still are, in the places
    // they still have, placed by the readiness they still have; a change of
    // the drafts waiting to be taken would make it stale.
    if (!lastFilteredSavedDrafts_ || !lastFilteredSavedDrafts_->positions ||
        !(lastFilteredSavedDrafts_->shown == state.filteredSavedDraftsCache) ||
        lastFilteredSavedDrafts_->savedDraftsRevision == 0 ||
        lastFilteredSavedDrafts_->savedDraftsRevision != draftStore.savedDraftsRevision() ||
        std::ranges::find(pending_, Watcher::savedDrafts) != pending_.end() ||
        !pane.narrows(lastFilteredSavedDrafts_->controls)) {
        return std::nullopt;
    }
    const bool readsReadiness = pane.readinessFilter != SavedDraftReadinessFilter::all ||
                                pane.sortMode == SavedDraftSortMode::readyFirst;
    if (readsReadiness && !(lastFilteredSavedDrafts_->readiness == state.savedDraftReadinessByID)) return std::nullopt;
    const std::vector<std::size_t>& before = *lastFilteredSavedDrafts_->positions;
    const std::vector<std::string> tokens = draftListNormalizedSearchTokens(pane.searchText);
    // The kept texts, current and in store order, name each place's draft too.
    const std::vector<std::string_view> texts = savedDraftSearchTexts(drafts);
    std::vector<std::size_t> shown;
    shown.reserve(before.size());
    for (const std::size_t position : before) {
        if (position >= texts.size()) return std::nullopt;
        if (draftListTextHasAllTokens(texts[position], tokens)) shown.push_back(position);
    }
    return shown;
}

bool WorkspaceChangeObserver::savedDraftSearchTextsCurrent(const std::vector<SavedListingDraft>& drafts) const
{
    // Nothing in the store changed since every kept text was made current:
    // a pass over the drafts would only find them so, at the cost of touching 5,000 drafts.
    const std::uint64_t storeRevision = store_.drafts()->savedDraftsRevision();
    return storeRevision != 0 && storeRevision == savedDraftSearchTextsRevision_ &&
           savedDraftSearchTexts_.size() == drafts.size();
}

std::vector<std::string_view> WorkspaceChangeObserver::savedDraftSearchTexts(
    const std::vector<SavedListingDraft>& drafts)
{
    if (savedDraftSearchTextsCurrent(drafts)) return keptTextViews(savedDraftSearchTexts_);
    const StaleSavedDraftSearchTexts stale = staleSavedDraftSearchTexts(drafts);
    makeSavedDraftSearchTexts(drafts, stale, 0, stale.places.size());
    savedDraftSearchTextsRevision_ = store_.drafts()->savedDraftsRevision();
    // Whatever the list's appearance left to later turns is made.
    savedDraftSearchTextsToMake_.reset();
    return keptTextViews(savedDraftSearchTexts_);
}

WorkspaceChangeObserver::StaleSavedDraftSearchTexts WorkspaceChangeObserver::staleSavedDraftSearchTexts(
    const std::vector<SavedListingDraft>& drafts)
{
    std::vector<KeptSavedDraftSearchText>& kept = savedDraftSearchTexts_;
    const auto revisionAt = [&](std::size_t position) { return savedDraftRevisionAt(drafts, position); };
    // Revision 0: the store keeps no count for the draft, so nothing proves a kept text current.
    const auto current = [](const KeptSavedDraftSearchText& kept, std::uint64_t revision) {
        return revision != 0 && kept.revision == revision;
    };
    // A place takes its revision with its text, so a text never made is never current.
    StaleSavedDraftSearchTexts stale;
    const bool samePlaces = std::ranges::equal(kept, drafts, {}, &KeptSavedDraftSearchText::id, &SavedListingDraft::id);
    if (samePlaces) {
        for (std::size_t position = 0; position < drafts.size(); ++position) {
            const std::uint64_t revision = revisionAt(position);
            if (!current(kept[position], revision)) {
                kept[position] = {drafts[position].id, 0, {}};
                stale.places.push_back(position);
                stale.revisions.push_back(revision);
            }
        }
        return stale;
    }
    // Drafts came, went or moved: each keeps its text where it is current.
    std::unordered_map<Uuid, std::size_t> keptPlaces;
    keptPlaces.reserve(kept.size());
    for (std::size_t place = 0; place < kept.size(); ++place) keptPlaces.try_emplace(kept[place].id, place);
    std::vector<KeptSavedDraftSearchText> next;
    next.reserve(drafts.size());
    for (std::size_t position = 0; position < drafts.size(); ++position) {
        const SavedListingDraft& draft = drafts[position];
        const std::uint64_t revision = revisionAt(position);
        const auto found = keptPlaces.find(draft.id);
        if (found != keptPlaces.end() && current(kept[found->second], revision)) {
            next.push_back(std::move(kept[found->second]));
            // A twin id in the list makes its own text.
            keptPlaces.erase(found);
        } else {
            stale.places.push_back(position);
            stale.revisions.push_back(revision);
            next.push_back({draft.id, 0, {}});
        }
    }
    kept = std::move(next);
    return stale;
}

std::uint64_t WorkspaceChangeObserver::savedDraftRevisionAt(const std::vector<SavedListingDraft>& drafts,
                                                            std::size_t position) const
{
    // The fingerprint taken at the last change holds every draft's revision
    // in store order, unless a change of the list still waits to be taken.
    const bool fingerprintCurrent = savedDrafts_.size() == drafts.size() &&
                                    std::ranges::find(pending_, Watcher::savedDrafts) == pending_.end();
    const Uuid& id = drafts[position].id;
    return fingerprintCurrent && savedDrafts_[position].first == id ? savedDrafts_[position].second
                                                                    : store_.drafts()->savedDraftRevision(id);
}

void WorkspaceChangeObserver::makeSavedDraftSearchTexts(const std::vector<SavedListingDraft>& drafts,
                                                        const StaleSavedDraftSearchTexts& stale, std::size_t begin,
                                                        std::size_t end)
{
    // Each text is the draft's own: thousands of them (a keystroke that finds
    // them unmade, tens of milliseconds on one core at 20,000 drafts) are made
    // on every core, a few (a keystroke after an edit) here.
    constexpr std::size_t textsPerThreadAtLeast = 1'000;
    const std::size_t count = end - begin;
    parallel::forEachIndex(count, parallel::workerCount((count + textsPerThreadAtLeast - 1) / textsPerThreadAtLeast),
                           [&](std::size_t index) {
                               const std::size_t position = stale.places[begin + index];
                               KeptSavedDraftSearchText& place = savedDraftSearchTexts_[position];
                               place.text = savedDraftListSearchText(drafts[position]);
                               place.revision = stale.revisions[begin + index];
                           });
}

void WorkspaceChangeObserver::makeSavedDraftSearchTextsInTurns()
{
    savedDraftSearchTextsTurnQueued_ = false;
    const auto goOnNextTurn = [this] {
        savedDraftSearchTextsTurnQueued_ = true;
        QTimer::singleShot(0, this, [this] { makeSavedDraftSearchTextsInTurns(); });
    };
    // A turn of its own, so it keeps to the rule that handlers never run inside one another.
    if (draining_) {
        goOnNextTurn();
        return;
    }
    const DraftStore& draftStore = *store_.drafts();
    const std::vector<SavedListingDraft>& drafts = draftStore.savedDrafts();
    const std::uint64_t storeRevision = draftStore.savedDraftsRevision();
    if (savedDraftSearchTextsCurrent(drafts)) {
        savedDraftSearchTextsToMake_.reset();
        return;
    }
    // A store that counts no changes proves no place still holds from one turn to the next.
    if (storeRevision == 0) {
        savedDraftSearchTexts(drafts);
        return;
    }
    // The places were taken from the drafts as they stood; a change since moves them.
    if (!savedDraftSearchTextsToMake_ || savedDraftSearchTextsToMake_->storeRevision != storeRevision) {
        savedDraftSearchTextsToMake_ = savedDraftSearchTexts_.empty()
                                           ? SavedDraftSearchTextsToMake{.storeRevision = storeRevision,
                                                                         .appending = true}
                                           : SavedDraftSearchTextsToMake{.stale = staleSavedDraftSearchTexts(drafts),
                                                                         .next = 0,
                                                                         .storeRevision = storeRevision};
    }
    SavedDraftSearchTextsToMake& toMake = *savedDraftSearchTextsToMake_;
    if (toMake.appending) {
        // A key typed meanwhile finds these places in store order and keeps their texts.
        std::vector<KeptSavedDraftSearchText>& kept = savedDraftSearchTexts_;
        const std::size_t end = std::min(drafts.size(), kept.size() + savedDraftSearchTextsPerTurn_);
        for (std::size_t position = kept.size(); position < end; ++position)
            kept.push_back({drafts[position].id, savedDraftRevisionAt(drafts, position),
                            savedDraftListSearchText(drafts[position])});
        if (end < drafts.size()) {
            goOnNextTurn();
            return;
        }
        savedDraftSearchTextsRevision_ = storeRevision;
        savedDraftSearchTextsToMake_.reset();
        return;
    }
    const std::size_t end = std::min(toMake.stale.places.size(), toMake.next + savedDraftSearchTextsPerTurn_);
    makeSavedDraftSearchTexts(drafts, toMake.stale, toMake.next, end);
    toMake.next = end;
    if (end < toMake.stale.places.size()) {
        goOnNextTurn();
        return;
    }
    savedDraftSearchTextsRevision_ = storeRevision;
    savedDraftSearchTextsToMake_.reset();
}

void WorkspaceChangeObserver::savedDraftsListAppeared()
{
    {
        const WorkspaceObserverDrainScope scope(draining_);
        syncSavedDraftListPresentation();
    }
    drain();
    // Made for thousands of drafts, the search texts cost the first letter
    // typed more than a keystroke may: they are made once the list appears,
    // a share a turn after the one that shows it (in one turn they were tens
    // of milliseconds of work at 20,000 drafts, as much of it on this thread
    // as the busy cores left to it), and later keystrokes only remake those
    // of drafts that changed.
    if (!savedDraftSearchTextsTurnQueued_) {
        savedDraftSearchTextsTurnQueued_ = true;
        QTimer::singleShot(0, this, [this] { makeSavedDraftSearchTextsInTurns(); });
    }
}

void WorkspaceChangeObserver::savedDraftListControlsChanged() { notice({Watcher::savedDraftsControls}); }

void WorkspaceChangeObserver::syncSavedDraftState()
{
    const std::set<Uuid>& valid = validSavedDraftIDs_;
    const SavedDraftStateSyncResult result = SavedDraftListCoordinator::syncState(
        valid, viewState_.draftsState().selectedSavedDraftIDsForBulkEditing);
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.selectedSavedDraftIDsForBulkEditing = result.selectedBulkIDs;
        state.savedDraftMassUpdateStatusMessage = result.massUpdateStatusMessage;
        if (result.shouldHideMassUpdateConfirmation) state.showingSavedDraftMassUpdateConfirmation = false;
        if (result.shouldHideMassUpdateSheet) state.showingSavedDraftMassUpdateSheet = false;
    });
    syncSavedDraftEditBuffers(valid);
}

void WorkspaceChangeObserver::syncSavedDraftEditBuffers(const std::set<Uuid>& validDraftIDs)
{
    if (hooks_.syncSavedDraftEditBuffers) hooks_.syncSavedDraftEditBuffers(validDraftIDs);
}

void WorkspaceChangeObserver::syncSavedDraftListPresentation()
{
    const DraftsViewState& drafts = viewState_.draftsState();
    std::vector<Uuid> filteredIDs = *drafts.filteredSavedDraftsCache;
    // Only the marked drafts' visibility counts: a set of every listed id
    // would cost each save of one draft a pass over thousands.
    std::set<Uuid> visible;
    const std::set<Uuid>& marked = drafts.selectedSavedDraftIDsForBulkEditing;
    if (!marked.empty()) {
        for (const Uuid& id : filteredIDs) {
            if (marked.contains(id)) visible.insert(id);
        }
    }
    const SavedDraftListPresentationResult result = SavedDraftListCoordinator::syncListPresentation(
        {.filteredDraftIDs = std::move(filteredIDs),
         .visibleDraftIDs = std::move(visible),
         .currentSelectedDraftID = drafts.selectedSavedDraftID,
         .selectedBulkIDs = drafts.selectedSavedDraftIDsForBulkEditing,
         .currentMassUpdateStatusMessage = drafts.savedDraftMassUpdateStatusMessage,
         .currentBulkPublishStatusMessage = viewState_.operationsState().savedDraftBulkPublishStatusMessage});
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.selectedSavedDraftID = result.selectedDraftID;
        state.selectedSavedDraftIDsForBulkEditing = result.selectedBulkIDs;
        state.savedDraftMassUpdateStatusMessage = result.massUpdateStatusMessage;
        if (result.shouldHideMassUpdateConfirmation) state.showingSavedDraftMassUpdateConfirmation = false;
        if (result.shouldHideMassUpdateSheet) state.showingSavedDraftMassUpdateSheet = false;
    });
    viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
        state.savedDraftBulkPublishStatusMessage = result.bulkPublishStatusMessage;
    });
}

void WorkspaceChangeObserver::syncPublishedDraftState()
{
    const DraftsViewState& drafts = viewState_.draftsState();
    const PublishedDraftStateSyncResult result = PublishedDraftListCoordinator::syncState(
        {.validDraftIDs = workspaceObserverKeySet(store_.drafts()->publishedDraftIndexByID()),
         .selectedBulkIDs = drafts.selectedPublishedDraftIDsForBulkEditing,
         .pendingDuplicateIDs = drafts.pendingPublishedDraftDuplicateIDs,
         .previewImageSelections = drafts.selectedPreviewImageIDByPublishedDraftID});
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.selectedPublishedDraftIDsForBulkEditing = result.selectedBulkIDs;
        state.pendingPublishedDraftDuplicateIDs = result.pendingDuplicateIDs;
        state.selectedPreviewImageIDByPublishedDraftID = result.previewImageSelections;
    });
    viewState_.updateShellState([&](ShellViewState& state) {
        if (result.shouldHideDuplicateConfirmation) state.showingPublishedDraftDuplicateConfirmation = false;
        if (result.shouldHideDeleteConfirmation) state.showingPublishedDraftDeleteConfirmation = false;
    });
}

void WorkspaceChangeObserver::syncPublishedDraftListPresentation()
{
    const DraftsViewState& drafts = viewState_.draftsState();
    std::vector<Uuid> filteredIDs;
    if (hooks_.filteredPublishedDraftIDs) {
        filteredIDs = hooks_.filteredPublishedDraftIDs();
    } else {
        const std::vector<PublishedDraftRecord>& records = store_.drafts()->publishedDrafts();
        for (const std::size_t position :
             drafts.publishedDraftsPaneState.filteredDraftPositions(records, store_.now())) {
            filteredIDs.push_back(records[position].id);
        }
    }
    std::set<Uuid> visible = workspaceObserverIDSet(filteredIDs);
    const PublishedDraftListPresentationResult result = PublishedDraftListCoordinator::syncListPresentation(
        {.currentEnvironmentFilter = drafts.publishedDraftsPaneState.environmentFilter,
         .allowedEnvironmentFilters = {publishedDraftEnvironmentFiltersAvailableInCurrentBuild.begin(),
                                       publishedDraftEnvironmentFiltersAvailableInCurrentBuild.end()},
         .filteredDraftIDs = std::move(filteredIDs),
         .visibleDraftIDs = std::move(visible),
         .currentSelectedDraftID = drafts.selectedPublishedDraftID,
         .selectedBulkIDs = drafts.selectedPublishedDraftIDsForBulkEditing,
         .currentStatusMessage = drafts.publishedDraftHistoryStatusMessage});
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.publishedDraftsPaneState.environmentFilter = result.environmentFilter;
        state.selectedPublishedDraftIDsForBulkEditing = result.selectedBulkIDs;
        state.selectedPublishedDraftID = result.selectedDraftID;
    });
    viewState_.updateShellState([&](ShellViewState& state) {
        if (result.shouldHideDeleteConfirmation) state.showingPublishedDraftDeleteConfirmation = false;
    });
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.publishedDraftHistoryStatusMessage = result.statusMessage; });
}

} // namespace quendral
