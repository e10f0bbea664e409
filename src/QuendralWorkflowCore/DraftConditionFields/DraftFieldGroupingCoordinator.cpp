#include "QuendralWorkflowCore/DraftConditionFields/DraftFieldGroupingCoordinator.h"

#include <set>

namespace quendral::DraftFieldGroupingCoordinator {

ItemSpecificFieldGroups groupedFieldNames(const GroupingRequest& request, const Dependencies& dependencies)
{
    const ConditionDrivenFieldRules rules = dependencies.conditionDrivenFieldRules(request.snapshot,
                                                                                   request.categoryEditMetadata);
    const auto cleaned = [&](const std::vector<std::string>& names) {
        std::vector<std::string> kept;
        for (const std::string& name : dependencies.normalizeDraftFieldNames(names)) {
            if (dependencies.isEPIDSpecificFieldName(name) || dependencies.isGenericConditionFieldName(name)) continue;
            if (rules.visibleConditionFieldNames && dependencies.isConditionSupportFieldName(name)) continue;
            kept.push_back(name);
        }
        return kept;
    };
    ItemSpecificFieldGroups groups{
        .requiredFieldNames = cleaned(request.requiredFieldNames),
        .recommendedFieldNames = cleaned(request.recommendedFieldNames),
        .optionalFieldNames = cleaned(request.optionalFieldNames),
    };

    if (!rules.requiredConditionFieldNames.empty()) {
        std::vector<std::string> required = groups.requiredFieldNames;
        const auto takeRequired = [&](std::vector<std::string>& list) {
            std::vector<std::string> rest;
            for (const std::string& name : list) {
                if (rules.requiredConditionFieldNames.contains(dependencies.normalizeFieldKey(name))) {
                    required.push_back(name);
                } else {
                    rest.push_back(name);
                }
            }
            list = std::move(rest);
        };
        takeRequired(groups.recommendedFieldNames);
        takeRequired(groups.optionalFieldNames);
        groups.requiredFieldNames = dependencies.normalizeDraftFieldNames(required);
    }

    std::vector<std::string> allNames = groups.requiredFieldNames;
    allNames.insert(allNames.end(), groups.recommendedFieldNames.begin(), groups.recommendedFieldNames.end());
    allNames.insert(allNames.end(), groups.optionalFieldNames.begin(), groups.optionalFieldNames.end());
    if (auto found = dependencies.resolvedIdentifierFieldNameInSpecifics(allNames, request.identifierType)) {
        groups.identifierFieldName = std::move(found);
        return groups;
    }
    auto fallback = dependencies.fallbackIdentifierFieldName(request.identifierType, request.identifierValue);
    if (!fallback) return groups;
    const std::string fallbackKey = dependencies.normalizeFieldKey(*fallback);
    bool listed = false;
    for (const std::string& name : allNames) listed |= dependencies.normalizeFieldKey(name) == fallbackKey;
    if (!listed) groups.optionalFieldNames.push_back(*fallback);
    groups.identifierFieldName = std::move(fallback);
    return groups;
}

} // namespace quendral::DraftFieldGroupingCoordinator
