#pragma once
// The run setup form's field controls: the key that names each searchable
// dropdown, the rule that keeps at most one of them open (and the flag that
// lets the tap which opened one pass the sheet's automatic collapse), what a
// taxonomy field offers and shows, the yes-or-no field's reading and press,
// the read-only box of a locked field, and the texts and sizes each kind of
// dropdown is set up with. Field names are compared by their normalised key,
// so "Item-Type 2" and "itemtype2" name one field. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionOption.h"

namespace quendral::RunSetupFieldControlRules {

/// Which dropdown of the form is open, and whether the sheet's next automatic collapse is skipped.
struct DropdownState {
    std::optional<std::string> expandedFieldName;
    bool suppressNextAutoCollapse = false;

    friend bool operator==(const DropdownState&, const DropdownState&) = default;
};

/// The caller's key when it gives one, else "selection|" and the title's normalised key.
std::string selectionFieldKey(std::string_view title, std::optional<std::string_view> dropdownKey = std::nullopt);
/// "taxonomy|" and the title's normalised key.
std::string taxonomyFieldKey(std::string_view title);

/// Open exactly when the key is the open one (exact text).
bool isDropdownExpanded(const DropdownState& state, std::string_view fieldKey);
/// The chevron or a tap on a closed field: closes the open dropdown when it
/// is this one, else opens this one (closing any other). Always sets the flag.
DropdownState toggledDropdown(DropdownState state, std::string_view fieldKey);
/// A choice or a clear: closes this dropdown when it is the open one; another
/// open one stays open. The flag is left alone.
DropdownState collapsedDropdown(DropdownState state, std::string_view fieldKey);
/// A tap anywhere in the sheet: with the flag set it only clears the flag;
/// otherwise the open dropdown closes.
DropdownState afterSheetTap(DropdownState state);

/// The texts and sizes a dropdown is set up with.
struct DropdownSettings {
    std::string emptyOptionsMessage;
    std::string emptyMatchesMessage;
    std::string countLabel;
    std::string expandedHelpText;
    std::string collapsedHelpText;
    double horizontalPadding = 0;
    double verticalPadding = 0;
    double iconDimension = 0;

    friend bool operator==(const DropdownSettings&, const DropdownSettings&) = default;
};
/// A field whose options the caller supplies (provider, synced account data, shipping services).
const DropdownSettings& selectionFieldSettings();
/// A category field whose options are its cached taxonomy values.
const DropdownSettings& taxonomyFieldSettings();

/// The allowed values trimmed, blanks and later case variants dropped, each
/// its own value and label.
std::vector<SearchableSelectionOption> taxonomyOptions(const std::vector<std::string>& allowedValues);
/// The stored text as it stands when it is not blank; "" (the placeholder shows) otherwise.
std::string taxonomySelectionLabel(std::string_view storedText);
/// A stored text that is not blank can be cleared, listed or not.
bool taxonomyShowsClearButton(std::string_view storedText);

/// A selection or picker field offers "Clear" when the caller can clear and
/// something is chosen (a label of blanks counts).
bool showsClearButton(bool hasClearAction, std::string_view selectionLabel);

/// What the read-only box of a locked field shows: the label, else the
/// locked message in the muted colour.
struct ReadOnlyBox {
    std::string text;
    bool isMuted = false;

    friend bool operator==(const ReadOnlyBox&, const ReadOnlyBox&) = default;
};
ReadOnlyBox lockedFieldBox(std::string_view selectionLabel, std::string_view lockedMessage);

/// The yes-or-no field is on for "true", "yes", "on" or "1" (trimmed, any case).
bool booleanFieldIsOn(std::string_view storedText);
/// What a press writes: "false" when it was on, "true" otherwise.
std::string booleanFieldPressedValue(std::string_view storedText);

} // namespace quendral::RunSetupFieldControlRules
