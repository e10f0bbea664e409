#pragma once
// Where the activity centre takes the seller when they reveal an operation:
// the workspace that shows the operation's draft, row, listings or account
// data. Which run screen a run belongs to is the caller's to say.

#include <optional>

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// What the main window changes; absent members stay as they are.
struct AppOperationRevealTarget {
    std::optional<MainScreenMode> mainScreenMode{};
    std::optional<Uuid> selectedSavedDraftID{};
    /// The row to expand in the post-run queue, with the queue shown expanded.
    std::optional<Uuid> expandedRunRowID{};
    bool showsEbayAccountDataSheet = false;

    friend bool operator==(const AppOperationRevealTarget&, const AppOperationRevealTarget&) = default;
};

namespace AppOperationRevealCoordinator {

/// Fast ID's screen for its preset, the Draft Builder's otherwise.
MainScreenMode runScreenMode(RunPresetID preset);

/// `runPreset`: the preset of the post-run session shown, else of the active run setup.
AppOperationRevealTarget target(const AppOperationLock& lock, RunPresetID runPreset);

} // namespace AppOperationRevealCoordinator
} // namespace quendral
