#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"

#include <QVariantMap>

#include <algorithm>
#include <exception>
#include <utility>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/DraftFillPhotoSelection.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/DraftEditing/DroppedFilenames.h"
#include "QuendralWorkflowCore/DraftEditing/PostRunDraftSaveCoordinator.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditStatusCoordinator.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSectionRules.h"
#include "QuendralWorkflowCore/DraftLists/DraftPoolSelectionCoordinator.h"
#include "QuendralWorkflowCore/DraftLists/PostRunListingEntryRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"
#include "QuendralWorkflowCore/DraftWorkflows/RunSetupShippingServiceEdits.h"
#include "QuendralWorkflowCore/Profile/ProfileLLMSelectionCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunCredentialEvaluator.h"
#include "QuendralWorkflowCore/WorkspaceNavigation/WorkspaceNavigationRules.h"
#include "QuendralWorkflowCore/WorkspaceSync/WorkspaceChangeRules.h"

namespace quendral {

namespace {

namespace PoolRules = PostRunDraftPoolRules;

std::optional<Uuid> draftWorkflowUuid(const QString& text) { return Uuid::parse(text.toStdString()); }

} // namespace

DraftWorkflowController::DraftWorkflowController(MainViewState& viewState, AppStore& store, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store)
{
    hydrationTimer_.setSingleShot(true);
    entriesTimer_.setSingleShot(true);
    connect(&viewState_, &MainViewState::draftsStateChanged, this, &DraftWorkflowController::poolChanged);
    connect(&viewState_, &MainViewState::shellStateChanged, this, &DraftWorkflowController::poolChanged);
}

DraftWorkflowController::~DraftWorkflowController() = default;

// --- The draft queue ----------------------------------------------------------------------------

const RowRunResult* DraftWorkflowController::runResult(const Uuid& rowID) const
{
    const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
    const auto found = results.find(rowID);
    return found == results.end() ? nullptr : &found->second;
}

std::vector<ImageRow> DraftWorkflowController::rowsWithRunResults() const
{
    std::vector<ImageRow> rows;
    const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
    for (const ImageRow& row : store_.photoLibrary()->rows()) {
        if (results.contains(row.id)) rows.push_back(row);
    }
    return rows;
}

std::vector<Uuid> DraftWorkflowController::postRunDisplayRowIDs() const
{
    const PhotoLibraryStore& library = *store_.photoLibrary();
    // The saved list's places are kept by the store between its changes.
    return WorkspaceChangeRules::postRunDisplayRowIDs(library.rows(), library.rowRunResultsByRowID(),
                                                      store_.drafts()->savedDraftSourcePlaces());
}

std::vector<ImageRow> DraftWorkflowController::postRunDisplayRows() const
{
    const std::vector<ImageRow>& rows = store_.photoLibrary()->rows();
    std::map<Uuid, const ImageRow*> rowsByID;
    for (const ImageRow& row : rows) rowsByID.emplace(row.id, &row);
    std::vector<ImageRow> display;
    for (const Uuid& id : postRunDisplayRowIDs()) {
        if (const auto found = rowsByID.find(id); found != rowsByID.end()) display.push_back(*found->second);
    }
    return display;
}

bool DraftWorkflowController::shouldShowPostRunListingWorkspace() const
{
    const DraftsViewState& drafts = viewState_.draftsState();
    return PoolRules::shouldShowPostRunListingWorkspace(viewState_.shellState().mainScreenMode,
                                                        drafts.isPostRunCollapseMode, drafts.postRunWorkflowPresetID);
}

std::vector<Uuid> DraftWorkflowController::draftPoolSelectableRowIDs() const
{
    return WorkspaceChangeRules::draftPoolSelectableRowIDs(postRunDisplayRowIDs(),
                                                           store_.photoLibrary()->rowRunResultsByRowID());
}

bool DraftWorkflowController::areAllDraftPoolRowsSelected() const
{
    return PoolRules::areAllDraftPoolRowsSelected(viewState_.draftsState().selectedRowIDsForDraftSaving,
                                                  draftPoolSelectableRowIDs());
}

std::optional<ImageRow> DraftWorkflowController::selectedPostRunRow() const
{
    const std::optional<Uuid>& expanded = viewState_.shellState().expandedRunRowID;
    if (!expanded) return std::nullopt;
    const std::vector<Uuid> display = postRunDisplayRowIDs();
    if (std::find(display.begin(), display.end(), *expanded) == display.end()) return std::nullopt;
    for (const ImageRow& row : store_.photoLibrary()->rows()) {
        if (row.id == *expanded) return row;
    }
    return std::nullopt;
}

void DraftWorkflowController::ensurePostRunSelection()
{
    if (!shouldShowPostRunListingWorkspace()) return;
    const std::optional<Uuid> next = PoolRules::ensuredPostRunSelection(true, viewState_.shellState().expandedRunRowID,
                                                                        postRunDisplayRowIDs());
    viewState_.updateShellState([&](ShellViewState& state) { state.expandedRunRowID = next; });
}

DraftSnapshotRules::RunDraftDefaults DraftWorkflowController::runDraftDefaults() const
{
    return store_.drafts()->activeRunDraftDefaults();
}

ListingEditorSnapshot DraftWorkflowController::postRunFallbackSnapshot(const RowRunResult& result) const
{
    const auto& cache = *viewState_.draftsState().postRunOriginalSnapshotCacheByRowID;
    if (const auto cached = cache.find(result.rowID); cached != cache.end() && cached->second.runAt == result.runAt) {
        return cached->second.snapshot;
    }
    return PoolRules::postRunFallbackSnapshot(result, runDraftDefaults(), [this](const std::string& categoryID) {
        return std::optional<DraftCategoryEditMetadata>(store_.draftCategoryEditMetadata(categoryID));
    });
}

ListingEditorSnapshot DraftWorkflowController::cachePostRunFallbackSnapshot(const RowRunResult& result)
{
    const auto& cache = *viewState_.draftsState().postRunOriginalSnapshotCacheByRowID;
    if (const auto cached = cache.find(result.rowID); cached != cache.end() && cached->second.runAt == result.runAt) {
        return cached->second.snapshot;
    }
    ListingEditorSnapshot built = postRunFallbackSnapshot(result);
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        auto entries = *state.postRunOriginalSnapshotCacheByRowID;
        entries.insert_or_assign(result.rowID,
                                 PostRunOriginalSnapshotCacheEntry{.runAt = result.runAt, .snapshot = built});
        state.postRunOriginalSnapshotCacheByRowID = SharedCache(std::move(entries));
    });
    return built;
}

