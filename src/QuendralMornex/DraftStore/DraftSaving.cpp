// Saving run rows as saved drafts, and the guardrails the draft save workflow
// asks first: exact duplicates of a saved draft and title clashes. Both use
// the same defaulted snapshots, so the guardrails check what saving stores.

#include <algorithm>
#include <exception>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftStore/DraftStoreRoot.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/StoreShared/AppStoreLocations.h"
#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftRunDefaultsRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"
#include "QuendralWorkflowCore/PhotoIntake/PhotoIntakeRules.h"

namespace quendral {

namespace fs = std::filesystem;

namespace {

/// Every row of a save whose record could not be written, in the order of
/// `rows` (no reason given): a row whose photos failed as it failed, each
/// other one with the record's reason, as its draft did not land.
std::vector<DraftSaveFailedRow> draftRecordFailures(std::vector<DraftSaveFailedRow> rows,
                                                    const std::vector<DraftSaveFailedRow>& photoFailures,
                                                    const std::string& reason)
{
    for (DraftSaveFailedRow& row : rows) {
        const auto failed = std::find_if(photoFailures.begin(), photoFailures.end(),
                                         [&](const DraftSaveFailedRow& failure) { return failure.rowID == row.rowID; });
        row.reason = failed != photoFailures.end()
                         ? failed->reason
                         : "The draft could not be written: " + reason + (reason.ends_with('.') ? "" : ".");
    }
    return rows;
}

bool holdsRow(const std::vector<ImageRow>& rows, const Uuid& rowID)
{
    return std::any_of(rows.begin(), rows.end(), [&](const ImageRow& row) { return row.id == rowID; });
}

/// The queue that holds the row now, and where it stands among the queues
/// (the one shown first): the shown one, else one put aside (another preset's
/// of this seller workspace, or another seller workspace's, which a switch
/// took the seller away from). None once it is gone with its workspace.
std::optional<std::pair<int, const std::vector<ImageRow>*>> queueHolding(const PhotoLibraryStore& library,
                                                                         const RunPresetID& shownPreset,
                                                                         const Uuid& rowID)
{
    if (holdsRow(library.rows(), rowID)) return std::pair(0, &library.rows());
    int place = 0;
    // The shown preset's entry, and the shown owner's, are copies from before it was shown.
    for (const auto& [preset, state] : library.workflowWorkspaceStateByPresetID()) {
        ++place;
        if (preset != shownPreset && holdsRow(state.rows, rowID)) return std::pair(place, &state.rows);
    }
    for (const auto& [owner, states] : library.workflowWorkspaceStatesByOwnerKey()) {
        if (owner == library.currentWorkflowWorkspaceOwnerKey()) continue;
        for (const auto& entry : states) {
            ++place;
            if (holdsRow(entry.second.rows, rowID)) return std::pair(place, &entry.second.rows);
        }
    }
    return std::nullopt;
}

/// The stored names of a row's photo copies.
std::vector<std::string> storedDraftPhotoNames(const std::vector<SavedDraftImage>& images)
{
    std::vector<std::string> names;
    names.reserve(images.size());
    for (const SavedDraftImage& image : images) names.push_back(image.storedFilename);
    return names;
}

} // namespace

// --- Run draft defaults -------------------------------------------------------------------

DraftSnapshotRules::RunDraftDefaults DraftStore::activeRunDraftDefaults() const
{
    const EbayEnvironment environment = root_.profile().effectiveEbayEnvironment();
    RunSessionConfiguration run = root_.normalizedRunSessionConfiguration(root_.runs()->activeRunConfiguration());
    std::set<std::string> sellerTypedKeys;
    for (const auto* values : {&run.knownFieldValuesByFieldName, &run.defaultDraftFieldValuesByFieldName}) {
        for (const auto& entry : *values)
            sellerTypedKeys.insert(DraftCategoryFieldValueRules::normalizedEbayFieldKey(entry.first));
    }
    return {.accountData = root_.cachedEbayAccountData(environment),
            .marketplace = root_.activeSellerMarketplace(environment),
            .defaultDraftFieldValuesByFieldName = std::move(run.defaultDraftFieldValuesByFieldName),
            .sellerTypedFieldKeys = std::move(sellerTypedKeys)};
}

ListingEditorSnapshot DraftStore::applyingActiveRunDraftDefaults(const ListingEditorSnapshot& snapshot) const
{
    return DraftSnapshotRules::applyingActiveRunDraftDefaults(snapshot, activeRunDraftDefaults());
}

ListingEditorSnapshot DraftStore::fallbackListingEditorSnapshot(const RowRunResult& result) const
{
    return DraftSnapshotRules::fallbackListingEditorSnapshot(
        result, root_.cachedEbayAccountData(root_.profile().effectiveEbayEnvironment()));
}

std::optional<DraftStore::SavableRunRow> DraftStore::savableRunRow(
    const Uuid& rowID, const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID,
    const DraftSnapshotRules::RunDraftDefaults& defaults) const
{
    const ImageRow* row = root_.photoLibrary()->rowWithID(rowID);
    const auto& results = root_.photoLibrary()->rowRunResultsByRowID();
    const auto result = results.find(rowID);
    if (!row || result == results.end() || result->second.status != RowRunStatus::success) return std::nullopt;
    const auto edited = snapshotsByRowID.find(rowID);
    return SavableRunRow{.row = row,
                         .result = &result->second,
                         .snapshot = DraftSnapshotRules::applyingActiveRunDraftDefaults(
                             edited != snapshotsByRowID.end() ? edited->second
                                                              : DraftSnapshotRules::fallbackListingEditorSnapshot(
                                                                    result->second, defaults.accountData),
                             defaults)};
}

// --- Guardrails ---------------------------------------------------------------------------

DraftSaveGuardrailReport DraftStore::analyzeDraftSaveGuardrails(
    const std::vector<Uuid>& rowIDs, const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID) const
{
    const std::vector<Uuid> ids = DraftSnapshotRules::uniqueIDs(rowIDs);
    if (ids.empty()) return {};

    DraftPhotoDigestCache& digests = *photoDigests();
    const DraftSnapshotRules::RunDraftDefaults defaults = activeRunDraftDefaults();

    // Each folder's first photos are looked at together (the folder is opened once).
    const auto firstPhotoName = [](const auto& images) {
        return images.empty() ? std::string_view() : std::string_view(images.front().storedFilename);
    };

    struct RowCandidate {
        Uuid id{};
        ListingEditorSnapshot snapshot;
        const RowRunResult* result = nullptr;
    };
    std::vector<RowCandidate> candidates;
    std::vector<std::string_view> rowPhotoNames;
    for (const Uuid& rowID : ids) {
        std::optional<SavableRunRow> savable = savableRunRow(rowID, snapshotsByRowID, defaults);
        if (!savable) continue;
        rowPhotoNames.push_back(firstPhotoName(savable->row->images));
        candidates.push_back({.id = rowID, .snapshot = std::move(savable->snapshot), .result = savable->result});
    }
    if (candidates.empty()) return {};
    const std::vector<std::string> rowDigests = digests.digests(root_.backings().imageFolder, rowPhotoNames);
    std::vector<DraftSaveGuardrails::Entry> rows;
    rows.reserve(candidates.size());
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        const RowCandidate& candidate = candidates[index];
        rows.push_back(DraftSaveGuardrails::makeEntry(candidate.id, candidate.snapshot,
                                                      candidate.result->identifiedItem, rowDigests[index]));
    }

