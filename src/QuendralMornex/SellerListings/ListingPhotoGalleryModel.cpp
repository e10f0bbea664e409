/*
 * Turns an edit session's photos into list rows and derives one large preview from them. Setters
 * take in photos, the stored choice and the viewer context; whichever changes photos_ or
 * storedSelection_ then runs refreshPreview(), which settles previewRow_ and the preview size
 * before changed() makes bindings read the getters. Clicks travel the other way: select(),
 * openLightbox() and closeLightbox() only emit signals and leave the model's own state alone until
 * the setters are called with the new values.
 */
#include "QuendralMornex/SellerListings/ListingPhotoGalleryModel.h"

#include <QSizeF>

#include <utility>

#include "QuendralMornex/PhotoViewer/PhotoLightboxModel.h"
#include "QuendralMornex/PhotoViewer/PreviewAspectRatio.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingPhotoFiles.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingsWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

namespace quendral {

namespace {

// A photo without a file gives an empty QUrl, so callers need no separate check.
QUrl fileUrl(const std::optional<std::filesystem::path>& file)
{
    return file ? QUrl::fromLocalFile(QString::fromStdString(file->string())) : QUrl();
}

std::optional<Uuid> uuidFrom(const QString& text) { return Uuid::parse(text.toStdString()); }

} // namespace

// The lightbox model is a QObject child of this one, so Qt deletes it along with the gallery.
ListingPhotoGalleryModel::ListingPhotoGalleryModel(QObject* parent)
    : QAbstractListModel(parent), lightbox_(new PhotoLightboxModel(this))
{
}

ListingPhotoGalleryModel::~ListingPhotoGalleryModel() = default;

// The stored choice is kept across new photos and matched against them again by refreshPreview(),
// so it can be set before or after the photos arrive.
void ListingPhotoGalleryModel::setPhotos(const Uuid& draftID, const EbaySellerActiveListingDetail& detail)
{
    beginResetModel();
    draftID_ = draftID;
    photos_.clear();
    for (const SavedDraftImage& image : detail.images) {
        photos_.push_back({image, SellerActiveListingPhotoFiles::photoFile(detail, image)});
    }
    endResetModel();
    refreshPreview();
    emit changed();
}

// Unlike setPhotos(), this also forgets the stored choice and closes the viewer, so nothing of the
// old session carries over into the next.
void ListingPhotoGalleryModel::clear()
{
    beginResetModel();
    draftID_.reset();
    photos_.clear();
    storedSelection_.reset();
    endResetModel();
    refreshPreview();
    setPhotoViewerContext(std::nullopt);
    emit changed();
}

void ListingPhotoGalleryModel::setStoredSelection(const std::optional<Uuid>& imageID)
{
    if (storedSelection_ == imageID) return;
    // The old choice is kept because two thumbnails may need redrawing: the one losing its mark
    // and the one gaining it.
    const std::optional<Uuid> before = std::exchange(storedSelection_, imageID);
    refreshPreview();
    announceSelection(before);
    emit changed();
}

void ListingPhotoGalleryModel::setPhotoViewerContext(const std::optional<PhotoViewerContext>& context)
{
    const bool open = context.has_value();
    // The content is set before the open flag changes, so whoever reacts to lightboxChanged()
    // finds the right photos. A new context while the viewer is already open replaces the content
    // without that signal, and closing leaves the last content in place.
    if (context && lightbox_->context() != context) lightbox_->setContext(*context);
    if (open == lightboxOpen_) return;
    lightboxOpen_ = open;
    emit lightboxChanged();
}

// The list is flat, so a valid parent has no children.
int ListingPhotoGalleryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ListingPhotoGalleryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const Photo& photo = photos_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ImageIDRole: return QString::fromStdString(photo.image.id.uuidString());
    case ImageURLRole: return fileUrl(photo.file);
    case IsReadableRole: return photo.file.has_value();
    case IsPrimaryRole: return index.row() == 0;
    // Only a kept choice marks a thumbnail, even while the preview falls back to the first photo.
    case IsSelectedRole: return storedSelection_ == photo.image.id;
    case RotationDegreesRole: return static_cast<double>(photo.image.rotationDegrees);
    case OriginalFilenameRole: return QString::fromStdString(photo.image.originalFilename);
    default: return {};
    }
}

QHash<int, QByteArray> ListingPhotoGalleryModel::roleNames() const
{
    return {{ImageIDRole, "imageID"},
            {ImageURLRole, "imageURL"},
            {IsReadableRole, "isReadable"},
            {IsPrimaryRole, "isPrimary"},
            {IsSelectedRole, "isSelected"},
            {RotationDegreesRole, "rotationDegrees"},
            {OriginalFilenameRole, "originalFilename"}};
}

QString ListingPhotoGalleryModel::draftIDText() const
{
    return draftID_ ? QString::fromStdString(draftID_->uuidString()) : QString();
}