std::optional<ListingEditorSnapshot> DraftWorkflowController::originalPostRunDraftSnapshot(const Uuid& rowID) const
{
    const RowRunResult* result = runResult(rowID);
    if (!result || result->status != RowRunStatus::success) return std::nullopt;
    return postRunFallbackSnapshot(*result);
}

ListingEditorDraft DraftWorkflowController::listingDraft(const Uuid& rowID, const RowRunResult& result) const
{
    const auto& edited = viewState_.draftsState().listingDraftsByRowID;
    if (const auto found = edited.find(rowID); found != edited.end()) return found->second;
    return ListingEditorDraft(postRunFallbackSnapshot(result));
}

bool DraftWorkflowController::hasPostRunDraftChanges(const Uuid& rowID, const RowRunResult& result) const
{
    const auto& edited = viewState_.draftsState().listingDraftsByRowID;
    const auto found = edited.find(rowID);
    if (found == edited.end()) return false;
    return PoolRules::hasPostRunDraftChanges(&found->second, postRunFallbackSnapshot(result));
}

std::string DraftWorkflowController::preferredSuggestedPriceText(const RowRunResult& result) const
{
    return PoolRules::preferredSuggestedPriceText(result);
}

std::string DraftWorkflowController::draftPoolPriceDisplayText(const std::string& rawValue,
                                                               const std::string& fallback) const
{
    return PoolRules::draftPoolPriceDisplayText(rawValue, fallback);
}

namespace {

void applyDraftPoolSelectionUpdate(MainViewState& viewState, const DraftPoolSelectionUpdateResult& result)
{
    viewState.updateDraftsState([&](DraftsViewState& state) {
        state.selectedRowIDsForDraftSaving = result.selectedRowIDs;
        state.postRunDraftMassUpdateStatusMessage = result.massUpdateStatusMessage;
    });
    viewState.updateOperationsState([&](DraftOperationsViewState& state) {
        state.postRunDraftBulkPublishStatusMessage = result.bulkPublishStatusMessage;
        state.postRunDraftBulkPublishProgressMessage = result.bulkPublishProgressMessage;
        state.queuedPostRunDraftPublishRowIDs = result.queuedPublishRowIDs;
    });
}

} // namespace

void DraftWorkflowController::toggleDraftSelection(const Uuid& rowID)
{
    applyDraftPoolSelectionUpdate(
        viewState_, DraftPoolSelectionCoordinator::toggleRowSelection(
                        {.currentSelection = viewState_.draftsState().selectedRowIDsForDraftSaving,
                         .rowID = rowID,
                         .isPublishingSelectedDrafts = viewState_.operationsState().isPublishingSelectedDrafts}));
}

void DraftWorkflowController::toggleDraftSelection(const QString& rowID)
{
    if (const auto id = draftWorkflowUuid(rowID)) toggleDraftSelection(*id);
}

void DraftWorkflowController::toggleSelectAllDraftPoolRows()
{
    const std::vector<Uuid> selectable = draftPoolSelectableRowIDs();
    applyDraftPoolSelectionUpdate(
        viewState_, DraftPoolSelectionCoordinator::toggleSelectAll(
                        {.currentSelection = viewState_.draftsState().selectedRowIDsForDraftSaving,
                         .selectableRowIDs = std::set<Uuid>(selectable.begin(), selectable.end()),
                         .isPublishingSelectedDrafts = viewState_.operationsState().isPublishingSelectedDrafts}));
}

std::optional<DraftPublishQueueStatus> DraftWorkflowController::postRunDraftPublishQueueStatus(const Uuid& rowID) const
{
    // Publishing wins over queued, queued over failed.
    const DraftOperationsViewState& operations = viewState_.operationsState();
    if (operations.uploadingPostRunDraftRowIDs.contains(rowID)) return DraftPublishQueueStatus::publishing;
    if (operations.queuedPostRunDraftPublishRowIDs.contains(rowID)) return DraftPublishQueueStatus::queued;
    if (operations.failedPostRunDraftPublishRowIDs.contains(rowID)) return DraftPublishQueueStatus::failed;
    return std::nullopt;
}

LLMProvider DraftWorkflowController::draftEditorLLMProvider(const Uuid& draftID) const
{
    const auto& stored = viewState_.draftsState().draftEditorLLMProvidersByID;
    const auto found = stored.find(draftID);
    const UserProfile& profile = store_.profile();
    return ProfileLLMSelectionCoordinator::resolvedEditorProvider(
        found == stored.end() ? std::nullopt : std::optional<LLMProvider>(found->second),
        RunCredentialEvaluator::configuredLLMProviders(profile), profile.selectedLLMProvider);
}

