#pragma once
// What the draft workflows need of the drafts' working copies and their
// autosave, handed in by the main view (which owns both) as plain calls, so
// that the workflows need neither of those screens' folders.

#include <functional>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftImageWorkspaceCoordinator.h"

namespace quendral {

struct DraftWorkingCopyAccess {
    /// The draft or row as the editors show it: its edit, else the stored
    /// draft or the row's unedited listing, else `fallback`.
    std::function<ListingEditorSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback)> savedDraftSnapshot;
    /// The stored draft, or the row's unedited listing, ignoring edits; else `fallback`.
    std::function<ListingEditorSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback)>
        persistedSavedDraftSnapshot;
    /// The listing a row's successful run result gives it; none without one.
    std::function<std::optional<ListingEditorSnapshot>(const Uuid& rowID)> originalPostRunDraftSnapshot;
    /// Makes the snapshot the working copy (a saved draft's autosave is queued).
    std::function<void(const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                       const ListingEditorSnapshot& fallback)>
        setSavedDraftWorkingSnapshot;
    /// The photo working copies as the photo coordinator takes them, its
    /// store access, and the way back.
    std::function<SavedDraftImageWorkspaceState()> savedDraftImageWorkspaceState;
    std::function<SavedDraftImageWorkspaceCoordinator::Dependencies()> savedDraftImageWorkspaceDependencies;
    std::function<void(const SavedDraftImageWorkspaceState& state)> applySavedDraftImageWorkspaceState;
    /// Stops the draft's autosave for good: timer, token and phase.
    std::function<void(const Uuid& draftID)> cancelSavedDraftAutosave;
    /// Writes a saved draft's unsaved edits now, as a save before its publish.
    std::function<void(const Uuid& draftID, const ListingEditorSnapshot& fallbackSnapshot,
                       const std::vector<SavedDraftImage>& fallbackImages)>
        savePendingEditsBeforePublish;
};

} // namespace quendral
