#include "QuendralMornex/SavedDrafts/SavedDraftPhotoGallery.h"

#include <algorithm>
#include <utility>

#include "QuendralMornex/DraftEditing/DraftWorkingCopies.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoIntake/DroppedFileResolver.h"
#include "QuendralMornex/PhotoViewer/MainViewDragState.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetail.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftImageWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftDetailPresenters.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

namespace quendral {

namespace Presenters = SavedDraftDetailPresenters;

namespace {

constexpr std::string_view savedDraftInvalidDropMessage = "Only image files can be dropped into a saved draft.";

QUrl savedDraftPhotoURL(const std::filesystem::path& folder, const SavedDraftImage& image)
{
    const auto file = storedImageFilePath(folder, image.storedFilename);
    return file ? QUrl::fromLocalFile(QString::fromStdString(file->string())) : QUrl();
}

} // namespace

SavedDraftPhotoGallery::SavedDraftPhotoGallery(MainViewState& viewState, AppStore& store,
                                               DraftWorkingCopies& workingCopies, SavedDraftDetail& detail,
                                               MainViewDragState& dragState, QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      workingCopies_(workingCopies),
      detail_(detail),
      dragState_(dragState)
{
    connect(&detail_, &SavedDraftDetail::changed, this, &SavedDraftPhotoGallery::refresh);
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        if (previous.savedDraftPhotoDropTargetDraftID != viewState_.shellState().savedDraftPhotoDropTargetDraftID) {
            emit changed();
        }
    });
    refresh();
}

std::filesystem::path SavedDraftPhotoGallery::photoFolder() const { return store_.backings().draftImagesDirectoryURL; }

std::optional<Uuid> SavedDraftPhotoGallery::chosenPreviewID() const
{
    if (!draftID_) return std::nullopt;
    const auto& choices = viewState_.draftsState().selectedPreviewImageIDByDraftID;
    const auto found = choices.find(*draftID_);
    return found == choices.end() ? std::nullopt : std::optional<Uuid>(found->second);
}

void SavedDraftPhotoGallery::refresh()
{
    draftID_ = detail_.shownDraftID();
    images_ = detail_.liveImages();
    const std::optional<Uuid> chosen = chosenPreviewID();
    preview_ = Presenters::previewImage(images_, chosen);
    const std::filesystem::path folder = photoFolder();
    std::vector<DraftPhotoCard> cards;
    cards.reserve(images_.size());
    for (std::size_t index = 0; index < images_.size(); ++index) {
        const SavedDraftImage& image = images_[index];
        cards.push_back({.image = image,
                         .imageURL = savedDraftPhotoURL(folder, image),
                         .isPrimary = index == 0,
                         // Only an explicit choice outlines a card.
                         .isPreviewSelected = chosen == image.id,
                         .canRemove = images_.size() > 1});
    }
    photos_.setCards(std::move(cards));
    emit changed();
}

QString SavedDraftPhotoGallery::draftIDText() const
{
    return draftID_ ? QString::fromStdString(draftID_->uuidString()) : QString();
}

QString SavedDraftPhotoGallery::countTitle() const
{
    return QString::fromStdString(Presenters::photoCountTitle(images_.size()));
}

bool SavedDraftPhotoGallery::canImport() const { return draftID_ && Presenters::canImportPhotos(images_.size()); }

QString SavedDraftPhotoGallery::previewImageID() const
{
    return preview_ ? QString::fromStdString(preview_->id.uuidString()) : QString();
}

QUrl SavedDraftPhotoGallery::previewImageURL() const
{
    return preview_ ? savedDraftPhotoURL(photoFolder(), *preview_) : QUrl();
}

bool SavedDraftPhotoGallery::previewIsPrimary() const
{
    return preview_ && !images_.empty() && images_.front().id == preview_->id;
}

QString SavedDraftPhotoGallery::previewCaption() const
{
    if (!preview_) return {};
    std::vector<Uuid> ids;
    ids.reserve(images_.size());
    for (const SavedDraftImage& image : images_) ids.push_back(image.id);
    return QString::fromStdString(PostRunDraftPresenters::previewImageCaption(preview_->id, ids));
}

bool SavedDraftPhotoGallery::isDropTargeted() const
{
    return draftID_ && viewState_.shellState().savedDraftPhotoDropTargetDraftID == draftID_;
}

const SavedDraftImage* SavedDraftPhotoGallery::image(const QString& imageID) const
{
    const auto id = Uuid::parse(imageID.toStdString());
    if (!id) return nullptr;
    const auto found = std::find_if(images_.begin(), images_.end(),
                                    [&](const SavedDraftImage& image) { return image.id == *id; });
    return found == images_.end() ? nullptr : &*found;
}

