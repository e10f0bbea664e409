#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"

#include <utility>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditStatusCoordinator.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"

namespace quendral {

namespace {

/// A domestic service with nothing chosen yet, first in line.
TradingShippingServiceEntry blankPrimaryDomesticService()
{
    TradingShippingServiceEntry entry;
    entry.priority = 1;
    return entry;
}

/// The plain rules until the legacy shipping editors install theirs: the
/// source's details cleaned, with a blank domestic service when it has none;
/// no details are made up from the flat fields.
DraftWorkingCopies::LegacyShippingRules plainLegacyShippingRules()
{
    return {
        .editableDetails =
            [](const ListingEditorSnapshot&, const std::optional<TradingShippingDetailsSnapshot>& source) {
                TradingShippingDetailsSnapshot details;
                if (source) details = source->normalizedLegacyShippingDetails().value_or(*source);
                if (details.domesticServices.empty()) details.domesticServices.push_back(blankPrimaryDomesticService());
                return details;
            },
        .synchronizedDetails = [](const ListingEditorSnapshot&, const std::optional<TradingShippingDetailsSnapshot>&)
            -> std::optional<TradingShippingDetailsSnapshot> { return std::nullopt; },
    };
}

/// The cleaned value, none when nothing is left.
std::optional<TradingShippingDetailsSnapshot> cleanedLegacyShippingDetails(
    const std::optional<TradingShippingDetailsSnapshot>& details)
{
    return details ? details->normalizedLegacyShippingDetails() : std::nullopt;
}

} // namespace

DraftWorkingCopies::DraftWorkingCopies(MainViewState& viewState, AppStore& store, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), legacyShippingRules_(plainLegacyShippingRules())
{
}

void DraftWorkingCopies::setLegacyShippingRules(LegacyShippingRules rules)
{
    const LegacyShippingRules plain = plainLegacyShippingRules();
    if (!rules.editableDetails) rules.editableDetails = plain.editableDetails;
    if (!rules.synchronizedDetails) rules.synchronizedDetails = plain.synchronizedDetails;
    legacyShippingRules_ = std::move(rules);
}

// --- Reading -------------------------------------------------------------------------------

const SavedListingDraft* DraftWorkingCopies::storedSavedDraft(const Uuid& draftID) const
{
    return store_.drafts()->savedDraftWithID(draftID);
}

std::optional<ListingEditorSnapshot> DraftWorkingCopies::originalPostRunDraftSnapshot(const Uuid& rowID) const
{
    if (originalPostRunDraftSnapshotSource_) return originalPostRunDraftSnapshotSource_(rowID);
    const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
    const auto result = results.find(rowID);
    if (result == results.end() || result->second.status != RowRunStatus::success) return std::nullopt;
    return store_.drafts()->fallbackListingEditorSnapshot(result->second);
}

ListingEditorSnapshot DraftWorkingCopies::persistedSavedDraftSnapshot(const Uuid& draftID,
                                                                      const ListingEditorSnapshot& fallback) const
{
    if (const SavedListingDraft* stored = storedSavedDraft(draftID)) return stored->editorSnapshot;
    if (auto original = originalPostRunDraftSnapshot(draftID)) return std::move(*original);
    return fallback;
}

ListingEditorSnapshot DraftWorkingCopies::savedDraftSnapshot(const Uuid& draftID,
                                                             const ListingEditorSnapshot& fallback) const
{
    const DraftsViewState& state = viewState_.draftsState();
    if (const SavedListingDraft* stored = storedSavedDraft(draftID)) {
        const auto edit = state.savedDraftSnapshotEditsByID.find(draftID);
        return edit != state.savedDraftSnapshotEditsByID.end() ? edit->second : stored->editorSnapshot;
    }
    if (const auto edited = state.listingDraftsByRowID.find(draftID); edited != state.listingDraftsByRowID.end()) {
        return edited->second.snapshot();
    }
    return originalPostRunDraftSnapshot(draftID).value_or(fallback);
}

EbayDraftPublishStructureMode DraftWorkingCopies::resolvedDraftPublishStructureMode(
    const ListingEditorSnapshot& snapshot) const
{
    const EbayEnvironment environment = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(
        EbayEnvironment::production, store_.profile());
    if (const auto account = store_.cachedEbayAccountData(environment); account && !account->sellerProfileOptedIn) {
        return EbayDraftPublishStructureMode::legacyTrading;
    }
    return snapshot.publishStructureMode;
}

std::optional<TradingShippingDetailsSnapshot> DraftWorkingCopies::savedDraftBaseLegacyShippingDetails(
    const Uuid& draftID) const
{
    if (const SavedListingDraft* stored = storedSavedDraft(draftID)) return stored->legacyShippingDetails;
    if (store_.photoLibrary()->rowWithID(draftID)) {
        return store_.normalizedRunSessionConfiguration(store_.runs()->activeRunConfiguration())
            .defaultLegacyShippingDetails;
    }
    return std::nullopt;
}

std::optional<TradingShippingDetailsSnapshot> DraftWorkingCopies::savedDraftLegacyShippingDetails(
    const Uuid& draftID, const ListingEditorSnapshot& fallback) const
{
    const ListingEditorSnapshot snapshot = savedDraftSnapshot(draftID, fallback);
    if (resolvedDraftPublishStructureMode(snapshot) != EbayDraftPublishStructureMode::legacyTrading) {
        return std::nullopt;
    }
    const auto& edits = viewState_.draftsState().savedDraftLegacyShippingDetailsEditsByID;
    if (const auto edit = edits.find(draftID); edit != edits.end()) {
        TradingShippingDetailsSnapshot details = edit->second.normalizedLegacyShippingDetails().value_or(edit->second);
        // Shown only: the buffer keeps what was written.
        if (details.domesticServices.empty()) details.domesticServices.push_back(blankPrimaryDomesticService());
        return details;
    }
    return legacyShippingRules_.editableDetails(snapshot, savedDraftBaseLegacyShippingDetails(draftID));
}

SavedDraftImageWorkspaceState DraftWorkingCopies::savedDraftImageWorkspaceState() const
{
    const DraftsViewState& state = viewState_.draftsState();
    return {.imageEditsByDraftID = state.savedDraftImageEditsByID,
            .stagedImportedFilenamesByDraftID = state.stagedSavedDraftImportedFilenamesByDraftID,
            .selectedPreviewImageIDByDraftID = state.selectedPreviewImageIDByDraftID};
}

SavedDraftImageWorkspaceCoordinator::Dependencies DraftWorkingCopies::savedDraftImageWorkspaceDependencies() const
{
    AppStore* store = &store_;
    return {
        .persistedImages = [store](const Uuid& draftID) -> std::optional<std::vector<SavedDraftImage>> {
            if (const SavedListingDraft* stored = store->drafts()->savedDraftWithID(draftID)) return stored->images;
            return std::nullopt;
        },
        .referencedStoredFilenames =
            [store](const Uuid& draftID) {
                const SavedListingDraft* stored = store->drafts()->savedDraftWithID(draftID);
                return stored ? DraftStorageCoordinator::referencedImageFilenames(*stored) : std::set<std::string>{};
            },
        .importImages =
            [store](const std::vector<std::filesystem::path>& files, int maxCount) {
                return store->photoLibrary()->importSavedDraftImages(files, maxCount);
            },
        .deleteDraftImageFiles =
            [store](const std::vector<std::string>& names) {
                const DraftStore& drafts = *store->drafts();
                DraftStorageCoordinator::deleteStoredImages(
                    DraftStorageCoordinator::unnamedStoredPhotoNames(names, drafts.storedPhotoNameCounts()),
                    store->backings().draftImagesDirectoryPath);
            },
        .setLastErrorMessage =
            [store](const std::string& message) { store->setLastErrorMessage(MessageSource::draftEditor, message); },
        .maxImagesPerListing = SavedDraftImageWorkspaceCoordinator::defaultMaxImagesPerListing,
    };
}

std::vector<SavedDraftImage> DraftWorkingCopies::savedDraftImages(const SavedListingDraft& draft) const
{
    const auto& edits = viewState_.draftsState().savedDraftImageEditsByID;
    if (const auto edit = edits.find(draft.id); edit != edits.end()) return edit->second;
    if (const SavedListingDraft* stored = storedSavedDraft(draft.id)) return stored->images;
    return draft.images;
}

bool DraftWorkingCopies::hasPendingSavedDraftChanges(const SavedListingDraft& draft) const
{
    const DraftsViewState& state = viewState_.draftsState();
    // Only the three buffers count; they hold the drafts under edit alone, so the copy is small.
    SavedDraftEditLifecycleState edits;
    edits.snapshotEditsByDraftID = state.savedDraftSnapshotEditsByID;
    edits.imageEditsByDraftID = state.savedDraftImageEditsByID;
    edits.legacyShippingDetailsEditsByDraftID = state.savedDraftLegacyShippingDetailsEditsByID;
    return SavedDraftEditStatusCoordinator::hasPendingChanges(draft, edits);
}

bool DraftWorkingCopies::hasPendingSavedDraftChanges(const Uuid& draftID) const
{
    const SavedListingDraft* stored = storedSavedDraft(draftID);
    return stored && hasPendingSavedDraftChanges(*stored);
}

// --- Writing -------------------------------------------------------------------------------

void DraftWorkingCopies::queueAutosave(const Uuid& draftID)
{
    if (autosaveQueue_) autosaveQueue_(draftID);
}

void DraftWorkingCopies::setSavedDraftWorkingSnapshot(const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                                                      const ListingEditorSnapshot& fallback)
{
    if (const SavedListingDraft* stored = storedSavedDraft(draftID)) {
        const std::optional<TradingShippingDetailsSnapshot>& persistedLegacy = stored->legacyShippingDetails;
        const auto& edits = viewState_.draftsState().savedDraftLegacyShippingDetailsEditsByID;
        const auto edit = edits.find(draftID);
        const std::optional<TradingShippingDetailsSnapshot> existing = edit != edits.end() ? std::optional(edit->second)
                                                                                           : persistedLegacy;
        std::optional<TradingShippingDetailsSnapshot> followed;
        if (existing)
            followed = legacyShippingRules_.editableDetails(snapshot, existing).normalizedLegacyShippingDetails();
        if (!followed) followed = legacyShippingRules_.synchronizedDetails(snapshot, std::nullopt);
        const bool equalsStoredSnapshot = snapshot == stored->editorSnapshot;
        const bool keepsLegacyEntry = followed && !(followed == persistedLegacy);

        // The edit and its autosave's new wait reach the views that follow the drafts state in one announcement.
        viewState_.holdingDraftsStateAnnouncement([&] {
            viewState_.updateDraftsState([&](DraftsViewState& state) {
                if (equalsStoredSnapshot) {
                    state.savedDraftSnapshotEditsByID.erase(draftID);
                } else {
                    state.savedDraftSnapshotEditsByID.insert_or_assign(draftID, snapshot);
                }
                if (keepsLegacyEntry) {
                    state.savedDraftLegacyShippingDetailsEditsByID.insert_or_assign(draftID, *followed);
                } else {
                    state.savedDraftLegacyShippingDetailsEditsByID.erase(draftID);
                }
            });
            emit workingCopyChanged(draftID);
            // Also for a value equal to the stored one: that withdraws a queued autosave.
            queueAutosave(draftID);
        });
        return;
    }

    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.failedPostRunDraftPublishRowIDs.erase(draftID); });
    const ListingEditorSnapshot base = originalPostRunDraftSnapshot(draftID).value_or(fallback);
    // The edit and the row's card, which the queue rebuilds when it hears of
    // the change, are announced together: the twenty-odd views that follow
    // the drafts state read them once per key, and never the edit beside the
    // card from before it.
    viewState_.holdingDraftsStateAnnouncement([&] {
        viewState_.updateDraftsState([&](DraftsViewState& state) {
            if (snapshot == base) {
                state.listingDraftsByRowID.erase(draftID);
            } else {
                state.listingDraftsByRowID.insert_or_assign(draftID, ListingEditorDraft(snapshot));
            }
        });
        syncSavedDraftLegacyShippingDetailsForSnapshotChange(draftID, snapshot);
        emit workingCopyChanged(draftID);
    });
}

