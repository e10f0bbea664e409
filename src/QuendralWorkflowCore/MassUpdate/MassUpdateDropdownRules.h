#pragma once
// The searchable dropdowns of the mass update sheet: at most one of them is
// open (its key is held for the whole sheet), each keeps its own search text
// under its key, and what every press, tap, key and list entry does to the
// row's value, its clear request, the search text and the open dropdown.
// Typing only filters: a choice-only value changes only through a list entry,
// Return on a query that names an option, or the clear entry, so a typed text
// never becomes the value of a listed field. Pure; the sheet's backend applies
// the results to the form in one step.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionOption.h"

namespace quendral::MassUpdateDropdownRules {

/// Every dropdown key of the sheet starts with this.
inline constexpr std::string_view dropdownKeyPrefix = "mass-update|";
inline constexpr std::string_view noValuesMessage = "No values are available for this field.";
inline constexpr std::string_view noMatchesMessage =
    "No matching values. Choose a listed option to keep this update valid.";

/// "mass-update|" and the row's key.
std::string dropdownKey(std::string_view rowKey);

/// The sheet's open dropdown and its search texts, as the main view keeps them.
struct DropdownState {
    std::optional<std::string> expandedFieldKey{};
    /// A key has no entry until something writes one; an empty entry is kept.
    std::map<std::string, std::string> searchTextByFieldKey{};

    friend bool operator==(const DropdownState&, const DropdownState&) = default;
};

bool isExpanded(const DropdownState& state, std::string_view fieldKey);
/// The key's entry, even an empty one; else the selection text as given.
std::string searchText(const DropdownState& state, const std::string& fieldKey, const std::string& selectionText);

/// The key's search text becomes the trimmed selection text; run just before
/// a dropdown opens, so that it searches for its current choice.
void prepareSearch(DropdownState& state, const std::string& fieldKey, std::string_view selectionText);
/// Closes the key's dropdown when it is the open one, else opens it (closing any other).
void toggle(DropdownState& state, const std::string& fieldKey);
/// Closes the key's dropdown only when it is the open one; another row's stays open.
void closeIfOpenHere(DropdownState& state, std::string_view fieldKey);

/// A tap on a closed field box: seeds the search and opens it. An open box
/// ignores taps, and so does a box that may not open.
void tapBox(DropdownState& state, const std::string& fieldKey, std::string_view seedText, bool mayOpen);
/// The chevron: a closed dropdown is seeded and opened, an open one closed.
void pressChevron(DropdownState& state, const std::string& fieldKey, std::string_view seedText);
/// The search field starts editing (true): seeded with the row's value and
/// made the open one; stops (false): closed if it is still the open one.
void searchEditingChanged(DropdownState& state, const std::string& fieldKey, bool isEditing,
                          std::string_view currentValue);

/// What a list action writes into the row, in this order: the value (through
/// the row's own binding, so its sanitiser runs), then the clear request of a
/// row that has one. The search text and the open dropdown are already set.
struct ValueWrite {
    std::string value{};
    bool clearSelectionRequested = false;

    friend bool operator==(const ValueWrite&, const ValueWrite&) = default;
};

/// An option entry: its value, no clear request, its label as the search
/// text; the dropdown closes if it is still the open one.
ValueWrite chooseOption(DropdownState& state, const std::string& fieldKey, const SearchableSelectionOption& option);
/// The clear entry: an empty value, a clear request, an empty search text; closes if open here.
ValueWrite chooseClear(DropdownState& state, const std::string& fieldKey);
/// Return in the search field: the option the search text names among all
/// options (not only those listed) is chosen as by its entry; a text that
/// names none changes nothing and leaves the dropdown open.
/// `selectionText` is what the search field shows while the key has no entry.
std::optional<ValueWrite> commitSearch(DropdownState& state, const std::string& fieldKey,
                                       const std::vector<SearchableSelectionOption>& options,
                                       const std::string& selectionText);

/// What the list under an open dropdown shows.
enum class ListContent { hidden, noValuesMessage, noMatchesMessage, entries };
ListContent listContent(bool isExpanded, bool hasOptions, bool hasMatches);

/// How the closed field's text is tinted.
enum class DisplayTone { ink, muted, danger };

/// The label of the first option whose value equals the trimmed value
/// (ignoring case); else the value as stored.
std::string selectionText(const std::vector<SearchableSelectionOption>& options, std::string_view value);

/// The choice-only field of a text row, as it reads its row.
struct ValueDropdownInputs {
    const std::string& value;
    /// `selectionText` of the row's options and value.
    const std::string& selectionText;
    bool hasOptions = false;
    bool isEnabled = false;
    bool allowChoiceOnlyWhenNoSuggestions = false;
    /// A row without a clear request passes false.
    bool clearSelectionRequested = false;
    const std::string& placeholder;
    const std::string& clearSelectionDisplayText;
};

struct ValueDropdownPresentation {
    /// What the check marks and the search start from.
    std::string selectionText{};
    /// The closed field: the clear text, the placeholder, or the selection text.
    std::string displayText{};
    DisplayTone displayTone = DisplayTone::muted;
    /// The chevron, and a tap on the closed box.
    bool mayOpen = false;
    /// What a dropdown opened by tap or chevron starts searching for.
    std::string seedText{};
    /// The clear entry heads the list.
    bool showsClearEntry = true;

    friend bool operator==(const ValueDropdownPresentation&, const ValueDropdownPresentation&) = default;
};

ValueDropdownPresentation valueDropdownPresentation(const ValueDropdownInputs& inputs);

} // namespace quendral::MassUpdateDropdownRules