// --- Actions -----------------------------------------------------------------------------------------------

void SavedDraftPhotoGallery::importPhotos()
{
    if (!canImport()) return;
    const Uuid draftID = *draftID_;
    viewState_.updateShellState([&](ShellViewState& state) { state.savedDraftPhotoImportTarget = draftID; });
}

bool SavedDraftPhotoGallery::dropFiles(const QList<QUrl>& urls)
{
    if (!draftID_) return false;
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    }
    const std::vector<std::filesystem::path> images = DroppedFileResolver::normalizedDroppedImageFileURLs(
        files, savedDraftInvalidDropMessage, store_);
    if (images.empty()) return false;
    // A full draft still takes the drop: the working copy refuses it with the limit's message.
    if (stageFiles_) stageFiles_(*draftID_, images);
    return true;
}

void SavedDraftPhotoGallery::setDropTargeted(bool targeted)
{
    if (!draftID_) return;
    const Uuid draftID = *draftID_;
    viewState_.updateShellState([&](ShellViewState& state) {
        if (targeted) {
            state.savedDraftPhotoDropTargetDraftID = draftID;
        } else if (state.savedDraftPhotoDropTargetDraftID == draftID) {
            state.savedDraftPhotoDropTargetDraftID.reset();
        }
    });
}

void SavedDraftPhotoGallery::beginPhotoDrag(const QString& imageID)
{
    if (!draftID_ || !image(imageID)) return;
    dragState_.beginSavedDraftImageDrag(QString::fromStdString(draftID_->uuidString()), imageID);
}

void SavedDraftPhotoGallery::reorderPhoto(const QString& movingImageID, const QString& targetImageID)
{
    const SavedListingDraft* draft = detail_.shownDraft();
    const auto moving = Uuid::parse(movingImageID.toStdString());
    if (!draft || !moving) return;
    const Uuid draftID = draft->id;
    const SavedDraftImageWorkspaceUpdateResult result = SavedDraftImageWorkspaceCoordinator::reorderImage(
        {.draftID = draftID, .fallbackImages = draft->images},
        {.movingImageID = *moving, .before = Uuid::parse(targetImageID.toStdString())},
        workingCopies_.savedDraftImageWorkspaceState(), workingCopies_.savedDraftImageWorkspaceDependencies());
    workingCopies_.applySavedDraftImageWorkspaceUpdate(draftID, result);
}

void SavedDraftPhotoGallery::rotatePhotoClockwise(const QString& imageID)
{
    const SavedListingDraft* draft = detail_.shownDraft();
    const SavedDraftImage* photo = image(imageID);
    if (!draft || !photo) return;
    const Uuid draftID = draft->id;
    const SavedDraftImageWorkspaceUpdateResult result = SavedDraftImageWorkspaceCoordinator::rotateImage(
        {.draftID = draftID, .fallbackImages = draft->images}, photo->id,
        SavedDraftImageWorkspaceCoordinator::RotationDirection::clockwise,
        workingCopies_.savedDraftImageWorkspaceState(), workingCopies_.savedDraftImageWorkspaceDependencies());
    workingCopies_.applySavedDraftImageWorkspaceUpdate(draftID, result);
}

void SavedDraftPhotoGallery::requestPhotoRemoval(const QString& imageID)
{
    const SavedDraftImage* photo = image(imageID);
    if (!draftID_ || !photo || images_.size() < 2) return;
    DraftPhotoDeletionContext context{.source = DraftPhotoDeletionSource::savedDraft(*draftID_),
                                      .imageID = photo->id,
                                      .originalFilename = photo->originalFilename};
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.pendingDraftPhotoDeletionContext = std::move(context); });
}

void SavedDraftPhotoGallery::choosePreview(const QString& imageID)
{
    const SavedDraftImage* photo = image(imageID);
    if (!draftID_ || !photo) return;
    const Uuid draftID = *draftID_;
    const Uuid chosen = photo->id;
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.selectedPreviewImageIDByDraftID.insert_or_assign(draftID, chosen); });
}

void SavedDraftPhotoGallery::openLightbox()
{
    if (!draftID_ || !preview_) return;
    auto context = Presenters::lightboxContext(images_, photoFolder(), preview_->id);
    if (!context) return;
    const Uuid draftID = *draftID_;
    const Uuid opened = preview_->id;
    viewState_.updateShellState([&](ShellViewState& state) { state.photoViewerContext = std::move(*context); });
    // Opening the viewer makes a default preview the draft's explicit choice.
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.selectedPreviewImageIDByDraftID.try_emplace(draftID, opened); });
}

} // namespace quendral
