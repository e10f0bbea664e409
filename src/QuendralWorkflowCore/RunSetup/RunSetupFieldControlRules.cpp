#include "QuendralWorkflowCore/RunSetup/RunSetupFieldControlRules.h"

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"

namespace quendral::RunSetupFieldControlRules {

std::string selectionFieldKey(std::string_view title, std::optional<std::string_view> dropdownKey)
{
    if (dropdownKey) return std::string(*dropdownKey);
    return "selection|" + normalizedListingFieldKey(title);
}

std::string taxonomyFieldKey(std::string_view title) { return "taxonomy|" + normalizedListingFieldKey(title); }

bool isDropdownExpanded(const DropdownState& state, std::string_view fieldKey)
{
    return state.expandedFieldName && *state.expandedFieldName == fieldKey;
}

DropdownState toggledDropdown(DropdownState state, std::string_view fieldKey)
{
    state.suppressNextAutoCollapse = true;
    if (isDropdownExpanded(state, fieldKey)) {
        state.expandedFieldName.reset();
    } else {
        state.expandedFieldName = std::string(fieldKey);
    }
    return state;
}

DropdownState collapsedDropdown(DropdownState state, std::string_view fieldKey)
{
    if (isDropdownExpanded(state, fieldKey)) state.expandedFieldName.reset();
    return state;
}

DropdownState afterSheetTap(DropdownState state)
{
    if (state.expandedFieldName && !state.suppressNextAutoCollapse) state.expandedFieldName.reset();
    state.suppressNextAutoCollapse = false;
    return state;
}

const DropdownSettings& selectionFieldSettings()
{
    static const DropdownSettings settings{
        .emptyOptionsMessage = "No synced values are available for this field.",
        .emptyMatchesMessage = "No matching values. Choose a listed value to keep this default valid.",
        .countLabel = "values",
        .expandedHelpText = "Hide values",
        .collapsedHelpText = "Search values",
        .horizontalPadding = 12,
        .verticalPadding = 10,
        .iconDimension = 20,
    };
    return settings;
}

const DropdownSettings& taxonomyFieldSettings()
{
    static const DropdownSettings settings{
        .emptyOptionsMessage = "No cached taxonomy values are available for this field yet.",
        .emptyMatchesMessage = "No matching taxonomy values. Choose a listed value to keep this default valid.",
        .countLabel = "taxonomy values",
        .expandedHelpText = "Hide taxonomy values",
        .collapsedHelpText = "Search taxonomy values",
        .horizontalPadding = 12.5,
        .verticalPadding = 8.75,
        .iconDimension = 20,
    };
    return settings;
}

std::vector<SearchableSelectionOption> taxonomyOptions(const std::vector<std::string>& allowedValues)
{
    std::vector<SearchableSelectionOption> options;
    for (std::string& value : SavedDraftFieldEditorRules::normalizedAllowedValues(allowedValues)) {
        options.push_back({.value = value, .label = value});
    }
    return options;
}

std::string taxonomySelectionLabel(std::string_view storedText)
{
    return text::isBlank(storedText) ? std::string() : std::string(storedText);
}

bool taxonomyShowsClearButton(std::string_view storedText) { return !text::isBlank(storedText); }

bool showsClearButton(bool hasClearAction, std::string_view selectionLabel)
{
    return hasClearAction && !selectionLabel.empty();
}

ReadOnlyBox lockedFieldBox(std::string_view selectionLabel, std::string_view lockedMessage)
{
    if (selectionLabel.empty()) return {.text = std::string(lockedMessage), .isMuted = true};
    return {.text = std::string(selectionLabel), .isMuted = false};
}

bool booleanFieldIsOn(std::string_view storedText)
{
    return DraftFieldInputRules::normalizedDraftBooleanSelectionValue(storedText);
}

std::string booleanFieldPressedValue(std::string_view storedText)
{
    return booleanFieldIsOn(storedText) ? "false" : "true";
}

} // namespace quendral::RunSetupFieldControlRules