void DraftWorkflowController::setDraftEditorLLMProvider(LLMProvider provider, const Uuid& draftID)
{
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.draftEditorLLMProvidersByID.insert_or_assign(draftID, provider); });
}

// --- Preparing the queue after a run ------------------------------------------------------------

bool DraftWorkflowController::isHydratingPostRunDraftPool() const
{
    return viewState_.draftsState().isHydratingPostRunDraftPool;
}

void DraftWorkflowController::beginPostRunDraftPoolHydration()
{
    const ViewTaskHandle task{CancellationToken()};
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.cancelPostRunDraftPoolHydration();
        state.postRunListingEntriesCache = {};
        state.postRunOriginalSnapshotCacheByRowID = {};
        state.beginPostRunDraftPoolHydration(task);
    });
    hydrationTimer_.stop();
    hydrationTimer_.disconnect(this);
    hydrationPollsDone_ = 0;
    hydrationPhase_ = HydrationPhase::starting;
    hydrationTimerTaskID_ = task.id;
    const Uuid taskID = task.id;
    connect(&hydrationTimer_, &QTimer::timeout, this, [this, taskID] { runHydrationStep(taskID); });
    // The body starts on a later turn of the event loop, as after a yield.
    hydrationTimer_.start(0);
}

bool DraftWorkflowController::shouldContinuePostRunDraftPoolHydration(const Uuid& taskID) const
{
    const DraftsViewState& drafts = viewState_.draftsState();
    return PoolRules::shouldContinueHydration({.isCancelled = drafts.postRunDraftPoolHydrationTask &&
                                                              drafts.postRunDraftPoolHydrationTask->token.isCancelled(),
                                               .currentTaskID = drafts.postRunDraftPoolHydrationTaskID,
                                               .taskID = taskID,
                                               .isPostRunListingWorkspaceShown = shouldShowPostRunListingWorkspace(),
                                               .isRunningRows = store_.runs()->isRunningRows()});
}

void DraftWorkflowController::runHydrationStep(const Uuid& taskID)
{
    if (hydrationTimerTaskID_ != taskID) return;
    if (hydrationPhase_ == HydrationPhase::starting) {
        if (!shouldContinuePostRunDraftPoolHydration(taskID)) {
            finishPostRunDraftPoolHydration(taskID);
            return;
        }
        refreshPostRunListingEntries();
        hydrationPhase_ = HydrationPhase::waitingForEntries;
    }
    // Waiting for the cards, at most a fixed number of polls; a refresh still
    // running after the last one goes on by itself.
    const bool mayContinue = shouldContinuePostRunDraftPoolHydration(taskID);
    const bool refreshRunning = viewState_.draftsState().postRunListingEntriesRefreshTask.has_value();
    if (PoolRules::shouldKeepWaitingForListingEntries(mayContinue, refreshRunning, hydrationPollsDone_)) {
        ++hydrationPollsDone_;
        hydrationTimer_.start(PoolRules::hydrationRefreshPollInterval);
        return;
    }
    if (mayContinue && wiring_.hydratePostRunDetailSections) {
        if (const std::optional<ImageRow> selected = selectedPostRunRow()) {
            wiring_.hydratePostRunDetailSections(selected->id);
        }
    }
    finishPostRunDraftPoolHydration(taskID);
}

void DraftWorkflowController::finishPostRunDraftPoolHydration(const Uuid& taskID)
{
    if (hydrationTimerTaskID_ == taskID) {
        hydrationTimer_.stop();
        hydrationTimerTaskID_.reset();
    }
    viewState_.updateDraftsState([&](DraftsViewState& state) { state.finishPostRunDraftPoolHydration(taskID); });
}

// --- The queue's cards ----------------------------------------------------------------------------

bool DraftWorkflowController::showsPostRunDraftQueue() const
{
    if (!shouldShowPostRunListingWorkspace()) return false;
    const RunPresetID preset = WorkspaceNavigationRules::selectedWorkflowPresetID(
        viewState_.shellState().mainScreenMode, store_.runs()->activeRunConfiguration().presetID);
    return runPresetDefinition(preset).id != RunPresetID::fastItemIdentification;
}

void DraftWorkflowController::refreshPostRunListingEntries()
{
    std::optional<Uuid> prioritized = viewState_.shellState().expandedRunRowID;
    if (!prioritized) {
        const std::vector<Uuid> display = postRunDisplayRowIDs();
        if (!display.empty()) prioritized = display.front();
    }
    schedulePostRunListingEntriesRefresh(prioritized);
}

void DraftWorkflowController::cancelPostRunListingEntriesRefresh()
{
    entriesTimer_.stop();
    entriesRefresh_.reset();
    if (viewState_.draftsState().postRunListingEntriesRefreshTask ||
        viewState_.draftsState().postRunListingEntriesRefreshTaskID) {
        viewState_.updateDraftsState([](DraftsViewState& state) { state.cancelPostRunListingEntriesRefresh(); });
    }
}

namespace {

const PostRunListingEntry& entryOf(const PostRunListingEntry& entry) { return entry; }
const PostRunListingEntry& entryOf(const PostRunListingEntry* entry) { return *entry; }

} // namespace

template <class Entry>
void DraftWorkflowController::publishListingEntries(const std::vector<Uuid>& rowIDs,
                                                    const std::map<Uuid, Entry>& entries)
{
    std::vector<PostRunListingEntry> ordered;
    ordered.reserve(entries.size());
    for (const Uuid& id : rowIDs) {
        if (const auto found = entries.find(id); found != entries.end()) ordered.push_back(entryOf(found->second));
    }
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.postRunListingEntriesCache = SharedCache(std::move(ordered)); });
}

