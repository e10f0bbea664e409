#pragma once
// Turns a category condition's descriptor metadata (a trading card's grader,
// grade, certification number, card condition) and a draft's field values into
// the descriptor fields the editor shows and the upload sends: their order,
// which are required, their labels, the values allowed once dependencies
// between descriptors are applied, the values the field text selects, and
// aspect-style metadata. Pure.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

namespace quendral {

/// One resolved descriptor.
struct ResolvedConditionDescriptorField {
    EbayCategoryConditionDescriptorMetadata descriptor{};
    /// See ConditionDescriptorResolver::normalizedDescriptorFieldName.
    std::string normalizedFieldName{};
    /// The name the field is shown and stored under.
    std::string displayName{};
    /// The draft's text for the field, untrimmed; empty when none.
    std::string rawValue{};
    /// The descriptor's values that the other descriptors' selections allow.
    std::vector<EbayCategoryConditionDescriptorValueMetadata> allowedValues{};
    /// What the text selects, else nothing; the descriptor's default value
    /// never stands in for the seller's.
    std::vector<EbayCategoryConditionDescriptorValueMetadata> selectedValues{};
    EbayCategoryAspectMetadata metadata{};

    friend bool operator==(const ResolvedConditionDescriptorField&, const ResolvedConditionDescriptorField&) = default;
};

/// The resolved fields of one condition, in resolution order.
struct ResolvedConditionDescriptorFields {
    std::vector<ResolvedConditionDescriptorField> fields{};

    std::vector<std::string> orderedVisibleConditionFieldNames() const;
    std::set<std::string> visibleConditionFieldNames() const;
    /// The fields whose descriptor usage is exactly "REQUIRED".
    std::set<std::string> requiredConditionFieldNames() const;
    /// A later field replaces an earlier one with the same key.
    std::map<std::string, std::string> fieldDisplayNamesByNormalizedName() const;
    std::map<std::string, EbayCategoryAspectMetadata> fieldMetadataByNormalizedName() const;

    friend bool operator==(const ResolvedConditionDescriptorFields&,
                           const ResolvedConditionDescriptorFields&) = default;
};

namespace ConditionDescriptorResolver {

/// The descriptor fields of `condition`. A descriptor whose key is excluded is
/// still resolved (it selects values and satisfies dependents) but shows no
/// field; a descriptor whose prerequisite never resolves shows none either,
/// unless it is required, which shows whatever it waits on.
/// Descriptors that name each other (eBay's "specified together") are
/// resolved together, in their order, once nothing else can resolve.
ResolvedConditionDescriptorFields resolveFields(const EbayCategoryConditionMetadata& condition,
                                                const std::map<std::string, std::string>& fieldValuesByName,
                                                const std::set<std::string>& excludedNormalizedFieldNames);

/// Lower-cased letters, marks and digits, with "grader" folded into
/// "professionalgrader".
std::string normalizedDescriptorFieldName(std::string_view name);

/// Every alias of every descriptor of the conditions: the field names that
/// condition descriptors control.
std::set<std::string> controlledFieldNames(const std::vector<EbayCategoryConditionMetadata>& conditions);

/// The keys under which a descriptor's value may be stored, in lookup order.
std::vector<std::string> fieldAliases(std::string_view normalizedFieldName);

/// The value for a descriptor key, first non-blank under any alias, else the
/// first value under an alias, else empty.
std::string resolvedFieldValue(std::string_view normalizedFieldName,
                               const std::map<std::string, std::string>& fieldValuesByName);

/// The trimmed value name, or the trimmed value id when the name is blank.
std::string valueDisplayName(const EbayCategoryConditionDescriptorValueMetadata& value);

} // namespace ConditionDescriptorResolver
} // namespace quendral
