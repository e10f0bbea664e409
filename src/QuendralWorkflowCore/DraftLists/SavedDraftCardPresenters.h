#pragma once
// What one saved draft's card in the saved drafts list shows: its title,
// price and readiness lines, its cover photo's file and whether it carries
// the legacy badge. The list model asks for these per row as the list draws
// it; nothing here evaluates readiness (the list hands in the cached answer)
// or touches the disk.

#include <filesystem>
#include <optional>
#include <string>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"

namespace quendral::SavedDraftCardPresenters {

/// The snapshot's title when it has any character (spaces count, shown as
/// they are), else the identified item as stored.
std::string titleText(const SavedListingDraft& draft);
/// "Price: " and the suggested price exactly as stored, or "Price: -" when it is empty.
std::string priceText(const SavedListingDraft& draft);
/// "Ready to list", or "Not ready (1 issue)", "Not ready (2 issues)", ...
std::string readinessText(const SavedDraftListingReadiness& readiness);

/// The card's cover photo: the draft's first stored photo.
struct CoverPhoto {
    /// The photo's file in the draft image folder; none when the draft has no
    /// photo or its stored name is not a plain file name.
    std::optional<std::filesystem::path> file{};
    /// The draft has a first photo but its stored name was refused: the card
    /// shows it as a photo whose file cannot be read.
    bool isUnavailable = false;
    int rotationDegrees = 0;

    friend bool operator==(const CoverPhoto&, const CoverPhoto&) = default;
};

/// The stored draft's cover photo (unsaved photo edits do not change it).
CoverPhoto coverPhoto(const SavedListingDraft& draft, const std::filesystem::path& draftImagesFolder);

/// The draft still publishes through the legacy Trading route while the
/// account data cached for the current environment says the seller has opted
/// in to business policies. No cached account data: no badge.
bool showsLegacyBadge(const SavedListingDraft& draft, const std::optional<EbayAccountDataSnapshot>& accountData);

} // namespace quendral::SavedDraftCardPresenters
