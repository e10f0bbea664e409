// The run workspace of each preset, the fixed-count "Build Groups" intake
// (intake, review, commit) and the seller's request to stop a run. The
// coordinators decide; the store applies their results and deletes the
// photo files they name, always through the one deletion that touches only
// plain file names inside the photo folder.

#include "QuendralMornex/Store/AppStore.h"

#include <exception>
#include <string>
#include <utility>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/PhotoWorkspace/FixedCountRowBuildCoordinator.h"
#include "QuendralWorkflowCore/PhotoWorkspace/WorkflowWorkspaceCoordinator.h"

namespace quendral {

namespace {

// Sets the active configuration together with the two values the run store keeps beside it, so
// that the three do not drift apart. Both callers pass a normalized configuration.
void showRunConfiguration(RunStore& runs, const RunSessionConfiguration& configuration)
{
    runs.setActiveRunConfiguration(configuration);
    runs.setRunAdditionalInstructions(configuration.additionalInstructions);
    runs.setSelectedRunContextID(configuration.runContextID);
}

// Keeps the order of the images and any repeated name; an empty list gives an empty list.
std::vector<std::string> storedFilenamesOf(const std::vector<ImportedImage>& images)
{
    std::vector<std::string> names;
    names.reserve(images.size());
    for (const ImportedImage& image : images) names.push_back(image.storedFilename);
    return names;
}

} // namespace

// Switches the workspace to the target configuration. The coordinator works out both the new
// active state and the states kept per preset, and the store then takes them over without judging
// them.
void AppStore::applyRunConfiguration(const RunSessionConfiguration& configuration)
{
    const RunSessionConfiguration normalized = normalizedRunSessionConfiguration(configuration);
    // The current configuration and state have to be read before showRunConfiguration below
    // replaces the active configuration; afterwards current and target would be the same and the
    // switch could not be told.
    WorkflowWorkspaceTransitionResult result = WorkflowWorkspaceCoordinator::applyRunConfiguration(
        {.currentConfiguration = runs_->activeRunConfiguration(),
         .targetConfiguration = normalized,
         .currentState = currentWorkflowWorkspaceState(),
         .storedStates = photoLibrary_->workflowWorkspaceStateByPresetID()});
    showRunConfiguration(*runs_, normalized);
    photoLibrary_->setWorkflowWorkspaceStateByPresetID(std::move(result.storedStates));
    applyWorkflowWorkspaceState(result.activeState, normalized);
}

// Starts the intake for the given configuration. Answers false during a run, before anything is
// read or changed; otherwise it also clears the last error.
bool AppStore::beginFixedCountRowBuildWorkflow(const RunSessionConfiguration& configuration)
{
    if (runs_->isRunInProgress()) return false;
    const RunSessionConfiguration normalized = normalizedRunSessionConfiguration(configuration);
    FixedCountRowBuildBeginResult result = FixedCountRowBuildCoordinator::beginWorkflow(
        {.currentConfiguration = runs_->activeRunConfiguration(),
         .targetConfiguration = normalized,
         .currentState = currentWorkflowWorkspaceState(),
         .storedStates = photoLibrary_->workflowWorkspaceStateByPresetID()});
    // The coordinator names the files to drop, and they are deleted before the new states are set.
    // Nothing is deleted unless beginWorkflow returned, since a throw there leaves this function
    // first.
    DraftStorageCoordinator::deleteStoredImages(result.storedFilenamesToDelete, backings_.imageDirectoryURL);
    photoLibrary_->setWorkflowWorkspaceStateByPresetID(std::move(result.storedStates));
    showRunConfiguration(*runs_, normalized);
    applyWorkflowWorkspaceState(result.activeState, normalized);
    setLastErrorMessage(std::nullopt);
    return true;
}

// Drops the available images with these ids, then their files. Ids that match no available image
// are ignored, and when none matches the answer is false and nothing changes. With images A and B
// available and ids {A, X}, A is deleted, B is kept and the answer is true.
bool AppStore::deleteAvailableImages(const std::set<Uuid>& ids)
{
    if (ids.empty()) return false;
    std::vector<ImportedImage> deleted;
    std::vector<ImportedImage> kept;
    for (const ImportedImage& image : photoLibrary_->availableImages()) {
        (ids.contains(image.id) ? deleted : kept).push_back(image);
    }
    if (deleted.empty()) return false;
    // The list and the selection let go of the photos before their files are deleted, so the
    // library does not name a file that is already gone.
    photoLibrary_->setAvailableImages(std::move(kept));
    std::set<Uuid> selection = photoLibrary_->selectedImageIDs();
    // The erasing is done on a copy, so ids can be walked even when the caller passed the
    // library's own selection.
    for (const Uuid& id : ids) selection.erase(id);
    photoLibrary_->setSelectedImageIDs(std::move(selection));
    DraftStorageCoordinator::deleteStoredImages(storedFilenamesOf(deleted), backings_.imageDirectoryURL);
    setLastErrorMessage(std::nullopt);
    return true;
}

// Works only during intake. An empty selection gives false through deleteAvailableImages.
bool AppStore::deleteSelectedFixedCountIntakeImages()
{
    if (!isFixedCountIntakeActive()) return false;
    return deleteAvailableImages(photoLibrary_->selectedImageIDs());
}

bool AppStore::emptyFixedCountIntake()
{
    if (!isFixedCountIntakeActive() || photoLibrary_->availableImages().empty()) return false;
    // The ids are gathered into a set of their own first, because the deletion replaces the list
    // they come from.
    std::set<Uuid> ids;
    for (const ImportedImage& image : photoLibrary_->availableImages()) ids.insert(image.id);
    return deleteAvailableImages(ids);
}

// Turns the available photos into rows for review. The library is touched only once rows exist, so
// every false answer leaves the intake as it was.
bool AppStore::buildFixedCountReviewRows()
{
    // Without a fixed photo count in the active configuration there is no row size to build with,
    // and the answer is false.
    const std::optional<int> photoCount = fixedPhotoCount(runs_->activeRunConfiguration().photosPerRowOption);
    if (!isFixedCountIntakeActive() || !photoCount) return false;
    std::vector<ImageRow> built;
    try {
        built = FixedCountRowBuildCoordinator::buildReviewRows(photoLibrary_->availableImages(), *photoCount, now());
    } catch (...) {
        // A failed build becomes the message the seller sees instead of an exception for the
        // caller.
        setLastErrorMessage(errorDescription(std::current_exception()));
        return false;
    }
    // No rows is a plain false: the last error stays as it was.
    if (built.empty()) return false;
    // The photos now belong to the built rows. Leaving them available as well would list them
    // twice, and a selection would point at photos no longer in the intake.
    photoLibrary_->setAvailableImages({});
    photoLibrary_->setSelectedImageIDs({});
    photoLibrary_->setFixedCountBuiltRows(std::move(built));
    photoLibrary_->setFixedCountRowBuildPhase(FixedCountRowBuildPhase::builtReview);
    setLastErrorMessage(std::nullopt);
    return true;
}

// Removes one row under review and deletes its photo files. An id that matches no row gives false
// and changes nothing.
bool AppStore::removeFixedCountBuiltRow(const Uuid& rowID)
{
    if (!isFixedCountBuiltReviewActive()) return false;
    std::optional<FixedCountRowBuildRemovalResult> removal = FixedCountRowBuildCoordinator::removeBuiltRow(
        photoLibrary_->fixedCountBuiltRows(), rowID);
    if (!removal) return false;
    // Only remainingRows is moved out; removedRow is a separate member and is still read for its
    // file names below.
    photoLibrary_->setFixedCountBuiltRows(std::move(removal->remainingRows));
    DraftStorageCoordinator::deleteStoredImages(storedFilenamesOf(removal->removedRow.images),
                                                backings_.imageDirectoryURL);
    setLastErrorMessage(std::nullopt);
    return true;
}

// The way back from buildFixedCountReviewRows: the photos return to the available list and no file
// is deleted.
bool AppStore::returnFixedCountBuiltRowsToIntake()
{
    if (!isFixedCountBuiltReviewActive()) return false;
    // The built rows are read here and so must not be cleared until after this step.
    photoLibrary_->setAvailableImages(
        FixedCountRowBuildCoordinator::returnBuiltRowsToIntake(photoLibrary_->fixedCountBuiltRows()));
    photoLibrary_->setSelectedImageIDs({});
    photoLibrary_->setFixedCountBuiltRows({});
    photoLibrary_->setFixedCountRowBuildPhase(FixedCountRowBuildPhase::intake);
    setLastErrorMessage(std::nullopt);
    return true;
}

// Makes the reviewed rows the run's workspace under the configuration already active. It needs at
// least one row; the change of state goes through applyWorkflowWorkspaceState, as it does when a
// preset is switched.
bool AppStore::commitFixedCountBuiltRowsToRun()
{
    if (!isFixedCountBuiltReviewActive() || photoLibrary_->fixedCountBuiltRows().empty()) return false;
    applyWorkflowWorkspaceState(
        FixedCountRowBuildCoordinator::committedWorkspaceState(photoLibrary_->fixedCountBuiltRows()),
        runs_->activeRunConfiguration());
    setLastErrorMessage(std::nullopt);
    return true;
}

// Only records the wish to stop; nothing is interrupted here. Without a run, or when a stop was
// already requested, it does nothing.
void AppStore::requestStopRun()
{
    // A stop asked for while the run prepares takes effect before its first row.
    if (!runs_->isRunInProgress() || runs_->isStopRunRequested()) return;
    runs_->setIsStopRunRequested(true);
    runs_->setRunProgressMessage("Stopping safely after the current group...");
    if (const std::optional<Uuid> operationID = runs_->activeRunOperationID()) {
        // The lock list is changed as a copy and set as a whole, so the change passes through
        // setOperationLocks. The progress label repeats the message set just above, which is why
        // that message comes first.
        std::vector<AppOperationLock> locks = operationLocks_;
        AppOperationLockCoordinator::updateOperation(locks,
                                                     {.operationID = *operationID,
                                                      .detail = "Stopping safely after the current group finishes.",
                                                      .status = AppOperationStatus::cancelRequested(),
                                                      .progressLabel = runs_->runProgressMessage()},
                                                     now());
        setOperationLocks(std::move(locks));
    }
}

} // namespace quendral
