#pragma once
// How the listing editors edit one named field of a draft whose value may come
// from a list of choices: plain text field or searchable dropdown, which values
// it offers, whether other text is accepted, how long the value may be; and the
// window-wide record of the one open dropdown.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

struct EbayCategoryAspectMetadata;

namespace SavedDraftFieldEditorRules {

/// The limit when neither the caller nor the aspect gives one.
inline constexpr int defaultMaxLength = 65;
/// Custom-value dropdowns with more allowed values than this do not open by themselves.
inline constexpr std::size_t autoOpenAllowedValueLimit = 500;

struct Request {
    std::string fieldName;
    const EbayCategoryAspectMetadata* metadata = nullptr;
    std::vector<std::string> allowedValuesOverride;
    bool forceChoiceOnly = false;
    bool showDropdownWhenNoAllowedValues = false;
    bool isLocked = false;
    /// The caller's limit; none lets the aspect decide.
    std::optional<int> maxLength;
};

enum class Control { plainField, dropdown };

struct Setup {
    /// None: no limit.
    std::optional<int> maxLength;
    /// The aspect's values, then the caller's, untouched.
    std::vector<std::string> offeredValues;
    bool isChoiceOnly = false;
    bool allowsCustomValue = true;
    Control control = Control::plainField;

    friend bool operator==(const Setup&, const Setup&) = default;
};

Setup fieldSetup(const Request& request);

/// True for the colour fields (Color, Main Color, Primary Color) while any listed value is not blank.
bool savedDraftFieldRequiresListedValue(std::string_view fieldName, const EbayCategoryAspectMetadata* metadata,
                                        const std::vector<std::string>& allowedValues);
bool savedDraftFieldAllowsCustomValue(const EbayCategoryAspectMetadata* metadata, bool hasAllowedValues,
                                      bool forceChoiceOnly);
/// Trimmed, blanks dropped, the first spelling of case variants kept, order kept.
std::vector<std::string> normalizedAllowedValues(const std::vector<std::string>& values);
/// Names that stand for the listing's category (Category, Item Category, category_id, Category Path).
bool isCategoryControlledField(std::string_view fieldName);

/// "<draft id>|<field key>|dropdown".
std::string dropdownKey(const Uuid& draftID, std::string_view fieldName);

/// Which dropdown of the window is open. One value serves every draft and
/// field, so at most one is open; a tap elsewhere closes it unless the tap was
/// the seller working in the dropdown.
struct DropdownExpansion {
    std::optional<std::string> expandedKey;
    bool suppressNextAutoCollapse = false;

    void toggle(const Uuid& draftID, std::string_view fieldName);
    /// Closes the dropdown only when it is the open one.
    void collapse(std::string_view key);
    void markInteraction() { suppressNextAutoCollapse = true; }
    /// The tap-elsewhere collapse.
    void collapseIfNeeded();
    /// Closes the open dropdown when it belongs to that draft.
    void clearFor(const Uuid& draftID);
    bool isExpanded(std::string_view key) const { return expandedKey && *expandedKey == key; }

    friend bool operator==(const DropdownExpansion&, const DropdownExpansion&) = default;
};

} // namespace SavedDraftFieldEditorRules
} // namespace quendral