    const std::vector<SavedListingDraft>& savedDrafts = this->savedDrafts();
    std::vector<std::string_view> draftPhotoNames;
    draftPhotoNames.reserve(savedDrafts.size());
    for (const SavedListingDraft& draft : savedDrafts) draftPhotoNames.push_back(firstPhotoName(draft.images));
    const std::vector<std::string> draftDigests = digests.digests(root_.backings().draftImagesDirectoryPath,
                                                                  draftPhotoNames);
    DraftSaveGuardrailEntryCache& entries = *guardrailEntries();
    std::vector<DraftSaveGuardrails::Entry> drafts;
    drafts.reserve(savedDrafts.size());
    for (std::size_t index = 0; index < savedDrafts.size(); ++index) {
        drafts.push_back(entries.entry(savedDrafts[index], draftDigests[index]));
    }
    // Drafts deleted since the last analysis need no entry any more.
    if (entries.size() > drafts.size()) entries.retainOnly(savedDraftIndexByID());
    return DraftSaveGuardrails::makeReport(rows, drafts);
}

std::string DraftStore::uniqueDraftCopyTitle(const std::string& baseTitle,
                                             const std::vector<std::string>& reservedTitles) const
{
    std::set<std::string> used;
    for (const SavedListingDraft& draft : savedDrafts()) {
        used.insert(DraftSnapshotRules::normalizedDraftGuardrailTitle(DraftSnapshotRules::displayTitleForDraft(draft)));
    }
    return DraftSnapshotRules::uniqueDraftCopyTitle(baseTitle, reservedTitles, used);
}

