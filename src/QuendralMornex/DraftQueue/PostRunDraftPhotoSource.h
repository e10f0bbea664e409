#pragma once
// The draft queue's photo gallery source: the selected queue draft's photos
// are its row's, so every change is the store's row operation and the draft's
// listing is never touched. The placing view names the row; a drop during a
// run is refused, and a reorder lands through the row's own drop targets.

#include <filesystem>
#include <optional>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallerySource.h"

namespace quendral {

class AppStore;
class MainViewDragState;
class MainViewState;

class PostRunDraftPhotoSource final : public DraftPhotoGallerySource {
public:
    /// Everything passed in outlives the source.
    PostRunDraftPhotoSource(MainViewState& viewState, AppStore& store, MainViewDragState& dragState);

    const DraftPhotoGalleryTraits& traits() const override;
    void follow(DraftPhotoGallery& gallery) override;
    void showDraft(const std::optional<Uuid>& rowID) override { rowID_ = rowID; }

    std::optional<Uuid> draftID() const override { return rowID_; }
    std::optional<std::vector<SavedDraftImage>> photos() const override;
    std::filesystem::path photoFolder() const override;
    std::optional<Uuid> chosenPreviewID() const override;
    bool isDropTargeted() const override;
    std::optional<PhotoViewerContext> viewerContext(const std::vector<SavedDraftImage>& photos,
                                                    const Uuid& previewID) const override;
    std::optional<DraftPhotoDeletionSource> deletionSource() const override;

    void choosePreview(const Uuid& imageID) override;
    void importPhotos() override;
    bool dropFiles(const QList<QUrl>& urls, const std::vector<std::filesystem::path>& files) override;
    void setDropTargeted(bool targeted) override;
    void beginPhotoDrag(const Uuid& imageID) override;
    void rotatePhotoClockwise(const Uuid& imageID) override;

private:
    const ImageRow* row() const;

    MainViewState& viewState_;
    AppStore& store_;
    MainViewDragState& dragState_;
    std::optional<Uuid> rowID_;
};

} // namespace quendral
