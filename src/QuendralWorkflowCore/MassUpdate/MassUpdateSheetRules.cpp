#include "QuendralWorkflowCore/MassUpdate/MassUpdateSheetRules.h"

#include <algorithm>
#include <set>

#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/Text.h"

namespace quendral::MassUpdateSheetRules {

namespace {

/// "1 draft", "36 drafts", for the nouns here, which all take an "s".
std::string counted(long long count, std::string_view noun)
{
    return text::counted(static_cast<std::size_t>(std::max(count, 0LL)), noun, std::string(noun) + "s");
}

} // namespace

std::string subtitle(int selectionCount) { return counted(selectionCount, "draft") + " selected"; }

std::string confirmationTitle(int selectionCount)
{
    return "Apply bulk updates to " + counted(selectionCount, "draft") + "?";
}

std::string applyProgressText(std::size_t doneCount, std::size_t totalCount, bool isPostRunBulkMode)
{
    return std::string(isPostRunBulkMode ? "Updating " : "Saving ") + std::to_string(doneCount) + " of " +
           counted(static_cast<long long>(totalCount), "draft") + "\u2026";
}

std::string confirmationMessage(int selectionCount, bool isPostRunBulkMode)
{
    if (isPostRunBulkMode) {
        return "You are about to overwrite selected fields on " + counted(selectionCount, "draft-queue listing") +
               ". This updates the current draft state immediately.";
    }
    return "You are about to overwrite selected fields on " + counted(selectionCount, "saved draft") +
           ". This action saves immediately and cannot be undone.";
}

std::optional<EbayDraftPublishStructureMode> selectedPublishStructureMode(
    const std::vector<MassUpdateConditionContext>& contexts)
{
    std::set<EbayDraftPublishStructureMode> modes;
    for (const MassUpdateConditionContext& context : contexts) modes.insert(context.snapshot.publishStructureMode);
    if (modes.size() != 1) return std::nullopt;
    return *modes.begin();
}

std::string loadTaskKey(std::string_view environment, std::string_view marketplaceID,
                        std::optional<EbayDraftPublishStructureMode> mode)
{
    return std::string(environment) + "|" + std::string(marketplaceID) + "|" +
           std::string(mode ? rawValue(*mode) : std::string_view("mixed"));
}

bool hasEnabledField(const SavedDraftMassUpdateForm& form, const MassUpdateConditionAvailability& availability)
{
    if (form.hasEnabledNonConditionField()) return true;
    return availability.isEditable() && form.condition.isEnabled;
}

bool canApply(int selectionCount, const SavedDraftMassUpdateForm& form,
              const MassUpdateConditionAvailability& availability,
              const std::optional<std::string>& conditionValidationMessage)
{
    return selectionCount != 0 && hasEnabledField(form, availability) && !conditionValidationMessage;
}

std::optional<std::string> refusal(std::size_t selectionCount, const SavedDraftMassUpdateForm& form,
                                   const MassUpdateConditionAvailability& availability,
                                   const std::optional<std::string>& conditionValidationMessage)
{
    if (selectionCount == 0) return std::string(noSelectionMessage);
    if (!hasEnabledField(form, availability)) return std::string(noEnabledFieldMessage);
    return conditionValidationMessage;
}

bool isDropdownKeyOfDraft(std::string_view dropdownKey, std::string_view draftIDText)
{
    return text::startsWith(dropdownKey, std::string(draftIDText) + "|");
}

} // namespace quendral::MassUpdateSheetRules
