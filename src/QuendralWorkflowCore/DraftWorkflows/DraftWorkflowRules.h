#pragma once
// The main window's own decisions around the draft workflows, kept apart from
// the window so that they can be checked without it: the order the draft
// queue saves in, the order a bulk publish takes its drafts in, which draft an open field dropdown belongs to, and
// whether (and how) a picked category starts a category change. Pure.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::DraftWorkflowRules {

// --- Saving the draft queue ------------------------------------------------------------------

/// The queue's order for saving: its cards' rows when the cards are built,
/// else the display rows.
const std::vector<Uuid>& draftPoolDisplayOrder(const std::vector<Uuid>& cardRowIDs,
                                               const std::vector<Uuid>& displayRowIDs);

/// The entries whose key is one of `ids`, as the map holds them.
template <class Value>
std::map<Uuid, Value> entriesForIDs(const std::map<Uuid, Value>& entries, const std::vector<Uuid>& ids)
{
    const std::set<Uuid> wanted(ids.begin(), ids.end());
    std::map<Uuid, Value> kept;
    for (const auto& [id, value] : entries) {
        if (wanted.contains(id)) kept.emplace(id, value);
    }
    return kept;
}

// --- Publishing ------------------------------------------------------------------------------

/// The drafts a bulk publish takes, in the order of `orderedIDs` (the saved
/// drafts as the store lists them, or the run's rows that succeeded), however
/// the seller ticked them: each once, and a target `orderedIDs` does not name
/// drops out.
std::vector<Uuid> publishTargetsInOrder(const std::vector<Uuid>& orderedIDs, const std::vector<Uuid>& targetIDs);

/// The name the publish texts give a draft: its trimmed title, else the
/// trimmed `fallback` (what the run identified), else "this draft".
std::string publishDisplayName(std::string_view title, std::string_view fallback);

// --- Edit buffers ----------------------------------------------------------------------------

/// The draft an open field dropdown's key names ("<draft id>|<field key>|dropdown");
/// nothing for a key without "|" or whose first part is not an id.
std::optional<Uuid> dropdownFieldKeyDraftID(std::string_view key);

// --- Category change -------------------------------------------------------------------------

namespace DraftCategoryChange {

inline constexpr std::string_view overlayTitle = "Updating eBay Category";
inline constexpr std::string_view progressLabel = "Refreshing item specifics...";
inline constexpr std::string_view startedStatusMessage = "Updating category and refreshing item specifics...";

/// What the window knows of the draft when a category is picked.
struct Inputs {
    /// The draft as the editor shows it.
    ListingEditorSnapshot workingSnapshot{};
    EbayCategoryOption selectedCategory{};
    /// The saved draft of that id, when there is one: its identified item.
    std::optional<std::string> savedDraftIdentifiedItem{};
    /// A run row of that id whose run succeeded, when there is one: its identified item.
    std::optional<std::string> successfulRunIdentifiedItem{};
    bool isSavedDraftChanging = false;
    bool isPostRunDraftChanging = false;
};

enum class Target { savedDraft, postRunDraft };

/// A change that goes ahead.
struct Plan {
    Target target = Target::savedDraft;
    /// The title, else the identified item, else "this draft".
    std::string displayName{};
    std::string overlayDetail{};
    AppOperationKind operationKind = AppOperationKind::changeSavedDraftCategory;
    AppOperationScope operationScope{};

    friend bool operator==(const Plan&, const Plan&) = default;
};

/// Nothing when the category is the draft's own, when the id names neither a
/// saved draft nor a successful run row, or when that draft's change is
/// already running. A saved draft wins over a row of the same id.
std::optional<Plan> plan(const Uuid& draftID, const Inputs& inputs);

} // namespace DraftCategoryChange
} // namespace quendral::DraftWorkflowRules