// --- Saving -------------------------------------------------------------------------------

/// When one save's rows leave the run workspace: by the caller once the save
/// returns, or, when the seller workspace changes first, at the change (the
/// rows of the workspace left behind are out of the caller's reach then): at
/// once when the write has landed, else with the write. On the UI thread; a
/// failed write keeps the rows.
struct DraftStore::SavedRowsLeave {
    DraftStore& drafts;
    /// Each saved row and the draft it became.
    std::map<Uuid, Uuid> draftIDByRowID;
    bool withTheWrite = false;
    bool written = false;

    void writeLanded()
    {
        written = true;
        if (withTheWrite) leave();
    }
    void workspaceChanges()
    {
        if (written) leave();
        withTheWrite = true;
    }
    /// The rows whose drafts are still in the list.
    void leave()
    {
        std::vector<Uuid> rowIDs;
        for (const auto& [rowID, draftID] : draftIDByRowID) {
            if (drafts.savedDraftWithID(draftID)) rowIDs.push_back(rowID);
        }
        drafts.removeRowsAfterDraftSave(rowIDs);
    }
};

/// What the steps of one save of run rows share, filled in as the save goes.
/// The job's frame holds it: the last step, which a workspace change may run
/// in the job's place, reaches into it while the job waits for its own hop.
struct DraftStore::RowsAsDraftsSaveRun {
    /// One run row about to become a draft, gathered on the UI thread.
    struct Row {
        Uuid rowID;
        /// Its number in the Groups card as the save begins.
        int groupNumber = 0;
        std::vector<ImportedImage> images;
        RowRunResult result;
        ListingEditorSnapshot snapshot;
        std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails;
    };

    /// A row built into a draft on the worker.
    struct BuiltRow {
        Row row;
        std::vector<SavedDraftImage> images;
    };

    /// The drafts the save put in the list, and the write that carries them.
    struct SavedList {
        std::set<Uuid> newDraftIDs;
        std::map<Uuid, Uuid> draftIDByRowID;
        std::vector<std::string> copiedFilenames;
        std::vector<Uuid> savedRowIDs;
        std::shared_ptr<SavedRowsLeave> rowsLeave;
        /// Empty once the file holds the drafts; the write's error otherwise.
        std::future<std::optional<std::string>> written;
    };

    DraftStore& drafts;
    DraftStoreRoot& root;
    const AsyncJobs::Context& context;
    /// In order, each once.
    const std::vector<Uuid>& rowIDs;
    const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID;
    const std::map<Uuid, TradingShippingDetailsSnapshot>& legacyShippingDetailsByRowID;
    std::vector<Row> rows{};
    DraftStorageCoordinator storage{};
    fs::path imageFolder{};
    /// Held from taking the folders until the drafts are in the list.
    std::shared_ptr<SellerWorkspaceWrites::Write> write{};
    std::vector<BuiltRow> built{};
    /// Each row whose photos could not be copied, in order.
    std::vector<DraftSaveFailedRow> failures{};
    /// Whether the job's own hop ran the last step, rather than a workspace change before it.
    bool finishedByThisJob = false;
    std::optional<SavedList> saved{};

    bool takeRows();
    std::optional<Row> rowToSave(const Uuid& rowID, const DraftSnapshotRules::RunDraftDefaults& defaults,
                                 const std::optional<TradingShippingDetailsSnapshot>& runLegacyShipping) const;
    bool copyPhotos();
    std::vector<SavedDraftImage> copyRowPhotos(const std::vector<ImportedImage>& images);
    void addDraftsOnceCopied();
    void addDrafts();
    void putDraftsInFront(SavedList& list);
    void queueWrite(SavedList& list);
    bool waitForFile();
};

