// Saving run rows as saved drafts, and the guardrails the draft save workflow
// asks first: exact duplicates of a saved draft and title clashes. Both use
// the same defaulted snapshots, so the guardrails check what saving stores.

#include <algorithm>
#include <exception>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftFields/DraftRunDefaultsRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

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

/// Copies a row's photos from the photo library into the draft photo folder,
/// in order. A photo whose stored name is not a plain file name, or whose
/// file, links resolved, is no regular file of the folder, counts as missing;
/// copies made before a failure stay.
std::vector<SavedDraftImage> copyRowPhotosIntoDraftStorage(const std::vector<ImportedImage>& images,
                                                           const fs::path& imageDirectoryURL,
                                                           const fs::path& draftImagesDirectoryURL)
{
    std::vector<SavedDraftImage> copies;
    copies.reserve(images.size());
    for (const ImportedImage& image : images) {
        const std::optional<fs::path> source = readableStoredImageFile(imageDirectoryURL, image.storedFilename);
        if (!source) {
            throw DraftStorageError(DraftStorageError::Code::missingRowSourceImage,
                                    "Missing source image " + image.originalFilename + ".");
        }
        std::string storedName = DraftStorageCoordinator::copyStoredImageFile(*source, draftImagesDirectoryURL);
        copies.emplace_back(Uuid::random(), image.originalFilename, std::move(storedName), image.rotationDegrees);
    }
    return copies;
}

} // namespace

// --- Run draft defaults -------------------------------------------------------------------

DraftSnapshotRules::RunDraftDefaults AppStore::activeRunDraftDefaults() const
{
    const EbayEnvironment environment = profile_.effectiveEbayEnvironment();
    return {.accountData = cachedEbayAccountData(environment),
            .marketplace = activeSellerMarketplace(environment),
            .defaultDraftFieldValuesByFieldName =
                normalizedRunSessionConfiguration(runs_->activeRunConfiguration()).defaultDraftFieldValuesByFieldName};
}

ListingEditorSnapshot AppStore::applyingActiveRunDraftDefaults(const ListingEditorSnapshot& snapshot) const
{
    return DraftSnapshotRules::applyingActiveRunDraftDefaults(snapshot, activeRunDraftDefaults());
}

ListingEditorSnapshot AppStore::fallbackListingEditorSnapshot(const RowRunResult& result) const
{
    return DraftSnapshotRules::fallbackListingEditorSnapshot(
        result, cachedEbayAccountData(profile_.effectiveEbayEnvironment()));
}

std::optional<AppStore::SavableRunRow> AppStore::savableRunRow(
    const Uuid& rowID, const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID,
    const DraftSnapshotRules::RunDraftDefaults& defaults) const
{
    const ImageRow* row = photoLibrary_->rowWithID(rowID);
    const auto& results = photoLibrary_->rowRunResultsByRowID();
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

DraftSaveGuardrailReport AppStore::analyzeDraftSaveGuardrails(
    const std::vector<Uuid>& rowIDs, const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID) const
{
    const std::vector<Uuid> ids = DraftSnapshotRules::uniqueIDs(rowIDs);
    if (ids.empty()) return {};

    DraftPhotoDigestCache& digests = *drafts_->photoDigests();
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
    const std::vector<std::string> rowDigests = digests.digests(backings_.imageDirectoryURL, rowPhotoNames);
    std::vector<DraftSaveGuardrails::Entry> rows;
    rows.reserve(candidates.size());
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        const RowCandidate& candidate = candidates[index];
        rows.push_back(DraftSaveGuardrails::makeEntry(candidate.id, candidate.snapshot,
                                                      candidate.result->identifiedItem, rowDigests[index]));
    }

    const std::vector<SavedListingDraft>& savedDrafts = drafts_->savedDrafts();
    std::vector<std::string_view> draftPhotoNames;
    draftPhotoNames.reserve(savedDrafts.size());
    for (const SavedListingDraft& draft : savedDrafts) draftPhotoNames.push_back(firstPhotoName(draft.images));
    const std::vector<std::string> draftDigests = digests.digests(backings_.draftImagesDirectoryURL, draftPhotoNames);
    DraftSaveGuardrailEntryCache& entries = *drafts_->guardrailEntries();
    std::vector<DraftSaveGuardrails::Entry> drafts;
    drafts.reserve(savedDrafts.size());
    for (std::size_t index = 0; index < savedDrafts.size(); ++index) {
        drafts.push_back(entries.entry(savedDrafts[index], draftDigests[index]));
    }
    // Drafts deleted since the last analysis need no entry any more.
    if (entries.size() > drafts.size()) entries.retainOnly(drafts_->savedDraftIndexByID());
    return DraftSaveGuardrails::makeReport(rows, drafts);
}

