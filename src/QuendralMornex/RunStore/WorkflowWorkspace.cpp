// The run workspace of each preset, the fixed-count "Build Groups" intake
// (intake, review, commit) and the seller's request to stop a run. The
// coordinators decide; the store applies their results and deletes the
// photo files they name, always through the one deletion that touches only
// plain file names inside the photo folder.

#include "QuendralMornex/RunStore/RunStore.h"

#include <exception>
#include <string>
#include <utility>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/PhotoWorkspace/FixedCountRowBuildCoordinator.h"
#include "QuendralWorkflowCore/PhotoWorkspace/WorkflowWorkspaceCoordinator.h"

namespace quendral {

namespace {

void showRunConfiguration(RunStore& runs, const RunSessionConfiguration& configuration)
{
    runs.setActiveRunConfiguration(configuration);
    runs.setRunAdditionalInstructions(configuration.additionalInstructions);
    runs.setSelectedRunContextID(configuration.runContextID);
}

std::vector<std::string> storedFilenamesOf(const std::vector<ImportedImage>& images)
{
    std::vector<std::string> names;
    names.reserve(images.size());
    for (const ImportedImage& image : images) names.push_back(image.storedFilename);
    return names;
}

} // namespace

void RunStore::applyRunConfiguration(const RunSessionConfiguration& configuration)
{
    const RunSessionConfiguration normalized = root_.normalizedRunSessionConfiguration(configuration);
    WorkflowWorkspaceTransitionResult result = WorkflowWorkspaceCoordinator::applyRunConfiguration(
        {.currentConfiguration = activeRunConfiguration(),
         .targetConfiguration = normalized,
         .currentState = root_.currentWorkflowWorkspaceState(),
         .storedStates = root_.photoLibrary()->workflowWorkspaceStateByPresetID()});
    showRunConfiguration(*this, normalized);
    root_.photoLibrary()->setWorkflowWorkspaceStateByPresetID(std::move(result.storedStates));
    root_.applyWorkflowWorkspaceState(result.activeState, normalized);
}

bool RunStore::beginFixedCountRowBuildWorkflow(const RunSessionConfiguration& configuration)
{
    if (isRunInProgress()) return false;
    const RunSessionConfiguration normalized = root_.normalizedRunSessionConfiguration(configuration);
    FixedCountRowBuildBeginResult result = FixedCountRowBuildCoordinator::beginWorkflow(
        {.currentConfiguration = activeRunConfiguration(),
         .targetConfiguration = normalized,
         .currentState = root_.currentWorkflowWorkspaceState(),
         .storedStates = root_.photoLibrary()->workflowWorkspaceStateByPresetID()});
    DraftStorageCoordinator::deleteStoredImages(result.storedFilenamesToDelete, root_.backings().imageFolder);
    root_.photoLibrary()->setWorkflowWorkspaceStateByPresetID(std::move(result.storedStates));
    showRunConfiguration(*this, normalized);
    root_.applyWorkflowWorkspaceState(result.activeState, normalized);
    root_.setLastErrorMessage(MessageSource::runWorkspace, std::nullopt);
    return true;
}

bool RunStore::deleteAvailableImages(const std::set<Uuid>& ids)
{
    if (ids.empty()) return false;
    std::vector<ImportedImage> deleted;
    std::vector<ImportedImage> kept;
    for (const ImportedImage& image : root_.photoLibrary()->availableImages()) {
        (ids.contains(image.id) ? deleted : kept).push_back(image);
    }
    if (deleted.empty()) return false;
    root_.photoLibrary()->setAvailableImages(std::move(kept));
    std::set<Uuid> selection = root_.photoLibrary()->selectedImageIDs();
    for (const Uuid& id : ids) selection.erase(id);
    root_.photoLibrary()->setSelectedImageIDs(std::move(selection));
    DraftStorageCoordinator::deleteStoredImages(storedFilenamesOf(deleted), root_.backings().imageFolder);
    root_.setLastErrorMessage(MessageSource::runWorkspace, std::nullopt);
    return true;
}

bool RunStore::deleteSelectedFixedCountIntakeImages()
{
    if (!root_.isFixedCountIntakeActive()) return false;
    return deleteAvailableImages(root_.photoLibrary()->selectedImageIDs());
}

bool RunStore::emptyFixedCountIntake()
{
    if (!root_.isFixedCountIntakeActive() || root_.photoLibrary()->availableImages().empty()) return false;
    std::set<Uuid> ids;
    for (const ImportedImage& image : root_.photoLibrary()->availableImages()) ids.insert(image.id);
    return deleteAvailableImages(ids);
}

bool RunStore::buildFixedCountReviewRows()
{
    const std::optional<int> photoCount = fixedPhotoCount(activeRunConfiguration().photosPerRowOption);
    if (!root_.isFixedCountIntakeActive() || !photoCount) return false;
    std::vector<ImageRow> built;
    try {
        built = FixedCountRowBuildCoordinator::buildReviewRows(root_.photoLibrary()->availableImages(), *photoCount,
                                                               root_.now());
    } catch (...) {
        rethrowIfCancelled();
        root_.setLastErrorMessage(MessageSource::runWorkspace, errorDescription(std::current_exception()));
        return false;
    }
    if (built.empty()) return false;
    root_.photoLibrary()->setAvailableImages({});
    root_.photoLibrary()->setSelectedImageIDs({});
    root_.photoLibrary()->setFixedCountBuiltRows(std::move(built));
    root_.photoLibrary()->setFixedCountRowBuildPhase(FixedCountRowBuildPhase::builtReview);
    root_.setLastErrorMessage(MessageSource::runWorkspace, std::nullopt);
    return true;
}

bool RunStore::removeFixedCountBuiltRow(const Uuid& rowID)
{
    if (!root_.isFixedCountBuiltReviewActive()) return false;
    std::optional<FixedCountRowBuildRemovalResult> removal = FixedCountRowBuildCoordinator::removeBuiltRow(
        root_.photoLibrary()->fixedCountBuiltRows(), rowID);
    if (!removal) return false;
    root_.photoLibrary()->setFixedCountBuiltRows(std::move(removal->remainingRows));
    DraftStorageCoordinator::deleteStoredImages(storedFilenamesOf(removal->removedRow.images),
                                                root_.backings().imageFolder);
    root_.setLastErrorMessage(MessageSource::runWorkspace, std::nullopt);
    return true;
}

bool RunStore::returnFixedCountBuiltRowsToIntake()
{
    if (!root_.isFixedCountBuiltReviewActive()) return false;
    root_.photoLibrary()->setAvailableImages(
        FixedCountRowBuildCoordinator::returnBuiltRowsToIntake(root_.photoLibrary()->fixedCountBuiltRows()));
    root_.photoLibrary()->setSelectedImageIDs({});
    root_.photoLibrary()->setFixedCountBuiltRows({});
    root_.photoLibrary()->setFixedCountRowBuildPhase(FixedCountRowBuildPhase::intake);
    root_.setLastErrorMessage(MessageSource::runWorkspace, std::nullopt);
    return true;
}

bool RunStore::commitFixedCountBuiltRowsToRun()
{
    if (!root_.isFixedCountBuiltReviewActive() || root_.photoLibrary()->fixedCountBuiltRows().empty()) return false;
    root_.applyWorkflowWorkspaceState(
        FixedCountRowBuildCoordinator::committedWorkspaceState(root_.photoLibrary()->fixedCountBuiltRows()),
        activeRunConfiguration());
    root_.setLastErrorMessage(MessageSource::runWorkspace, std::nullopt);
    return true;
}

void RunStore::requestStopRun()
{
    // A stop asked for while the run prepares takes effect before its first row.
    if (!isRunInProgress() || isStopRunRequested()) return;
    setIsStopRunRequested(true);
    runStop_.cancel();
    setRunProgressMessage("Stopping safely after the current group...");
    if (const std::optional<Uuid> operationID = activeRunOperationID()) {
        std::vector<AppOperationLock> locks = root_.operationLocks();
        AppOperationLockCoordinator::updateOperation(locks,
                                                     {.operationID = *operationID,
                                                      .detail = "Stopping safely after the current group finishes.",
                                                      .status = AppOperationStatus::cancelRequested(),
                                                      .progressLabel = runProgressMessage()},
                                                     root_.now());
        root_.setOperationLocks(std::move(locks));
    }
}

} // namespace quendral
