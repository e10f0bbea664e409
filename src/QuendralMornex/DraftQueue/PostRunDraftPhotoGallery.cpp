#include "QuendralMornex/DraftQueue/PostRunDraftPhotoGallery.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoIntake/DroppedFileResolver.h"
#include "QuendralMornex/PhotoIntake/PhotoLibraryImport.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PhotoViewer/MainViewDragState.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftDetailPresenters.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftEditRules.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

namespace quendral {

namespace {

QUrl rowPhotoURL(const std::filesystem::path& folder, const ImportedImage& image)
{
    const auto file = storedImageFilePath(folder, image.storedFilename);
    return file ? QUrl::fromLocalFile(QString::fromStdString(file->string())) : QUrl();
}

} // namespace

PostRunDraftPhotoGallery::PostRunDraftPhotoGallery(MainViewState& viewState, AppStore& store,
                                                   MainViewDragState& dragState, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), dragState_(dragState)
{
    // A reorder lands inside a card's drop handler: the cards are rebuilt on
    // the next turn of the event loop, once that handler has returned.
    connect(store_.photoLibrary(), &PhotoLibraryStore::rowsChanged, this, &PostRunDraftPhotoGallery::refresh,
            Qt::QueuedConnection);
    // Only the preview choices and the drop highlight of the view's state are the gallery's.
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this](const DraftsViewState& previous) {
        if (previous.selectedPreviewImageIDByRowID != viewState_.draftsState().selectedPreviewImageIDByRowID) {
            refresh();
        }
    });
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        if (previous.rowPhotoDropTargetRowID != viewState_.shellState().rowPhotoDropTargetRowID) emit changed();
    });
}

void PostRunDraftPhotoGallery::setRowId(const QString& rowId)
{
    if (rowId == rowIdText_) return;
    rowIdText_ = rowId;
    rowID_ = Uuid::parse(rowId.toStdString());
    emit rowIdChanged();
    refresh();
}

std::filesystem::path PostRunDraftPhotoGallery::photoFolder() const { return store_.backings().imageDirectoryURL; }

std::optional<Uuid> PostRunDraftPhotoGallery::chosenPreviewID() const
{
    if (!rowID_) return std::nullopt;
    const auto& choices = viewState_.draftsState().selectedPreviewImageIDByRowID;
    const auto found = choices.find(*rowID_);
    return found == choices.end() ? std::nullopt : std::optional<Uuid>(found->second);
}

void PostRunDraftPhotoGallery::refresh()
{
    const ImageRow* row = rowID_ ? store_.photoLibrary()->rowWithID(*rowID_) : nullptr;
    row_ = row ? std::optional<ImageRow>(*row) : std::nullopt;
    const std::optional<Uuid> chosen = chosenPreviewID();
    preview_ = row_ ? PostRunDraftPresenters::selectedListingPreviewImage(*row_, chosen) : std::nullopt;
    std::vector<DraftPhotoCard> cards;
    if (row_) {
        const std::filesystem::path folder = photoFolder();
        const std::vector<ImportedImage>& images = row_->images;
        cards.reserve(images.size());
        for (std::size_t index = 0; index < images.size(); ++index) {
            const ImportedImage& photo = images[index];
            cards.push_back({.image = SavedDraftImage(photo.id, photo.originalFilename, photo.storedFilename,
                                                      photo.rotationDegrees),
                             .imageURL = rowPhotoURL(folder, photo),
                             .isPrimary = index == 0,
                             // Only an explicit choice outlines a card.
                             .isPreviewSelected = chosen == photo.id,
                             .canRemove = images.size() > 1});
        }
    }
    photos_.setCards(std::move(cards));
    emit changed();
}

QString PostRunDraftPhotoGallery::countTitle() const
{
    return QString::fromStdString(SavedDraftDetailPresenters::photoCountTitle(row_ ? row_->images.size() : 0));
}

bool PostRunDraftPhotoGallery::canImport() const
{
    return row_ && SavedDraftDetailPresenters::canImportPhotos(row_->images.size());
}

QString PostRunDraftPhotoGallery::previewImageID() const
{
    return preview_ ? QString::fromStdString(preview_->id.uuidString()) : QString();
}

