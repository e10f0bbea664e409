#include "QuendralWorkflowCore/PhotoWorkspace/WorkflowWorkspaceCoordinator.h"

#include <set>
#include <utility>

namespace quendral::WorkflowWorkspaceCoordinator {

namespace {

// While built rows are reviewed they hold the photos the seller imported (the
// library is emptied when the rows are built), so ending the build hands them
// back to the library instead of dropping them with the rows.
void endFixedCountBuildKeepingItsPhotos(WorkflowWorkspaceState& state)
{
    std::set<Uuid> libraryIDs;
    for (const ImportedImage& image : state.availableImages) {
        libraryIDs.insert(image.id);
    }
    for (const ImageRow& row : state.fixedCountBuiltRows) {
        for (const ImportedImage& image : row.images) {
            if (libraryIDs.insert(image.id).second) state.availableImages.push_back(image);
        }
    }
    state.fixedCountRowBuildPhase = std::nullopt;
    state.fixedCountBuiltRows.clear();
}

} // namespace

WorkflowWorkspaceState applying(WorkflowWorkspaceState state, const RunSessionConfiguration& configuration)
{
    std::set<Uuid> libraryIDs;
    for (const ImportedImage& image : state.availableImages) {
        libraryIDs.insert(image.id);
    }
    std::map<Uuid, std::set<Uuid>> rowPhotoIDs;
    for (const ImageRow& row : state.rows) {
        auto& ids = rowPhotoIDs[row.id];
        for (const ImportedImage& image : row.images) {
            ids.insert(image.id);
        }
    }

    std::set<Uuid> selected;
    for (const Uuid& id : state.selectedImageIDs) {
        if (libraryIDs.contains(id)) selected.insert(id);
    }
    state.selectedImageIDs = std::move(selected);

    std::map<Uuid, std::set<Uuid>> rowSelections;
    for (const auto& [rowID, ids] : state.selectedRowImageIDsByRow) {
        const auto row = rowPhotoIDs.find(rowID);
        if (row == rowPhotoIDs.end()) continue;
        std::set<Uuid> kept;
        for (const Uuid& id : ids) {
            if (row->second.contains(id)) kept.insert(id);
        }
        if (!kept.empty()) rowSelections.emplace(rowID, std::move(kept));
    }
    state.selectedRowImageIDsByRow = std::move(rowSelections);

    std::erase_if(state.rowNotesByRowID, [&](const auto& entry) { return !rowPhotoIDs.contains(entry.first); });
    std::erase_if(state.rowRunResultsByRowID, [&](const auto& entry) { return !rowPhotoIDs.contains(entry.first); });
    std::erase_if(state.rowQueueStatusByRowID, [&](const auto& entry) { return !rowPhotoIDs.contains(entry.first); });

    if (!fixedPhotoCount(configuration.photosPerRowOption)) endFixedCountBuildKeepingItsPhotos(state);
    return state;
}

WorkflowWorkspaceTransitionResult applyRunConfiguration(SwitchRequest request)
{
    if (request.currentConfiguration.presetID == request.targetConfiguration.presetID) {
        endFixedCountBuildKeepingItsPhotos(request.currentState);
        return {std::move(request.storedStates), std::move(request.currentState)};
    }
    StoredWorkflowWorkspaces stored = std::move(request.storedStates);
    stored.insert_or_assign(request.currentConfiguration.presetID, std::move(request.currentState));
    const auto target = stored.find(request.targetConfiguration.presetID);
    WorkflowWorkspaceState active = target != stored.end() ? target->second : WorkflowWorkspaceState::empty();
    return {std::move(stored), applying(std::move(active), request.targetConfiguration)};
}

std::vector<std::string> storedFilenames(const WorkflowWorkspaceState& state)
{
    std::vector<std::string> names;
    for (const ImportedImage& image : state.availableImages) {
        names.push_back(image.storedFilename);
    }
    for (const auto* rows : {&state.rows, &state.fixedCountBuiltRows}) {
        for (const ImageRow& row : *rows) {
            for (const ImportedImage& image : row.images) {
                names.push_back(image.storedFilename);
            }
        }
    }
    return names;
}

StoredWorkflowWorkspaces joined(StoredWorkflowWorkspaces kept, const StoredWorkflowWorkspaces& added)
{
    for (const auto& [preset, from] : added) {
        WorkflowWorkspaceState& into = kept[preset];
        into.availableImages.insert(into.availableImages.end(), from.availableImages.begin(),
                                    from.availableImages.end());
        into.rows.insert(into.rows.end(), from.rows.begin(), from.rows.end());
        into.selectedImageIDs.insert(from.selectedImageIDs.begin(), from.selectedImageIDs.end());
        into.selectedRowImageIDsByRow.insert(from.selectedRowImageIDsByRow.begin(),
                                             from.selectedRowImageIDsByRow.end());
        into.rowNotesByRowID.insert(from.rowNotesByRowID.begin(), from.rowNotesByRowID.end());
        into.rowRunResultsByRowID.insert(from.rowRunResultsByRowID.begin(), from.rowRunResultsByRowID.end());
        into.rowQueueStatusByRowID.insert(from.rowQueueStatusByRowID.begin(), from.rowQueueStatusByRowID.end());
        if (!into.fixedCountRowBuildPhase) into.fixedCountRowBuildPhase = from.fixedCountRowBuildPhase;
        into.fixedCountBuiltRows.insert(into.fixedCountBuiltRows.end(), from.fixedCountBuiltRows.begin(),
                                        from.fixedCountBuiltRows.end());
    }
    return kept;
}

} // namespace quendral::WorkflowWorkspaceCoordinator
