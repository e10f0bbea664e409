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

/// The change the wait holds back: one of the workspace in use (a sign-in,
/// a switch), or the deletion of a seller workspace, which comes once the
/// saves have ended, and takes their drafts with it when they copy into it.
struct Held {
    enum class Kind { workspaceChange, deletion };
    Kind kind = Kind::workspaceChange;
    /// The workspace the deletion deletes, by the name the seller knows it by.
    std::string workspace;
    /// Whether the saves copy into the workspace it deletes (the one in use).
    bool savesGoWithIt = false;

    friend bool operator==(const Held&, const Held&) = default;
};

/// The blocking, cancelable lock of the wait, for the whole window.
AppOperationLockCoordinator::BeginRequest waitLock(const Copying& copying, const Held& held = {});
/// What the deletion's confirmation adds while saves copy: that one still
/// runs, that the deletion waits for it, and where its drafts go.
std::string deletionConfirmationNote(const Copying& copying, bool savesGoWithIt);
/// "Copying photo 13 of 24...": the photo being copied now.
std::string progressLabel(const Copying& copying);

/// The lock's progress once the seller asked to cancel, and when the wait
/// ended with the copies done, cancelled, failed, or done before the Cancel
/// reached them.
inline constexpr const char* cancelingLabel = "Removing the copied photos...";
inline constexpr const char* copiedLabel = "Photos copied";
inline constexpr const char* canceledLabel = "Save canceled";
inline constexpr const char* failedLabel = "Save failed";
inline constexpr const char* partlySavedLabel = "Saved in part";
inline constexpr const char* finishedBeforeCancelLabel = "Saved before the Cancel";

/// The titles a Cancel that stopped a save, and a save that failed, are told under.
inline constexpr const char* canceledTitle = "Draft Save Canceled";
inline constexpr const char* failedTitle = "Draft Save Failed";
/// A save that failed for some rows and saved the others.
inline constexpr const char* partlyFailedTitle = "Draft Save Partly Failed";
/// Drafts saved, that then went with the workspace the change deleted: no
/// success, since they are gone, and no failure, since nothing failed.
std::string wentWithWorkspaceTitle(int drafts);

/// What became of the saves the wait waited for.
struct Ended {
    /// Whether the seller pressed the wait's Cancel.
    bool cancelAsked = false;
    /// Saves that stopped with nothing saved, and the rows they would have saved.
    int stopped = 0;
    int stoppedRows = 0;
    /// Drafts the others put in the list.
    int savedDrafts = 0;
    /// Saves whose every row failed (a photo, or the drafts' record), the
    /// rows they would have saved.
    int failed = 0;
    int failedRows = 0;
    /// The rows that failed in saves that saved their other rows.
    int partlyFailedRows = 0;
    /// Why each failed row failed, a line a row ("Group 3: ..."), the row
    /// numbered as its queue numbers it once the saved rows have left.
    std::string failure;

    /// Every row that failed, whether its save saved others or none.
    int unsavedRows() const { return failedRows + partlyFailedRows; }
};

/// How the wait's lock ends, whatever the seller pressed.
struct Ending {
    AppOperationStatus status;
    std::string progressLabel;
};
Ending ending(const Ended& ended);

/// Where the saves' drafts and rows are once the workspace change has run:
/// the seller workspace that holds them now, by the name the seller knows it
/// by ("the workspace used before signing in" for the pending one), or the one
/// they were made in when the change deleted it, and them with it.
struct Whereabouts {
    std::string workspace;
    bool deleted = false;
};

/// The sentence the seller reads where they pressed Cancel or started the
/// change, made once the change has run: of a Cancel, of a save that failed
/// meanwhile for any of its rows, with its reasons, since the change took the
/// seller away from those rows, and then of the drafts saved beside them too;
/// of drafts saved in a workspace the change then deleted; none otherwise (a
/// save that saved every row tells its own outcome).
/// `canceled` when the Cancel stopped a save: that is told in its own look,
/// never as a failure; `failed` when a row failed: told as the failure it is;
/// `saved` when drafts were saved beside it; `wentWithWorkspace`, the drafts
/// saved that went with the workspace the change then deleted.
struct Told {
    std::string sentence;
    bool canceled = false;
    bool failed = false;
    bool saved = false;
    int wentWithWorkspace = 0;
    friend bool operator==(const Told&, const Told&) = default;
};
std::optional<Told> told(const Ended& ended, const Whereabouts& where);

} // namespace quendral::DraftSaveWaitRules
