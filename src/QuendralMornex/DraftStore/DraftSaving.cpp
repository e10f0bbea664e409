// Saving run rows as saved drafts, and the guardrails the draft save workflow
// asks first: exact duplicates of a saved draft and title clashes. Both use
// the same defaulted snapshots, so the guardrails check what saving stores.

#include <algorithm>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftStore/DraftStoreRoot.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/StoreShared/AppStoreLocations.h"
#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"
#include "QuendralWorkflowCore/DraftFields/DraftRunDefaultsRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"

namespace quendral {

namespace fs = std::filesystem;

namespace {

/// One run row about to become a draft, gathered on the UI thread.
struct DraftSavingRow {
    Uuid rowID;
    std::vector<ImportedImage> images;
    RowRunResult result;
    ListingEditorSnapshot snapshot;
    std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails;
};

/// What a save works with, taken in one hop.
struct DraftSavingPlan {
    std::vector<DraftSavingRow> rows;
    DraftStorageCoordinator storage;
    fs::path imageDirectoryURL;
    /// Held from taking the folders until the drafts are in the list.
    std::shared_ptr<SellerWorkspaceWrites::Write> write;
};

/// A row built into a draft on the worker.
struct DraftSavingBuiltRow {
    DraftSavingRow row;
    std::vector<SavedDraftImage> images;
};

/// "Group 1A2B3C4D: <reason>": the row by the first group of its id.
std::string draftSavingFailureLine(const Uuid& rowID, const std::string& reason)
{
    return "Group " + rowID.uuidString().substr(0, 8) + ": " + reason;
}

std::string joinedDraftSavingLines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines) {
        if (!joined.empty()) joined += "\n";
        joined += line;
    }
    return joined;
}

/// The stored names of a row's photo copies.
std::vector<std::string> storedDraftPhotoNames(const std::vector<SavedDraftImage>& images)
{
    std::vector<std::string> names;
    names.reserve(images.size());
    for (const SavedDraftImage& image : images) names.push_back(image.storedFilename);
    return names;
}

/// Copies a row's photos from the photo library into the draft photo folder,
/// in order. A photo whose stored name is not a plain file name, or whose
/// file, links resolved, is no regular file of the folder, counts as missing.
/// A failure, or the save cancelled, removes the row's copies at once: no
/// copy stays that no draft names.
std::vector<SavedDraftImage> copyRowPhotosIntoDraftStorage(const std::vector<ImportedImage>& images,
                                                           const DraftSavingPlan& plan,
                                                           const DraftStore::RowPhotoCopier& copier)
{
    const fs::path& folder = plan.storage.draftImagesDirectoryURL;
    const CancellationToken& cancellation = plan.write->cancellation();
    std::vector<SavedDraftImage> copies;
    copies.reserve(images.size());
    try {
        for (const ImportedImage& image : images) {
            cancellation.throwIfCancelled();
            const std::optional<fs::path> source = readableStoredImageFile(plan.imageDirectoryURL,
                                                                           image.storedFilename);
            if (!source) {
                throw DraftStorageError(DraftStorageError::Code::missingRowSourceImage,
                                        "Missing source image " + image.originalFilename + ".");
            }
            std::string storedName = copier ? copier(*source, folder, cancellation)
                                            : DraftStorageCoordinator::copyStoredImageFile(*source, folder);
            copies.emplace_back(Uuid::random(), image.originalFilename, std::move(storedName), image.rotationDegrees);
            plan.write->photoCopied();
        }
    } catch (...) {
        DraftStorageCoordinator::deleteStoredImages(storedDraftPhotoNames(copies), folder);
        throw;
    }
    return copies;
}

/// When a save's rows leave the run workspace: by the caller once the save
/// returns, or with the write when the seller workspace changes first (the
/// rows of the workspace left behind are out of the caller's reach then). On
/// the UI thread; a failed write keeps the rows.
struct DraftSavingRowsLeave {
    DraftStore& drafts;
    std::vector<Uuid> rowIDs;
    bool withTheWrite = false;
    bool written = false;

    void writeLanded()
    {
        written = true;
        if (withTheWrite) drafts.removeRowsAfterDraftSave(rowIDs);
    }
    void workspaceChanges()
    {
        if (written) drafts.removeRowsAfterDraftSave(rowIDs);
        withTheWrite = true;
    }
};

/// What the photo copies of a save made: the rows built and the failure lines
/// of the others.
struct DraftSavingCopies {
    std::vector<DraftSavingBuiltRow> built;
    std::vector<std::string> failures;
};

/// Copies every row's photos; a row that fails is a failure line. None when
/// the save was cancelled meanwhile, whose copies are all gone again.
std::optional<DraftSavingCopies> copyDraftSavingPhotos(const DraftSavingPlan& plan,
                                                       const DraftStore::RowPhotoCopier& copier)
{
    DraftSavingCopies copies;
    for (const DraftSavingRow& row : plan.rows) {
        try {
            copies.built.push_back({row, copyRowPhotosIntoDraftStorage(row.images, plan, copier)});
        } catch (const CancellationError&) {
            for (const DraftSavingBuiltRow& entry : copies.built) {
                DraftStorageCoordinator::deleteStoredImages(storedDraftPhotoNames(entry.images),
                                                            plan.storage.draftImagesDirectoryURL);
            }
            return std::nullopt;
        } catch (const std::exception& error) {
            copies.failures.push_back(draftSavingFailureLine(row.rowID, error.what()));
        }
    }
    return copies;
}

} // namespace