std::vector<Uuid> DraftStore::saveRowsAsDrafts(
    const AsyncJobs::Context& context, const std::vector<Uuid>& rowIDs,
    const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID,
    const std::map<Uuid, TradingShippingDetailsSnapshot>& legacyShippingDetailsByRowID)
{
    const std::vector<Uuid> ids = DraftSnapshotRules::orderedUniqueDraftSaveRowIDs(rowIDs);
    if (ids.empty()) return {};
    RowsAsDraftsSaveRun run{.drafts = *this,
                            .root = root_,
                            .context = context,
                            .rowIDs = ids,
                            .snapshotsByRowID = snapshotsByRowID,
                            .legacyShippingDetailsByRowID = legacyShippingDetailsByRowID};
    if (!run.takeRows()) return {};
    // The wait whose Cancel stopped it tells the seller, where they are.
    if (!run.copyPhotos()) return {};
    run.addDraftsOnceCopied();
    if (!run.saved || !run.waitForFile()) return {};
    return run.saved->savedRowIDs;
}

/// On the UI thread, in one blocking hop: the rows, their defaulted snapshots
/// and where files go, and the seller workspace's folders taken for the
/// copies. False while rows run, or when no row is to be saved.
bool DraftStore::RowsAsDraftsSaveRun::takeRows()
{
    return context.onUiThread([this] {
        if (root.runs()->isRunningRows()) return false;
        const DraftSnapshotRules::RunDraftDefaults defaults = drafts.activeRunDraftDefaults();
        const std::optional<TradingShippingDetailsSnapshot> runLegacyShipping =
            root.normalizedRunSessionConfiguration(root.runs()->activeRunConfiguration()).defaultLegacyShippingDetails;
        const SellerWorkspaceBackings& backings = root.backings();
        storage = {.draftsFilePath = backings.draftsFilePath,
                   .publishedDraftsFilePath = backings.publishedDraftsFilePath,
                   .draftImagesDirectoryPath = backings.draftImagesDirectoryPath,
                   .publishedDraftImagesFolder = backings.publishedDraftImagesFolder};
        imageFolder = backings.imageFolder;
        std::map<Uuid, int> groupNumbers;
        for (const ImageRow& row : root.photoLibrary()->rows())
            groupNumbers.emplace(row.id, static_cast<int>(groupNumbers.size()) + 1);
        int photos = 0;
        for (const Uuid& rowID : rowIDs) {
            std::optional<Row> row = rowToSave(rowID, defaults, runLegacyShipping);
            if (!row) continue;
            row->groupNumber = groupNumbers[rowID];
            photos += static_cast<int>(row->images.size());
            rows.push_back(std::move(*row));
        }
        if (rows.empty()) return false;
        // Saved again: what an earlier save said of the rows is no longer so.
        std::set<Uuid> taken;
        for (const Row& row : rows) taken.insert(row.rowID);
        drafts.forgetUnsavedRowReasons(taken);
        write = root.sellerWorkspaceWrites().begin({.drafts = static_cast<int>(rows.size()), .photos = photos},
                                                   context.closing());
        return true;
    });
}

/// On the UI thread: the row as its draft will hold it, if its run succeeded.
/// The run setup's legacy shipping details stand in for the row's where the
/// draft keeps such details and the row was given none.
std::optional<DraftStore::RowsAsDraftsSaveRun::Row> DraftStore::RowsAsDraftsSaveRun::rowToSave(
    const Uuid& rowID, const DraftSnapshotRules::RunDraftDefaults& defaults,
    const std::optional<TradingShippingDetailsSnapshot>& runLegacyShipping) const
{
    std::optional<SavableRunRow> savable = drafts.savableRunRow(rowID, snapshotsByRowID, defaults);
    if (!savable) return std::nullopt;
    ListingEditorSnapshot& snapshot = savable->snapshot;
    std::optional<TradingShippingDetailsSnapshot> legacyShipping;
    if (DraftSnapshotRules::draftKeepsLegacyShippingDetails(snapshot, defaults.accountData)) {
        const auto given = legacyShippingDetailsByRowID.find(rowID);
        if (given != legacyShippingDetailsByRowID.end())
            legacyShipping = given->second.normalizedLegacyShippingDetails();
        if (!legacyShipping) legacyShipping = runLegacyShipping;
    }
    return Row{.rowID = rowID,
               .images = savable->row->images,
               .result = *savable->result,
               .snapshot = std::move(snapshot),
               .legacyShippingDetails = std::move(legacyShipping)};
}

