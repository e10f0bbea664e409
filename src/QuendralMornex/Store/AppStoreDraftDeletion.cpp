// Deleting saved drafts and published records, and copying published records
// back into saved drafts. The list changes first and the file follows; photo
// files go only once the file no longer names them, and a failed write takes
// the change back.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

namespace quendral {

// Removes drafts and published records from the lists in `drafts_`, and makes new saved drafts out
// of published records. Changes to saved drafts go to `saveSavedDraftsToDisk` as a set of
// callbacks, since that write can end after the method has returned; a failure runs the undo
// before `afterFailure`. Published records are written before the method returns, so their
// rollback sits in a plain catch. Outcomes reach the seller through `setLastErrorMessage`.
void AppStore::deleteSavedDrafts(const std::vector<Uuid>& draftIDs)
{
    const std::set<Uuid> ids(draftIDs.begin(), draftIDs.end());
    if (ids.empty()) return;
    // Each removed draft keeps its index, which lets the undo put it back in its place. The vector
    // is shared because the undo and `afterWrite` both need it after this method returns.
    auto removed = std::make_shared<std::vector<DraftStore::PlacedSavedDraft>>(drafts_->removeSavedDrafts(ids));
    if (removed->empty()) return;
    // The photo directory is copied now, so a later change of `backings_` cannot point the
    // deletion at another folder.
    saveSavedDraftsToDisk({
        .undo = [this, removed] { drafts_->insertSavedDrafts(*removed); },
        .afterWrite =
            [this, removed, directory = backings_.draftImagesDirectoryURL] {
                std::vector<std::string> names;
                for (const auto& [index, draft] : *removed) {
                    const std::set<std::string> referenced = DraftStorageCoordinator::referencedImageFilenames(draft);
                    names.insert(names.end(), referenced.begin(), referenced.end());
                }
                DraftStorageCoordinator::deleteStoredImages(names, directory);
                // Read when the write has succeeded, not when the drafts were removed: paths added
                // meanwhile survive, and the undo has no log paths to restore.
                auto uploadLogs = drafts_->latestDraftUploadLogPathByDraftID();
                bool uploadLogsChanged = false;
                // `|=` evaluates `erase` for each draft; a short-circuiting `||` would stop
                // erasing after the first hit.
                for (const auto& [index, draft] : *removed) uploadLogsChanged |= uploadLogs.erase(draft.id) > 0;
                if (uploadLogsChanged) drafts_->setLatestDraftUploadLogPathByDraftID(std::move(uploadLogs));
                // A damaged file set aside by the same write is announced after this callback, so
                // clearing here does not hide it.
                setLastErrorMessage(std::nullopt);
            },
        .afterFailure = [this](const std::string& error) { setLastErrorMessage("Failed to delete draft: " + error); },
    });
}

// Returns with the outcome settled: either the file is written and the photos are deleted, or the
// former list is back and the photos are untouched.
void AppStore::deletePublishedDrafts(const std::vector<Uuid>& recordIDs)
{
    const std::set<Uuid> ids(recordIDs.begin(), recordIDs.end());
    if (ids.empty()) return;
    std::vector<PublishedDraftRecord> kept;
    std::vector<std::string> photoNames;
    for (const auto& record : drafts_->publishedDrafts()) {
        if (!ids.contains(record.id)) {
            kept.push_back(record);
            continue;
        }
        for (const auto& image : record.images) photoNames.push_back(image.storedFilename);
    }
    // Equal sizes mean that no ID matched: with 5 records and 2 unknown IDs, 5 are kept and
    // nothing is written.
    if (kept.size() == drafts_->publishedDrafts().size()) return;

    // The save reads the list from `drafts_`, so the shortened list has to be set first; this copy
    // is what the catch restores.
    std::vector<PublishedDraftRecord> previous = drafts_->publishedDrafts();
    drafts_->setPublishedDrafts(std::move(kept));
    std::optional<std::string> notice;
    try {
        notice = savePublishedDraftsToDisk();
    } catch (...) {
        drafts_->setPublishedDrafts(std::move(previous));
        setLastErrorMessage("Failed to delete published listing: " + errorDescription(std::current_exception()));
        return;
    }
    DraftStorageCoordinator::deleteStoredImages(photoNames, backings_.publishedDraftImagesDirectoryURL);
    // Holds the message about an unreadable file that was set aside, or nothing, which clears the
    // previous error.
    setLastErrorMessage(notice);
}

// The IDs are returned before the write is known to have succeeded; a failed write takes these
// drafts out again. Records that are not found are skipped silently, those whose photos cannot be
// copied are reported.
std::vector<Uuid> AppStore::duplicatePublishedDraftsToSavedDrafts(const std::vector<Uuid>& recordIDs)
{
    const std::vector<Uuid> ids = DraftSnapshotRules::uniqueIDs(recordIDs);
    if (ids.empty()) return {};

    std::set<std::string> takenTitles;
    for (const auto& draft : drafts_->savedDrafts()) {
        takenTitles.insert(
            DraftSnapshotRules::normalizedDraftGuardrailTitle(DraftSnapshotRules::displayTitleForDraft(draft)));
    }
    std::vector<std::string> chosenTitles;
    std::set<std::string> chosenNormalizedTitles;
    std::vector<std::string> failureLines;
    std::vector<DraftStore::PlacedSavedDraft> newDrafts;
    std::vector<Uuid> newIDs;
    std::vector<std::string> copiedNames;

    for (const auto& id : ids) {
        const PublishedDraftRecord* record = drafts_->publishedDraftWithID(id);
        if (!record) continue;
        const std::string baseTitle = DraftSnapshotRules::displayTitleForPublishedDraft(*record);
        const std::string normalized = DraftSnapshotRules::normalizedDraftGuardrailTitle(baseTitle);
        // With no saved draft called "Lamp", the first of two records with that title keeps it;
        // the second finds it among the chosen titles and gets a copy title. A title that
        // normalizes to nothing gets one too.
        const bool baseIsFree = !normalized.empty() && !takenTitles.contains(normalized) &&
                                !chosenNormalizedTitles.contains(normalized);
        const std::string title = baseIsFree
                                      ? baseTitle
                                      : DraftSnapshotRules::uniqueDraftCopyTitle(baseTitle, chosenTitles, takenTitles);
        chosenTitles.push_back(title);
        chosenNormalizedTitles.insert(DraftSnapshotRules::normalizedDraftGuardrailTitle(title));

        std::vector<SavedDraftImage> images;
        // A failure here costs only this record; the loop goes on with the others.
        try {
            images = DraftStorageCoordinator::copySavedDraftImages(
                record->images, backings_.publishedDraftImagesDirectoryURL, backings_.draftImagesDirectoryURL);
        } catch (...) {
            failureLines.push_back(baseTitle + ": " + errorDescription(std::current_exception()));
            continue;
        }
        // Remembered because these files exist before any draft file names them; a failed write
        // deletes them by this list.
        for (const auto& image : images) copiedNames.push_back(image.storedFilename);

        SavedListingDraft draft;
        draft.id = Uuid::random();
        draft.sourceRowID = record->sourceRowID;
        draft.sourceRunTypeName = record->sourceRunTypeName;
        draft.createdAt = now();
        draft.lastSavedAt = std::nullopt;
        draft.identifiedItem = record->identifiedItem;
        draft.suggestedPrice = text::trimmed(record->editorSnapshot.listPrice);
        draft.editorSnapshot = record->editorSnapshot;
        // Must follow the snapshot copy, which would otherwise bring the record's own title back.
        draft.editorSnapshot.title = title;
        draft.images = std::move(images);
        draft.legacyShippingDetails = record->legacyShippingDetails;
        draft.runResult = record->runResult;
        newIDs.push_back(draft.id);
        // The index is the count so far, so three copies get places 0, 1 and 2 at the head of the
        // list.
        newDrafts.emplace_back(newDrafts.size(), std::move(draft));
    }

    if (newDrafts.empty()) {
        if (!failureLines.empty()) {
            setLastErrorMessage("Failed to duplicate published listings:\n" + text::join(failureLines, "\n"));
        }
        return {};
    }

    // Taken before the insert and the sort, since sorting may also move drafts that were already
    // there.
    const std::vector<Uuid> previousOrder = drafts_->savedDraftIDs();
    const std::size_t createdCount = newDrafts.size();
    drafts_->insertSavedDrafts(std::move(newDrafts));
    drafts_->sortSavedDraftsNewestFirst();
    saveSavedDraftsToDisk({
        .undo =
            [this, newIDs, previousOrder] {
                // The new drafts go first, so the list holds the same drafts as `previousOrder`
                // when it is reordered.
                drafts_->removeSavedDrafts(std::set<Uuid>(newIDs.begin(), newIDs.end()));
                drafts_->orderSavedDrafts(previousOrder);
            },
        .afterWrite =
            [this, createdCount, failureLines] {
                if (failureLines.empty()) {
                    setLastErrorMessage(std::nullopt);
                } else {
                    setLastErrorMessage("Duplicated " + std::to_string(createdCount) +
                                        " published listing(s), but some failed:\n" + text::join(failureLines, "\n"));
                }
            },
        .afterFailure =
            [this, copiedNames, directory = backings_.draftImagesDirectoryURL](const std::string& error) {
                DraftStorageCoordinator::deleteStoredImages(copiedNames, directory);
                setLastErrorMessage("Failed to duplicate published listings: " + error);
            },
    });
    return newIDs;
}

} // namespace quendral
