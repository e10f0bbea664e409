// A queue draft's photos are its row's: every change is the store's row
// operation, so the queue and the photo library never disagree.

#include "QuendralMornex/DraftQueue/PostRunDraftPhotoSource.h"

#include <string>
#include <utility>

#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallery.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoIntake/DroppedFileResolver.h"
#include "QuendralMornex/PhotoIntake/PhotoLibraryImport.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PhotoViewer/MainViewDragState.h"
#include "QuendralMornex/PhotoViewer/PhotoDropDelegates.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftDetailPresenters.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftEditRules.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

namespace quendral {

PostRunDraftPhotoSource::PostRunDraftPhotoSource(MainViewState& viewState, AppStore& store,
                                                 MainViewDragState& dragState)
    : viewState_(viewState), store_(store), dragState_(dragState)
{
}

const DraftPhotoGalleryTraits& PostRunDraftPhotoSource::traits() const
{
    static const DraftPhotoGalleryTraits queueDraft{
        .title = "Photos",
        .note = "Drag to reorder. Import or drag image files to add photos.",
        .emptyText = "No photos in this draft",
        .editable = true,
        .namedByView = true,
        .viewerNeedsFile = true,
        .photoDropKind = PhotoDropTarget::ListingEditorImage,
        .reordersThroughGallery = false,
    };
    return queueDraft;
}

void PostRunDraftPhotoSource::follow(DraftPhotoGallery& gallery)
{
    // A reorder lands inside a card's drop handler: the cards are rebuilt on
    // the next turn of the event loop, once that handler has returned.
    QObject::connect(store_.photoLibrary(), &PhotoLibraryStore::rowsChanged, &gallery, &DraftPhotoGallery::refresh,
                     Qt::QueuedConnection);
    // Only the preview choices and the drop highlight of the view's state are the gallery's.
    QObject::connect(
        &viewState_, &MainViewState::draftsStateChanged, &gallery, [this, &gallery](const DraftsViewState& previous) {
            if (previous.selectedPreviewImageIDByRowID != viewState_.draftsState().selectedPreviewImageIDByRowID) {
                gallery.refresh();
            }
        });
    QObject::connect(&viewState_, &MainViewState::shellStateChanged, &gallery,
                     [this, &gallery](const ShellViewState& previous) {
                         if (previous.rowPhotoDropTargetRowID != viewState_.shellState().rowPhotoDropTargetRowID) {
                             gallery.announce();
                         }
                     });
}

const ImageRow* PostRunDraftPhotoSource::row() const
{
    return rowID_ ? store_.photoLibrary()->rowWithID(*rowID_) : nullptr;
}

std::optional<std::vector<SavedDraftImage>> PostRunDraftPhotoSource::photos() const
{
    const ImageRow* shown = row();
    if (!shown) return std::nullopt;
    std::vector<SavedDraftImage> images;
    images.reserve(shown->images.size());
    for (const ImportedImage& photo : shown->images) {
        images.emplace_back(photo.id, photo.originalFilename, photo.storedFilename, photo.rotationDegrees);
    }
    return images;
}

std::filesystem::path PostRunDraftPhotoSource::photoFolder() const { return store_.backings().imageFolder; }

std::optional<Uuid> PostRunDraftPhotoSource::chosenPreviewID() const
{
    if (!rowID_) return std::nullopt;
    const auto& choices = viewState_.draftsState().selectedPreviewImageIDByRowID;
    const auto found = choices.find(*rowID_);
    return found == choices.end() ? std::nullopt : std::optional<Uuid>(found->second);
}

bool PostRunDraftPhotoSource::isDropTargeted() const
{
    return rowID_ && viewState_.shellState().rowPhotoDropTargetRowID == rowID_;
}

std::optional<PhotoViewerContext> PostRunDraftPhotoSource::viewerContext(const std::vector<SavedDraftImage>&,
                                                                         const Uuid& previewID) const
{
    const ImageRow* shown = row();
    if (!shown) return std::nullopt;
    return PostRunDraftPresenters::listingPhotoLightbox(shown->images, photoFolder(), previewID);
}

std::optional<DraftPhotoDeletionSource> PostRunDraftPhotoSource::deletionSource() const
{
    const ImageRow* shown = row();
    return shown ? std::optional(DraftPhotoDeletionSource::row(shown->id)) : std::nullopt;
}

void PostRunDraftPhotoSource::choosePreview(const Uuid& imageID)
{
    if (!rowID_) return;
    const Uuid rowID = *rowID_;
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.selectedPreviewImageIDByRowID.insert_or_assign(rowID, imageID); });
}

void PostRunDraftPhotoSource::importPhotos()
{
    const ImageRow* shown = row();
    if (!shown) return;
    const Uuid rowID = shown->id;
    viewState_.updateShellState([&](ShellViewState& state) { state.listingRowPhotoImportTarget = rowID; });
}

bool PostRunDraftPhotoSource::dropFiles(const QList<QUrl>& urls, const std::vector<std::filesystem::path>& files)
{
    const ImageRow* shown = row();
    if (!shown) return false;
    if (files.empty()) {
        // Only web links: nothing dropped is an image file either.
        if (!urls.isEmpty())
            store_.setLastErrorMessage(MessageSource::draftQueue,
                                       std::string(PostRunDraftEditRules::invalidDropMessage));
        return false;
    }
    const std::vector<std::filesystem::path> images = DroppedFileResolver::normalizedDroppedImageFilePaths(
        files, PostRunDraftEditRules::invalidDropMessage, store_);
    if (images.empty() || store_.runs()->isRunInProgress()) return false;
    const bool hasRoom = SavedDraftDetailPresenters::canImportPhotos(shown->images.size());
    // A full row still hands the drop on: the store tells the seller the limit.
    PhotoLibraryImport::importImagesIntoRowInBackground(store_, images, shown->id, std::nullopt);
    return hasRoom;
}

void PostRunDraftPhotoSource::setDropTargeted(bool targeted)
{
    if (!rowID_) return;
    const Uuid rowID = *rowID_;
    viewState_.updateShellState([&](ShellViewState& state) {
        if (targeted) {
            state.rowPhotoDropTargetRowID = rowID;
        } else if (state.rowPhotoDropTargetRowID == rowID) {
            state.rowPhotoDropTargetRowID.reset();
        }
    });
}

void PostRunDraftPhotoSource::beginPhotoDrag(const Uuid& imageID)
{
    dragState_.beginListingEditorImageDrag(QString::fromStdString(imageID.uuidString()));
}

void PostRunDraftPhotoSource::rotatePhotoClockwise(const Uuid& imageID)
{
    if (!rowID_) return;
    store_.photoLibrary()->rotateRowImage(*rowID_, imageID, true);
}

} // namespace quendral