void DraftWorkingCopies::editSavedDraftWorkingSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback,
                                                       const std::function<void(ListingEditorSnapshot&)>& change)
{
    ListingEditorSnapshot snapshot = savedDraftSnapshot(draftID, fallback);
    change(snapshot);
    setSavedDraftWorkingSnapshot(draftID, snapshot, fallback);
}

void DraftWorkingCopies::syncSavedDraftLegacyShippingDetailsForSnapshotChange(const Uuid& rowID,
                                                                              const ListingEditorSnapshot& snapshot)
{
    if (resolvedDraftPublishStructureMode(snapshot) != EbayDraftPublishStructureMode::legacyTrading) {
        viewState_.updateDraftsState(
            [&](DraftsViewState& state) { state.savedDraftLegacyShippingDetailsEditsByID.erase(rowID); });
        return;
    }
    const auto base = cleanedLegacyShippingDetails(savedDraftBaseLegacyShippingDetails(rowID));
    const auto& edits = viewState_.draftsState().savedDraftLegacyShippingDetailsEditsByID;
    const auto edit = edits.find(rowID);
    const std::optional<TradingShippingDetailsSnapshot> current = edit != edits.end() ? std::optional(edit->second)
                                                                                      : base;
    if (!current) return;
    const auto working = legacyShippingRules_.editableDetails(snapshot, current).normalizedLegacyShippingDetails();
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        if (working && !(working == base)) {
            state.savedDraftLegacyShippingDetailsEditsByID.insert_or_assign(rowID, *working);
        } else {
            state.savedDraftLegacyShippingDetailsEditsByID.erase(rowID);
        }
    });
}

