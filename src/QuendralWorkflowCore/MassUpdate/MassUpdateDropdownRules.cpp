#include "QuendralWorkflowCore/MassUpdate/MassUpdateDropdownRules.h"

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionFilter.h"

namespace quendral::MassUpdateDropdownRules {

std::string dropdownKey(std::string_view rowKey) { return std::string(dropdownKeyPrefix) + std::string(rowKey); }

bool isExpanded(const DropdownState& state, std::string_view fieldKey)
{
    return state.expandedFieldKey && *state.expandedFieldKey == fieldKey;
}

std::string searchText(const DropdownState& state, const std::string& fieldKey, const std::string& selectionText)
{
    const auto entry = state.searchTextByFieldKey.find(fieldKey);
    return entry == state.searchTextByFieldKey.end() ? selectionText : entry->second;
}

void prepareSearch(DropdownState& state, const std::string& fieldKey, std::string_view selectionText)
{
    state.searchTextByFieldKey[fieldKey] = text::trimmed(selectionText);
}

void toggle(DropdownState& state, const std::string& fieldKey)
{
    if (isExpanded(state, fieldKey)) {
        state.expandedFieldKey.reset();
    } else {
        state.expandedFieldKey = fieldKey;
    }
}

void closeIfOpenHere(DropdownState& state, std::string_view fieldKey)
{
    if (isExpanded(state, fieldKey)) state.expandedFieldKey.reset();
}

void tapBox(DropdownState& state, const std::string& fieldKey, std::string_view seedText, bool mayOpen)
{
    if (!mayOpen || isExpanded(state, fieldKey)) return;
    prepareSearch(state, fieldKey, seedText);
    toggle(state, fieldKey);
}

void pressChevron(DropdownState& state, const std::string& fieldKey, std::string_view seedText)
{
    if (!isExpanded(state, fieldKey)) prepareSearch(state, fieldKey, seedText);
    toggle(state, fieldKey);
}

void searchEditingChanged(DropdownState& state, const std::string& fieldKey, bool isEditing,
                          std::string_view currentValue)
{
    if (!isEditing) return closeIfOpenHere(state, fieldKey);
    prepareSearch(state, fieldKey, currentValue);
    state.expandedFieldKey = fieldKey;
}

ValueWrite chooseOption(DropdownState& state, const std::string& fieldKey, const SearchableSelectionOption& option)
{
    state.searchTextByFieldKey[fieldKey] = option.label;
    closeIfOpenHere(state, fieldKey);
    return {.value = option.value, .clearSelectionRequested = false};
}

ValueWrite chooseClear(DropdownState& state, const std::string& fieldKey)
{
    state.searchTextByFieldKey[fieldKey] = std::string();
    closeIfOpenHere(state, fieldKey);
    return {.value = std::string(), .clearSelectionRequested = true};
}

std::optional<ValueWrite> commitSearch(DropdownState& state, const std::string& fieldKey,
                                       const std::vector<SearchableSelectionOption>& options,
                                       const std::string& selectionText)
{
    const auto match = SearchableSelectionFilter::matchingOption(options, searchText(state, fieldKey, selectionText));
    if (!match) return std::nullopt;
    return chooseOption(state, fieldKey, *match);
}

ListContent listContent(bool isExpanded, bool hasOptions, bool hasMatches)
{
    if (!isExpanded) return ListContent::hidden;
    if (!hasOptions) return ListContent::noValuesMessage;
    if (!hasMatches) return ListContent::noMatchesMessage;
    return ListContent::entries;
}

std::string selectionText(const std::vector<SearchableSelectionOption>& options, std::string_view value)
{
    const std::string trimmed = text::trimmed(value);
    for (const SearchableSelectionOption& option : options) {
        if (text::equalsCaseInsensitive(option.value, trimmed)) return option.label;
    }
    return std::string(value);
}

ValueDropdownPresentation valueDropdownPresentation(const ValueDropdownInputs& inputs)
{
    ValueDropdownPresentation presentation;
    const std::string trimmed = text::trimmed(inputs.value);
    presentation.selectionText = inputs.selectionText;
    if (inputs.clearSelectionRequested) {
        presentation.displayText = inputs.clearSelectionDisplayText;
        presentation.displayTone = DisplayTone::danger;
    } else if (trimmed.empty()) {
        presentation.displayText = inputs.placeholder;
        presentation.displayTone = DisplayTone::muted;
    } else {
        presentation.displayText = presentation.selectionText;
        presentation.displayTone = DisplayTone::ink;
    }
    if (!inputs.isEnabled) presentation.displayTone = DisplayTone::muted;
    presentation.mayOpen = inputs.isEnabled && (inputs.allowChoiceOnlyWhenNoSuggestions || inputs.hasOptions);
    presentation.seedText = inputs.clearSelectionRequested ? std::string() : presentation.selectionText;
    return presentation;
}

} // namespace quendral::MassUpdateDropdownRules
