// Deleting saved drafts and published records, and copying published records
// back into saved drafts. The list changes first and the file follows; photo
// files go only once the file no longer names them and no kept draft or
// record names them either, and a failed write takes the change back.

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

void DraftStore::deleteSavedDrafts(const std::vector<Uuid>& draftIDs)
{
    const std::set<Uuid> ids(draftIDs.begin(), draftIDs.end());
    if (ids.empty()) return;
    auto removed = std::make_shared<std::vector<DraftStore::PlacedSavedDraft>>(removeSavedDrafts(ids));
    if (removed->empty()) return;
    // Their photos go once the disk holds the change, unless a kept draft
    // (a copy of one whose own copies could not be made) names them too.
    std::vector<std::string> names;
    for (const auto& [index, draft] : *removed) {
        const std::set<std::string> referenced = DraftStorageCoordinator::referencedImageFilenames(draft);
        names.insert(names.end(), referenced.begin(), referenced.end());
    }
    SavedDraftPhotoDeletions::shared().noteChange(
        root_.backings().draftImagesDirectoryPath, {},
        DraftStorageCoordinator::unnamedStoredPhotoNames(names, savedDrafts(), publishedDrafts()));
    files_.saveSavedDraftsToDisk({
        .undo = [this, removed] { insertSavedDrafts(*removed); },
        .afterWrite =
            [this, removed, toldBefore = root_.lastErrorMessageMark()] {
                auto uploadLogs = latestDraftUploadLogPathByDraftID();
                bool uploadLogsChanged = false;
                for (const auto& [index, draft] : *removed) uploadLogsChanged |= uploadLogs.erase(draft.id) > 0;
                if (uploadLogsChanged) setLatestDraftUploadLogPathByDraftID(std::move(uploadLogs));
                root_.clearLastErrorMessageToldBefore(toldBefore);
            },
        .afterFailure = {},
        .afterFailureWithReason =
            [this](const std::string&, const std::string& reason) {
                root_.setLastErrorMessage("Failed to delete draft: " + reason);
            },
    });
}

void DraftStore::deletePublishedDrafts(const std::vector<Uuid>& recordIDs)
{
    const std::set<Uuid> ids(recordIDs.begin(), recordIDs.end());
    if (ids.empty()) return;
    std::vector<PublishedDraftRecord> kept;
    std::vector<std::string> photoNames;
    for (const auto& record : publishedDrafts()) {
        if (!ids.contains(record.id)) {
            kept.push_back(record);
            continue;
        }
        for (const auto& image : record.images) photoNames.push_back(image.storedFilename);
    }
    if (kept.size() == publishedDrafts().size()) return;
    photoNames = DraftStorageCoordinator::unnamedStoredPhotoNames(photoNames, savedDrafts(), kept);

    std::vector<PublishedDraftRecord> previous = publishedDrafts();
    setPublishedDrafts(std::move(kept));
    std::optional<std::string> notice;
    try {
        notice = files_.savePublishedDraftsToDisk();
    } catch (...) {
        setPublishedDrafts(std::move(previous));
        root_.setLastErrorMessage("Failed to delete published listing: " + errorReason(std::current_exception()));
        return;
    }
    DraftStorageCoordinator::deleteStoredImages(photoNames, root_.backings().publishedDraftImagesFolder);
    root_.setLastErrorMessage(notice);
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
            failureLines.push_back(baseTitle + ": " + errorDescription(std::current_exception()));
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

    if (newDrafts.empty()) {
        if (!failureLines.empty()) {
            root_.setLastErrorMessage("Failed to duplicate published listings:\n" + text::join(failureLines, "\n"));
        }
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
            [this, createdCount, failureLines, toldBefore = root_.lastErrorMessageMark()] {
                if (failureLines.empty()) {
                    root_.clearLastErrorMessageToldBefore(toldBefore);
                } else {
                    root_.setLastErrorMessage("Duplicated " +
                                              text::counted(createdCount, "published listing", "published listings") +
                                              ", but some failed:\n" + text::join(failureLines, "\n"));
                }
            },
        .afterFailureWithReason =
            [this, copiedNames, folder = root_.backings().draftImagesDirectoryPath](auto&, const std::string& why) {
                DraftStorageCoordinator::deleteStoredImages(copiedNames, folder);
                root_.setLastErrorMessage("Failed to duplicate published listings: " + why);
            },
    });
    return newIDs;
}

} // namespace quendral
