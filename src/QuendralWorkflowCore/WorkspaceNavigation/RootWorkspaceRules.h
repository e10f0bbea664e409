#pragma once
// When the main window's workspace row is disabled while a long operation owns
// it, and which one progress or blocking overlay lies over it.

#include <optional>
#include <vector>

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralDomain/RunSessions/NavigationDomain.h"

namespace quendral::RootWorkspaceRules {

/// The main view's state the decision reads besides the store's locks.
struct RootWorkspaceState {
    MainScreenMode mainScreenMode = MainScreenMode::draftBuilder;
    bool hasDraftCategoryChangeOverlay = false;
    bool hasDraftPublishOverlay = false;
    bool hasDraftFillPhotoSelection = false;
    bool isHydratingPostRunDraftPool = false;
    bool shouldShowPostRunListingWorkspace = false;
    RunPresetID selectedWorkflowPresetID = RunPresetID::generalItemIdentification;
};

/// The Draft Builder's post-run draft pool is being hydrated on screen.
bool isHydratingVisibleDraftPool(const RootWorkspaceState& state);

/// The first active blocking lock that blocks the workspace scope (an app-wide lock included).
std::optional<AppOperationLock> workspaceBlockingOperation(const std::vector<AppOperationLock>& operationLocks);

/// A category change, a publish, the photo chooser or the pool hydration is
/// on screen; or a blocking workspace lock other than an identification run is
/// held; or, on the live listings screen, a blocking lock of that screen is.
bool isWorkspaceDisabled(const RootWorkspaceState& state, const std::vector<AppOperationLock>& operationLocks);

enum class OverlayKind { none, draftPublish, draftCategoryChange, postRunDraftPoolHydration, blockingOperation };

struct WorkspaceOverlay {
    OverlayKind kind = OverlayKind::none;
    /// The lock a blocking overlay shows and cancels.
    std::optional<AppOperationLock> operation;
    /// Above the activity centre (9); under the photo chooser (20 and 21).
    int stackingOrder = 0;

    friend bool operator==(const WorkspaceOverlay&, const WorkspaceOverlay&) = default;
};

/// The first overlay that applies: publish, category change, hydration, then a blocking lock.
WorkspaceOverlay workspaceOverlay(const RootWorkspaceState& state, const std::vector<AppOperationLock>& operationLocks);

} // namespace quendral::RootWorkspaceRules