/// On the worker: every row's photo copies; a row that fails is a failure
/// line. False when the save was cancelled meanwhile (by the seller while a
/// workspace change waits for it, or by the quit): every copy is gone again,
/// and no draft is made.
bool DraftStore::RowsAsDraftsSaveRun::copyPhotos()
{
    const auto removeEveryCopy = [this] {
        for (const BuiltRow& entry : built) {
            DraftStorageCoordinator::deleteStoredImages(storedDraftPhotoNames(entry.images),
                                                        storage.draftImagesDirectoryPath);
        }
        built.clear();
    };
    for (const Row& row : rows) {
        try {
            built.push_back({row, copyRowPhotos(row.images)});
        } catch (const CancellationError&) {
            removeEveryCopy();
            return false;
        } catch (const std::exception& error) {
            failures.push_back({.rowID = row.rowID, .groupNumber = row.groupNumber, .reason = error.what()});
        }
    }
    // A Cancel that came while the last photo copied still stops the save:
    // until the copies count as done, nothing of it is saved.
    if (write->cancellation().isCancelled()) {
        removeEveryCopy();
        return false;
    }
    return true;
}

/// On the worker: a row's photos copied from the photo library into the draft
/// photo folder, in order. A photo whose stored name is not a plain file name,
/// or whose file, links resolved, is no regular file of the folder, counts as
/// missing. A failure, or the save cancelled, removes the row's copies at
/// once: no copy stays that no draft names.
std::vector<SavedDraftImage> DraftStore::RowsAsDraftsSaveRun::copyRowPhotos(const std::vector<ImportedImage>& images)
{
    const fs::path& folder = storage.draftImagesDirectoryPath;
    const CancellationToken& cancellation = write->cancellation();
    const RowPhotoCopier& copier = drafts.rowPhotoCopier_;
    std::vector<SavedDraftImage> copies;
    copies.reserve(images.size());
    try {
        for (const ImportedImage& image : images) {
            cancellation.throwIfCancelled();
            const std::optional<fs::path> source = readableStoredImageFile(imageFolder, image.storedFilename);
            if (!source) {
                throw DraftStorageError(DraftStorageError::Code::missingRowSourceImage,
                                        "Missing source image " + image.originalFilename + ".");
            }
            std::string storedName = copier ? copier(*source, folder, cancellation, image.originalFilename)
                                            : DraftStorageCoordinator::copyStoredImageFile(*source, folder,
                                                                                           image.originalFilename);
            copies.emplace_back(Uuid::random(), image.originalFilename, std::move(storedName), image.rotationDegrees);
            write->photoCopied();
        }
    } catch (...) {
        DraftStorageCoordinator::deleteStoredImages(storedDraftPhotoNames(copies), folder);
        throw;
    }
    return copies;
}

/// On the worker, once every copy is made: the last step is handed to the UI
/// thread, where a workspace change may run it before the job's own blocking
/// hop does, so that the drafts join the list of the workspace their photos
/// were copied into. Their rows then leave as soon as the write lands, before
/// the rows of another workspace are shown; so they do when a change comes
/// after the last step, until the caller has taken them away
/// (letSavedRowsLeaveBeforeWorkspaceChange).
void DraftStore::RowsAsDraftsSaveRun::addDraftsOnceCopied()
{
    write->copied([this] { addDrafts(); });
    context.onUiThread([this] {
        finishedByThisJob = true;
        write->finishIfNeeded();
    });
}

/// On the UI thread, once, by whichever of the job's hop and a workspace
/// change comes first. None saved leaves `saved` empty. The save lands only
/// once its record is written (queueWrite): until then a workspace change
/// waits for it as for its copies.
void DraftStore::RowsAsDraftsSaveRun::addDrafts()
{
    if (built.empty()) {
        write->landed({}, failures);
        drafts.noteUnsavedRows(failures);
        // A workspace change that waited for the save tells its failure where
        // the seller started the change, with where its rows are now.
        if (!failures.empty() && !write->watched()) drafts.tellDraftSaveFailure(write->id(), 0, failures, {});
        return;
    }
    write->recordQueued();
    SavedList list;
    putDraftsInFront(list);
    queueWrite(list);
    saved = std::move(list);
}

