#pragma once
// What the window says while a seller workspace change (a sign-in, a switch,
// a deletion) waits for saves of rows as drafts that still copy their photos
// into the workspace it leaves: the lock that stands for the wait, its
// progress, and the sentence a save cancelled meanwhile leaves the seller.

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
/// ended with the copies done or cancelled.
inline constexpr const char* cancelingLabel = "Removing the copied photos...";
inline constexpr const char* copiedLabel = "Photos copied";
inline constexpr const char* canceledLabel = "Save canceled";

/// Told once a save was cancelled: its copies are gone and nothing was saved.
inline constexpr const char* canceledSaveMessage =
    "Failed to save drafts: the save was canceled, so no draft was saved. The rows stay in the Draft Queue of the "
    "seller workspace they came from.";

} // namespace quendral::DraftSaveWaitRules
