#pragma once
// What the mass update sheet shows and allows around its rows: the count
// line, whether "Save" is on, the confirmation's texts, the key of its load
// task, the selection's one publish mode, and the refusals checked before an
// update runs. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"

namespace quendral::MassUpdateSheetRules {

inline constexpr std::string_view title = "Mass Update Drafts";
inline constexpr std::string_view noSelectionMessage = "Select at least one draft.";
inline constexpr std::string_view noEnabledFieldMessage = "Enable at least one field to update.";

/// "1 draft selected", "3 drafts selected".
std::string subtitle(int selectionCount);
/// "Apply bulk updates to 3 drafts?" ("1 draft" for one).
std::string confirmationTitle(int selectionCount);
/// The saved drafts' or the draft queue's warning.
std::string confirmationMessage(int selectionCount, bool isPostRunBulkMode);

/// While an update runs: "Saving 120 of 500 drafts…" for saved drafts,
/// "Updating 120 of 500 drafts…" for the draft queue.
std::string applyProgressText(std::size_t doneCount, std::size_t totalCount, bool isPostRunBulkMode);

/// The mode every selected draft shares; nothing for none or a mix.
std::optional<EbayDraftPublishStructureMode> selectedPublishStructureMode(
    const std::vector<MassUpdateConditionContext>& contexts);

/// "production|EBAY_US|legacyTrading"; "mixed" for no single mode.
std::string loadTaskKey(std::string_view environment, std::string_view marketplaceID,
                        std::optional<EbayDraftPublishStructureMode> mode);

/// Any field but the condition is on, or the condition is on while it can be
/// bulk edited.
bool hasEnabledField(const SavedDraftMassUpdateForm& form, const MassUpdateConditionAvailability& availability);

/// "Save" is on: a selection, a field on, and no condition message.
bool canApply(int selectionCount, const SavedDraftMassUpdateForm& form,
              const MassUpdateConditionAvailability& availability,
              const std::optional<std::string>& conditionValidationMessage);

/// Why an update must not run, checked in this order: no selection, no field
/// on, the condition's message. Nothing when it may run.
std::optional<std::string> refusal(std::size_t selectionCount, const SavedDraftMassUpdateForm& form,
                                   const MassUpdateConditionAvailability& availability,
                                   const std::optional<std::string>& conditionValidationMessage);

/// The editor's open dropdown belongs to the draft: its key starts with the
/// draft's id and "|".
bool isDropdownKeyOfDraft(std::string_view dropdownKey, std::string_view draftIDText);

} // namespace quendral::MassUpdateSheetRules