/// On the UI thread: newest first, as the list is kept.
void DraftStore::RowsAsDraftsSaveRun::putDraftsInFront(SavedList& list)
{
    std::vector<SavedListingDraft> withNew;
    for (BuiltRow& entry : built) {
        SavedListingDraft draft(Uuid::random(), entry.row.rowID, entry.row.result.runTypeName, root.now(), std::nullopt,
                                entry.row.result.identifiedItem, entry.row.snapshot.listPrice, entry.row.snapshot,
                                entry.images, entry.row.legacyShippingDetails, {}, entry.row.result);
        // A new draft has not been saved from the editor yet.
        draft.lastSavedAt.reset();
        for (const SavedDraftImage& image : entry.images) list.copiedFilenames.push_back(image.storedFilename);
        list.newDraftIDs.insert(draft.id);
        list.draftIDByRowID[entry.row.rowID] = draft.id;
        list.savedRowIDs.push_back(entry.row.rowID);
        withNew.push_back(std::move(draft));
    }
    const std::vector<SavedListingDraft>& existing = drafts.savedDrafts();
    withNew.insert(withNew.end(), existing.begin(), existing.end());
    std::stable_sort(withNew.begin(), withNew.end(),
                     [](const SavedListingDraft& a, const SavedListingDraft& b) { return a.createdAt > b.createdAt; });
    drafts.setSavedDrafts(std::move(withNew));
}

/// On the UI thread: queued behind every earlier change of the saved drafts,
/// so the file never goes back to an older list. The save is told as it lands
/// or fails, on the UI thread, while the workspace it was made in is still the
/// one bound (a workspace change waits for the record): each failed row by
/// the number its queue gives it once the saved rows have left; and by the
/// wait of a workspace change that saw it under way rather than here, where
/// the change was asked.
void DraftStore::RowsAsDraftsSaveRun::queueWrite(SavedList& list)
{
    std::vector<DraftSaveFailedRow> rowsInOrder;
    for (const Row& row : rows) rowsInOrder.push_back({.rowID = row.rowID, .groupNumber = row.groupNumber});
    const auto outcome = std::make_shared<std::promise<std::optional<std::string>>>();
    list.written = outcome->get_future();
    list.rowsLeave = std::make_shared<SavedRowsLeave>(
        SavedRowsLeave{.drafts = drafts, .draftIDByRowID = list.draftIDByRowID, .withTheWrite = !finishedByThisJob});
    drafts.savedRowsAwaitingLeave_.push_back(list.rowsLeave);
    // The callbacks hold what they tell of, not the job's frame: a store
    // that closes may end the job before the write does.
    drafts.files_.saveSavedDraftsToDisk(
        {.undo =
             [&store = drafts, ids = list.newDraftIDs] {
                 std::vector<SavedListingDraft> restored = store.savedDrafts();
                 std::erase_if(restored, [&](const SavedListingDraft& draft) { return ids.contains(draft.id); });
                 store.setSavedDrafts(std::move(restored));
             },
         .afterWrite =
             [&store = drafts, outcome, rowsLeave = list.rowsLeave, write = write, photoFailures = failures,
              saved = std::set<Uuid>(list.savedRowIDs.begin(), list.savedRowIDs.end())] {
                 write->landed(saved, photoFailures);
                 store.forgetUnsavedRowReasons(saved);
                 store.noteUnsavedRows(photoFailures);
                 // Numbered as the rows saved are counted gone; told in the
                 // save's own place, which no other outcome clears: a save
                 // that lands clean has told nothing to clear.
                 if (!photoFailures.empty() && !write->watched())
                     store.tellDraftSaveFailure(write->id(), saved.size(), photoFailures, saved);
                 rowsLeave->writeLanded();
                 outcome->set_value(std::nullopt);
             },
         .afterFailure = {},
         // The copies go before any workspace change that waits for this
         // write goes on; the change tells the failure, every row of it.
         .afterFailureWithReason =
             [&store = drafts, rowsLeave = list.rowsLeave, outcome, write = write, copied = list.copiedFilenames,
              folder = storage.draftImagesDirectoryPath, rowsInOrder = std::move(rowsInOrder),
              photoFailures = failures](const std::string& error, const std::string& reason) {
                 std::erase(store.savedRowsAwaitingLeave_, rowsLeave);
                 DraftStorageCoordinator::deleteStoredImages(copied, folder);
                 std::vector<DraftSaveFailedRow> failed = draftRecordFailures(rowsInOrder, photoFailures, reason);
                 store.noteUnsavedRows(failed);
                 if (!write->watched()) store.tellDraftSaveFailure(write->id(), 0, failed, {});
                 write->landed({}, std::move(failed));
                 outcome->set_value(error);
             }});
}

