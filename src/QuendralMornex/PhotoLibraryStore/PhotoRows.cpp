// Shaping the rows of the run workspace: making rows from the library
// selection, reordering rows and photos, turning photos, moving photos
// between the library and the rows, and deleting rows. A photo is in the
// library or in exactly one row; a row takes photos only up to its limit and
// is never left empty.

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"

#include <algorithm>
#include <string>
#include <utility>

#include "QuendralFoundation/CountedWords.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStoreRoot.h"
#include "QuendralWorkflowCore/DraftEditing/DraftPhotoRemovalPolicy.h"
#include "QuendralWorkflowCore/PhotoWorkspace/FixedCountRowBuildCoordinator.h"
#include "QuendralWorkflowCore/PhotoWorkspace/ImageSelectionCoordinator.h"

namespace quendral {

namespace {

std::string rowFullMessage()
{
    return "A group can include up to " + std::to_string(PhotoLibraryStore::maximumPhotosPerRow) + " photos.";
}

std::string partialRowMoveMessage(std::size_t movedCount)
{
    return "Only " + text::counted(movedCount, "photo", "photos") + " moved. A group can include up to " +
           std::to_string(PhotoLibraryStore::maximumPhotosPerRow) + " photos.";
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

template <typename Value>
void eraseRowEntry(std::map<Uuid, Value> map, const Uuid& rowID,
                   void (PhotoLibraryStore::*setter)(std::map<Uuid, Value>), PhotoLibraryStore& library)
{
    if (map.erase(rowID) > 0) (library.*setter)(std::move(map));
}

} // namespace

// --- Shared helpers --------------------------------------------------------------------

std::size_t PhotoLibraryStore::insertionIndex(const std::vector<ImportedImage>& images,
                                              const std::optional<Uuid>& before, std::size_t defaultIndex)
{
    if (!before) return defaultIndex;
    const auto found = std::find_if(images.begin(), images.end(),
                                    [&](const ImportedImage& image) { return image.id == *before; });
    return found == images.end() ? defaultIndex : static_cast<std::size_t>(found - images.begin());
}

void PhotoLibraryStore::clearSelectionsAcrossRows(const std::set<Uuid>& imageIDs)
{
    auto selections = selectedRowImageIDsByRow();
    bool changed = false;
    for (auto it = selections.begin(); it != selections.end();) {
        for (const Uuid& id : imageIDs) changed = it->second.erase(id) > 0 || changed;
        if (it->second.empty()) {
            it = selections.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed) setSelectedRowImageIDsByRow(std::move(selections));
}

void PhotoLibraryStore::setRowSelection(const Uuid& rowID, const std::set<Uuid>& imageIDs)
{
    setSelectedImageIDs({});
    std::map<Uuid, std::set<Uuid>> selections;
    if (!imageIDs.empty()) selections.emplace(rowID, imageIDs);
    setSelectedRowImageIDsByRow(std::move(selections));
}

void PhotoLibraryStore::sortAvailableImages()
{
    setAvailableImages(FixedCountRowBuildCoordinator::sortImagesByFilename(availableImages()));
}

void PhotoLibraryStore::invalidateRunResults(const std::vector<Uuid>& rowIDs)
{
    for (const Uuid& rowID : rowIDs) {
        eraseRowEntry(rowRunResultsByRowID(), rowID, &PhotoLibraryStore::setRowRunResultsByRowID, *this);
        eraseRowEntry(rowQueueStatusByRowID(), rowID, &PhotoLibraryStore::setRowQueueStatusByRowID, *this);
    }
}

// --- Rows ----------------------------------------------------------------------------------

bool PhotoLibraryStore::addSelectionAsRow()
{
    if (root_.isRunInProgress()) return false;
    const std::vector<ImportedImage> selected = FixedCountRowBuildCoordinator::sortImagesByFilename(
        imagesNamedIn(availableImages(), selectedImageIDs()));
    if (selected.empty()) return false;

    const std::size_t chosenCount = std::min(selected.size(), maximumPhotosPerRow);
    const std::vector<ImportedImage> chosen(selected.begin(), selected.begin() + static_cast<long>(chosenCount));
    const std::set<Uuid> chosenIDs = imageIDSetOf(chosen);

    std::vector<ImportedImage> library = availableImages();
    eraseImagesNamedIn(library, chosenIDs);
    setAvailableImages(std::move(library));

    std::vector<ImageRow> rows = this->rows();
    rows.push_back({.id = Uuid::random(), .images = chosen, .createdAt = root_.now()});
    setRows(std::move(rows));

    std::set<Uuid> stillSelected = selectedImageIDs();
    for (const Uuid& id : chosenIDs) stillSelected.erase(id);
    setSelectedImageIDs(std::move(stillSelected));

    const std::size_t leftCount = selected.size() - chosenCount;
    if (leftCount > 0) {
        root_.setLastErrorMessage(MessageSource::photoRows,
                                  "Only " + std::to_string(maximumPhotosPerRow) + " photos can be added to a group. " +
                                      text::counted(leftCount, "selected photo", "selected photos") +
                                      " remained in the library.");
    } else {
        root_.setLastErrorMessage(MessageSource::photoRows, std::nullopt);
    }
    return true;
}

void PhotoLibraryStore::moveRow(const Uuid& draggedRowID, const Uuid& targetRowID)
{
    if (root_.isRunInProgress() || draggedRowID == targetRowID) return;
    const auto& indexByID = rowIndexByID();
    const auto dragged = indexByID.find(draggedRowID);
    const auto target = indexByID.find(targetRowID);
    if (dragged == indexByID.end() || target == indexByID.end()) return;

    std::vector<ImageRow> rows = this->rows();
    const auto from = static_cast<long>(dragged->second);
    const auto to = static_cast<long>(target->second);
    if (from < to) {
        std::rotate(rows.begin() + from, rows.begin() + from + 1, rows.begin() + to + 1);
    } else {
        std::rotate(rows.begin() + to, rows.begin() + from, rows.begin() + from + 1);
    }
    setRows(std::move(rows));
    root_.setLastErrorMessage(MessageSource::photoRows, std::nullopt);
}

void PhotoLibraryStore::rotateRowImage(const Uuid& rowID, const Uuid& imageID, bool clockwise)
{
    if (root_.isRunInProgress()) return;
    const auto index = rowIndexByID().find(rowID);
    if (index == rowIndexByID().end()) return;
    std::vector<ImageRow> rows = this->rows();
    auto& images = rows[index->second].images;
    const auto image = std::find_if(images.begin(), images.end(),
                                    [&](const ImportedImage& entry) { return entry.id == imageID; });
    if (image == images.end()) return;

    image->rotationDegrees = ImportedImage::normalizedRotation(image->rotationDegrees + (clockwise ? 90 : -90));
    setRows(std::move(rows));
    root_.setLastErrorMessage(MessageSource::photoRows, std::nullopt);
}

void PhotoLibraryStore::reorderRowImage(const Uuid& rowID, const Uuid& movingImageID, const std::optional<Uuid>& before)
{
    if (root_.isRunInProgress() || before == movingImageID) return;
    const auto index = rowIndexByID().find(rowID);
    if (index == rowIndexByID().end()) return;
    std::vector<ImageRow> rows = this->rows();
    auto& images = rows[index->second].images;
    const auto moving = std::find_if(images.begin(), images.end(),
                                     [&](const ImportedImage& entry) { return entry.id == movingImageID; });
    if (moving == images.end()) return;

    const std::vector<Uuid> formerOrder = imageIDsOf(images);
    const ImportedImage photo = *moving;
    images.erase(moving);
    const std::size_t at = insertionIndex(images, before, images.size());
    images.insert(images.begin() + static_cast<long>(at), photo);
    if (imageIDsOf(images) == formerOrder) return;

    setRows(std::move(rows));
    root_.setLastErrorMessage(MessageSource::photoRows, std::nullopt);
}

void PhotoLibraryStore::moveDroppedImages(const std::vector<Uuid>& draggedIDs, const std::optional<Uuid>& sourceRowID,
                                          const Uuid& targetRowID, const std::optional<Uuid>& before)
{
    if (root_.isRunInProgress()) return;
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

void PhotoLibraryStore::moveImagesFromPool(const std::vector<Uuid>& imageIDs, const Uuid& toRow,
                                           const std::optional<Uuid>& before)
{
    const auto index = rowIndexByID().find(toRow);
    if (index == rowIndexByID().end()) return;
    const std::vector<ImportedImage> moving = imagesNamedIn(availableImages(),
                                                            std::set<Uuid>(imageIDs.begin(), imageIDs.end()));
    if (moving.empty()) return;

    std::vector<ImageRow> rows = this->rows();
    auto& target = rows[index->second].images;
    if (target.size() >= maximumPhotosPerRow) {
        root_.setLastErrorMessage(MessageSource::photoRows, rowFullMessage());
        return;
    }
    const std::size_t acceptedCount = std::min(moving.size(), maximumPhotosPerRow - target.size());
    const std::vector<ImportedImage> accepted(moving.begin(), moving.begin() + static_cast<long>(acceptedCount));
    const std::set<Uuid> acceptedIDs = imageIDSetOf(accepted);

    std::vector<ImportedImage> library = availableImages();
    eraseImagesNamedIn(library, acceptedIDs);
    setAvailableImages(std::move(library));
    std::set<Uuid> librarySelection = selectedImageIDs();
    for (const Uuid& id : acceptedIDs) librarySelection.erase(id);
    setSelectedImageIDs(std::move(librarySelection));

    target.insert(target.begin() + static_cast<long>(insertionIndex(target, before, target.size())), accepted.begin(),
                  accepted.end());
    setRows(std::move(rows));
    invalidateRunResults({toRow});
    clearSelectionsAcrossRows(acceptedIDs);
    setRowSelection(toRow, acceptedIDs);

    if (acceptedCount < moving.size()) {
        root_.setLastErrorMessage(MessageSource::photoRows, partialRowMoveMessage(acceptedCount));
    } else {
        root_.setLastErrorMessage(MessageSource::photoRows, std::nullopt);
    }
}

void PhotoLibraryStore::moveImagesFromRow(const std::vector<Uuid>& imageIDs, const Uuid& sourceRowID,
                                          const Uuid& targetRowID, const std::optional<Uuid>& before)
{
    const auto& indexByID = rowIndexByID();
    const auto source = indexByID.find(sourceRowID);
    if (source == indexByID.end()) return;
    const std::set<Uuid> requested(imageIDs.begin(), imageIDs.end());
    const std::vector<ImportedImage> moving = imagesNamedIn(rows()[source->second].images, requested);
    if (moving.empty()) return;
    if (sourceRowID == targetRowID) {
        moveImagesWithinSameRow(source->second, requested, moving, before);
        return;
    }
    const auto target = indexByID.find(targetRowID);
    if (target == indexByID.end()) return;

    std::vector<ImageRow> rows = this->rows();
    std::size_t sourceIndex = source->second;
    std::size_t targetIndex = target->second;
    if (rows[targetIndex].images.size() >= maximumPhotosPerRow) {
        root_.setLastErrorMessage(MessageSource::photoRows, rowFullMessage());
        return;
    }
    const std::size_t acceptedCount = std::min(moving.size(), maximumPhotosPerRow - rows[targetIndex].images.size());
    const std::vector<ImportedImage> accepted(moving.begin(), moving.begin() + static_cast<long>(acceptedCount));
    const std::set<Uuid> acceptedIDs = imageIDSetOf(accepted);

    eraseImagesNamedIn(rows[sourceIndex].images, acceptedIDs);
    const bool sourceEmptied = rows[sourceIndex].images.empty();
    if (sourceEmptied) {
        rows.erase(rows.begin() + static_cast<long>(sourceIndex));
        if (sourceIndex < targetIndex) --targetIndex;
    }
    auto& targetImages = rows[targetIndex].images;
    targetImages.insert(targetImages.begin() +
                            static_cast<long>(insertionIndex(targetImages, before, targetImages.size())),
                        accepted.begin(), accepted.end());
    setRows(std::move(rows));

    if (sourceEmptied) {
        eraseRowEntry(selectedRowImageIDsByRow(), sourceRowID, &PhotoLibraryStore::setSelectedRowImageIDsByRow, *this);
        eraseRowEntry(rowNotesByRowID(), sourceRowID, &PhotoLibraryStore::setRowNotesByRowID, *this);
    }
    invalidateRunResults({sourceRowID, targetRowID});
    clearSelectionsAcrossRows(acceptedIDs);
    setRowSelection(targetRowID, acceptedIDs);

    if (acceptedCount < moving.size()) {
        root_.setLastErrorMessage(MessageSource::photoRows, partialRowMoveMessage(acceptedCount));
    } else {
        root_.setLastErrorMessage(MessageSource::photoRows, std::nullopt);
    }
}

void PhotoLibraryStore::moveImagesWithinSameRow(std::size_t rowIndex, const std::set<Uuid>& movingSet,
                                                const std::vector<ImportedImage>& moving,
                                                const std::optional<Uuid>& before)
{
    if (before && movingSet.contains(*before)) return;
    std::vector<ImageRow> rows = this->rows();
    const Uuid rowID = rows[rowIndex].id;
    auto& images = rows[rowIndex].images;
    eraseImagesNamedIn(images, movingSet);
    images.insert(images.begin() + static_cast<long>(insertionIndex(images, before, images.size())), moving.begin(),
                  moving.end());
    setRows(std::move(rows));
    invalidateRunResults({rowID});
    clearSelectionsAcrossRows(movingSet);
    setRowSelection(rowID, movingSet);
    root_.setLastErrorMessage(MessageSource::photoRows, std::nullopt);
}

bool PhotoLibraryStore::moveImagesToPool(const std::vector<Uuid>& imageIDs, const std::optional<Uuid>& sourceRowID)
{
    if (root_.isRunInProgress() || !sourceRowID || imageIDs.empty()) return false;
    const auto index = rowIndexByID().find(*sourceRowID);
    if (index == rowIndexByID().end()) return false;
    std::vector<ImageRow> rows = this->rows();
    auto& images = rows[index->second].images;
    const std::set<Uuid> requested(imageIDs.begin(), imageIDs.end());
    const std::vector<ImportedImage> returning = imagesNamedIn(images, requested);
    if (returning.empty()) return false;
    if (!DraftPhotoRemovalPolicy::canRemovePhotos(imageIDsOf(returning), imageIDsOf(images))) {
        root_.setLastErrorMessage(MessageSource::photoRows,
                                  std::string(DraftPhotoRemovalPolicy::lastPhotoErrorMessage));
        return false;
    }

    eraseImagesNamedIn(images, requested);
    setRows(std::move(rows));
    invalidateRunResults({*sourceRowID});
    std::vector<ImportedImage> library = availableImages();
    library.insert(library.end(), returning.begin(), returning.end());
    setAvailableImages(FixedCountRowBuildCoordinator::sortImagesByFilename(std::move(library)));

    std::set<Uuid> librarySelection = selectedImageIDs();
    for (const Uuid& id : requested) librarySelection.erase(id);
    setSelectedImageIDs(std::move(librarySelection));
    clearSelectionsAcrossRows(requested);
    root_.setLastErrorMessage(MessageSource::photoRows, std::nullopt);
    return true;
}

bool PhotoLibraryStore::removePhotoFromDraft(const Uuid& imageID, const Uuid& rowID)
{
    const ImageRow* row = rowWithID(rowID);
    if (!row || !DraftPhotoRemovalPolicy::canRemovePhoto(imageID, imageIDsOf(row->images))) {
        root_.setLastErrorMessage(MessageSource::photoRows,
                                  std::string(DraftPhotoRemovalPolicy::lastPhotoErrorMessage));
        return false;
    }
    return moveImagesToPool({imageID}, rowID);
}

bool PhotoLibraryStore::removeSelectedImagesFromRow(const Uuid& rowID)
{
    if (root_.isRunInProgress()) return false;
    const std::vector<Uuid> selected = ImageSelectionCoordinator::orderedSelectedRowImageIDs(
        rowWithID(rowID), selectedRowImageIDsByRow(), rowID);
    if (selected.empty()) return false;
    return moveImagesToPool(selected, rowID);
}

void PhotoLibraryStore::removeRow(const Uuid& rowID)
{
    if (root_.isRunInProgress()) return;
    const ImageRow* found = rowWithID(rowID);
    if (!found) return;
    const ImageRow removed = *found;

    std::vector<ImageRow> rows = this->rows();
    std::erase_if(rows, [&](const ImageRow& row) { return row.id == rowID; });
    setRows(std::move(rows));
    eraseRowEntry(rowNotesByRowID(), rowID, &PhotoLibraryStore::setRowNotesByRowID, *this);
    invalidateRunResults({rowID});

    std::vector<ImportedImage> library = availableImages();
    library.insert(library.end(), removed.images.begin(), removed.images.end());
    setAvailableImages(FixedCountRowBuildCoordinator::sortImagesByFilename(std::move(library)));

    eraseRowEntry(selectedRowImageIDsByRow(), rowID, &PhotoLibraryStore::setSelectedRowImageIDsByRow, *this);
    clearSelectionsAcrossRows(imageIDSetOf(removed.images));
    root_.setLastErrorMessage(MessageSource::photoRows, std::nullopt);
}

} // namespace quendral
