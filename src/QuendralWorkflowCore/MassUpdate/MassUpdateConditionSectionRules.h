#pragma once
// The condition section of the mass update sheet: whether it offers the
// condition picker or only a notice, how a chosen condition and the values of
// its condition-driven fields (grader, grade, ...) are kept in the form, and
// what each field row shows. Every write keeps only the values of the fields
// that the chosen condition still shows, so a value of a field the drafts
// would not carry is never applied to them. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionOption.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDropdownRules.h"

namespace quendral::MassUpdateConditionSectionRules {

inline constexpr std::string_view conditionTitle = "Condition";
inline constexpr std::string_view conditionPlaceholder = "Select condition";
inline constexpr std::string_view clearSelectionLabel = "Clear selection";
inline constexpr std::string_view noticeFallbackReason = "Condition can't be bulk edited for the current selection.";
/// "mass-update|condition": the picker's key is the key form of its title.
std::string conditionDropdownKey();

/// The notice's last line: the availability's reason, else the general one.
std::string noticeReason(const MassUpdateConditionAvailability& availability);
/// The picker's options: each offered condition is its own value and label.
std::vector<SearchableSelectionOption> conditionOptions(const MassUpdateConditionAvailability& availability);

/// The fields the form's chosen condition brings, in the rules' order; none
/// without a representative draft or with a blank condition.
std::vector<MassUpdateConditionFieldDefinition> fieldDefinitions(
    const SavedDraftMassUpdateConditionState& condition, const MassUpdateConditionAvailability& availability,
    const MassUpdateConditionCoordinator::Dependencies& dependencies);

/// The picker writes: the offered condition the text names (ignoring case,
/// then by key), else the text trimmed; then the field values are cut to the
/// fields of that condition (all of them go without a representative draft).
void writeCondition(SavedDraftMassUpdateConditionState& condition, std::string_view text,
                    const MassUpdateConditionAvailability& availability,
                    const MassUpdateConditionCoordinator::Dependencies& dependencies);

/// The field's value, "" when it has none.
std::string fieldValue(const SavedDraftMassUpdateConditionState& condition,
                       const MassUpdateConditionFieldDefinition& definition);

/// The allowed value, exactly as listed, that a typed text names by the one
/// matcher (sellerSpelledAllowedValue), else that the text in its last
/// brackets names ("Grader [BGS]"); never one a longer text holds ("PSA Gem"
/// is no PSA).
std::optional<std::string> namedAllowedValue(std::string_view text, const std::vector<std::string>& allowedValues);

/// A field row writes: trimmed; a listed field keeps the allowed value the
/// text names, else the text as typed (never cut); a free field is cut to its
/// maximum length. A blank result removes the value. The values are then cut
/// to the fields the condition shows with the new value.
void writeFieldValue(SavedDraftMassUpdateConditionState& condition,
                     const MassUpdateConditionFieldDefinition& definition, std::string_view text,
                     const MassUpdateConditionAvailability& availability,
                     const MassUpdateConditionCoordinator::Dependencies& dependencies);

/// One condition-driven field row.
inline constexpr std::string_view fieldListPlaceholder = "Select value";
inline constexpr std::string_view fieldTextPlaceholder = "Enter value";
inline constexpr std::string_view requiredMarker = "Required";

/// "mass-update|condition-field|" and the field's normalised name.
std::string fieldDropdownKey(const MassUpdateConditionFieldDefinition& definition);
/// Each allowed value is its own value and label.
std::vector<SearchableSelectionOption> fieldOptions(const MassUpdateConditionFieldDefinition& definition);
/// A field with allowed values is a dropdown; one without is typed.
bool usesDropdown(const MassUpdateConditionFieldDefinition& definition);
/// The dropdown of a listed field: the closed box shows the value as stored
/// (the placeholder while it is blank), opens at any time seeded with the
/// value, marks the options equal to the value, and offers the clear entry
/// only for an optional field with a value.
MassUpdateDropdownRules::ValueDropdownPresentation fieldDropdownPresentation(
    const MassUpdateConditionFieldDefinition& definition, const std::string& value);

} // namespace quendral::MassUpdateConditionSectionRules
