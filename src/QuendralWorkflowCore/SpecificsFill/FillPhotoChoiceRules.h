#pragma once
// What the Fill Blank Specifics photo choice shows and does, over the photos
// offered and the ids ticked: the count, which of "Select All" and "Deselect
// All" may be pressed, each photo's spoken label, and what confirming gives.
// Ids of photos no longer offered are never counted. Pure; the screen's
// backend keeps the selection and the alert message in the main view's state.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::FillPhotoChoiceRules {

inline constexpr std::string_view draftDetailText =
    "Only the selected photos will be sent for this fill operation. Your draft photos will not be changed.";
inline constexpr std::string_view sellerActiveListingDetailText =
    "Only the selected photos will be sent for this fill operation. Your live listing photos will not be changed.";
inline constexpr std::string_view sellerActiveListingEmptyStateDescription =
    "Reopen the listing after its photos are available, then try Fill Blank Specifics again.";

struct Presentation {
    std::size_t photoCount = 0;
    /// Ticked photos that are offered.
    std::size_t selectedCount = 0;
    /// "3 selected"; the wording stays the same for one photo.
    std::string countText;
    /// There are photos and not all of them are ticked.
    bool canSelectAll = false;
    /// At least one offered photo is ticked.
    bool canDeselectAll = false;

    friend bool operator==(const Presentation&, const Presentation&) = default;
};

Presentation presentation(const std::vector<SavedDraftImage>& images, const std::set<Uuid>& selectedImageIDs);

/// "Photo 1, main photo" for the first photo (`index` 0), "Photo 2" for the next.
std::string photoAccessibilityLabel(std::size_t index);
/// "Selected" or "Not selected".
std::string_view photoAccessibilityValue(bool isSelected);

/// Confirming: the ticked photos in list order, or the alert's message when none is ticked.
struct ConfirmOutcome {
    std::vector<SavedDraftImage> selectedImages;
    std::optional<std::string> errorMessage;

    friend bool operator==(const ConfirmOutcome&, const ConfirmOutcome&) = default;
};

ConfirmOutcome confirm(const std::vector<SavedDraftImage>& images, const std::set<Uuid>& selectedImageIDs);

} // namespace quendral::FillPhotoChoiceRules
