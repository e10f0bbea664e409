// A published record's archived photos, read only: only the preview choice
// is kept, per record, in the main view's state.

#include "QuendralMornex/PublishedDrafts/PublishedDraftPhotoSource.h"

#include <utility>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoViewer/PhotoDropDelegates.h"
#include "QuendralWorkflowCore/DraftLists/PublishedDraftDetailPresenters.h"

namespace quendral {

const DraftPhotoGalleryTraits& PublishedDraftPhotoSource::traits() const
{
    static const DraftPhotoGalleryTraits publishedRecord{
        .title = std::string(PublishedDraftDetailPresenters::gallerySectionTitle),
        .note = std::string(PublishedDraftDetailPresenters::galleryNote),
        .emptyText = std::string(PublishedDraftDetailPresenters::galleryEmptyText),
        .editable = false,
        .namedByView = false,
        .viewerNeedsFile = false,
        .photoDropKind = PhotoDropTarget::SavedDraftImage,
        .reordersThroughGallery = false,
    };
    return publishedRecord;
}

void PublishedDraftPhotoSource::show(const std::optional<Uuid>& recordID, std::vector<SavedDraftImage> images,
                                     const std::filesystem::path& folder)
{
    recordID_ = recordID;
    images_ = std::move(images);
    folder_ = folder;
}

std::optional<std::vector<SavedDraftImage>> PublishedDraftPhotoSource::photos() const
{
    if (!recordID_) return std::nullopt;
    return images_;
}

std::optional<Uuid> PublishedDraftPhotoSource::chosenPreviewID() const
{
    if (!recordID_) return std::nullopt;
    const auto& choices = viewState_.draftsState().selectedPreviewImageIDByPublishedDraftID;
    const auto found = choices.find(*recordID_);
    if (found == choices.end()) return std::nullopt;
    return found->second;
}

std::optional<PhotoViewerContext> PublishedDraftPhotoSource::viewerContext(const std::vector<SavedDraftImage>& photos,
                                                                           const Uuid& previewID) const
{
    return PublishedDraftDetailPresenters::lightboxContext(photos, folder_, previewID);
}

void PublishedDraftPhotoSource::choosePreview(const Uuid& imageID)
{
    if (!recordID_) return;
    const Uuid recordID = *recordID_;
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.selectedPreviewImageIDByPublishedDraftID[recordID] = imageID; });
}

} // namespace quendral