void DraftWorkflowController::schedulePostRunListingEntriesRefresh(const std::optional<Uuid>& prioritizing)
{
    cancelPostRunListingEntriesRefresh();
    const std::vector<ImageRow> rows = showsPostRunDraftQueue() ? postRunDisplayRows() : std::vector<ImageRow>{};
    if (rows.empty()) {
        if (!viewState_.draftsState().postRunListingEntriesCache->empty()) {
            viewState_.updateDraftsState([](DraftsViewState& state) { state.postRunListingEntriesCache = {}; });
        }
        return;
    }
    // Known rows keep their card and new rows get a placeholder, published at
    // once so the list never waits for a readiness check.
    std::map<Uuid, const PostRunListingEntry*> existing;
    const auto& cache = viewState_.draftsState().postRunListingEntriesCache;
    for (const PostRunListingEntry& entry : *cache) existing.emplace(entry.rowID, &entry);
    ListingEntriesRefresh refresh;
    refresh.rowIDs.reserve(rows.size());
    for (const ImageRow& row : rows) {
        refresh.rowIDs.push_back(row.id);
        const RowRunResult* result = runResult(row.id);
        if (!result) continue;
        if (const auto known = existing.find(row.id); known != existing.end()) {
            refresh.entries.emplace(row.id, *known->second);
        } else {
            refresh.entries.emplace(row.id, makePostRunListingPlaceholderEntry(row, *result));
        }
    }
    publishListingEntries(refresh.rowIDs, refresh.entries);

    refresh.processingOrder = PostRunListingEntryRules::prioritizedRowIDs(refresh.rowIDs, prioritizing);
    refresh.batchSize = PostRunListingEntryRules::refreshBatchSize(isHydratingPostRunDraftPool());
    const ViewTaskHandle task{CancellationToken()};
    refresh.taskID = task.id;
    entriesRefresh_ = std::move(refresh);
    viewState_.updateDraftsState([&](DraftsViewState& state) { state.beginPostRunListingEntriesRefresh(task); });
    // The seeded cards are drawn before anything is rebuilt.
    scheduleListingEntriesRefreshTurn(task.id);
}

void DraftWorkflowController::scheduleListingEntriesRefreshTurn(const Uuid& taskID)
{
    if (wiring_.scheduleListingEntriesRefreshTurn) {
        wiring_.scheduleListingEntriesRefreshTurn([this, taskID] { runListingEntriesRefreshTurn(taskID); });
        return;
    }
    entriesTimer_.disconnect(this);
    connect(&entriesTimer_, &QTimer::timeout, this, [this, taskID] { runListingEntriesRefreshTurn(taskID); });
    entriesTimer_.start(0);
}

void DraftWorkflowController::runListingEntriesRefreshTurn(const Uuid& taskID)
{
    std::size_t rebuilt = 0;
    while (entriesRefresh_ && entriesRefresh_->taskID == taskID) {
        const DraftsViewState& drafts = viewState_.draftsState();
        const bool cancelled = drafts.postRunListingEntriesRefreshTaskID != taskID ||
                               !drafts.postRunListingEntriesRefreshTask ||
                               drafts.postRunListingEntriesRefreshTask->token.isCancelled();
        ListingEntriesRefresh& refresh = *entriesRefresh_;
        if (cancelled) break;
        if (refresh.next >= refresh.processingOrder.size()) {
            // Rows rebuilt since the last publish (the last rows had lost their results) still show.
            if (rebuilt > 0) {
                publishRefreshBatch(true);
                return;
            }
            break;
        }
        const Uuid rowID = refresh.processingOrder[refresh.next++];
        const RowRunResult* result = runResult(rowID);
        const ImageRow* found = result ? store_.photoLibrary()->rowWithID(rowID) : nullptr;
        if (!found) continue;
        const ImageRow row = *found;
        const RowRunResult resultCopy = *result;
        // Every view follows the drafts state, so an original built here is
        // kept with the batch's cards rather than announced on its own.
        const auto& originals = *drafts.postRunOriginalSnapshotCacheByRowID;
        const auto cached = originals.find(rowID);
        const bool isCached = cached != originals.end() && cached->second.runAt == resultCopy.runAt;
        const ListingEditorSnapshot fallback = isCached ? cached->second.snapshot : postRunFallbackSnapshot(resultCopy);
        if (!isCached) {
            refresh.originalsToKeep.insert_or_assign(
                rowID, PostRunOriginalSnapshotCacheEntry{.runAt = resultCopy.runAt, .snapshot = fallback});
        }
        PostRunListingEntry entry = buildPostRunListingEntry(row, resultCopy, fallback);
        // Building may have ended this refresh (a state change it caused); its card is then not kept.
        if (!entriesRefresh_ || entriesRefresh_->taskID != taskID) return;
        entriesRefresh_->entries.insert_or_assign(rowID, std::move(entry));
        ++rebuilt;
        const bool isLast = entriesRefresh_->next >= entriesRefresh_->processingOrder.size();
        if (rebuilt >= entriesRefresh_->batchSize || isLast) {
            publishRefreshBatch(isLast);
            if (isLast) return;
            scheduleListingEntriesRefreshTurn(taskID);
            return;
        }
    }
    endListingEntriesRefresh(taskID);
}