// --- Run draft defaults -------------------------------------------------------------------

DraftSnapshotRules::RunDraftDefaults DraftStore::activeRunDraftDefaults() const
{
    const EbayEnvironment environment = root_.profile().effectiveEbayEnvironment();
    return {.accountData = root_.cachedEbayAccountData(environment),
            .marketplace = root_.activeSellerMarketplace(environment),
            .defaultDraftFieldValuesByFieldName =
                root_.normalizedRunSessionConfiguration(root_.runs()->activeRunConfiguration())
                    .defaultDraftFieldValuesByFieldName};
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
    const std::vector<std::string> rowDigests = digests.digests(root_.backings().imageDirectoryURL, rowPhotoNames);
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
    const std::vector<std::string> draftDigests = digests.digests(root_.backings().draftImagesDirectoryURL,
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

std::vector<Uuid> DraftStore::saveRowsAsDrafts(
    const AsyncJobs::Context& context, const std::vector<Uuid>& rowIDs,
    const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID,
    const std::map<Uuid, TradingShippingDetailsSnapshot>& legacyShippingDetailsByRowID)
{
    const std::vector<Uuid> ids = DraftSnapshotRules::orderedUniqueDraftSaveRowIDs(rowIDs);
    if (ids.empty()) return {};

    // 1. On the UI thread: the rows, their defaulted snapshots and where files go.
    const std::optional<DraftSavingPlan> plan = context.onUiThread([&]() -> std::optional<DraftSavingPlan> {
        if (root_.runs()->isRunningRows()) return std::nullopt;
        const DraftSnapshotRules::RunDraftDefaults defaults = activeRunDraftDefaults();
        const std::optional<TradingShippingDetailsSnapshot> runLegacyShipping =
            root_.normalizedRunSessionConfiguration(root_.runs()->activeRunConfiguration())
                .defaultLegacyShippingDetails;
        DraftSavingPlan gathered{
            .rows = {},
            .storage = {.draftsFileURL = root_.backings().draftsFileURL,
                        .publishedDraftsFileURL = root_.backings().publishedDraftsFileURL,
                        .draftImagesDirectoryURL = root_.backings().draftImagesDirectoryURL,
                        .publishedDraftImagesDirectoryURL = root_.backings().publishedDraftImagesDirectoryURL},
            .imageDirectoryURL = root_.backings().imageDirectoryURL,
            .write = nullptr};
        int photos = 0;
        for (const Uuid& rowID : ids) {
            std::optional<SavableRunRow> savable = savableRunRow(rowID, snapshotsByRowID, defaults);
            if (!savable) continue;
            ListingEditorSnapshot& snapshot = savable->snapshot;
            std::optional<TradingShippingDetailsSnapshot> legacyShipping;
            if (DraftSnapshotRules::draftKeepsLegacyShippingDetails(snapshot, defaults.accountData)) {
                const auto given = legacyShippingDetailsByRowID.find(rowID);
                if (given != legacyShippingDetailsByRowID.end()) {
                    legacyShipping = given->second.normalizedLegacyShippingDetails();
                }
                if (!legacyShipping) legacyShipping = runLegacyShipping;
            }
            photos += static_cast<int>(savable->row->images.size());
            gathered.rows.push_back(
                {rowID, savable->row->images, *savable->result, std::move(snapshot), std::move(legacyShipping)});
        }
        if (!gathered.rows.empty()) {
            gathered.write = root_.sellerWorkspaceWrites().begin(
                {.drafts = static_cast<int>(gathered.rows.size()), .photos = photos}, context.closing());
        }
        return gathered;
    });
    if (!plan || plan->rows.empty()) return {};

    // 2. On the worker: the photo copies. A save cancelled meanwhile (by the
    // seller while a workspace change waits for it, or by the quit) leaves
    // none of them, and no draft.
    std::optional<DraftSavingCopies> copies = copyDraftSavingPhotos(*plan, rowPhotoCopier_);
    if (!copies) {
        context.onUiThread([&] { root_.setLastErrorMessage(std::string(DraftSaveWaitRules::canceledSaveMessage)); });
        return {};
    }
    std::vector<DraftSavingBuiltRow>& built = copies->built;
    const std::vector<std::string>& failures = copies->failures;

    // 3. On the UI thread: the new drafts at the front, newest first, and the
    // write queued behind every earlier change of the saved drafts, so the file
    // never goes back to an older list. A workspace change may run this step
    // before the job's own hop does, so that the drafts join the list of the
    // workspace their photos were copied into; their rows then leave as soon
    // as the write lands, before the rows of another workspace are shown. So
    // they do when a change comes after this step but before the save returns.
    struct SavedList {
        std::set<Uuid> newDraftIDs;
        std::vector<std::string> copiedFilenames;
        std::vector<Uuid> savedRowIDs;
        std::shared_ptr<DraftSavingRowsLeave> rowsLeave;
        /// An unreadable drafts file is set aside before this write; the write reports it.
        bool setsAsideUnreadableFile = false;
        /// Empty once the file holds the drafts; the write's error otherwise.
        std::future<std::optional<std::string>> written;
    };
    bool finishedByThisJob = false;
    std::optional<SavedList> saved;
    const auto addDrafts = [&]() -> std::optional<SavedList> {
        if (built.empty()) {
            if (!failures.empty())
                root_.setLastErrorMessage("Failed to save drafts:\n" + joinedDraftSavingLines(failures));
            return std::nullopt;
        }
        SavedList list;
        std::vector<SavedListingDraft> drafts;
        for (DraftSavingBuiltRow& entry : built) {
            SavedListingDraft draft(Uuid::random(), entry.row.rowID, entry.row.result.runTypeName, root_.now(),
                                    std::nullopt, entry.row.result.identifiedItem, entry.row.snapshot.listPrice,
                                    entry.row.snapshot, entry.images, entry.row.legacyShippingDetails, {},
                                    entry.row.result);
            // A new draft has not been saved from the editor yet.
            draft.lastSavedAt.reset();
            for (const SavedDraftImage& image : entry.images) list.copiedFilenames.push_back(image.storedFilename);
            list.newDraftIDs.insert(draft.id);
            list.savedRowIDs.push_back(entry.row.rowID);
            drafts.push_back(std::move(draft));
        }
        const std::vector<SavedListingDraft>& existing = savedDrafts();
        drafts.insert(drafts.end(), existing.begin(), existing.end());
        std::stable_sort(drafts.begin(), drafts.end(), [](const SavedListingDraft& a, const SavedListingDraft& b) {
            return a.createdAt > b.createdAt;
        });
        setSavedDrafts(std::move(drafts));

        const auto outcome = std::make_shared<std::promise<std::optional<std::string>>>();
        list.written = outcome->get_future();
        list.setsAsideUnreadableFile = unreadableSavedDraftsReason().has_value();
        list.rowsLeave = std::make_shared<DraftSavingRowsLeave>(
            DraftSavingRowsLeave{.drafts = *this, .rowIDs = list.savedRowIDs, .withTheWrite = !finishedByThisJob});
        files_.saveSavedDraftsToDisk(
            {.undo =
                 [this, ids = list.newDraftIDs] {
                     std::vector<SavedListingDraft> restored = savedDrafts();
                     std::erase_if(restored, [&](const SavedListingDraft& draft) { return ids.contains(draft.id); });
                     setSavedDrafts(std::move(restored));
                 },
             .afterWrite =
                 [outcome, rowsLeave = list.rowsLeave] {
                     rowsLeave->writeLanded();
                     outcome->set_value(std::nullopt);
                 },
             // The copies go before any workspace change that waits for this write goes on.
             .afterFailure =
                 [outcome, copied = list.copiedFilenames, folder = plan->storage.draftImagesDirectoryURL](
                     const std::string& error) {
                     DraftStorageCoordinator::deleteStoredImages(copied, folder);
                     outcome->set_value(error);
                 }});
        return list;
    };
    plan->write->copied([&] { saved = addDrafts(); });
    context.onUiThread([&] {
        finishedByThisJob = true;
        plan->write->finishIfNeeded();
        if (saved) plan->write->beforeWorkspaceChange([rowsLeave = saved->rowsLeave] { rowsLeave->workspaceChanges(); });
    });
    if (!saved) return {};

    // 4. On the worker: wait for the file. A failed write has already taken the
    // new drafts out of the list, and their photo copies.
    if (const std::optional<std::string> writeFailure = saved->written.get()) {
        context.onUiThread([&] { root_.setLastErrorMessage("Failed to persist drafts: " + *writeFailure); });
        return {};
    }

    context.onUiThread([&] {
        if (failures.empty()) {
            // The write's report of the damaged file it kept aside is the seller's to read.
            if (!saved->setsAsideUnreadableFile) root_.setLastErrorMessage(std::nullopt);
        } else {
            root_.setLastErrorMessage("Saved " + std::to_string(saved->savedRowIDs.size()) +
                                      " draft(s), but some groups failed:\n" + joinedDraftSavingLines(failures));
        }
    });
    return saved->savedRowIDs;
}

void DraftStore::removeRowsAfterDraftSave(const std::vector<Uuid>& rowIDs)
{
    if (root_.runs()->isRunningRows()) return;
    const std::set<Uuid> requested(rowIDs.begin(), rowIDs.end());
    if (requested.empty()) return;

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
    DraftStorageCoordinator::deleteStoredImages(removedFilenames, root_.backings().imageDirectoryURL);
    root_.setLastErrorMessage(std::nullopt);
}

} // namespace quendral
