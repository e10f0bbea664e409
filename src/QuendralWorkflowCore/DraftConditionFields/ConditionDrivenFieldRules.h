#pragma once
// The rules a draft's condition places on its fields: which condition
// descriptor fields show, in which order, which are required, and their
// labels and aspect metadata. The editor's condition field logic fills it.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

namespace quendral {

struct ResolvedConditionDescriptorFields;

/// Keys are normalised field names. The empty rules: no fields, no visible set.
struct ConditionDrivenFieldRules {
    std::vector<std::string> orderedVisibleConditionFieldNames{};
    /// Absent when no condition-driven rules apply.
    std::optional<std::set<std::string>> visibleConditionFieldNames{};
    std::set<std::string> requiredConditionFieldNames{};
    std::map<std::string, std::string> fieldDisplayNamesByNormalizedFieldName{};
    std::map<std::string, EbayCategoryAspectMetadata> fieldMetadataByNormalizedName{};

    friend bool operator==(const ConditionDrivenFieldRules&, const ConditionDrivenFieldRules&) = default;
};

/// The rules of a condition's resolved descriptor fields; their visible set
/// is present even when there are no fields.
ConditionDrivenFieldRules conditionDrivenFieldRulesFromDescriptorFields(
    const ResolvedConditionDescriptorFields& resolvedFields);

} // namespace quendral
