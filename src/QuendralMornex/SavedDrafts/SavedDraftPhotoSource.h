#pragma once
// The saved draft gallery's source: the photos of the saved draft the detail
// shows, as its photo working copy has them. It never writes the stored
// draft: each change goes into that working copy, which the autosave stores a
// little later, and a card dropped on another card or the grid reorders it.

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallerySource.h"

namespace quendral {

class AppStore;
class DraftWorkingCopies;
class MainViewDragState;
class MainViewState;
class SavedDraftDetail;

class SavedDraftPhotoSource final : public DraftPhotoGallerySource {
public:
    /// Copies dropped files into the draft's working photos (the importers'
    /// own staging, which copies off the UI thread).
    using StageFiles = std::function<void(const Uuid& draftID, const std::vector<std::filesystem::path>& files)>;

    /// Everything passed in outlives the source.
    SavedDraftPhotoSource(MainViewState& viewState, AppStore& store, DraftWorkingCopies& workingCopies,
                          SavedDraftDetail& detail, MainViewDragState& dragState);

    void setStageFiles(StageFiles stage) { stageFiles_ = std::move(stage); }

    const DraftPhotoGalleryTraits& traits() const override;
    void follow(DraftPhotoGallery& gallery) override;

    std::optional<Uuid> draftID() const override;
    std::optional<std::vector<SavedDraftImage>> photos() const override;
    std::filesystem::path photoFolder() const override;
    std::optional<Uuid> chosenPreviewID() const override;
    bool isDropTargeted() const override;
    std::optional<PhotoViewerContext> viewerContext(const std::vector<SavedDraftImage>& photos,
                                                    const Uuid& previewID) const override;
    std::optional<DraftPhotoDeletionSource> deletionSource() const override;

    void choosePreview(const Uuid& imageID) override;
    void viewerOpened(const Uuid& previewID) override;
    void importPhotos() override;
    bool dropFiles(const QList<QUrl>& urls, const std::vector<std::filesystem::path>& files) override;
    void setDropTargeted(bool targeted) override;
    void beginPhotoDrag(const Uuid& imageID) override;
    void reorderPhoto(const Uuid& moving, const std::optional<Uuid>& before) override;
    void rotatePhotoClockwise(const Uuid& imageID) override;

private:
    MainViewState& viewState_;
    AppStore& store_;
    DraftWorkingCopies& workingCopies_;
    SavedDraftDetail& detail_;
    MainViewDragState& dragState_;
    StageFiles stageFiles_;
};

} // namespace quendral
