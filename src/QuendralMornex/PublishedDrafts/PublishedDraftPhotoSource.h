#pragma once
// The published record gallery's source: the archived photos of the record
// shown that are still on disk, read only. The preview is the photo chosen
// for that record while it is on disk, else the first; the choice is kept per
// record in the main view's state, so another record and back keeps it, and
// a photo whose file comes back shows again. The workspace pushes the record
// shown (`show`), then refreshes the gallery.

#include <filesystem>
#include <optional>
#include <vector>

#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallerySource.h"

namespace quendral {

class MainViewState;

class PublishedDraftPhotoSource final : public DraftPhotoGallerySource {
public:
    /// `viewState` outlives the source.
    explicit PublishedDraftPhotoSource(MainViewState& viewState) : viewState_(viewState) {}

    /// The photos of `recordID` that are on disk in `folder` (none: no record).
    void show(const std::optional<Uuid>& recordID, std::vector<SavedDraftImage> images,
              const std::filesystem::path& folder);

    const DraftPhotoGalleryTraits& traits() const override;
    /// The workspace refreshes the gallery after each `show`, and the gallery after each choice.
    void follow(DraftPhotoGallery&) override {}

    std::optional<Uuid> draftID() const override { return recordID_; }
    std::optional<std::vector<SavedDraftImage>> photos() const override;
    std::filesystem::path photoFolder() const override { return folder_; }
    std::optional<Uuid> chosenPreviewID() const override;
    std::optional<PhotoViewerContext> viewerContext(const std::vector<SavedDraftImage>& photos,
                                                    const Uuid& previewID) const override;

    void choosePreview(const Uuid& imageID) override;

private:
    MainViewState& viewState_;
    std::optional<Uuid> recordID_;
    std::vector<SavedDraftImage> images_;
    std::filesystem::path folder_;
};

} // namespace quendral