void DraftWorkflowController::publishRefreshBatch(bool finishing)
{
    ListingEntriesRefresh& refresh = *entriesRefresh_;
    std::vector<PostRunListingEntry> ordered;
    ordered.reserve(refresh.entries.size());
    for (const Uuid& id : refresh.rowIDs) {
        if (const auto found = refresh.entries.find(id); found != refresh.entries.end())
            ordered.push_back(found->second);
    }
    std::map<Uuid, PostRunOriginalSnapshotCacheEntry> originals = std::move(refresh.originalsToKeep);
    refresh.originalsToKeep.clear();
    const Uuid taskID = refresh.taskID;
    if (finishing) entriesRefresh_.reset();
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.postRunListingEntriesCache = SharedCache(std::move(ordered));
        if (!originals.empty()) {
            auto kept = *state.postRunOriginalSnapshotCacheByRowID;
            for (auto& [rowID, original] : originals) kept.insert_or_assign(rowID, std::move(original));
            state.postRunOriginalSnapshotCacheByRowID = SharedCache(std::move(kept));
        }
        if (finishing) state.finishPostRunListingEntriesRefresh(taskID);
    });
}

void DraftWorkflowController::endListingEntriesRefresh(const Uuid& taskID)
{
    if (entriesRefresh_ && entriesRefresh_->taskID == taskID) entriesRefresh_.reset();
    if (viewState_.draftsState().postRunListingEntriesRefreshTaskID != taskID) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) { state.finishPostRunListingEntriesRefresh(taskID); });
}

void DraftWorkflowController::refreshPostRunListingEntry(const Uuid& rowID)
{
    if (!showsPostRunDraftQueue()) return;
    const RowRunResult* result = runResult(rowID);
    const ImageRow* row = result ? store_.photoLibrary()->rowWithID(rowID) : nullptr;
    std::optional<PostRunListingEntry> rebuilt;
    if (row) rebuilt = makePostRunListingEntry(ImageRow(*row), RowRunResult(*result));
    // Each key of an edit comes here: the cards are read in place and copied
    // once, into the list published.
    const SharedCache<std::vector<PostRunListingEntry>> cache = viewState_.draftsState().postRunListingEntriesCache;
    std::map<Uuid, const PostRunListingEntry*> entries;
    for (const PostRunListingEntry& entry : *cache) entries.emplace(entry.rowID, &entry);
    if (rebuilt) {
        entries.insert_or_assign(rowID, &*rebuilt);
    } else if (entries.erase(rowID) == 0) {
        return; // not a card of the queue (a saved draft's edit)
    }
    // A running refresh publishes its own cards: it takes this one, so an
    // older card it built (or seeded) for the row never replaces the edit.
    if (entriesRefresh_ && entriesRefresh_->entries.contains(rowID)) {
        if (rebuilt) {
            entriesRefresh_->entries.insert_or_assign(rowID, *rebuilt);
        } else {
            entriesRefresh_->entries.erase(rowID);
        }
    }
    publishListingEntries(postRunDisplayRowIDs(), entries);
}

PostRunListingEntry DraftWorkflowController::makePostRunListingEntry(const ImageRow& row, const RowRunResult& result)
{
    return buildPostRunListingEntry(row, result, cachePostRunFallbackSnapshot(result));
}

PostRunListingEntry DraftWorkflowController::buildPostRunListingEntry(const ImageRow& row, const RowRunResult& result,
                                                                      const ListingEditorSnapshot& fallback)
{
    const ListingEditorSnapshot snapshot = wiring_.savedDraftSnapshot ? wiring_.savedDraftSnapshot(row.id, fallback)
                                                                      : listingDraft(row.id, result).snapshot();
    const SavedDraftListingReadiness readiness = store_.sellerMarketplaceListingReadiness(
        {.snapshot = snapshot,
         .images = PostRunListingEntryRules::postRunDraftImages(row),
         .legacyShippingDetails = std::nullopt,
         .legacyTradingValidationMode = LegacyTradingValidationMode::fullDraft,
         .environment = EbayEnvironment::production},
        store_.draftReadinessEvaluatorDependencies());
    return {
        .rowID = row.id,
        .result = result,
        .titleText = PostRunListingEntryRules::entryTitleText(snapshot.title, result.identifiedItem),
        .priceText = PoolRules::draftPoolPriceDisplayText(snapshot.listPrice,
                                                          PoolRules::preferredSuggestedPriceText(result)),
        .readiness = readiness,
        .snapshot = snapshot,
        .previewImage = row.images.empty() ? std::nullopt : std::optional<ImportedImage>(row.images.front()),
    };
}

PostRunListingEntry DraftWorkflowController::makePostRunListingPlaceholderEntry(const ImageRow& row,
                                                                                const RowRunResult& result) const
{
    PostRunListingEntry entry{
        .rowID = row.id,
        .result = result,
        .titleText = result.identifiedItem,
        .priceText = PoolRules::draftPoolPriceDisplayText("", PoolRules::preferredSuggestedPriceText(result)),
        .readiness = std::nullopt,
        .snapshot = std::nullopt,
        .previewImage = row.images.empty() ? std::nullopt : std::optional<ImportedImage>(row.images.front()),
    };
    const auto& edited = viewState_.draftsState().listingDraftsByRowID;
    if (const auto found = edited.find(row.id); found != edited.end()) {
        const ListingEditorSnapshot snapshot = found->second.snapshot();
        entry.titleText = PostRunListingEntryRules::entryTitleText(snapshot.title, result.identifiedItem);
        entry.priceText = PoolRules::draftPoolPriceDisplayText(snapshot.listPrice,
                                                               PoolRules::preferredSuggestedPriceText(result));
        entry.snapshot = snapshot;
    }
    return entry;
}