std::string AppStore::uniqueDraftCopyTitle(const std::string& baseTitle,
                                           const std::vector<std::string>& reservedTitles) const
{
    std::set<std::string> used;
    for (const SavedListingDraft& draft : drafts_->savedDrafts()) {
        used.insert(DraftSnapshotRules::normalizedDraftGuardrailTitle(DraftSnapshotRules::displayTitleForDraft(draft)));
    }
    return DraftSnapshotRules::uniqueDraftCopyTitle(baseTitle, reservedTitles, used);
}

// --- Saving -------------------------------------------------------------------------------

std::vector<Uuid> AppStore::saveRowsAsDrafts(
    const AsyncJobs::Context& context, const std::vector<Uuid>& rowIDs,
    const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID,
    const std::map<Uuid, TradingShippingDetailsSnapshot>& legacyShippingDetailsByRowID)
{
    const std::vector<Uuid> ids = DraftSnapshotRules::orderedUniqueDraftSaveRowIDs(rowIDs);
    if (ids.empty()) return {};

    // 1. On the UI thread: the rows, their defaulted snapshots and where files go.
    const std::optional<DraftSavingPlan> plan = context.onUiThread([&]() -> std::optional<DraftSavingPlan> {
        if (runs_->isRunningRows()) return std::nullopt;
        const DraftSnapshotRules::RunDraftDefaults defaults = activeRunDraftDefaults();
        const std::optional<TradingShippingDetailsSnapshot> runLegacyShipping =
            normalizedRunSessionConfiguration(runs_->activeRunConfiguration()).defaultLegacyShippingDetails;
        DraftSavingPlan gathered{
            .rows = {},
            .storage = {.draftsFileURL = backings_.draftsFileURL,
                        .publishedDraftsFileURL = backings_.publishedDraftsFileURL,
                        .draftImagesDirectoryURL = backings_.draftImagesDirectoryURL,
                        .publishedDraftImagesDirectoryURL = backings_.publishedDraftImagesDirectoryURL},
            .imageDirectoryURL = backings_.imageDirectoryURL};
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
            gathered.rows.push_back(
                {rowID, savable->row->images, *savable->result, std::move(snapshot), std::move(legacyShipping)});
        }
        return gathered;
    });
    if (!plan || plan->rows.empty()) return {};

    // 2. On the worker: the photo copies.
    std::vector<DraftSavingBuiltRow> built;
    std::vector<std::string> failures;
    for (const DraftSavingRow& row : plan->rows) {
        try {
            built.push_back({row, copyRowPhotosIntoDraftStorage(row.images, plan->imageDirectoryURL,
                                                                plan->storage.draftImagesDirectoryURL)});
        } catch (const std::exception& error) {
            failures.push_back(draftSavingFailureLine(row.rowID, error.what()));
        }
    }

    // 3. On the UI thread: the new drafts at the front, newest first, and the
    // write queued behind every earlier change of the saved drafts, so the file
    // never goes back to an older list.
    struct SavedList {
        std::set<Uuid> newDraftIDs;
        std::vector<std::string> copiedFilenames;
        std::vector<Uuid> savedRowIDs;
        /// An unreadable drafts file is set aside before this write; the write reports it.
        bool setsAsideUnreadableFile = false;
        /// Empty once the file holds the drafts; the write's error otherwise.
        std::future<std::optional<std::string>> written;
    };
    std::optional<SavedList> saved = context.onUiThread([&]() -> std::optional<SavedList> {
        if (built.empty()) {
            if (!failures.empty()) setLastErrorMessage("Failed to save drafts:\n" + joinedDraftSavingLines(failures));
            return std::nullopt;
        }
        SavedList list;
        std::vector<SavedListingDraft> drafts;
        for (DraftSavingBuiltRow& entry : built) {
            SavedListingDraft draft(Uuid::random(), entry.row.rowID, entry.row.result.runTypeName, now(), std::nullopt,
                                    entry.row.result.identifiedItem, entry.row.snapshot.listPrice, entry.row.snapshot,
                                    entry.images, entry.row.legacyShippingDetails, {}, entry.row.result);
            // A new draft has not been saved from the editor yet.
            draft.lastSavedAt.reset();
            for (const SavedDraftImage& image : entry.images) list.copiedFilenames.push_back(image.storedFilename);
            list.newDraftIDs.insert(draft.id);
            list.savedRowIDs.push_back(entry.row.rowID);
            drafts.push_back(std::move(draft));
        }
        const std::vector<SavedListingDraft>& existing = drafts_->savedDrafts();
        drafts.insert(drafts.end(), existing.begin(), existing.end());
        std::stable_sort(drafts.begin(), drafts.end(), [](const SavedListingDraft& a, const SavedListingDraft& b) {
            return a.createdAt > b.createdAt;
        });
        drafts_->setSavedDrafts(std::move(drafts));

        const auto outcome = std::make_shared<std::promise<std::optional<std::string>>>();
        list.written = outcome->get_future();
        list.setsAsideUnreadableFile = drafts_->unreadableSavedDraftsReason().has_value();
        saveSavedDraftsToDisk(
            {.undo =
                 [this, ids = list.newDraftIDs] {
                     std::vector<SavedListingDraft> restored = drafts_->savedDrafts();
                     std::erase_if(restored, [&](const SavedListingDraft& draft) { return ids.contains(draft.id); });
                     drafts_->setSavedDrafts(std::move(restored));
                 },
             .afterWrite = [outcome] { outcome->set_value(std::nullopt); },
             .afterFailure = [outcome](const std::string& error) { outcome->set_value(error); }});
        return list;
    });
    if (!saved) return {};

    // 4. On the worker: wait for the file. A failed write has already taken the
    // new drafts out of the list; their photo copies go too.
    if (const std::optional<std::string> writeFailure = saved->written.get()) {
        DraftStorageCoordinator::deleteStoredImages(saved->copiedFilenames, plan->storage.draftImagesDirectoryURL);
        context.onUiThread([&] { setLastErrorMessage("Failed to persist drafts: " + *writeFailure); });
        return {};
    }

    context.onUiThread([&] {
        if (failures.empty()) {
            // The write's report of the damaged file it kept aside is the seller's to read.
            if (!saved->setsAsideUnreadableFile) setLastErrorMessage(std::nullopt);
        } else {
            setLastErrorMessage("Saved " + std::to_string(saved->savedRowIDs.size()) +
                                " draft(s), but some groups failed:\n" + joinedDraftSavingLines(failures));
        }
    });
    return saved->savedRowIDs;
}

