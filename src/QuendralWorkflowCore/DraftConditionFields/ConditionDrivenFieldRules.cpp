#include "QuendralWorkflowCore/DraftConditionFields/ConditionDrivenFieldRules.h"

#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"

namespace quendral {

ConditionDrivenFieldRules conditionDrivenFieldRulesFromDescriptorFields(
    const ResolvedConditionDescriptorFields& resolvedFields)
{
    return ConditionDrivenFieldRules{
        .orderedVisibleConditionFieldNames = resolvedFields.orderedVisibleConditionFieldNames(),
        .visibleConditionFieldNames = resolvedFields.visibleConditionFieldNames(),
        .requiredConditionFieldNames = resolvedFields.requiredConditionFieldNames(),
        .fieldDisplayNamesByNormalizedFieldName = resolvedFields.fieldDisplayNamesByNormalizedName(),
        .fieldMetadataByNormalizedName = resolvedFields.fieldMetadataByNormalizedName(),
    };
}

} // namespace quendral