// --- The queue's buttons ------------------------------------------------------------------------

void DraftWorkflowController::downloadLastRunResultsFile()
{
    const std::string path = text::trimmed(store_.runs()->lastRunResultsFilePath().value_or(std::string()));
    if (path.empty()) {
        store_.setLastErrorMessage(MessageSource::resultsExport, "No results CSV is available to export yet.");
        return;
    }
    if (!files::exists(path)) {
        store_.setLastErrorMessage(MessageSource::resultsExport, "The latest results CSV could not be found on disk.");
        return;
    }
    // The panel offers plain text only; its answer comes back on its own.
    emit resultsExportRequested(QUrl::fromLocalFile(QString::fromStdString(path)), {QStringLiteral("text/plain")});
}

void DraftWorkflowController::finishResultsExport(const QUrl& destination)
{
    const std::filesystem::path copy = destination.toLocalFile().toStdString();
    store_.runs()->setLastRunSummaryMessage("Results CSV exported: " + copy.filename().string());
    store_.setLastErrorMessage(MessageSource::resultsExport, std::nullopt);
}

void DraftWorkflowController::failResultsExport(const QString& message)
{
    store_.setLastErrorMessage(MessageSource::resultsExport, "Failed to export results CSV: " + message.toStdString());
}

void DraftWorkflowController::presentPostRunDraftBulkPublishConfirmation()
{
    std::vector<Uuid> rowIDs;
    for (const ImageRow& row : rowsWithRunResults()) rowIDs.push_back(row.id);
    const std::vector<Uuid> selected = PostRunDraftPresenters::selectedRowIDsInOrder(
        rowIDs, viewState_.draftsState().selectedRowIDsForDraftSaving);
    if (selected.empty()) {
        viewState_.updateOperationsState([](DraftOperationsViewState& state) {
            state.postRunDraftBulkPublishStatusMessage = "Select at least one draft.";
            state.postRunDraftBulkPublishProgressMessage.reset();
            state.queuedPostRunDraftPublishRowIDs.clear();
        });
        return;
    }
    if (!wiring_.postRunDraftPublishConfirmationDependencies) return;
    const auto dependencies = wiring_.postRunDraftPublishConfirmationDependencies();
    if (!dependencies) return;
    const auto context = DraftPublishConfirmationCoordinator::postRunDraftConfirmationContext(
        {.rowIDs = selected, .scope = DraftPublishConfirmationScope::postRunDraftBulk(selected)}, *dependencies);
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftPublishConfirmationContext = context; });
}

void DraftWorkflowController::presentPostRunDraftPublishConfirmation(const Uuid& rowID)
{
    if (!wiring_.postRunDraftPublishConfirmationDependencies) return;
    const auto dependencies = wiring_.postRunDraftPublishConfirmationDependencies();
    if (!dependencies) return;
    const auto context = DraftPublishConfirmationCoordinator::postRunDraftConfirmationContext(
        {.rowIDs = {rowID}, .scope = DraftPublishConfirmationScope::postRunDraft(rowID)}, *dependencies);
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftPublishConfirmationContext = context; });
}

void DraftWorkflowController::presentDraftMassUpdateSheet()
{
    const bool postRun = shouldShowPostRunListingWorkspace();
    const DraftsViewState& drafts = viewState_.draftsState();
    const bool empty = postRun ? drafts.selectedRowIDsForDraftSaving.empty()
                               : drafts.selectedSavedDraftIDsForBulkEditing.empty();
    if (empty) return;
    viewState_.updateDraftsState([](DraftsViewState& state) {
        state.savedDraftMassUpdateForm = SavedDraftMassUpdateForm{};
        state.expandedMassUpdateDropdownFieldKey.reset();
        state.massUpdateDropdownSearchTextByFieldKey.clear();
        state.showingSavedDraftMassUpdateConfirmation = false;
        state.showingSavedDraftMassUpdateSheet = true;
        state.savedDraftMassUpdateStatusMessage.reset();
    });
    viewState_.updateOperationsState(
        [](DraftOperationsViewState& state) { state.savedDraftBulkPublishStatusMessage.reset(); });
    viewState_.updateDraftsState([](DraftsViewState& state) { state.postRunDraftMassUpdateStatusMessage.reset(); });
    viewState_.updateOperationsState([](DraftOperationsViewState& state) {
        state.postRunDraftBulkPublishStatusMessage.reset();
        state.postRunDraftBulkPublishProgressMessage.reset();
    });
}

std::vector<Uuid> DraftWorkflowController::orderedSelectedDraftPoolRowIDs() const
{
    return PostRunDraftSaveCoordinator::orderedSelectedRowIDs(viewState_.draftsState().selectedRowIDsForDraftSaving,
                                                              postRunDisplayRowIDs());
}

void DraftWorkflowController::saveSelectedRowsAsDrafts()
{
    viewState_.updateDraftsState([](DraftsViewState& state) { state.postRunDraftMassUpdateStatusMessage.reset(); });
    viewState_.updateOperationsState([](DraftOperationsViewState& state) {
        state.postRunDraftBulkPublishStatusMessage.reset();
        state.postRunDraftBulkPublishProgressMessage.reset();
        state.queuedPostRunDraftPublishRowIDs.clear();
    });
    // One preparation for every save button: the orchestration's.
    if (wiring_.startDraftSave) wiring_.startDraftSave();
}