/// On the worker: waits for the file, which the jobs' writer thread writes:
/// however many saves wait so, on every worker, none waits for a free one.
/// A failed write has already taken the new drafts out of the list, and their
/// photo copies, and told its failure.
bool DraftStore::RowsAsDraftsSaveRun::waitForFile() { return !saved->written.get().has_value(); }

void DraftStore::removeRowsAfterDraftSave(const std::vector<Uuid>& rowIDs)
{
    if (root_.runs()->isRunningRows()) return;
    const std::set<Uuid> requested(rowIDs.begin(), rowIDs.end());
    if (requested.empty()) return;
    // The caller takes the saved rows away: a workspace change has nothing left to do for them.
    std::erase_if(savedRowsAwaitingLeave_, [&](const std::shared_ptr<SavedRowsLeave>& leave) {
        return std::all_of(leave->draftIDByRowID.begin(), leave->draftIDByRowID.end(),
                           [&](const auto& saved) { return requested.contains(saved.first); });
    });

    std::vector<ImageRow> kept;
    std::set<Uuid> removedRowIDs;
    std::set<Uuid> removedImageIDs;
    std::vector<std::string> removedFilenames;
    for (const ImageRow& row : root_.photoLibrary()->rows()) {
        if (!requested.contains(row.id)) {
            kept.push_back(row);
            continue;
        }
        removedRowIDs.insert(row.id);
        for (const ImportedImage& image : row.images) {
            removedImageIDs.insert(image.id);
            removedFilenames.push_back(image.storedFilename);
        }
    }
    if (removedRowIDs.empty()) return;

    root_.photoLibrary()->setRows(std::move(kept));
    auto notes = root_.photoLibrary()->rowNotesByRowID();
    auto results = root_.photoLibrary()->rowRunResultsByRowID();
    auto statuses = root_.photoLibrary()->rowQueueStatusByRowID();
    auto rowSelections = root_.photoLibrary()->selectedRowImageIDsByRow();
    for (const Uuid& id : removedRowIDs) {
        notes.erase(id);
        results.erase(id);
        statuses.erase(id);
        rowSelections.erase(id);
    }
    root_.photoLibrary()->setRowNotesByRowID(std::move(notes));
    root_.photoLibrary()->setRowRunResultsByRowID(std::move(results));
    root_.photoLibrary()->setRowQueueStatusByRowID(std::move(statuses));
    root_.photoLibrary()->setSelectedRowImageIDsByRow(std::move(rowSelections));

    auto selected = root_.photoLibrary()->selectedImageIDs();
    for (const Uuid& id : removedImageIDs) selected.erase(id);
    root_.photoLibrary()->setSelectedImageIDs(std::move(selected));
    root_.photoLibrary()->clearSelectionsAcrossRows(removedImageIDs);

    // The drafts hold their own copies; a name that is not a plain file name is never deleted.
    DraftStorageCoordinator::deleteStoredImages(removedFilenames, root_.backings().imageFolder);
    // The rows leave; what their saves told stays the saves' own to clear.
    forgetUnsavedRowReasons(removedRowIDs);
}

void DraftStore::letSavedRowsLeaveBeforeWorkspaceChange()
{
    for (const std::shared_ptr<SavedRowsLeave>& leave : std::exchange(savedRowsAwaitingLeave_, {}))
        leave->workspaceChanges();
}

std::set<Uuid> DraftStore::savedRowsStillToLeave() const
{
    std::set<Uuid> rowIDs;
    for (const std::shared_ptr<SavedRowsLeave>& leave : savedRowsAwaitingLeave_) {
        for (const auto& [rowID, draftID] : leave->draftIDByRowID) {
            if (savedDraftWithID(draftID)) rowIDs.insert(rowID);
        }
    }
    return rowIDs;
}