void AppStore::removeRowsAfterDraftSave(const std::vector<Uuid>& rowIDs)
{
    if (runs_->isRunningRows()) return;
    const std::set<Uuid> requested(rowIDs.begin(), rowIDs.end());
    if (requested.empty()) return;

    std::vector<ImageRow> kept;
    std::set<Uuid> removedRowIDs;
    std::set<Uuid> removedImageIDs;
    std::vector<std::string> removedFilenames;
    for (const ImageRow& row : photoLibrary_->rows()) {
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

    photoLibrary_->setRows(std::move(kept));
    auto notes = photoLibrary_->rowNotesByRowID();
    auto results = photoLibrary_->rowRunResultsByRowID();
    auto statuses = photoLibrary_->rowQueueStatusByRowID();
    auto rowSelections = photoLibrary_->selectedRowImageIDsByRow();
    for (const Uuid& id : removedRowIDs) {
        notes.erase(id);
        results.erase(id);
        statuses.erase(id);
        rowSelections.erase(id);
    }
    photoLibrary_->setRowNotesByRowID(std::move(notes));
    photoLibrary_->setRowRunResultsByRowID(std::move(results));
    photoLibrary_->setRowQueueStatusByRowID(std::move(statuses));
    photoLibrary_->setSelectedRowImageIDsByRow(std::move(rowSelections));

    auto selected = photoLibrary_->selectedImageIDs();
    for (const Uuid& id : removedImageIDs) selected.erase(id);
    photoLibrary_->setSelectedImageIDs(std::move(selected));
    clearSelectionsAcrossRows(removedImageIDs);

    // The drafts hold their own copies; a name that is not a plain file name is never deleted.
    DraftStorageCoordinator::deleteStoredImages(removedFilenames, backings_.imageDirectoryURL);
    setLastErrorMessage(std::nullopt);
}

} // namespace quendral