QString ListingPhotoGalleryModel::previewImageID() const
{
    return previewRow_ ? QString::fromStdString(photos_[static_cast<std::size_t>(*previewRow_)].image.id.uuidString())
                       : QString();
}

QUrl ListingPhotoGalleryModel::previewImageURL() const
{
    return previewRow_ ? fileUrl(photos_[static_cast<std::size_t>(*previewRow_)].file) : QUrl();
}

// False both when there is no preview and when the previewed photo has no file; hasPreview() tells
// the two apart.
bool ListingPhotoGalleryModel::previewIsReadable() const
{
    return previewRow_ && photos_[static_cast<std::size_t>(*previewRow_)].file.has_value();
}

double ListingPhotoGalleryModel::previewRotationDegrees() const
{
    return previewRow_ ? photos_[static_cast<std::size_t>(*previewRow_)].image.rotationDegrees : 0.0;
}

// The ids go over in row order, since the caption gives the photo's position among them.
QString ListingPhotoGalleryModel::previewCaption() const
{
    if (!previewRow_) return {};
    std::vector<Uuid> ids;
    ids.reserve(photos_.size());
    for (const Photo& photo : photos_) ids.push_back(photo.image.id);
    return QString::fromStdString(
        PostRunDraftPresenters::previewImageCaption(photos_[static_cast<std::size_t>(*previewRow_)].image.id, ids));
}

std::optional<PhotoViewerContext> ListingPhotoGalleryModel::photoViewerContext(const Uuid& imageID) const
{
    std::vector<SavedDraftImage> images;
    images.reserve(photos_.size());
    for (const Photo& photo : photos_) images.push_back(photo.image);
    return SellerActiveListingPhotoGalleryCoordinator::makePhotoViewerContext(
        images, imageID, [this](const SavedDraftImage& image) {
            // The row is used unchecked, which holds as long as the lookup is asked only about
            // images from the list built above.
            const auto row = rowOf(image.id);
            const auto& file = photos_[static_cast<std::size_t>(*row)].file;
            return file ? *file : std::filesystem::path();
        });
}

// Text that is not a UUID, or an id no longer listed, is ignored, so a late click on a removed
// thumbnail chooses nothing.
void ListingPhotoGalleryModel::select(const QString& imageID)
{
    const auto id = uuidFrom(imageID);
    if (!id || !rowOf(*id)) return;
    emit selectionChosen(*id);
}

void ListingPhotoGalleryModel::openLightbox(const QString& imageID)
{
    const auto id = uuidFrom(imageID);
    if (!id) return;
    auto context = photoViewerContext(*id);
    if (!context) return;
    emit photoViewerRequested(*context);
    // storedSelection_ is read after the viewer request went out, so a directly connected handler
    // that has stored a choice by then keeps it.
    if (!storedSelection_) emit selectionChosen(*id);
}

void ListingPhotoGalleryModel::closeLightbox()
{
    // lightboxOpen_ stays true here; it falls only when setPhotoViewerContext() receives no
    // context.
    if (lightboxOpen_) emit photoViewerDismissed();
}

std::optional<int> ListingPhotoGalleryModel::rowOf(const Uuid& imageID) const
{
    for (std::size_t row = 0; row < photos_.size(); ++row) {
        if (photos_[row].image.id == imageID) return static_cast<int>(row);
    }
    return std::nullopt;
}

// Must run after every change to photos_ or storedSelection_: the preview getters index photos_
// with previewRow_ without a bounds check, so a stale row could point past the end.
void ListingPhotoGalleryModel::refreshPreview()
{
    std::vector<SavedDraftImage> images;
    images.reserve(photos_.size());
    for (const Photo& photo : photos_) images.push_back(photo.image);
    const auto chosen = SellerActiveListingPhotoGalleryCoordinator::selectedPreviewImage(storedSelection_, images);
    previewRow_ = chosen ? rowOf(chosen->id) : std::nullopt;
    if (!previewRow_) {
        previewWidth_ = previewHeight_ = 0;
        return;
    }
    const Photo& photo = photos_[static_cast<std::size_t>(*previewRow_)];
    // An unreadable photo is drawn at the size of a square one, as a file whose size cannot be read.
    const double ratio = photo.file
                             ? PreviewAspectRatio::previewImageAspectRatio(*photo.file, photo.image.rotationDegrees)
                             : 1.0;
    const QSizeF size = PreviewAspectRatio::previewSize(ratio);
    previewWidth_ = size.width();
    previewHeight_ = size.height();
}

// Reports only the selected role for the affected rows. Going from the photo in row 1 to the one
// in row 3 emits two single-row changes; an empty choice or an id not listed is skipped.
void ListingPhotoGalleryModel::announceSelection(const std::optional<Uuid>& before)
{
    for (const auto& id : {before, storedSelection_}) {
        if (!id) continue;
        if (const auto row = rowOf(*id)) {
            const QModelIndex changedIndex = index(*row);
            emit dataChanged(changedIndex, changedIndex, {IsSelectedRole});
        }
    }
}

} // namespace quendral
