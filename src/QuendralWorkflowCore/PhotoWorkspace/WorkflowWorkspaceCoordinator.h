#pragma once
// One photo workspace per run preset: the library, the rows and everything
// the seller set on them. Switching the run configuration parks the active
// workspace under its preset and brings out the target preset's one, cleaned
// so that no selection, note, result or status outlives its photo or row.

#include <map>
#include <string>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkflowWorkspaceStateDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral {

using StoredWorkflowWorkspaces = std::map<RunPresetID, WorkflowWorkspaceState>;

struct WorkflowWorkspaceTransitionResult {
    StoredWorkflowWorkspaces storedStates;
    WorkflowWorkspaceState activeState;

    friend bool operator==(const WorkflowWorkspaceTransitionResult&,
                           const WorkflowWorkspaceTransitionResult&) = default;
};

namespace WorkflowWorkspaceCoordinator {

/// The active configuration and workspace, the configuration to switch to and
/// the workspaces parked under their presets.
struct SwitchRequest {
    RunSessionConfiguration currentConfiguration;
    RunSessionConfiguration targetConfiguration;
    WorkflowWorkspaceState currentState;
    StoredWorkflowWorkspaces storedStates;
};

/// Library and rows unchanged; selections kept only for photos still in the
/// library or row (an emptied row selection is dropped); notes, results and
/// statuses kept only for existing rows; a custom photos-per-row option ends
/// any fixed-count build, whose built rows' photos go back to the library.
WorkflowWorkspaceState applying(WorkflowWorkspaceState state, const RunSessionConfiguration& configuration);

/// The same preset: nothing parked, the active workspace kept with any
/// fixed-count build ended (its photos back in the library). Another preset:
/// the active workspace parked under its preset, the target's parked
/// workspace (or an empty one) cleaned for the target configuration and made
/// active.
WorkflowWorkspaceTransitionResult applyRunConfiguration(SwitchRequest request);

/// The stored photo file names the workspace refers to: library, rows, then
/// built rows, in order, one per occurrence.
std::vector<std::string> storedFilenames(const WorkflowWorkspaceState& state);

/// The workspaces of one owner with another's added, preset by preset: the
/// kept library, rows and built rows first, the added ones after, with
/// everything set on them; the kept fixed-count build phase, else the added
/// one. For work whose photo files moved into the kept owner's folder.
StoredWorkflowWorkspaces joined(StoredWorkflowWorkspaces kept, const StoredWorkflowWorkspaces& added);

} // namespace WorkflowWorkspaceCoordinator
} // namespace quendral
