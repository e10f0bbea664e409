#include "QuendralWorkflowCore/DraftEditing/SavedDraftImageWorkspaceCoordinator.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "QuendralWorkflowCore/DraftEditing/DraftPhotoRemovalPolicy.h"

namespace quendral::SavedDraftImageWorkspaceCoordinator {

namespace {

std::set<std::string> storedFilenamesOfDraftImages(const std::vector<SavedDraftImage>& images)
{
    std::set<std::string> names;
    for (const auto& image : images) names.insert(image.storedFilename);
    return names;
}

/// The names no file of the stored draft may be deleted for: its photos and,
/// when the store tells them, every name its versions keep.
std::set<std::string> keptStoredDraftImageNames(const Uuid& draftID, const std::vector<SavedDraftImage>& persisted,
                                                const Dependencies& dependencies)
{
    std::set<std::string> names = storedFilenamesOfDraftImages(persisted);
    if (dependencies.referencedStoredFilenames) names.merge(dependencies.referencedStoredFilenames(draftID));
    return names;
}

/// A staged file may go only when it is a plain file name nothing stored names.
bool isDeletableStagedDraftImage(const std::string& name, const std::set<std::string>& kept)
{
    return storedImageFilePath({}, name).has_value() && !kept.contains(name);
}

std::vector<SavedDraftImage>::iterator findDraftImage(std::vector<SavedDraftImage>& images, const Uuid& imageID)
{
    return std::find_if(images.begin(), images.end(),
                        [&](const SavedDraftImage& image) { return image.id == imageID; });
}

/// Deletes the staged files that neither the new working list nor the stored
/// list holds, and keeps staged only those still in the working list.
void reconcileStagedDraftImageFiles(SavedDraftImageWorkspaceState& state, const Uuid& draftID,
                                    const std::vector<SavedDraftImage>& working,
                                    const std::vector<SavedDraftImage>& persisted, const Dependencies& dependencies)
{
    const auto staged = state.stagedImportedFilenamesByDraftID.find(draftID);
    if (staged == state.stagedImportedFilenamesByDraftID.end() || staged->second.empty()) return;

    const auto workingNames = storedFilenamesOfDraftImages(working);
    const auto keptNames = keptStoredDraftImageNames(draftID, persisted, dependencies);
    std::set<std::string> stillStaged;
    std::vector<std::string> abandoned;
    for (const auto& name : staged->second) {
        if (workingNames.contains(name)) {
            stillStaged.insert(name);
        } else if (isDeletableStagedDraftImage(name, keptNames)) {
            abandoned.push_back(name);
        }
    }
    if (!abandoned.empty()) dependencies.deleteDraftImageFiles(abandoned);
    if (stillStaged.empty()) {
        state.stagedImportedFilenamesByDraftID.erase(staged);
    } else {
        staged->second = std::move(stillStaged);
    }
}

SavedDraftImageWorkspaceUpdateResult commitDraftImageEdit(const DraftPhotos& draft, std::vector<SavedDraftImage> images,
                                                          SavedDraftImageWorkspaceState state,
                                                          const Dependencies& dependencies)
{
    const auto stored = dependencies.persistedImages(draft.draftID);
    const auto& persisted = stored ? *stored : draft.fallbackImages;
    reconcileStagedDraftImageFiles(state, draft.draftID, images, persisted, dependencies);
    if (images == persisted) {
        state.imageEditsByDraftID.erase(draft.draftID);
    } else {
        state.imageEditsByDraftID.insert_or_assign(draft.draftID, std::move(images));
    }
    return {.state = std::move(state), .shouldQueueAutosave = stored.has_value()};
}

SavedDraftImageWorkspaceUpdateResult unchangedDraftImages(SavedDraftImageWorkspaceState state)
{
    return {.state = std::move(state), .shouldQueueAutosave = false};
}

} // namespace

std::vector<SavedDraftImage> workingImages(const DraftPhotos& draft, const SavedDraftImageWorkspaceState& state,
                                           const Dependencies& dependencies)
{
    if (const auto edit = state.imageEditsByDraftID.find(draft.draftID); edit != state.imageEditsByDraftID.end()) {
        return edit->second;
    }
    return dependencies.persistedImages(draft.draftID).value_or(draft.fallbackImages);
}

SavedDraftImageWorkspaceUpdateResult setWorkingImages(const DraftPhotos& draft, std::vector<SavedDraftImage> images,
                                                      SavedDraftImageWorkspaceState state,
                                                      const Dependencies& dependencies)
{
    return commitDraftImageEdit(draft, std::move(images), std::move(state), dependencies);
}

SavedDraftImageWorkspaceUpdateResult rotateImage(const DraftPhotos& draft, const Uuid& imageID,
                                                 RotationDirection direction, SavedDraftImageWorkspaceState state,
                                                 const Dependencies& dependencies)
{
    auto images = workingImages(draft, state, dependencies);
    const auto image = findDraftImage(images, imageID);
    if (image == images.end()) return unchangedDraftImages(std::move(state));
    const int turn = direction == RotationDirection::clockwise ? 90 : -90;
    image->rotationDegrees = SavedDraftImage::normalizedRotation(static_cast<std::int64_t>(image->rotationDegrees) +
                                                                 turn);
    return commitDraftImageEdit(draft, std::move(images), std::move(state), dependencies);
}

SavedDraftImageWorkspaceUpdateResult reorderImage(const DraftPhotos& draft, const ReorderRequest& request,
                                                  SavedDraftImageWorkspaceState state, const Dependencies& dependencies)
{
    if (request.before == request.movingImageID) return unchangedDraftImages(std::move(state));
    auto images = workingImages(draft, state, dependencies);
    const auto moving = findDraftImage(images, request.movingImageID);
    if (moving == images.end()) return unchangedDraftImages(std::move(state));

    auto moved = std::move(*moving);
    images.erase(moving);
    auto target = request.before ? findDraftImage(images, *request.before) : images.end();
    images.insert(target, std::move(moved));
    // Committed even when the order came out as it was, which may end the photo edit.
    return commitDraftImageEdit(draft, std::move(images), std::move(state), dependencies);
}

SavedDraftImageWorkspaceUpdateResult removeImage(const DraftPhotos& draft, const Uuid& imageID,
                                                 SavedDraftImageWorkspaceState state, const Dependencies& dependencies)
{
    auto images = workingImages(draft, state, dependencies);
    const auto image = findDraftImage(images, imageID);
    if (image == images.end()) return unchangedDraftImages(std::move(state));

    std::vector<Uuid> ids;
    for (const auto& each : images) ids.push_back(each.id);
    if (!DraftPhotoRemovalPolicy::canRemovePhoto(imageID, ids)) {
        dependencies.setLastErrorMessage(std::string(DraftPhotoRemovalPolicy::lastPhotoErrorMessage));
        return unchangedDraftImages(std::move(state));
    }

    images.erase(image);
    auto result = commitDraftImageEdit(draft, images, std::move(state), dependencies);
    auto& selections = result.state.selectedPreviewImageIDByDraftID;
    if (const auto selected = selections.find(draft.draftID);
        selected != selections.end() && selected->second == imageID) {
        if (images.empty()) {
            selections.erase(selected);
        } else {
            selected->second = images.front().id;
        }
    }
    return result;
}

SavedDraftImageWorkspaceUpdateResult appendImportedImages(const DraftPhotos& draft, const ImportRequest& request,
                                                          SavedDraftImageWorkspaceState state,
                                                          const Dependencies& dependencies)
{
    if (request.sourceFiles.empty()) return unchangedDraftImages(std::move(state));
    auto images = workingImages(draft, state, dependencies);
    const auto room = dependencies.maxImagesPerListing - static_cast<int>(images.size());
    if (room < 1) {
        dependencies.setLastErrorMessage("A draft listing can include up to " +
                                         std::to_string(dependencies.maxImagesPerListing) + " photos.");
        return unchangedDraftImages(std::move(state));
    }

    auto imported = dependencies.importImages(request.sourceFiles, room);
    if (imported.empty()) return unchangedDraftImages(std::move(state));

    auto& staged = state.stagedImportedFilenamesByDraftID[draft.draftID];
    for (const auto& image : imported) staged.insert(image.storedFilename);
    const auto target = request.before ? findDraftImage(images, *request.before) : images.end();
    images.insert(target, std::make_move_iterator(imported.begin()), std::make_move_iterator(imported.end()));
    return commitDraftImageEdit(draft, std::move(images), std::move(state), dependencies);
}

SavedDraftImageWorkspaceState discardStagedImportedFiles(const Uuid& draftID, SavedDraftImageWorkspaceState state,
                                                         const Dependencies& dependencies)
{
    const auto staged = state.stagedImportedFilenamesByDraftID.find(draftID);
    if (staged == state.stagedImportedFilenamesByDraftID.end() || staged->second.empty()) return state;

    const auto stored = dependencies.persistedImages(draftID);
    const auto keptNames = keptStoredDraftImageNames(draftID, stored.value_or(std::vector<SavedDraftImage>{}),
                                                     dependencies);
    std::vector<std::string> abandoned;
    for (const auto& name : staged->second) {
        if (isDeletableStagedDraftImage(name, keptNames)) abandoned.push_back(name);
    }
    if (!abandoned.empty()) dependencies.deleteDraftImageFiles(abandoned);
    state.stagedImportedFilenamesByDraftID.erase(staged);
    return state;
}

SavedDraftImageWorkspaceState discardAllStagedImportedFiles(SavedDraftImageWorkspaceState state,
                                                            const Dependencies& dependencies)
{
    std::vector<Uuid> draftIDs;
    for (const auto& [draftID, names] : state.stagedImportedFilenamesByDraftID) draftIDs.push_back(draftID);
    for (const auto& draftID : draftIDs) state = discardStagedImportedFiles(draftID, std::move(state), dependencies);
    return state;
}

} // namespace quendral::SavedDraftImageWorkspaceCoordinator
