#pragma once
// The edit buffers of saved drafts open in the editor, and what a save, a
// discard or a version restore does to them. The view keeps one copy of each
// map; the autosave and photo workspace states are built from the same maps.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditPersistenceCoordinator.h"

namespace quendral {

/// Per saved draft, by id. A missing entry in one of the first three maps
/// means the stored draft's value applies.
struct SavedDraftEditLifecycleState {
    std::map<Uuid, ListingEditorSnapshot> snapshotEditsByDraftID{};
    std::map<Uuid, std::vector<SavedDraftImage>> imageEditsByDraftID{};
    std::map<Uuid, TradingShippingDetailsSnapshot> legacyShippingDetailsEditsByDraftID{};
    /// Photos imported during the edit whose files no stored draft may refer to yet.
    std::map<Uuid, std::set<std::string>> stagedImportedFilenamesByDraftID{};
    /// No entry: idle.
    std::map<Uuid, SavedDraftAutosavePhase> autosavePhaseByDraftID{};
    /// The status line under the editor; replaced only by a manual save or a restore.
    std::map<Uuid, std::string> draftUploadStatusByDraftID{};

    friend bool operator==(const SavedDraftEditLifecycleState&, const SavedDraftEditLifecycleState&) = default;
};

struct SavedDraftEditSaveApplicationResult {
    SavedDraftEditLifecycleState nextState{};
    bool didSave = false;
    /// Collapse any open field dropdown of the draft's editor.
    bool shouldClearExpandedDropdown = false;
};

struct SavedDraftEditDiscardApplicationResult {
    SavedDraftEditLifecycleState nextState{};
    bool shouldClearExpandedDropdown = false;
};

struct SavedDraftEditRestoreApplicationResult {
    SavedDraftEditLifecycleState nextState{};
    bool didRestore = false;
    bool shouldClearExpandedDropdown = false;
};

namespace SavedDraftEditLifecycleCoordinator {

inline constexpr std::string_view versionRestoredStatusMessage = "Previous saved version restored.";

struct PersistOutcome {
    Uuid draftID{};
    SavedDraftSaveOrigin origin = SavedDraftSaveOrigin::manual;
    SavedDraftEditPersistenceOutcome outcome{};
};

/// Saved: the draft's buffers, staged names and phase go (a manual save also
/// sets the status line). Failed autosave: phase `failed`, edits kept. No
/// changes on an autosave: the phase goes. Nothing else changes the state.
SavedDraftEditSaveApplicationResult applyPersistOutcome(const PersistOutcome& persisted,
                                                        SavedDraftEditLifecycleState state);

/// Drops the draft's buffers, staged names and phase; the status line stays.
/// Deletes no file: the caller discards the staged photo files first.
SavedDraftEditDiscardApplicationResult discardEdits(const Uuid& draftID, SavedDraftEditLifecycleState state);

enum class RestoreAnswer { restored, failed };

/// A restored draft loses every buffer and shows "Previous saved version restored.".
SavedDraftEditRestoreApplicationResult applyRestore(const Uuid& draftID, RestoreAnswer answer,
                                                    SavedDraftEditLifecycleState state);

} // namespace SavedDraftEditLifecycleCoordinator
} // namespace quendral
