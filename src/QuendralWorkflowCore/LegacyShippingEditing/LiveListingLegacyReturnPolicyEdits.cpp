/*
 * Reads and rewrites single terms of a return policy. Each writer takes the policy by value,
 * changes that copy and returns it, so edits combine only when one result is fed into the next
 * call. Switching an acceptance off clears the texts that depend on it, and switching it on again
 * does not bring them back. Reading and writing a text share one field selector, so both reach the
 * same member.
 */
#include "QuendralWorkflowCore/LegacyShippingEditing/LiveListingLegacyReturnPolicyEdits.h"

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"

namespace quendral::LiveListingLegacyReturnPolicyEdits {

namespace {

// The reference points into the policy passed in and is valid only as long as that object lives.
std::string& returnPolicyTextField(Policy& policy, ReturnTextField field)
{
    switch (field) {
    case ReturnTextField::returnWindow: return policy.returnWindow;
    case ReturnTextField::returnShippingCostPayer: return policy.returnShippingCostPayer;
    case ReturnTextField::refundOption: return policy.refundOption;
    case ReturnTextField::description: return policy.description;
    case ReturnTextField::internationalReturnWindow: return policy.internationalReturnWindow;
    case ReturnTextField::internationalReturnShippingCostPayer: return policy.internationalReturnShippingCostPayer;
    case ReturnTextField::internationalRefundOption: return policy.internationalRefundOption;
    }
    return policy.returnWindow;
}

void clearInternationalReturnTexts(Policy& policy)
{
    policy.internationalReturnWindow.clear();
    policy.internationalReturnShippingCostPayer.clear();
    policy.internationalRefundOption.clear();
}

} // namespace

bool returnsAccepted(const Policy& policy) { return policy.returnsAccepted.value_or(false); }

Policy withReturnsAccepted(Policy policy, bool accepted)
{
    // Off is stored as an explicit false, not as unset. On clears nothing, so texts already in the
    // policy stay.
    policy.returnsAccepted = accepted;
    if (!accepted) {
        policy.returnWindow.clear();
        policy.returnShippingCostPayer.clear();
        policy.refundOption.clear();
        policy.description.clear();
    }
    return policy;
}

bool separateInternationalReturns(const Policy& policy) { return policy.hasSeparateInternationalPolicy(); }

Policy withSeparateInternationalReturns(Policy policy, bool separate)
{
    policy.usesSeparateInternationalPolicy = separate;
    if (separate) {
        policy.internationalReturnsAccepted = policy.internationalReturnsAccepted.value_or(false);
    } else {
        // Unset, not false: false would record a refusal under separate international terms, and
        // those terms are being dropped.
        policy.internationalReturnsAccepted.reset();
        clearInternationalReturnTexts(policy);
    }
    return policy;
}

bool internationalReturnsAccepted(const Policy& policy) { return policy.internationalReturnsAccepted.value_or(false); }

Policy withInternationalReturnsAccepted(Policy policy, bool accepted)
{
    // Set even when the answer is no, since a refusal that applies only to international returns
    // is itself a separate term.
    policy.usesSeparateInternationalPolicy = true;
    policy.internationalReturnsAccepted = accepted;
    if (!accepted) clearInternationalReturnTexts(policy);
    return policy;
}

std::string returnText(const Policy& policy, ReturnTextField field, const OptionLabel& labelForValue)
{
    // The selector needs a mutable policy, so a copy is read. The value refers into that copy,
    // which is fine because the result is returned by value.
    Policy copy = policy;
    const std::string& value = returnPolicyTextField(copy, field);
    return labelForValue ? labelForValue(value) : value;
}

Policy withReturnText(Policy policy, ReturnTextField field, std::string_view text,
                      const std::vector<std::string>& allowedValues, const OptionLabel& labelForValue)
{
    // This trimmed text is what gets stored when there is no label function or the text matches no
    // allowed value.
    std::string value = text::trimmed(text);
    if (labelForValue) {
        // With "Days_30" allowed and shown as "30 days", the text "30 days" is stored as
        // "Days_30", while an unmatched "about a month" is stored as typed.
        if (const auto mapped = DraftCategoryFieldValueRules::resolvedMappedDraftPublishOption(text, allowedValues,
                                                                                               labelForValue)) {
            value = text::trimmed(*mapped);
        }
    }
    returnPolicyTextField(policy, field) = std::move(value);
    return policy;
}

} // namespace quendral::LiveListingLegacyReturnPolicyEdits
