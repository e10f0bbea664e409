/*
 * Turns the values passed in into orderings, labels and the category change decision, keeping
 * nothing between calls. The two ordering functions take the sequence from a list the caller
 * supplies and never sort. DraftCategoryChange::plan first checks that the category differs, then
 * settles on the saved draft or the run row, and builds the overlay text last from the name chosen
 * on that branch.
 */
#include "QuendralWorkflowCore/DraftWorkflows/DraftWorkflowRules.h"

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySelectionCoordinator.h"

namespace quendral::DraftWorkflowRules {

// Returns a reference to one of the two arguments, not a copy, so both vectors must outlive the
// use of the result; one built as a temporary in the call is gone when that statement ends.
const std::vector<Uuid>& draftPoolDisplayOrder(const std::vector<Uuid>& cardRowIDs,
                                               const std::vector<Uuid>& displayRowIDs)
{
    return cardRowIDs.empty() ? displayRowIDs : cardRowIDs;
}

std::vector<Uuid> publishTargetsInOrder(const std::vector<Uuid>& orderedIDs, const std::vector<Uuid>& targetIDs)
{
    // The set merges repeated targets, and ids the ordered list never reaches simply stay behind
    // in it. Ordered A, B, A, C with targets C, A, D gives A, C.
    std::set<Uuid> remaining(targetIDs.begin(), targetIDs.end());
    std::vector<Uuid> targets;
    for (const Uuid& id : orderedIDs) {
        // Erasing keeps an id the list names twice from going in twice.
        if (remaining.erase(id) > 0) targets.push_back(id);
    }
    return targets;
}

std::string publishDisplayName(std::string_view title, std::string_view fallback)
{
    for (const std::string_view candidate : {title, fallback}) {
        std::string trimmed = text::trimmed(candidate);
        if (!trimmed.empty()) return trimmed;
    }
    return "this draft";
}

std::optional<Uuid> dropdownFieldKeyDraftID(std::string_view key)
{
    const auto bar = key.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    return Uuid::parse(key.substr(0, bar));
}

namespace DraftCategoryChange {

namespace {

std::string categoryChangeDisplayName(std::string_view title, const std::optional<std::string>& identifiedItem)
{
    if (!title.empty()) return std::string(title);
    if (identifiedItem) return *identifiedItem;
    return "this draft";
}

} // namespace

std::optional<Plan> plan(const Uuid& draftID, const Inputs& inputs)
{
    if (!DraftCategorySelectionCoordinator::hasCategoryChanged(inputs.workingSnapshot, inputs.selectedCategory)) {
        return std::nullopt;
    }
    Plan plan;
    // Tested before the run row, so when both items are set only isSavedDraftChanging can hold the
    // change back and isPostRunDraftChanging is not read.
    if (inputs.savedDraftIdentifiedItem) {
        if (inputs.isSavedDraftChanging) return std::nullopt;
        plan.target = Target::savedDraft;
        plan.displayName = categoryChangeDisplayName(inputs.workingSnapshot.title, inputs.savedDraftIdentifiedItem);
        plan.operationKind = AppOperationKind::changeSavedDraftCategory;
        plan.operationScope = AppOperationScope::savedDraft(draftID);
    } else if (inputs.successfulRunIdentifiedItem) {
        if (inputs.isPostRunDraftChanging) return std::nullopt;
        plan.target = Target::postRunDraft;
        plan.displayName = categoryChangeDisplayName(inputs.workingSnapshot.title, inputs.successfulRunIdentifiedItem);
        plan.operationKind = AppOperationKind::changePostRunDraftCategory;
        plan.operationScope = AppOperationScope::postRunDraft(draftID);
    } else {
        return std::nullopt;
    }
    plan.overlayDetail = DraftCategorySelectionCoordinator::overlayDetail(plan.displayName, inputs.selectedCategory);
    return plan;
}

} // namespace DraftCategoryChange
} // namespace quendral::DraftWorkflowRules
