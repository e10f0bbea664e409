#pragma once
// One group of named setup fields (the category-backed item specifics, or the
// draft-default publish fields) as the setup screen edits it: values by name
// and the names the seller cleared. A cleared field differs from an untouched
// one: it stays empty and also drops the seeded default of that field.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace quendral {

struct RunSetupFieldState {
    /// Under the field name as the screen passed it.
    std::map<std::string, std::string> fieldValuesByName{};
    std::set<std::string> clearedFieldNames{};

    friend bool operator==(const RunSetupFieldState&, const RunSetupFieldState&) = default;
};

namespace RunSetupFieldStateCoordinator {

struct Dependencies {
    /// Names match when their keys are equal (`normalizedListingFieldKey`).
    std::function<std::string(std::string_view)> normalizeFieldKey;
};

/// The stored value of the field, untrimmed; empty when there is none or the
/// name has no key.
std::string value(std::string_view fieldName, const RunSetupFieldState& state, const Dependencies& dependencies);

/// One edit. Every earlier spelling of the field leaves both the values and
/// the cleared names; then a blank value (line breaks at the ends removed,
/// spaces kept) clears the field and any other is stored under `fieldName`.
/// A name without a key changes nothing.
RunSetupFieldState updatedState(const RunSetupFieldState& state, std::string_view fieldName, std::string_view newValue,
                                const Dependencies& dependencies);

/// What a draft-default field shows: empty when cleared, else the trimmed
/// edited value when not blank, else the trimmed seeded value, else empty.
std::string effectiveDraftDefaultValue(std::string_view fieldName, const RunSetupFieldState& state,
                                       const std::map<std::string, std::string>& initialValues,
                                       const Dependencies& dependencies);

} // namespace RunSetupFieldStateCoordinator
} // namespace quendral
