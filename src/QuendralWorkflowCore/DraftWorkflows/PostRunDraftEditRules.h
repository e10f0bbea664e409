#pragma once
// What the edit action bar of a draft in the draft queue allows while the
// draft workflows run: which controls are enabled, which read "working", and
// whether the upload status row and its log button show. The saved draft
// editor's bar has rules of its own (SavedDraftDetailPresenters): a queue
// draft has no autosave or versions, and any save of the queue holds every
// button. Pure.

#include <optional>
#include <string>
#include <string_view>

namespace quendral::PostRunDraftEditRules {

/// The draft's situation as the bar reads it when it is drawn.
struct ActionBarState {
    bool isReady = false;
    /// The draft was edited since the run built it.
    bool hasChanges = false;
    /// This draft is being published.
    bool isUploading = false;
    /// This draft's category is being changed.
    bool isChangingCategory = false;
    /// A save of the draft queue runs (of this draft or any other).
    bool isSaving = false;
    /// This draft's blank item specifics are being filled.
    bool isFilling = false;
    std::optional<std::string> uploadStatus;
    std::optional<std::string> uploadLogPath;
};

/// Which controls the bar enables and which read "working".
struct ActionBarControls {
    bool showsUnsavedBadge = false;
    bool providerMenuEnabled = false;
    bool fillEnabled = false;
    bool isFilling = false;
    bool publishEnabled = false;
    bool isPublishing = false;
    bool saveEnabled = false;
    bool isSaving = false;
    bool revertEnabled = false;
    bool showsStatusRow = false;
    bool showsOpenUploadLog = false;
    bool openUploadLogEnabled = false;

    friend bool operator==(const ActionBarControls&, const ActionBarControls&) = default;
};

/// A fill holds only the provider menu and itself; the readiness holds only
/// Publish; a status of spaces still shows, a log path of spaces does not.
ActionBarControls actionBarControls(const ActionBarState& state);

/// Told when nothing dropped on a queue draft's gallery is an image file.
inline constexpr std::string_view invalidDropMessage = "Only image files can be dropped into a draft listing.";

} // namespace quendral::PostRunDraftEditRules