QUrl PostRunDraftPhotoGallery::previewImageURL() const
{
    return preview_ ? rowPhotoURL(photoFolder(), *preview_) : QUrl();
}

bool PostRunDraftPhotoGallery::previewIsPrimary() const
{
    return preview_ && row_ && !row_->images.empty() && row_->images.front().id == preview_->id;
}

QString PostRunDraftPhotoGallery::previewCaption() const
{
    if (!preview_ || !row_) return {};
    std::vector<Uuid> ids;
    ids.reserve(row_->images.size());
    for (const ImportedImage& photo : row_->images) ids.push_back(photo.id);
    return QString::fromStdString(PostRunDraftPresenters::previewImageCaption(preview_->id, ids));
}

bool PostRunDraftPhotoGallery::isDropTargeted() const
{
    return rowID_ && viewState_.shellState().rowPhotoDropTargetRowID == rowID_;
}

const ImportedImage* PostRunDraftPhotoGallery::image(const QString& imageID) const
{
    const auto id = Uuid::parse(imageID.toStdString());
    if (!id || !row_) return nullptr;
    const auto found = std::find_if(row_->images.begin(), row_->images.end(),
                                    [&](const ImportedImage& photo) { return photo.id == *id; });
    return found == row_->images.end() ? nullptr : &*found;
}

// --- Actions -----------------------------------------------------------------------------------------------

void PostRunDraftPhotoGallery::importPhotos()
{
    if (!canImport()) return;
    const Uuid rowID = row_->id;
    viewState_.updateShellState([&](ShellViewState& state) { state.listingRowPhotoImportTarget = rowID; });
}

bool PostRunDraftPhotoGallery::dropFiles(const QList<QUrl>& urls)
{
    if (!row_) return false;
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    }
    if (files.empty()) {
        // Only web links: nothing dropped is an image file either.
        if (!urls.isEmpty()) store_.setLastErrorMessage(std::string(PostRunDraftEditRules::invalidDropMessage));
        return false;
    }
    const std::vector<std::filesystem::path> images = DroppedFileResolver::normalizedDroppedImageFileURLs(
        files, PostRunDraftEditRules::invalidDropMessage, store_);
    if (images.empty() || store_.runs()->isRunInProgress()) return false;
    const bool hasRoom = SavedDraftDetailPresenters::canImportPhotos(row_->images.size());
    // A full row still hands the drop on: the store tells the seller the limit.
    PhotoLibraryImport::importImagesIntoRowInBackground(store_, images, row_->id, std::nullopt);
    return hasRoom;
}

void PostRunDraftPhotoGallery::setDropTargeted(bool targeted)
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

void PostRunDraftPhotoGallery::beginPhotoDrag(const QString& imageID)
{
    if (!image(imageID)) return;
    dragState_.beginListingEditorImageDrag(imageID);
}

void PostRunDraftPhotoGallery::rotatePhotoClockwise(const QString& imageID)
{
    const ImportedImage* photo = image(imageID);
    if (!photo) return;
    store_.rotateRowImage(row_->id, photo->id, true);
}

void PostRunDraftPhotoGallery::requestPhotoRemoval(const QString& imageID)
{
    const ImportedImage* photo = image(imageID);
    if (!photo || row_->images.size() < 2) return;
    DraftPhotoDeletionContext context{.source = DraftPhotoDeletionSource::row(row_->id),
                                      .imageID = photo->id,
                                      .originalFilename = photo->originalFilename};
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.pendingDraftPhotoDeletionContext = std::move(context); });
}

void PostRunDraftPhotoGallery::choosePreview(const QString& imageID)
{
    const ImportedImage* photo = image(imageID);
    if (!photo) return;
    const Uuid rowID = row_->id;
    const Uuid chosen = photo->id;
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.selectedPreviewImageIDByRowID.insert_or_assign(rowID, chosen); });
}

void PostRunDraftPhotoGallery::openLightbox()
{
    // A photo whose stored name is refused has no file to show: its preview opens nothing.
    if (!row_ || !preview_ || !canOpenLightbox()) return;
    auto context = PostRunDraftPresenters::listingPhotoLightbox(row_->images, photoFolder(), preview_->id);
    if (!context) return;
    viewState_.updateShellState([&](ShellViewState& state) { state.photoViewerContext = std::move(*context); });
}

} // namespace quendral
