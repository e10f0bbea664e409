#pragma once
// What the window says while a seller workspace change (a sign-in, a switch,
// a deletion) waits for saves of rows as drafts that still copy their photos
// into the workspace it leaves: the lock that stands for the wait, its
// progress, and how the wait ended: as what became of the saves, whatever
// the seller pressed.

#include <optional>
#include <string>

#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral::DraftSaveWaitRules {

/// The saves still copying, summed.
struct Copying {
    int drafts = 0;
    int photos = 0;
    int copiedPhotos = 0;

    friend bool operator==(const Copying&, const Copying&) = default;
};

/// The blocking, cancelable lock of the wait, for the whole window.
AppOperationLockCoordinator::BeginRequest waitLock(const Copying& copying);
/// "Copying photo 13 of 24...": the photo being copied now.
std::string progressLabel(const Copying& copying);

/// The lock's progress once the seller asked to cancel, and when the wait
/// ended with the copies done, cancelled, failed, or done before the Cancel
/// reached them.
inline constexpr const char* cancelingLabel = "Removing the copied photos...";
inline constexpr const char* copiedLabel = "Photos copied";
inline constexpr const char* canceledLabel = "Save canceled";
inline constexpr const char* failedLabel = "Save failed";
inline constexpr const char* finishedBeforeCancelLabel = "Saved before the Cancel";

/// How a Cancel that stopped the saves is told, and the title it is told under.
inline constexpr const char* canceledSentence = "The save was canceled, so no draft was saved.";
inline constexpr const char* canceledTitle = "Draft Save Canceled";

/// What became of the saves the wait waited for.
struct Ended {
    /// Whether the seller pressed the wait's Cancel.
    bool cancelAsked = false;
    /// Saves that stopped with nothing saved.
    int stopped = 0;
    /// Drafts the others put in the list.
    int savedDrafts = 0;
    /// Saves whose every row failed.
    int failed = 0;
};

/// How the wait's lock ends, and the sentence the seller reads where they are
/// (none when the save tells its own outcome). `seller` names the workspace
/// the saves were made in; empty for the work saved before signing in.
struct Ending {
    AppOperationStatus status;
    std::string progressLabel;
    std::optional<std::string> told;
};
Ending ending(const Ended& ended, const std::string& seller);

} // namespace quendral::DraftSaveWaitRules
