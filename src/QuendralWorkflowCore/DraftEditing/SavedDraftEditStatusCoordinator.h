#pragma once
// What the saved-draft editor shows about its draft: whether it has unsaved
// edits, the autosave badge and the line under it, and the restore points
// with their menu labels. Dates follow the user's locale and time zone.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditLifecycleCoordinator.h"

namespace quendral {

/// The view maps each to a colour of its palette.
enum class SavedDraftStatusTint { accent, danger, success, mutedInk };

namespace SavedDraftEditStatusCoordinator {

/// The restore points the editor offers, as many as the store keeps.
inline constexpr std::size_t restorableVersionMenuCount = savedDraftVersionHistoryLimit;

struct AutosaveBadgeConfiguration {
    std::string text;
    /// The symbol's name in the view's icon table.
    std::string systemImage;
    SavedDraftStatusTint tint = SavedDraftStatusTint::mutedInk;

    friend bool operator==(const AutosaveBadgeConfiguration&, const AutosaveBadgeConfiguration&) = default;
};

struct AutosaveDetailConfiguration {
    std::string text;
    SavedDraftStatusTint tint = SavedDraftStatusTint::mutedInk;

    friend bool operator==(const AutosaveDetailConfiguration&, const AutosaveDetailConfiguration&) = default;
};

/// True when an edit buffer of the draft differs from the stored draft.
/// Missing buffers, staged photo files and the status line never count.
bool hasPendingChanges(const SavedListingDraft& draft, const SavedDraftEditLifecycleState& edits);

/// `lastSavedAt`, or `createdAt` for a draft never saved since.
Date lastSavedDate(const SavedListingDraft& draft);
/// The last save's date and time, abbreviated ("Mar 5, 2026, 3:45 PM" in en_US).
std::string lastSavedLabel(const SavedListingDraft& draft);

/// Newest first (equal times keep their stored order), at most `maxCount`.
std::vector<SavedDraftVersion> restorableVersions(const SavedListingDraft& draft, std::size_t maxCount);
/// The same versions in the same order, pointing into `draft` instead of copying them.
std::vector<const SavedDraftVersion*> restorableVersionsIn(const SavedListingDraft& draft, std::size_t maxCount);
/// The version's date and time, " - " and its title ("Untitled Draft" when blank).
std::string restoreVersionLabel(const SavedDraftVersion& version);

struct BadgeRequest {
    const SavedListingDraft& draft;
    bool hasPendingChanges = false;
    std::optional<SavedDraftAutosavePhase> phase{};
};

/// The badge never shows a failure's message; the detail line does.
AutosaveBadgeConfiguration autosaveBadgeConfiguration(const BadgeRequest& request);
AutosaveDetailConfiguration autosaveDetailConfiguration(const SavedListingDraft& draft,
                                                        const std::optional<SavedDraftAutosavePhase>& phase);

} // namespace SavedDraftEditStatusCoordinator
} // namespace quendral
