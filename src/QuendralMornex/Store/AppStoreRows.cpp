// Shaping the rows of the run workspace: making rows from the library
// selection, reordering rows and photos, turning photos, moving photos
// between the library and the rows, deleting rows and resetting the
// workspace. A photo is in the library or in exactly one row; a row takes
// photos only up to its limit and is never left empty.

#include "QuendralMornex/Store/AppStore.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralWorkflowCore/DraftEditing/DraftPhotoRemovalPolicy.h"
#include "QuendralWorkflowCore/PhotoWorkspace/FixedCountRowBuildCoordinator.h"
#include "QuendralWorkflowCore/PhotoWorkspace/ImageSelectionCoordinator.h"

namespace quendral {

namespace {

std::string rowFullMessage()
{
    return "A group can include up to " + std::to_string(AppStore::maximumPhotosPerRow) + " photos.";
}

// movedCount is the number of photos that were accepted, not the number requested. Callers use
// this message only when the two differ.
std::string partialRowMoveMessage(std::size_t movedCount)
{
    return "Only " + std::to_string(movedCount) + " photo(s) moved. A group can include up to " +
           std::to_string(AppStore::maximumPhotosPerRow) + " photos.";
}

std::vector<Uuid> imageIDsOf(const std::vector<ImportedImage>& images)
{
    std::vector<Uuid> ids;
    ids.reserve(images.size());
    for (const ImportedImage& image : images) ids.push_back(image.id);
    return ids;
}

std::set<Uuid> imageIDSetOf(const std::vector<ImportedImage>& images)
{
    const std::vector<Uuid> ids = imageIDsOf(images);
    return {ids.begin(), ids.end()};
}

/// The images whose ids are in `ids`, in the order of `images`.
std::vector<ImportedImage> imagesNamedIn(const std::vector<ImportedImage>& images, const std::set<Uuid>& ids)
{
    // The result follows the order of `images`, because the set carries no drag or click order.
    // Callers rely on this to decide which photos fit first and how they line up in the target. An
    // id that matches no image is ignored.
    std::vector<ImportedImage> found;
    for (const ImportedImage& image : images) {
        if (ids.contains(image.id)) found.push_back(image);
    }
    return found;
}

void eraseImagesNamedIn(std::vector<ImportedImage>& images, const std::set<Uuid>& ids)
{
    std::erase_if(images, [&](const ImportedImage& image) { return ids.contains(image.id); });
}

// The map comes in by value, so the store's map stays untouched until the setter hands back the
// changed copy. When the row has no entry the setter is not called at all. Value is deduced from
// both the map and the setter, so a getter paired with the setter of a map of another value type
// does not compile.
template <typename Value>
void eraseRowEntry(std::map<Uuid, Value> map, const Uuid& rowID,
                   void (PhotoLibraryStore::*setter)(std::map<Uuid, Value>), PhotoLibraryStore& library)
{
    if (map.erase(rowID) > 0) (library.*setter)(std::move(map));
}

} // namespace

// --- Shared helpers --------------------------------------------------------------------

std::size_t AppStore::insertionIndex(const std::vector<ImportedImage>& images, const std::optional<Uuid>& before,
                                     std::size_t defaultIndex)
{
    // Callers first take the moving photos out of the list, so the index counts only the photos
    // that stay. Moving B before D in A, B, C, D searches A, C, D, finds 2 and gives A, C, B, D.
    // No `before`, or one that is not in the list, yields defaultIndex, which callers set to the
    // list size to append.
    if (!before) return defaultIndex;
    const auto found = std::find_if(images.begin(), images.end(),
                                    [&](const ImportedImage& image) { return image.id == *before; });
    return found == images.end() ? defaultIndex : static_cast<std::size_t>(found - images.begin());
}

// Removes photos that changed place from each row's selection. The map is written back only if
// something was erased.
void AppStore::clearSelectionsAcrossRows(const std::set<Uuid>& imageIDs)
{
    auto selections = photoLibrary_->selectedRowImageIDsByRow();
    bool changed = false;
    for (auto it = selections.begin(); it != selections.end();) {
        // The erase stands left of the || on purpose: with `changed` first, short-circuiting would
        // skip the remaining erases once one had succeeded.
        for (const Uuid& id : imageIDs) changed = it->second.erase(id) > 0 || changed;
        // A row without selected photos must have no entry, since toggleSelection tests the whole
        // map for emptiness to learn whether a row selection exists. The iterator returned by
        // erase continues the loop, as the erased one is no longer valid.
        if (it->second.empty()) {
            it = selections.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed) photoLibrary_->setSelectedRowImageIDsByRow(std::move(selections));
}

// Makes these photos the only selection in the workspace: the library selection is emptied and the
// whole row map replaced, so selections in other rows go too. An empty set leaves nothing selected
// anywhere.
void AppStore::setRowSelection(const Uuid& rowID, const std::set<Uuid>& imageIDs)
{
    photoLibrary_->setSelectedImageIDs({});
    std::map<Uuid, std::set<Uuid>> selections;
    if (!imageIDs.empty()) selections.emplace(rowID, imageIDs);
    photoLibrary_->setSelectedRowImageIDsByRow(std::move(selections));
}

void AppStore::sortAvailableImages()
{
    photoLibrary_->setAvailableImages(
        FixedCountRowBuildCoordinator::sortImagesByFilename(photoLibrary_->availableImages()));
}

// Called after a row's set of photos changes, because its result and queue status described the
// former photos. Rows without an entry cost no store write, and a row that has already been
// deleted can be passed to clear what it left behind. The seller's note is not touched here.
void AppStore::invalidateRunResults(const std::vector<Uuid>& rowIDs)
{
    for (const Uuid& rowID : rowIDs) {
        eraseRowEntry(photoLibrary_->rowRunResultsByRowID(), rowID, &PhotoLibraryStore::setRowRunResultsByRowID,
                      *photoLibrary_);
        eraseRowEntry(photoLibrary_->rowQueueStatusByRowID(), rowID, &PhotoLibraryStore::setRowQueueStatusByRowID,
                      *photoLibrary_);
    }
}

// --- Rows ----------------------------------------------------------------------------------

bool AppStore::addSelectionAsRow()
{
    if (runs_->isRunInProgress()) return false;
    // Selected ids that are not in the library drop out here. Sorting comes before the cut to the
    // row limit, so the filename order decides which photos get in when too many are selected.
    const std::vector<ImportedImage> selected = FixedCountRowBuildCoordinator::sortImagesByFilename(
        imagesNamedIn(photoLibrary_->availableImages(), photoLibrary_->selectedImageIDs()));
    if (selected.empty()) return false;

    // The min keeps the end iterator below within the list when fewer photos than the limit are
    // selected.
    const std::size_t chosenCount = std::min(selected.size(), maximumPhotosPerRow);
    const std::vector<ImportedImage> chosen(selected.begin(), selected.begin() + static_cast<long>(chosenCount));
    const std::set<Uuid> chosenIDs = imageIDSetOf(chosen);

    std::vector<ImportedImage> library = photoLibrary_->availableImages();
    eraseImagesNamedIn(library, chosenIDs);
    photoLibrary_->setAvailableImages(std::move(library));

    std::vector<ImageRow> rows = photoLibrary_->rows();
    rows.push_back({.id = Uuid::random(), .images = chosen, .createdAt = now()});
    photoLibrary_->setRows(std::move(rows));

    // Only the photos that went into the row lose their selection. Those left over stay selected
    // in the library, so a second call can make the next row from them.
    std::set<Uuid> stillSelected = photoLibrary_->selectedImageIDs();
    for (const Uuid& id : chosenIDs) stillSelected.erase(id);
    photoLibrary_->setSelectedImageIDs(std::move(stillSelected));

    // With two photos more than the limit selected, leftCount is 2 and the message reports two
    // remaining. The row is still made, so the method returns true together with a message.
    const std::size_t leftCount = selected.size() - chosenCount;
    if (leftCount > 0) {
        setLastErrorMessage("Only " + std::to_string(maximumPhotosPerRow) + " photos can be added to a group. " +
                            std::to_string(leftCount) + " selected photo(s) remained in the library.");
    } else {
        setLastErrorMessage(std::nullopt);
    }
    return true;
}

// The dragged row takes the target's position and the rows between shift by one, so it ends up
// after the target when moved down and before it when moved up.
void AppStore::moveRow(const Uuid& draggedRowID, const Uuid& targetRowID)
{
    if (runs_->isRunInProgress() || draggedRowID == targetRowID) return;
    const auto& indexByID = photoLibrary_->rowIndexByID();
    const auto dragged = indexByID.find(draggedRowID);
    const auto target = indexByID.find(targetRowID);
    if (dragged == indexByID.end() || target == indexByID.end()) return;

    std::vector<ImageRow> rows = photoLibrary_->rows();
    const auto from = static_cast<long>(dragged->second);
    const auto to = static_cast<long>(target->second);
    // With rows A, B, C, D, dragging A onto C rotates positions 0 to 2 and gives B, C, A, D.
    // Dragging D onto B takes the other branch, rotates positions 1 to 3 and gives A, D, B, C.
    if (from < to) {
        std::rotate(rows.begin() + from, rows.begin() + from + 1, rows.begin() + to + 1);
    } else {
        std::rotate(rows.begin() + to, rows.begin() + from, rows.begin() + from + 1);
    }
    photoLibrary_->setRows(std::move(rows));
    setLastErrorMessage(std::nullopt);
}

void AppStore::rotateRowImage(const Uuid& rowID, const Uuid& imageID, bool clockwise)
{
    if (runs_->isRunInProgress()) return;
    const auto index = photoLibrary_->rowIndexByID().find(rowID);
    if (index == photoLibrary_->rowIndexByID().end()) return;
    std::vector<ImageRow> rows = photoLibrary_->rows();
    auto& images = rows[index->second].images;
    const auto image = std::find_if(images.begin(), images.end(),
                                    [&](const ImportedImage& entry) { return entry.id == imageID; });
    if (image == images.end()) return;

    // A quarter turn left from 0 gives -90 before it is normalized, so the sum must not be stored
    // directly.
    image->rotationDegrees = ImportedImage::normalizedRotation(image->rotationDegrees + (clockwise ? 90 : -90));
    photoLibrary_->setRows(std::move(rows));
    setLastErrorMessage(std::nullopt);
}

void AppStore::reorderRowImage(const Uuid& rowID, const Uuid& movingImageID, const std::optional<Uuid>& before)
{
    // An absent `before` compares unequal to every id, so a move to the end passes this test.
    if (runs_->isRunInProgress() || before == movingImageID) return;
    const auto index = photoLibrary_->rowIndexByID().find(rowID);
    if (index == photoLibrary_->rowIndexByID().end()) return;
    std::vector<ImageRow> rows = photoLibrary_->rows();
    auto& images = rows[index->second].images;
    const auto moving = std::find_if(images.begin(), images.end(),
                                     [&](const ImportedImage& entry) { return entry.id == movingImageID; });
    if (moving == images.end()) return;

    // The former order is kept to recognize a drop that changes nothing. Moving A before B in A,
    // B, C takes A out, finds B at 0 and puts A back in front, so the method returns without
    // writing the rows.
    const std::vector<Uuid> formerOrder = imageIDsOf(images);
    // The photo is copied first because the erase destroys the element and invalidates `moving`.
    const ImportedImage photo = *moving;
    images.erase(moving);
    const std::size_t at = insertionIndex(images, before, images.size());
    images.insert(images.begin() + static_cast<long>(at), photo);
    if (imageIDsOf(images) == formerOrder) return;

    photoLibrary_->setRows(std::move(rows));
    setLastErrorMessage(std::nullopt);
}

void AppStore::moveDroppedImages(const std::vector<Uuid>& draggedIDs, const std::optional<Uuid>& sourceRowID,
                                 const Uuid& targetRowID, const std::optional<Uuid>& before)
{
    if (runs_->isRunInProgress()) return;
    // Keeps the first occurrence of each id. The drag order does not decide the final order: both
    // move methods take the photos in the order of their source.
    std::set<Uuid> seen;
    std::vector<Uuid> imageIDs;
    for (const Uuid& id : draggedIDs) {
        if (seen.insert(id).second) imageIDs.push_back(id);
    }
    if (imageIDs.empty()) return;
    if (sourceRowID) {
        moveImagesFromRow(imageIDs, *sourceRowID, targetRowID, before);
    } else {
        moveImagesFromPool(imageIDs, targetRowID, before);
    }
}

// Moves as many photos as the row has room for, in library order, and leaves the others in the
// library. Unknown ids are ignored, and if none is in the library nothing changes.
void AppStore::moveImagesFromPool(const std::vector<Uuid>& imageIDs, const Uuid& toRow,
                                  const std::optional<Uuid>& before)
{
    const auto index = photoLibrary_->rowIndexByID().find(toRow);
    if (index == photoLibrary_->rowIndexByID().end()) return;
    const std::vector<ImportedImage> moving = imagesNamedIn(photoLibrary_->availableImages(),
                                                            std::set<Uuid>(imageIDs.begin(), imageIDs.end()));
    if (moving.empty()) return;

    std::vector<ImageRow> rows = photoLibrary_->rows();
    auto& target = rows[index->second].images;
    // This test also protects the subtraction below: the sizes are unsigned, so a row above the
    // limit would wrap round to a huge amount of free space.
    if (target.size() >= maximumPhotosPerRow) {
        setLastErrorMessage(rowFullMessage());
        return;
    }
    // If the row has room for two and five photos are moved, the first two are accepted and the
    // message says that only 2 moved.
    const std::size_t acceptedCount = std::min(moving.size(), maximumPhotosPerRow - target.size());
    const std::vector<ImportedImage> accepted(moving.begin(), moving.begin() + static_cast<long>(acceptedCount));
    const std::set<Uuid> acceptedIDs = imageIDSetOf(accepted);

    std::vector<ImportedImage> library = photoLibrary_->availableImages();
    eraseImagesNamedIn(library, acceptedIDs);
    photoLibrary_->setAvailableImages(std::move(library));
    std::set<Uuid> librarySelection = photoLibrary_->selectedImageIDs();
    for (const Uuid& id : acceptedIDs) librarySelection.erase(id);
    photoLibrary_->setSelectedImageIDs(std::move(librarySelection));

    target.insert(target.begin() + static_cast<long>(insertionIndex(target, before, target.size())), accepted.begin(),
                  accepted.end());
    photoLibrary_->setRows(std::move(rows));
    invalidateRunResults({toRow});
    clearSelectionsAcrossRows(acceptedIDs);
    // Selects the photos that arrived so they can be acted on at once. It also empties the library
    // selection, so photos that did not fit are no longer selected there.
    setRowSelection(toRow, acceptedIDs);

    if (acceptedCount < moving.size()) {
        setLastErrorMessage(partialRowMoveMessage(acceptedCount));
    } else {
        setLastErrorMessage(std::nullopt);
    }
}

// Moves photos between rows, or reorders them if both ids name the same row. All changes are made
// on one copy of the rows and stored with a single setRows, so the store is never given a row
// without photos or a photo in two rows.
void AppStore::moveImagesFromRow(const std::vector<Uuid>& imageIDs, const Uuid& sourceRowID, const Uuid& targetRowID,
                                 const std::optional<Uuid>& before)
{
    const auto& indexByID = photoLibrary_->rowIndexByID();
    const auto source = indexByID.find(sourceRowID);
    if (source == indexByID.end()) return;
    const std::set<Uuid> requested(imageIDs.begin(), imageIDs.end());
    const std::vector<ImportedImage> moving = imagesNamedIn(photoLibrary_->rows()[source->second].images, requested);
    if (moving.empty()) return;
    // Must come before the limit check, because a reorder adds no photo and has to work in a full
    // row too.
    if (sourceRowID == targetRowID) {
        moveImagesWithinSameRow(source->second, requested, moving, before);
        return;
    }
    const auto target = indexByID.find(targetRowID);
    if (target == indexByID.end()) return;

    std::vector<ImageRow> rows = photoLibrary_->rows();
    std::size_t sourceIndex = source->second;
    std::size_t targetIndex = target->second;
    if (rows[targetIndex].images.size() >= maximumPhotosPerRow) {
        setLastErrorMessage(rowFullMessage());
        return;
    }
    const std::size_t acceptedCount = std::min(moving.size(), maximumPhotosPerRow - rows[targetIndex].images.size());
    const std::vector<ImportedImage> accepted(moving.begin(), moving.begin() + static_cast<long>(acceptedCount));
    const std::set<Uuid> acceptedIDs = imageIDSetOf(accepted);

    // Only accepted photos leave the source row. The row is therefore emptied only when all its
    // photos were requested and all of them fitted.
    eraseImagesNamedIn(rows[sourceIndex].images, acceptedIDs);
    const bool sourceEmptied = rows[sourceIndex].images.empty();
    if (sourceEmptied) {
        rows.erase(rows.begin() + static_cast<long>(sourceIndex));
        // Erasing a row shifts the later ones down. With the source at 1 and the target at 3, the
        // target is at 2 after the erase; the old index would reach the wrong row or run past the
        // end.
        if (sourceIndex < targetIndex) --targetIndex;
    }
    // This reference may be taken only now, since erasing the source row moves the rows behind it.
    auto& targetImages = rows[targetIndex].images;
    targetImages.insert(targetImages.begin() +
                            static_cast<long>(insertionIndex(targetImages, before, targetImages.size())),
                        accepted.begin(), accepted.end());
    photoLibrary_->setRows(std::move(rows));

    // The emptied row no longer exists, so its selection and note would be keyed to an id without
    // a row.
    if (sourceEmptied) {
        eraseRowEntry(photoLibrary_->selectedRowImageIDsByRow(), sourceRowID,
                      &PhotoLibraryStore::setSelectedRowImageIDsByRow, *photoLibrary_);
        eraseRowEntry(photoLibrary_->rowNotesByRowID(), sourceRowID, &PhotoLibraryStore::setRowNotesByRowID,
                      *photoLibrary_);
    }
    invalidateRunResults({sourceRowID, targetRowID});
    clearSelectionsAcrossRows(acceptedIDs);
    setRowSelection(targetRowID, acceptedIDs);

    if (acceptedCount < moving.size()) {
        setLastErrorMessage(partialRowMoveMessage(acceptedCount));
    } else {
        setLastErrorMessage(std::nullopt);
    }
}

// rowIndex must be a position in the current rows, and `moving` must hold copies of the photos in
// movingSet, because they are erased before being inserted again as one block. Moving A and C
// before D in A, B, C, D leaves B, D, finds D at 1 and gives B, A, C, D.
void AppStore::moveImagesWithinSameRow(std::size_t rowIndex, const std::set<Uuid>& movingSet,
                                       const std::vector<ImportedImage>& moving, const std::optional<Uuid>& before)
{
    // A drop on one of the moving photos gives no position: that photo would be erased before the
    // search, and the block would land at the end instead.
    if (before && movingSet.contains(*before)) return;
    std::vector<ImageRow> rows = photoLibrary_->rows();
    // The id is copied because `rows` is moved into the store before the id is used again.
    const Uuid rowID = rows[rowIndex].id;
    auto& images = rows[rowIndex].images;
    eraseImagesNamedIn(images, movingSet);
    images.insert(images.begin() + static_cast<long>(insertionIndex(images, before, images.size())), moving.begin(),
                  moving.end());
    photoLibrary_->setRows(std::move(rows));
    invalidateRunResults({rowID});
    clearSelectionsAcrossRows(movingSet);
    setRowSelection(rowID, movingSet);
    setLastErrorMessage(std::nullopt);
}

// Returns true only if photos went back to the library. The request is granted whole or refused
// whole; ids that are not in the row are ignored.
bool AppStore::moveImagesToPool(const std::vector<Uuid>& imageIDs, const std::optional<Uuid>& sourceRowID)
{
    if (runs_->isRunInProgress() || !sourceRowID || imageIDs.empty()) return false;
    const auto index = photoLibrary_->rowIndexByID().find(*sourceRowID);
    if (index == photoLibrary_->rowIndexByID().end()) return false;
    std::vector<ImageRow> rows = photoLibrary_->rows();
    auto& images = rows[index->second].images;
    const std::set<Uuid> requested(imageIDs.begin(), imageIDs.end());
    const std::vector<ImportedImage> returning = imagesNamedIn(images, requested);
    if (returning.empty()) return false;
    // The policy compares the photos to remove with the row's full list, so it has to be asked
    // before the erase. On refusal only the local copy of the rows is dropped and the store keeps
    // its state.
    if (!DraftPhotoRemovalPolicy::canRemovePhotos(imageIDsOf(returning), imageIDsOf(images))) {
        setLastErrorMessage(std::string(DraftPhotoRemovalPolicy::lastPhotoErrorMessage));
        return false;
    }

    eraseImagesNamedIn(images, requested);
    photoLibrary_->setRows(std::move(rows));
    invalidateRunResults({*sourceRowID});
    std::vector<ImportedImage> library = photoLibrary_->availableImages();
    library.insert(library.end(), returning.begin(), returning.end());
    photoLibrary_->setAvailableImages(FixedCountRowBuildCoordinator::sortImagesByFilename(std::move(library)));

    // Returned photos arrive in the library unselected, and the row's selection must not keep ids
    // it no longer holds.
    std::set<Uuid> librarySelection = photoLibrary_->selectedImageIDs();
    for (const Uuid& id : requested) librarySelection.erase(id);
    photoLibrary_->setSelectedImageIDs(std::move(librarySelection));
    clearSelectionsAcrossRows(requested);
    setLastErrorMessage(std::nullopt);
    return true;
}

bool AppStore::removePhotoFromDraft(const Uuid& imageID, const Uuid& rowID)
{
    const ImageRow* row = photoLibrary_->rowWithID(rowID);
    // The null test comes first because the policy needs the row's photo list. moveImagesToPool
    // asks the policy again and adds the check for a running run.
    if (!row || !DraftPhotoRemovalPolicy::canRemovePhoto(imageID, imageIDsOf(row->images))) {
        setLastErrorMessage(std::string(DraftPhotoRemovalPolicy::lastPhotoErrorMessage));
        return false;
    }
    return moveImagesToPool({imageID}, rowID);
}

bool AppStore::removeSelectedImagesFromRow(const Uuid& rowID)
{
    if (runs_->isRunInProgress()) return false;
    const std::vector<Uuid> selected = ImageSelectionCoordinator::orderedSelectedRowImageIDs(
        photoLibrary_->rowWithID(rowID), photoLibrary_->selectedRowImageIDsByRow(), rowID);
    if (selected.empty()) return false;
    // The last-photo rule applies here too, since moveImagesToPool decides on the whole selection
    // at once.
    return moveImagesToPool(selected, rowID);
}

void AppStore::removeRow(const Uuid& rowID)
{
    if (runs_->isRunInProgress()) return;
    const ImageRow* found = photoLibrary_->rowWithID(rowID);
    if (!found) return;
    // A copy is needed because `found` points at the row held by the store, which setRows
    // replaces, while its photos are still to be returned to the library. No last-photo check is
    // made, as the row goes together with its photos.
    const ImageRow removed = *found;

    std::vector<ImageRow> rows = photoLibrary_->rows();
    std::erase_if(rows, [&](const ImageRow& row) { return row.id == rowID; });
    photoLibrary_->setRows(std::move(rows));
    eraseRowEntry(photoLibrary_->rowNotesByRowID(), rowID, &PhotoLibraryStore::setRowNotesByRowID, *photoLibrary_);
    invalidateRunResults({rowID});

    std::vector<ImportedImage> library = photoLibrary_->availableImages();
    library.insert(library.end(), removed.images.begin(), removed.images.end());
    photoLibrary_->setAvailableImages(FixedCountRowBuildCoordinator::sortImagesByFilename(std::move(library)));

    eraseRowEntry(photoLibrary_->selectedRowImageIDsByRow(), rowID, &PhotoLibraryStore::setSelectedRowImageIDsByRow,
                  *photoLibrary_);
    clearSelectionsAcrossRows(imageIDSetOf(removed.images));
    setLastErrorMessage(std::nullopt);
}

void AppStore::resetWorkspace(std::optional<RunPresetID> preserving)
{
    // A running run blocks the reset without a message, whereas another active operation is named
    // to the user below.
    if (runs_->isRunInProgress()) return;
    // The reset empties the lock list and the live editor's photo folders, so
    // it must not run under a publish or sync that still owns them.
    if (const AppOperationLock* running = firstActiveOperationLock()) {
        setLastErrorMessage("Wait for \"" + running->title + "\" to finish before resetting the workspace.");
        return;
    }
    try {
        resetTransientSessionState(preserving);
        setLastErrorMessage(std::nullopt);
    } catch (...) {
        // std::current_exception yields the caught exception only inside the handler, so the text
        // is built here. The exception goes no further; callers learn of the failure through the
        // last error message.
        setLastErrorMessage("Failed to reset workspace: " + errorDescription(std::current_exception()));
    }
}

} // namespace quendral