void DraftWorkflowController::presentPostRunDraftCategoryPicker(const ImageRow& row, const RowRunResult& result,
                                                                const ListingEditorSnapshot& snapshot)
{
    const auto categories =
        store_.ebayAccount()->leafCategoryFile(store_.ebayCategoryStorageURLs(std::nullopt).hierarchy)->categories();
    const DraftCategorySelectionCoordinator::Dependencies dependencies =
        wiring_.draftCategorySelectionDependencies ? wiring_.draftCategorySelectionDependencies()
                                                   : DraftCategorySelectionCoordinator::Dependencies{};
    auto outcome = DraftCategorySelectionCoordinator::pickerContext(
        {.draftID = row.id,
         .identifiedItem = PostRunDraftPresenters::categoryPickerItemName(snapshot, result),
         .runResult = result,
         .snapshot = snapshot,
         .allCategories = categories},
        dependencies);
    if (auto* context = std::get_if<DraftCategoryPickerContext>(&outcome)) {
        viewState_.updateOperationsState(
            [&](DraftOperationsViewState& state) { state.draftCategoryPickerContext = std::move(*context); });
        return;
    }
    store_.setLastErrorMessage(MessageSource::categoryPicker,
                               std::get<DraftCategorySelectionCoordinator::PickerError>(outcome).message);
}

void DraftWorkflowController::presentFillBlankSpecificsPhotoSelectionForPostRunDraft(const ImageRow& row)
{
    DraftFillPhotoSelectionContext context;
    context.target = DraftFillPhotoSelectionTarget::postRunDraft(row.id);
    for (auto& choice :
         PostRunDraftPresenters::fillBlankSpecificsPhotoChoices(row.images, store_.backings().imageFolder)) {
        context.photos.push_back(
            DraftFillPhotoSelectionPhoto{.image = std::move(choice.image), .imageFilePath = std::move(choice.file)});
    }
    context.emptyStateDescription = std::string(PostRunDraftPresenters::fillBlankSpecificsEmptyPhotosDescription);
    if (wiring_.presentDraftFillPhotoSelection) {
        wiring_.presentDraftFillPhotoSelection(context);
        return;
    }
    openDraftFillPhotoSelection(viewState_, std::move(context));
}

void DraftWorkflowController::revertPostRunDraftToOriginal(const Uuid& rowID)
{
    viewState_.updateDraftsState([&](DraftsViewState& state) { state.listingDraftsByRowID.erase(rowID); });
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.failedPostRunDraftPublishRowIDs.erase(rowID); });
    if (wiring_.clearExpandedSavedDraftDropdown) {
        wiring_.clearExpandedSavedDraftDropdown(rowID);
        return;
    }
    // The draft's open dropdown, whose key begins with the draft's id.
    const std::string prefix = rowID.uuidString() + "|";
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        if (state.expandedSavedDraftDropdownFieldKey && state.expandedSavedDraftDropdownFieldKey->starts_with(prefix)) {
            state.expandedSavedDraftDropdownFieldKey.reset();
        }
    });
}

void DraftWorkflowController::openSavedDraftUploadLog(const QString& path)
{
    const std::string trimmed = text::trimmed(path.toStdString());
    if (trimmed.empty()) return;
    const std::filesystem::path standardized = std::filesystem::path(trimmed).lexically_normal();
    if (!files::exists(standardized)) {
        store_.setLastErrorMessage(MessageSource::logs, "Draft upload log file not found: " + standardized.string());
        return;
    }
    const bool isFolder = files::isDirectory(standardized);
    const bool opened = wiring_.openPath && wiring_.openPath(standardized);
    if (!opened && !isFolder && wiring_.revealPath) wiring_.revealPath(standardized);
}

std::optional<ImportedImage> DraftWorkflowController::selectedListingPreviewImage(const ImageRow& row) const
{
    const auto& chosen = viewState_.draftsState().selectedPreviewImageIDByRowID;
    const auto found = chosen.find(row.id);
    return PostRunDraftPresenters::selectedListingPreviewImage(
        row, found == chosen.end() ? std::nullopt : std::optional<Uuid>(found->second));
}

std::string DraftWorkflowController::previewImageCaption(const Uuid& imageID, const std::vector<Uuid>& imageIDs)
{
    return PostRunDraftPresenters::previewImageCaption(imageID, imageIDs);
}

void DraftWorkflowController::presentListingPhotoLightbox(const ImageRow& row,
                                                          const std::optional<Uuid>& initialImageID)
{
    std::optional<PhotoViewerContext> context = PostRunDraftPresenters::listingPhotoLightbox(
        row.images, store_.backings().imageFolder, initialImageID);
    if (!context) return;
    viewState_.updateShellState([&](ShellViewState& state) { state.photoViewerContext = std::move(*context); });
}

// --- Shared with the draft editors ---------------------------------------------------------------

DraftWorkflowController::AutosaveDetailLine DraftWorkflowController::savedDraftAutosaveDetailConfiguration(
    const SavedListingDraft& draft, bool /*hasPendingChanges*/) const
{
    const auto& phases = viewState_.draftsState().savedDraftAutosavePhaseByID;
    const auto phase = phases.find(draft.id);
    const auto line = SavedDraftEditStatusCoordinator::autosaveDetailConfiguration(
        draft, phase == phases.end() ? std::nullopt : std::optional<SavedDraftAutosavePhase>(phase->second));
    QColor tint;
    switch (line.tint) {
    case SavedDraftStatusTint::accent: tint = AppPalette::accent(); break;
    case SavedDraftStatusTint::danger: tint = AppPalette::danger(); break;
    case SavedDraftStatusTint::success: tint = AppPalette::success(); break;
    case SavedDraftStatusTint::mutedInk: tint = AppPalette::mutedInk(); break;
    }
    return {QString::fromStdString(line.text), tint};
}

