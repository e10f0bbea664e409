#include "QuendralWorkflowCore/DraftFields/DraftPricingSectionRules.h"

#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftOptionLabels.h"

namespace quendral::DraftPricingSectionRules {

PolicyPicker policyPicker(const std::vector<EbayPolicySummary>& policies, bool defaultsToFirstPolicy,
                          std::string_view emptyListText)
{
    PolicyPicker picker;
    picker.labels.reserve(policies.size());
    for (const EbayPolicySummary& policy : policies) {
        picker.labels.push_back(DraftOptionLabels::policyDisplayLabel(policy));
    }
    picker.placeholder = policies.empty() ? std::string(emptyListText) : "Select policy";
    if (defaultsToFirstPolicy && !policies.empty()) picker.defaultPolicyID = policies.front().policyID;
    return picker;
}

bool showsPaymentPolicyRow(EbayDraftPublishStructureMode effectiveMode)
{
    return effectiveMode == EbayDraftPublishStructureMode::businessPolicies;
}

TypedAmount typedAmount(std::string_view typed)
{
    TypedAmount amount;
    amount.stored = DraftFieldInputRules::sanitizedDraftMoneyFieldInput(typed);
    const std::string keystroke = DraftFieldInputRules::typedAmountKeystrokeText(typed);
    amount.shown = keystroke.find(',') != std::string::npos ? keystroke : amount.stored;
    return amount;
}

std::string shownAmount(std::string_view storedText, const std::optional<TypedAmount>& lastKeystroke)
{
    std::string stored = DraftFieldInputRules::sanitizedDraftMoneyFieldInput(storedText);
    if (lastKeystroke && lastKeystroke->stored == stored) return lastKeystroke->shown;
    return stored;
}

} // namespace quendral::DraftPricingSectionRules
