// A saved draft's photos as the gallery sees them: every change goes into the
// draft's photo working copy, never the stored draft.

#include "QuendralMornex/SavedDrafts/SavedDraftPhotoSource.h"

#include <string_view>
#include <utility>

#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallery.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoIntake/DroppedFileResolver.h"
#include "QuendralMornex/PhotoViewer/MainViewDragState.h"
#include "QuendralMornex/PhotoViewer/PhotoDropDelegates.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetail.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftImageWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftDetailPresenters.h"

namespace quendral {

namespace {

constexpr std::string_view savedDraftInvalidDropMessage = "Only image files can be dropped into a saved draft.";

} // namespace

SavedDraftPhotoSource::SavedDraftPhotoSource(MainViewState& viewState, AppStore& store,
                                             DraftWorkingCopies& workingCopies, SavedDraftDetail& detail,
                                             MainViewDragState& dragState)
    : viewState_(viewState), store_(store), workingCopies_(workingCopies), detail_(detail), dragState_(dragState)
{
}

const DraftPhotoGalleryTraits& SavedDraftPhotoSource::traits() const
{
    static const DraftPhotoGalleryTraits savedDraft{
        .title = "Photos",
        .note = "Drag to reorder. Import or drag image files to add photos.",
        .emptyText = "No photos saved with this draft",
        .editable = true,
        .namedByView = false,
        .viewerNeedsFile = false,
        .photoDropKind = PhotoDropTarget::SavedDraftImage,
        .reordersThroughGallery = true,
    };
    return savedDraft;
}

void SavedDraftPhotoSource::follow(DraftPhotoGallery& gallery)
{
    QObject::connect(&detail_, &SavedDraftDetail::refreshed, &gallery, &DraftPhotoGallery::refresh);
    QObject::connect(
        &viewState_, &MainViewState::shellStateChanged, &gallery, [this, &gallery](const ShellViewState& previous) {
            if (previous.savedDraftPhotoDropTargetDraftID != viewState_.shellState().savedDraftPhotoDropTargetDraftID) {
                gallery.announce();
            }
        });
}

std::optional<Uuid> SavedDraftPhotoSource::draftID() const { return detail_.editorDraftID(); }

std::optional<std::vector<SavedDraftImage>> SavedDraftPhotoSource::photos() const
{
    if (!detail_.editorDraftID()) return std::nullopt;
    return detail_.liveImages();
}

std::filesystem::path SavedDraftPhotoSource::photoFolder() const { return store_.backings().draftImagesDirectoryPath; }

std::optional<Uuid> SavedDraftPhotoSource::chosenPreviewID() const
{
    const std::optional<Uuid>& draftID = detail_.editorDraftID();
    if (!draftID) return std::nullopt;
    const auto& choices = viewState_.draftsState().selectedPreviewImageIDByDraftID;
    const auto found = choices.find(*draftID);
    return found == choices.end() ? std::nullopt : std::optional<Uuid>(found->second);
}

bool SavedDraftPhotoSource::isDropTargeted() const
{
    const std::optional<Uuid>& draftID = detail_.editorDraftID();
    return draftID && viewState_.shellState().savedDraftPhotoDropTargetDraftID == draftID;
}

std::optional<PhotoViewerContext> SavedDraftPhotoSource::viewerContext(const std::vector<SavedDraftImage>& photos,
                                                                       const Uuid& previewID) const
{
    return SavedDraftDetailPresenters::lightboxContext(photos, photoFolder(), previewID);
}

std::optional<DraftPhotoDeletionSource> SavedDraftPhotoSource::deletionSource() const
{
    const std::optional<Uuid>& draftID = detail_.editorDraftID();
    return draftID ? std::optional(DraftPhotoDeletionSource::savedDraft(*draftID)) : std::nullopt;
}

void SavedDraftPhotoSource::choosePreview(const Uuid& imageID)
{
    const std::optional<Uuid> draftID = detail_.editorDraftID();
    if (!draftID) return;
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.selectedPreviewImageIDByDraftID.insert_or_assign(*draftID, imageID); });
}

void SavedDraftPhotoSource::viewerOpened(const Uuid& previewID)
{
    const std::optional<Uuid> draftID = detail_.editorDraftID();
    if (!draftID) return;
    // Opening the viewer makes a default preview the draft's explicit choice.
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.selectedPreviewImageIDByDraftID.try_emplace(*draftID, previewID); });
}

void SavedDraftPhotoSource::importPhotos()
{
    const std::optional<Uuid> draftID = detail_.editorDraftID();
    if (!draftID) return;
    viewState_.updateShellState([&](ShellViewState& state) { state.savedDraftPhotoImportTarget = *draftID; });
}

bool SavedDraftPhotoSource::dropFiles(const QList<QUrl>&, const std::vector<std::filesystem::path>& files)
{
    const std::optional<Uuid> draftID = detail_.editorDraftID();
    if (!draftID) return false;
    const std::vector<std::filesystem::path> images = DroppedFileResolver::normalizedDroppedImageFilePaths(
        files, savedDraftInvalidDropMessage, store_);
    if (images.empty()) return false;
    // A full draft still takes the drop: the working copy refuses it with the limit's message.
    if (stageFiles_) stageFiles_(*draftID, images);
    return true;
}

void SavedDraftPhotoSource::setDropTargeted(bool targeted)
{
    const std::optional<Uuid> draftID = detail_.editorDraftID();
    if (!draftID) return;
    viewState_.updateShellState([&](ShellViewState& state) {
        if (targeted) {
            state.savedDraftPhotoDropTargetDraftID = *draftID;
        } else if (state.savedDraftPhotoDropTargetDraftID == *draftID) {
            state.savedDraftPhotoDropTargetDraftID.reset();
        }
    });
}

void SavedDraftPhotoSource::beginPhotoDrag(const Uuid& imageID)
{
    const std::optional<Uuid>& draftID = detail_.editorDraftID();
    if (!draftID) return;
    dragState_.beginSavedDraftImageDrag(QString::fromStdString(draftID->uuidString()),
                                        QString::fromStdString(imageID.uuidString()));
}

void SavedDraftPhotoSource::reorderPhoto(const Uuid& moving, const std::optional<Uuid>& before)
{
    const SavedListingDraft* draft = detail_.editorDraft();
    if (!draft) return;
    const Uuid draftID = draft->id;
    const SavedDraftImageWorkspaceUpdateResult result = SavedDraftImageWorkspaceCoordinator::reorderImage(
        {.draftID = draftID, .fallbackImages = draft->images}, {.movingImageID = moving, .before = before},
        workingCopies_.savedDraftImageWorkspaceState(), workingCopies_.savedDraftImageWorkspaceDependencies());
    workingCopies_.applySavedDraftImageWorkspaceUpdate(draftID, result);
}

void SavedDraftPhotoSource::rotatePhotoClockwise(const Uuid& imageID)
{
    const SavedListingDraft* draft = detail_.editorDraft();
    if (!draft) return;
    const Uuid draftID = draft->id;
    const SavedDraftImageWorkspaceUpdateResult result = SavedDraftImageWorkspaceCoordinator::rotateImage(
        {.draftID = draftID, .fallbackImages = draft->images}, imageID,
        SavedDraftImageWorkspaceCoordinator::RotationDirection::clockwise,
        workingCopies_.savedDraftImageWorkspaceState(), workingCopies_.savedDraftImageWorkspaceDependencies());
    workingCopies_.applySavedDraftImageWorkspaceUpdate(draftID, result);
}

} // namespace quendral