QVariantList DraftWorkflowController::failedResultEditorState(const QString& rowID) const
{
    const std::optional<Uuid> id = draftWorkflowUuid(rowID);
    if (!id) return {};
    const RowRunResult* result = runResult(*id);
    if (!result) return {};
    std::size_t photoCount = 0;
    for (const ImageRow& row : store_.photoLibrary()->rows()) {
        if (row.id == *id) photoCount = row.images.size();
    }
    QVariantList rows;
    for (const auto& row : PostRunDraftPresenters::failedResultEditorRows(photoCount, *result)) {
        rows.append(QVariantMap{{QStringLiteral("title"), QString::fromStdString(row.title)},
                                {QStringLiteral("value"), QString::fromStdString(row.value)}});
    }
    return rows;
}

ItemSpecificFieldGroups DraftWorkflowController::groupedItemSpecificFieldNames(
    const ListingEditorSnapshot& snapshot, const std::vector<std::string>& requiredFieldNames,
    const std::vector<std::string>& recommendedFieldNames, const std::vector<std::string>& optionalFieldNames,
    const std::string& identifierType, const std::string& identifierValue,
    const DraftCategoryEditMetadata& categoryEditMetadata) const
{
    // The editor's item sections group with the same rules.
    return DraftItemSectionRules::groupedItemSpecificFieldNames({.snapshot = snapshot,
                                                                 .requiredFieldNames = requiredFieldNames,
                                                                 .recommendedFieldNames = recommendedFieldNames,
                                                                 .optionalFieldNames = optionalFieldNames,
                                                                 .identifierType = identifierType,
                                                                 .identifierValue = identifierValue,
                                                                 .categoryEditMetadata = categoryEditMetadata});
}

std::vector<MassUpdateConditionContext> DraftWorkflowController::selectedMassUpdateConditionContexts(
    bool isPostRunBulkMode) const
{
    const auto workingSnapshot = [this](const Uuid& id, const ListingEditorSnapshot& fallback) {
        return wiring_.savedDraftSnapshot ? wiring_.savedDraftSnapshot(id, fallback) : fallback;
    };
    std::vector<MassUpdateConditionContext> contexts;
    if (!isPostRunBulkMode) {
        const auto& selected = viewState_.draftsState().selectedSavedDraftIDsForBulkEditing;
        for (const SavedListingDraft& draft : store_.drafts()->savedDrafts()) {
            if (!selected.contains(draft.id)) continue;
            ListingEditorSnapshot snapshot = workingSnapshot(draft.id, draft.editorSnapshot);
            DraftCategoryEditMetadata metadata = store_.draftCategoryEditMetadata(snapshot.categoryID);
            contexts.push_back({draft.id, std::move(snapshot), std::move(metadata)});
        }
        return contexts;
    }
    const auto& selected = viewState_.draftsState().selectedRowIDsForDraftSaving;
    for (const ImageRow& row : rowsWithRunResults()) {
        if (!selected.contains(row.id)) continue;
        const RowRunResult* result = runResult(row.id);
        if (!result || result->status != RowRunStatus::success) continue;
        const ListingEditorSnapshot base = originalPostRunDraftSnapshot(row.id).value_or(
            postRunFallbackSnapshot(*result));
        ListingEditorSnapshot snapshot = workingSnapshot(row.id, base);
        DraftCategoryEditMetadata metadata = store_.draftCategoryEditMetadata(snapshot.categoryID);
        contexts.push_back({row.id, std::move(snapshot), std::move(metadata)});
    }
    return contexts;
}

namespace {

void storeRunSetupShippingDefaults(MainViewState& viewState, RunSetupShippingServiceEdits::DraftDefaults defaults)
{
    viewState.updateShellState([&](ShellViewState& state) {
        state.runSetupDraftDefaultLegacyShippingDetails = std::move(defaults.legacyShippingDetails);
        state.runSetupDraftDefaultFieldValuesByName = std::move(defaults.fieldValuesByName);
    });
}

RunSetupShippingServiceEdits::DraftDefaults runSetupShippingDefaults(const ShellViewState& state)
{
    return {.legacyShippingDetails = state.runSetupDraftDefaultLegacyShippingDetails,
            .fieldValuesByName = state.runSetupDraftDefaultFieldValuesByName};
}

} // namespace

void DraftWorkflowController::updateRunSetupLegacyShippingServiceSelection(
    ActiveLegacyShippingServiceScope scope, int index, const std::string& text,
    const std::vector<EbayShippingServiceSummary>& serviceOptions)
{
    storeRunSetupShippingDefaults(
        viewState_, RunSetupShippingServiceEdits::withServiceSelection(
                        runSetupShippingDefaults(viewState_.shellState()), scope, index, text, serviceOptions));
}

void DraftWorkflowController::updateRunSetupLegacyShippingFreeShipping(ActiveLegacyShippingServiceScope scope,
                                                                       int index, bool freeShipping)
{
    storeRunSetupShippingDefaults(
        viewState_, RunSetupShippingServiceEdits::withFreeShipping(runSetupShippingDefaults(viewState_.shellState()),
                                                                   scope, index, freeShipping));
}

std::string DraftWorkflowController::preferredDroppedFilename(const std::optional<std::string>& preferredFilename,
                                                              const std::filesystem::path& sourcePath)
{
    return DroppedFilenames::preferredDroppedFilename(preferredFilename, sourcePath);
}

} // namespace quendral
