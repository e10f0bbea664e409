/*
 * Prepares what the draft queue's views display or hand on from a row's photos, ids and run
 * result. storedRowPhotos is the common filter: the photo viewer and the Fill Blank Specifics
 * choices both take their files from it, so they offer the same photos in the same order. The
 * viewer then numbers its captions over that filtered list, while the primary mark still refers to
 * the unfiltered one.
 */
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

#include <algorithm>

#include "QuendralDomain/PhotoWorkspace/WorkflowTerminologyDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftEditing/DraftPhotoRemovalPolicy.h"

namespace quendral::PostRunDraftPresenters {

std::string previewImageCaption(const Uuid& imageID, const std::vector<Uuid>& imageIDs)
{
    // The offset counts from 0 and the caption from 1. An empty list also ends in the plain
    // "Photo", so a total of 0 is never printed.
    const auto found = std::find(imageIDs.begin(), imageIDs.end(), imageID);
    if (found == imageIDs.end()) return "Photo";
    return "Photo " + std::to_string(found - imageIDs.begin() + 1) + " of " + std::to_string(imageIDs.size());
}

std::optional<ImportedImage> selectedListingPreviewImage(const ImageRow& row, const std::optional<Uuid>& chosenImageID)
{
    // A chosen id can outlive its photo; when the row no longer has it, the search falls through
    // to the first photo instead of showing none.
    if (chosenImageID) {
        const auto chosen = std::find_if(row.images.begin(), row.images.end(),
                                         [&](const ImportedImage& image) { return image.id == *chosenImageID; });
        if (chosen != row.images.end()) return *chosen;
    }
    if (row.images.empty()) return std::nullopt;
    return row.images.front();
}

std::string categoryPickerItemName(const ListingEditorSnapshot& snapshot, const RowRunResult& result)
{
    return text::trimmed(snapshot.title).empty() ? result.identifiedItem : snapshot.title;
}

// Walks the rows and not the set, because the set is sorted by id and knows nothing of the row
// order. Ticked ids missing from `rowIDs` drop out.
std::vector<Uuid> selectedRowIDsInOrder(const std::vector<Uuid>& rowIDs, const std::set<Uuid>& selectedRowIDs)
{
    std::vector<Uuid> selected;
    for (const Uuid& id : rowIDs) {
        if (selectedRowIDs.contains(id)) selected.push_back(id);
    }
    return selected;
}

std::vector<StoredRowPhoto> storedRowPhotos(const std::vector<ImportedImage>& photos,
                                            const std::filesystem::path& photoFolder)
{
    std::vector<StoredRowPhoto> stored;
    for (const ImportedImage& photo : photos) {
        // A photo without a usable path is skipped, so the result can be shorter than `photos` and
        // positions in the two lists need not agree. Match them by image id, not by index.
        if (auto file = storedImageFilePath(photoFolder, photo.storedFilename)) {
            stored.push_back({.image = photo, .file = std::move(*file)});
        }
    }
    return stored;
}

std::optional<PhotoViewerContext> listingPhotoLightbox(const std::vector<ImportedImage>& photos,
                                                       const std::filesystem::path& photoFolder,
                                                       const std::optional<Uuid>& initialImageID)
{
    const std::vector<StoredRowPhoto> shown = storedRowPhotos(photos, photoFolder);
    // Past this point `photos` has at least one entry too, which the photos.front() call below
    // relies on.
    if (shown.empty()) return std::nullopt;
    std::vector<Uuid> shownIDs;
    for (const StoredRowPhoto& photo : shown) shownIDs.push_back(photo.image.id);

    std::vector<PhotoViewerItem> items;
    // With photos A, B, C where A has no usable file, the viewer shows B as "Photo 1 of 2" and C
    // as "Photo 2 of 2", and neither is primary.
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const ImportedImage& image = shown[index].image;
        items.push_back({.id = image.id,
                         .imageFilePath = shown[index].file,
                         .rotationDegrees = static_cast<double>(image.rotationDegrees),
                         // The draft's main photo is its first one, shown or not.
                         .isPrimary = image.id == photos.front().id,
                         .caption = previewImageCaption(image.id, shownIDs)});
    }
    // The start is looked up among the photos shown, since the viewer's index counts those. With A
    // left out of A, B, C, asking for C starts at 1, and asking for A falls back to 0.
    const auto initial = initialImageID ? std::find(shownIDs.begin(), shownIDs.end(), *initialImageID) : shownIDs.end();
    const int initialIndex = initial == shownIDs.end() ? 0 : static_cast<int>(initial - shownIDs.begin());
    return PhotoViewerContext("Draft Photos", std::move(items), initialIndex);
}

std::vector<FillPhotoChoice> fillBlankSpecificsPhotoChoices(const std::vector<ImportedImage>& photos,
                                                            const std::filesystem::path& photoFolder)
{
    std::vector<FillPhotoChoice> choices;
    // The loop keeps the returned list alive until it ends, and the non-const reference lets each
    // path be moved out instead of copied.
    for (StoredRowPhoto& photo : storedRowPhotos(photos, photoFolder)) {
        choices.push_back({.image = SavedDraftImage(photo.image.id, photo.image.originalFilename,
                                                    photo.image.storedFilename, photo.image.rotationDegrees),
                           .file = std::move(photo.file)});
    }
    return choices;
}

std::vector<PanelRow> failedResultEditorRows(std::size_t photoCount, const RowRunResult& result)
{
    // Read once so that the date pattern and the formatting use the same locale.
    const std::string localeID = locale::currentLocale();
    return {
        {"Group photos", std::to_string(photoCount)},
        {"Last setup", WorkflowTerminology::modernRunTypeName(result.runTypeName)},
        {"Last attempt", date::format(result.runAt, locale::bestDatePattern("yMMMdjmm", localeID), localeID)},
        {"Result", result.identifiedItem.empty() ? std::string("Draft build failed") : result.identifiedItem},
    };
}

std::string photoRemoveHelpText(bool canRemove)
{
    return canRemove ? std::string("Remove image") : std::string(DraftPhotoRemovalPolicy::lastPhotoErrorMessage);
}

} // namespace quendral::PostRunDraftPresenters
