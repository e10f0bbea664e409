#pragma once
// What the main window says when it is closed while a change of the seller's
// is not on disk (its last write failed): which changes a quit would lose and
// why, with the choice to keep the window open or to quit without them; and
// the lines a quit that could not keep them leaves in the log.

#include <string>
#include <vector>

#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"

namespace quendral {

/// One saved draft whose edits the disk does not hold.
struct SavedDraftChangeNotOnDisk {
    Uuid draftID{};
    /// The draft's title as the seller sees it ("Untitled Draft" when blank).
    std::string title;
    /// Why its last write failed, as the editor told it ("Failed to save draft
    /// changes: No space left on device").
    std::string reason;

    friend bool operator==(const SavedDraftChangeNotOnDisk&, const SavedDraftChangeNotOnDisk&) = default;
};

namespace QuitConfirmationTexts {

/// At most this many drafts are named; the rest are counted.
inline constexpr std::size_t namedDraftLimit = 3;

/// "Quit without saving your changes?", naming the drafts (in the order
/// given) and every distinct reason, with "Quit Without Saving" (destructive)
/// and "Keep Window Open" (cancel, the answer to Escape). `changes` is not empty.
WorkspaceDialogContent quitWithoutSavingConfirmation(const std::vector<SavedDraftChangeNotOnDisk>& changes);

/// One line per draft for the log of a quit that could not keep its changes.
std::vector<std::string> quitLogLines(const std::vector<SavedDraftChangeNotOnDisk>& changes);

} // namespace QuitConfirmationTexts
} // namespace quendral
