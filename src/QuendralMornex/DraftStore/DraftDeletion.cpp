// Deleting saved drafts and published records, and copying published records
// back into saved drafts. A deleted draft or record leaves its list once the
// disk holds its deletion, so one the disk refuses never moved; a duplicate
// joins the list first and the file follows, and a failed write takes it
// back. Photo files go only once the file no longer names them and no
// kept draft or record names them either.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftStore/DraftStoreRoot.h"
#include "QuendralMornex/DraftStore/SavedDraftPhotoDeletions.h"
#include "QuendralMornex/StoreShared/AppStoreLocations.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

namespace quendral {

namespace {

/// A duplicate whose photos could not be copied, as its line of the failure:
/// a refused photo says which photo itself; a file error says what failed
/// and why, never the published photos folder's path.
std::string photoCopyFailureLine(const std::string& title, const std::exception_ptr& error)
{
    return title + ": " + failureSentence("Its photos could not be copied", error) + (isFileError(error) ? "." : "");
}

/// What a duplication tells of the records it could not copy, beside the `created` drafts it made.
std::string duplicationFailure(std::size_t created, const std::vector<std::string>& lines)
{
    if (created == 0) return "Failed to duplicate published listings:\n" + text::join(lines, "\n");
    return "Duplicated " + text::counted(created, "published listing", "published listings") + ", but some failed:\n" +
           text::join(lines, "\n");
}

} // namespace

void DraftStore::deleteSavedDrafts(const std::vector<Uuid>& draftIDs)
{
    const std::set<Uuid> ids(draftIDs.begin(), draftIDs.end());
    if (ids.empty()) return;
    // The drafts stay listed until the disk holds their deletion: one the disk
    // refuses never left, so the seller's editor stays on it and no row moves.
    std::set<Uuid> leaving;
    std::vector<std::string> names;
    DraftStorageCoordinator::StoredPhotoNameCounts leavingNames;
    for (const Uuid& id : ids) {
        const SavedListingDraft* draft = savedDraftWithID(id);
        if (!draft) continue;
        leaving.insert(draft->id);
        leavingNames.add(*draft);
        const std::set<std::string> referenced = DraftStorageCoordinator::referencedImageFilenames(*draft);
        names.insert(names.end(), referenced.begin(), referenced.end());
    }
    if (leaving.empty()) return;
    // Their photos go once the disk holds the change, unless a kept draft
    // (a copy of one whose own copies could not be made) or a record names
    // them too: named more often than the leaving drafts name them.
    SavedDraftPhotoDeletions::shared().noteChange(
        root_.backings().draftImagesDirectoryPath, {},
        DraftStorageCoordinator::unnamedStoredPhotoNames(names, storedPhotoNameCounts(), &leavingNames));
    files_.saveSavedDraftsToDisk({
        .undo = {},
        .afterWrite =
            [this, leaving, toldBefore = root_.lastErrorMessageMark(MessageSource::draftDeletion)] {
                auto uploadLogs = latestDraftUploadLogPathByDraftID();
                bool uploadLogsChanged = false;
                for (const Uuid& id : leaving) uploadLogsChanged |= uploadLogs.erase(id) > 0;
                if (uploadLogsChanged) setLatestDraftUploadLogPathByDraftID(std::move(uploadLogs));
                root_.clearLastErrorMessageToldBefore(MessageSource::draftDeletion, toldBefore);
            },
        .afterFailure = {},
        .afterFailureWithReason =
            [this](const std::string&, const std::string& reason) {
                root_.setLastErrorMessage(MessageSource::draftDeletion, "Failed to delete draft: " + reason);
            },
        .removesOnceWritten = leaving,
    });
}

void DraftStore::deletePublishedDrafts(const std::vector<Uuid>& recordIDs)
{
    const std::set<Uuid> ids(recordIDs.begin(), recordIDs.end());
    if (ids.empty()) return;
    std::vector<PublishedDraftRecord> kept;
    std::vector<std::string> photoNames;
    DraftStorageCoordinator::StoredPhotoNameCounts leavingNames;
    for (const auto& record : publishedDrafts()) {
        if (!ids.contains(record.id)) {
            kept.push_back(record);
            continue;
        }
        leavingNames.add(record);
        for (const auto& image : record.images) photoNames.push_back(image.storedFilename);
    }
    if (kept.size() == publishedDrafts().size()) return;
    photoNames = DraftStorageCoordinator::unnamedStoredPhotoNames(photoNames, storedPhotoNameCounts(), &leavingNames);

    // Listed as they are until the file no longer holds them: a deletion the
    // disk refuses moves no row of the published history.
    std::optional<std::string> notice;
    try {
        notice = files_.savePublishedDraftsToDisk(kept);
    } catch (...) {
        root_.setLastErrorMessage(MessageSource::publishedDrafts,
                                  "Failed to delete published listing: " + errorReason(std::current_exception()));
        return;
    }
    setPublishedDrafts(std::move(kept));
    DraftStorageCoordinator::deleteStoredImages(photoNames, root_.backings().publishedDraftImagesFolder);
    root_.setLastErrorMessage(MessageSource::publishedDrafts, notice);
}

std::vector<Uuid> DraftStore::duplicatePublishedDraftsToSavedDrafts(const std::vector<Uuid>& recordIDs)
{
    const std::vector<Uuid> ids = DraftSnapshotRules::uniqueIDs(recordIDs);
    if (ids.empty()) return {};

    std::set<std::string> takenTitles;
    for (const auto& draft : savedDrafts()) {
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
        const PublishedDraftRecord* record = publishedDraftWithID(id);
        if (!record) continue;
        const std::string baseTitle = DraftSnapshotRules::displayTitleForPublishedDraft(*record);
        const std::string normalized = DraftSnapshotRules::normalizedDraftGuardrailTitle(baseTitle);
        const bool baseIsFree = !normalized.empty() && !takenTitles.contains(normalized) &&
                                !chosenNormalizedTitles.contains(normalized);
        const std::string title = baseIsFree
                                      ? baseTitle
                                      : DraftSnapshotRules::uniqueDraftCopyTitle(baseTitle, chosenTitles, takenTitles);
        chosenTitles.push_back(title);
        chosenNormalizedTitles.insert(DraftSnapshotRules::normalizedDraftGuardrailTitle(title));

        std::vector<SavedDraftImage> images;
        try {
            images = DraftStorageCoordinator::copySavedDraftImages(
                record->images, root_.backings().publishedDraftImagesFolder, root_.backings().draftImagesDirectoryPath);
        } catch (...) {
            failureLines.push_back(photoCopyFailureLine(baseTitle, std::current_exception()));
            continue;
        }
        for (const auto& image : images) copiedNames.push_back(image.storedFilename);

        SavedListingDraft draft;
        draft.id = Uuid::random();
        draft.sourceRowID = record->sourceRowID;
        draft.sourceRunTypeName = record->sourceRunTypeName;
        draft.createdAt = root_.now();
        draft.lastSavedAt = std::nullopt;
        draft.identifiedItem = record->identifiedItem;
        draft.suggestedPrice = text::trimmed(record->editorSnapshot.listPrice);
        draft.editorSnapshot = record->editorSnapshot;
        draft.editorSnapshot.title = title;
        draft.images = std::move(images);
        draft.legacyShippingDetails = record->legacyShippingDetails;
        draft.runResult = record->runResult;
        newIDs.push_back(draft.id);
        newDrafts.emplace_back(newDrafts.size(), std::move(draft));
    }

    const MessageSlot told = MessageSource::publishedDrafts;
    if (newDrafts.empty()) {
        if (!failureLines.empty()) root_.setLastErrorMessage(told, duplicationFailure(0, failureLines));
        return {};
    }

    const std::vector<Uuid> previousOrder = savedDraftIDs();
    const std::size_t createdCount = newDrafts.size();
    insertSavedDrafts(std::move(newDrafts));
    sortSavedDraftsNewestFirst();
    files_.saveSavedDraftsToDisk({
        .undo =
            [this, newIDs, previousOrder] {
                removeSavedDrafts(std::set<Uuid>(newIDs.begin(), newIDs.end()));
                orderSavedDrafts(previousOrder);
            },
        .afterWrite =
            [this, told, createdCount, failureLines, toldBefore = root_.lastErrorMessageMark(told)] {
                if (failureLines.empty())
                    root_.clearLastErrorMessageToldBefore(told, toldBefore);
                else
                    root_.setLastErrorMessage(told, duplicationFailure(createdCount, failureLines));
            },
        .afterFailureWithReason =
            [this, copiedNames, folder = root_.backings().draftImagesDirectoryPath](auto&, const std::string& why) {
                DraftStorageCoordinator::deleteStoredImages(copiedNames, folder);
                root_.setLastErrorMessage(MessageSource::publishedDrafts,
                                          "Failed to duplicate published listings: " + why);
            },
    });
    return newIDs;
}

} // namespace quendral
