#pragma once
// Writing a saved draft's edits: compares the working values with the stored
// ones, asks the store to write them when they differ, and words the outcome
// for the origin of the save.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/Drafts/SavedDraftUpdateResultDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

struct SavedDraftEditPersistenceRequest {
    Uuid draftID{};
    /// Used when neither an edit nor the stored draft supplies a value.
    ListingEditorSnapshot fallbackSnapshot{};
    std::vector<SavedDraftImage> fallbackImages{};
    std::optional<TradingShippingDetailsSnapshot> fallbackLegacyShippingDetails{};
    SavedDraftSaveOrigin origin = SavedDraftSaveOrigin::manual;
};

struct SavedDraftEditPersistenceOutcome {
    enum class Kind {
        /// The store holds the working values (written now, or it had them already).
        saved,
        /// Nothing was stored; the edits remain.
        failed,
        /// The working values equal the stored ones; nothing was asked of the store.
        noChanges,
    };

    Kind kind = Kind::noChanges;
    /// `saved`: the readiness line of a manual save. `failed`: the autosave
    /// failure text. Absent for every other origin.
    std::optional<std::string> message{};

    static SavedDraftEditPersistenceOutcome saved(std::optional<std::string> manualStatusMessage)
    {
        return {Kind::saved, std::move(manualStatusMessage)};
    }
    static SavedDraftEditPersistenceOutcome failed(std::optional<std::string> autosaveFailureMessage)
    {
        return {Kind::failed, std::move(autosaveFailureMessage)};
    }
    static SavedDraftEditPersistenceOutcome noChanges() { return {Kind::noChanges, std::nullopt}; }

    friend bool operator==(const SavedDraftEditPersistenceOutcome&, const SavedDraftEditPersistenceOutcome&) = default;
};

/// The working values are always those that were compared.
struct SavedDraftEditPersistenceResult {
    ListingEditorSnapshot workingSnapshot{};
    std::vector<SavedDraftImage> workingImages{};
    std::optional<TradingShippingDetailsSnapshot> workingLegacyShippingDetails{};
    SavedDraftEditPersistenceOutcome outcome{};
};

namespace SavedDraftEditPersistenceCoordinator {

inline constexpr std::string_view autosaveFailedFallbackMessage = "Autosave failed. Changes are not yet saved.";

struct Dependencies {
    /// The stored draft's value, else the fallback.
    std::function<ListingEditorSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback)> persistedSnapshot;
    /// The edit buffer's value, else the stored draft's, else the fallback.
    std::function<ListingEditorSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback)> workingSnapshot;
    std::function<std::vector<SavedDraftImage>(const Uuid& draftID, const std::vector<SavedDraftImage>& fallback)>
        workingImages;
    std::function<std::vector<SavedDraftImage>(const Uuid& draftID, const std::vector<SavedDraftImage>& fallback)>
        persistedImages;
    std::function<std::optional<TradingShippingDetailsSnapshot>(
        const Uuid& draftID, const std::optional<TradingShippingDetailsSnapshot>& fallback)>
        persistedLegacyShippingDetails;
    std::function<std::optional<TradingShippingDetailsSnapshot>(
        const Uuid& draftID, const std::optional<TradingShippingDetailsSnapshot>& fallback)>
        workingLegacyShippingDetails;
    /// The store's update of the draft, stamped with the current time; its
    /// answer carries this call's own failure message.
    std::function<SavedDraftUpdateResult(const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                                         const std::vector<SavedDraftImage>& images,
                                         const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails)>
        updateSavedDraft;
    std::function<SavedDraftListingReadiness(
        const Uuid& draftID, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>& images,
        const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails)>
        savedDraftListingReadiness;
};

/// Working values equal to the stored ones give `noChanges` without asking the
/// store. Otherwise the store writes them: stored (or already holding them)
/// is `saved`, with the readiness line for a manual save; anything else is
/// `failed`, with this call's message (or the fixed text) for an autosave.
SavedDraftEditPersistenceResult persist(const SavedDraftEditPersistenceRequest& request,
                                        const Dependencies& dependencies);

/// "Draft saved. Ready to list on eBay." or "Draft saved. Not ready for eBay (3 issues)."
std::string manualSaveStatusMessage(const SavedDraftListingReadiness& readiness);
/// The status as the bar shows it: the manual save's line tells the readiness
/// the draft has now, not the one it had at the save (an edit or a category
/// change since can make a ready draft need attention); any other status as it is.
std::string statusWithReadinessNow(const std::string& status, const SavedDraftListingReadiness& readiness);

} // namespace SavedDraftEditPersistenceCoordinator
} // namespace quendral
