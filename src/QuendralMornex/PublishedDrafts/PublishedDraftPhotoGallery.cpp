#include "QuendralMornex/PublishedDrafts/PublishedDraftPhotoGallery.h"

#include <utility>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralWorkflowCore/DraftLists/PublishedDraftDetailPresenters.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

namespace quendral {

namespace {

QString publishedGalleryText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

PublishedDraftPhotoGallery::PublishedDraftPhotoGallery(MainViewState& viewState, QObject* parent)
    : QObject(parent), viewState_(viewState)
{
}

void PublishedDraftPhotoGallery::show(const std::optional<Uuid>& recordID, std::vector<SavedDraftImage> images,
                                      const std::filesystem::path& folder)
{
    if (recordID == recordID_ && images == images_ && folder == folder_) return refreshChoice();
    recordID_ = recordID;
    images_ = std::move(images);
    folder_ = folder;
    update();
}

void PublishedDraftPhotoGallery::refreshChoice()
{
    const auto preview = PublishedDraftDetailPresenters::previewImage(images_, storedChoice());
    if (preview == preview_ && thumbnails_.chosenImageID() == storedChoice()) return;
    update();
}

void PublishedDraftPhotoGallery::update()
{
    const std::optional<Uuid> choice = storedChoice();
    preview_ = PublishedDraftDetailPresenters::previewImage(images_, choice);
    std::vector<PublishedDraftThumbnail> cells;
    cells.reserve(images_.size());
    for (const SavedDraftImage& image : images_) {
        cells.push_back({.image = image, .file = PublishedDraftDetailPresenters::imageFile(image, folder_)});
    }
    thumbnails_.setThumbnails(std::move(cells), choice);
    emit changed();
}

std::optional<Uuid> PublishedDraftPhotoGallery::storedChoice() const
{
    if (!recordID_) return std::nullopt;
    const auto& choices = viewState_.draftsState().selectedPreviewImageIDByPublishedDraftID;
    const auto found = choices.find(*recordID_);
    if (found == choices.end()) return std::nullopt;
    return found->second;
}

QString PublishedDraftPhotoGallery::title() const
{
    return publishedGalleryText(PublishedDraftDetailPresenters::gallerySectionTitle);
}

QString PublishedDraftPhotoGallery::note() const
{
    return publishedGalleryText(PublishedDraftDetailPresenters::galleryNote);
}

QString PublishedDraftPhotoGallery::emptyText() const
{
    return publishedGalleryText(PublishedDraftDetailPresenters::galleryEmptyText);
}

QUrl PublishedDraftPhotoGallery::previewImageURL() const
{
    if (!preview_) return {};
    const auto file = PublishedDraftDetailPresenters::imageFile(*preview_, folder_);
    return file ? QUrl::fromLocalFile(QString::fromStdString(file->string())) : QUrl();
}

bool PublishedDraftPhotoGallery::previewIsPrimary() const
{
    return preview_ && !images_.empty() && preview_->id == images_.front().id;
}

QString PublishedDraftPhotoGallery::previewCaption() const
{
    if (!preview_) return {};
    std::vector<Uuid> ids;
    ids.reserve(images_.size());
    for (const SavedDraftImage& image : images_) ids.push_back(image.id);
    return QString::fromStdString(PostRunDraftPresenters::previewImageCaption(preview_->id, ids));
}

void PublishedDraftPhotoGallery::chooseThumbnail(int index)
{
    if (!recordID_ || index < 0 || static_cast<std::size_t>(index) >= images_.size()) return;
    const Uuid recordID = *recordID_;
    const Uuid imageID = images_[static_cast<std::size_t>(index)].id;
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.selectedPreviewImageIDByPublishedDraftID[recordID] = imageID; });
    refreshChoice();
}

void PublishedDraftPhotoGallery::openLightbox()
{
    if (!preview_) return;
    auto context = PublishedDraftDetailPresenters::lightboxContext(images_, folder_, preview_->id);
    if (!context) return;
    viewState_.updateShellState([&](ShellViewState& state) { state.photoViewerContext = std::move(*context); });
}

} // namespace quendral