void DraftWorkingCopies::setSavedDraftWorkingLegacyShippingDetailsOnly(
    const Uuid& draftID, const std::optional<TradingShippingDetailsSnapshot>& normalizedDetails,
    bool shouldQueueAutosave)
{
    const auto base = cleanedLegacyShippingDetails(savedDraftBaseLegacyShippingDetails(draftID));
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        if (normalizedDetails && !(normalizedDetails == base)) {
            state.savedDraftLegacyShippingDetailsEditsByID.insert_or_assign(draftID, *normalizedDetails);
        } else {
            state.savedDraftLegacyShippingDetailsEditsByID.erase(draftID);
        }
    });
    emit workingCopyChanged(draftID);
    if (shouldQueueAutosave && storedSavedDraft(draftID)) queueAutosave(draftID);
}

void DraftWorkingCopies::applySavedDraftImageWorkspaceState(const SavedDraftImageWorkspaceState& workspace)
{
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.savedDraftImageEditsByID = workspace.imageEditsByDraftID;
        state.stagedSavedDraftImportedFilenamesByDraftID = workspace.stagedImportedFilenamesByDraftID;
        state.selectedPreviewImageIDByDraftID = workspace.selectedPreviewImageIDByDraftID;
    });
}

void DraftWorkingCopies::applySavedDraftImageWorkspaceUpdate(const Uuid& draftID,
                                                             const SavedDraftImageWorkspaceUpdateResult& result)
{
    applySavedDraftImageWorkspaceState(result.state);
    emit workingCopyChanged(draftID);
    if (result.shouldQueueAutosave) queueAutosave(draftID);
}

void DraftWorkingCopies::removeSavedDraftWorkingImage(const Uuid& draftID, const Uuid& imageID,
                                                      const std::vector<SavedDraftImage>& fallbackImages)
{
    const auto result = SavedDraftImageWorkspaceCoordinator::removeImage(
        {.draftID = draftID, .fallbackImages = fallbackImages}, imageID, savedDraftImageWorkspaceState(),
        savedDraftImageWorkspaceDependencies());
    applySavedDraftImageWorkspaceUpdate(draftID, result);
}

} // namespace quendral