std::vector<DraftSaveFailedRow> DraftStore::numberedDraftSaveFailures(std::vector<DraftSaveFailedRow> failed,
                                                                      const std::set<Uuid>& leaving) const
{
    std::set<Uuid> gone = savedRowsStillToLeave();
    gone.insert(leaving.begin(), leaving.end());
    const PhotoLibraryStore& library = *root_.photoLibrary();
    const RunPresetID shownPreset = root_.runs()->activeRunConfiguration().presetID;
    // By queue, then by number there; rows no queue holds last, by the number they were last given.
    std::vector<std::pair<int, DraftSaveFailedRow>> placed;
    for (DraftSaveFailedRow& row : failed) {
        const auto queue = queueHolding(library, shownPreset, row.rowID);
        if (queue) {
            int number = 0;
            for (const ImageRow& queued : *queue->second) {
                if (!gone.contains(queued.id)) ++number;
                if (queued.id == row.rowID) break;
            }
            row.groupNumber = number;
        }
        placed.emplace_back(queue ? queue->first : std::numeric_limits<int>::max(), std::move(row));
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return std::pair(a.first, a.second.groupNumber) < std::pair(b.first, b.second.groupNumber);
    });
    std::vector<DraftSaveFailedRow> numbered;
    numbered.reserve(placed.size());
    for (auto& entry : placed) numbered.push_back(std::move(entry.second));
    return numbered;
}

std::string DraftStore::draftSaveFailureMessage(std::size_t savedDrafts, const std::vector<DraftSaveFailedRow>& failed,
                                                const std::set<Uuid>& leaving) const
{
    const std::string lines = draftSaveFailureLines(failed, leaving);
    if (savedDrafts == 0) return "Failed to save drafts:\n" + lines;
    return "Saved " + text::counted(savedDrafts, "draft", "drafts") + ", but some groups failed:\n" + lines;
}

void DraftStore::tellDraftSaveFailure(const Uuid& saveID, std::size_t savedDrafts,
                                      const std::vector<DraftSaveFailedRow>& failed, const std::set<Uuid>& leaving)
{
    // Under the title a wait gives the same outcome, wherever it is told.
    root_.setLastErrorMessage(
        {MessageSource::draftSave, saveID}, draftSaveFailureMessage(savedDrafts, failed, leaving),
        {.title = savedDrafts > 0 ? DraftSaveWaitRules::partlyFailedTitle : DraftSaveWaitRules::failedTitle,
         .partly = savedDrafts > 0});
}

bool DraftStore::tellEndedDraftSave(const SellerWorkspaceWrites::Outcome& save)
{
    if (save.state != SellerWorkspaceWrites::Outcome::State::landed || save.failures.empty()) return false;
    tellDraftSaveFailure(save.id, static_cast<std::size_t>(save.drafts), save.failures, save.savedRowIDs);
    return true;
}

void DraftStore::noteUnsavedRows(const std::vector<DraftSaveFailedRow>& failed)
{
    if (failed.empty()) return;
    for (const DraftSaveFailedRow& row : failed) unsavedRowReasons_[row.rowID] = row.reason;
    emit unsavedRowReasonsChanged();
}

void DraftStore::forgetUnsavedRowReasons(const std::set<Uuid>& rowIDs)
{
    bool changed = false;
    for (const Uuid& rowID : rowIDs) changed |= unsavedRowReasons_.erase(rowID) > 0;
    if (changed) emit unsavedRowReasonsChanged();
}

std::optional<std::string> DraftStore::unsavedRowReason(const Uuid& rowID) const
{
    const auto found = unsavedRowReasons_.find(rowID);
    if (found == unsavedRowReasons_.end()) return std::nullopt;
    return found->second;
}

std::string DraftStore::draftSaveFailureLines(const std::vector<DraftSaveFailedRow>& failed,
                                              const std::set<Uuid>& leaving) const
{
    std::string joined;
    for (const DraftSaveFailedRow& row : numberedDraftSaveFailures(failed, leaving)) {
        if (!joined.empty()) joined += "\n";
        joined += PhotoIntakeRules::groupNumberTag(row.groupNumber) + ": " + row.reason;
    }
    return joined;
}

} // namespace quendral
