/*
 * Derives what the shipping card shows from the rate types, the category's return rules and the
 * editable policy, without keeping state. returnsBlockPresentation picks the visible fields and
 * builds each through returnFieldPresentation, which combines the values from
 * returnFieldAllowedValues with the labels from returnFieldLabel. These functions test for window,
 * refund option and description and treat whatever is left as a payer. A new ReturnTextField
 * therefore has to be added to each of those chains as well as to the rule set switch, or it
 * behaves like a payer field.
 */
#include "QuendralWorkflowCore/LegacyShippingEditing/LiveListingLegacyShippingSectionRules.h"

#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingOptionDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"

namespace quendral::LiveListingLegacyShippingSectionRules {

namespace {

// The result points into the rules argument, so it must not outlive it. Null stands for "no
// rules", which returnFieldAllowedValues turns into an empty list.
const EbayLegacyReturnPolicyRuleSet* returnRuleSetFor(ReturnTextField field,
                                                      const std::optional<EbayLegacyReturnPolicyCategoryPolicy>& rules)
{
    if (!rules) return nullptr;
    switch (field) {
    case ReturnTextField::returnWindow:
    case ReturnTextField::returnShippingCostPayer:
    case ReturnTextField::refundOption:
    case ReturnTextField::description: return &rules->domestic;
    case ReturnTextField::internationalReturnWindow:
    case ReturnTextField::internationalReturnShippingCostPayer:
    case ReturnTextField::internationalRefundOption: return &rules->international;
    }
    return nullptr;
}

bool isReturnWindowField(ReturnTextField field)
{
    return field == ReturnTextField::returnWindow || field == ReturnTextField::internationalReturnWindow;
}

bool isRefundOptionField(ReturnTextField field)
{
    return field == ReturnTextField::refundOption || field == ReturnTextField::internationalRefundOption;
}

ReturnFieldPresentation returnFieldPresentation(ReturnTextField field, std::string title,
                                                const std::optional<EbayLegacyReturnPolicyCategoryPolicy>& rules)
{
    ReturnFieldPresentation presentation{.field = field, .title = std::move(title)};
    const std::vector<std::string> values = returnFieldAllowedValues(field, rules);
    const auto label = returnFieldLabel(field, rules);
    // Choices hold labels, not stored values, in the same order as the allowed values. A picked
    // label has to go through withReturnText with the same label function to become the option
    // value again.
    for (const std::string& value : values) presentation.choices.push_back(label ? label(value) : value);
    if (isReturnWindowField(field)) {
        presentation.placeholder = values.empty() ? "Return window" : "Select return window";
    } else if (isRefundOptionField(field)) {
        presentation.placeholder = values.empty() ? "Refund option" : "Select refund option";
    } else if (field == ReturnTextField::description) {
        presentation.placeholder = "Describe the return policy";
    } else {
        presentation.placeholder = "Select payer";
    }
    return presentation;
}

} // namespace

std::string refreshTaskIdentity(std::string_view marketplaceID, std::string_view categoryID,
                                const EbayLegacyShippingTypeConfiguration& configuration)
{
    // The literal "none" keeps the last part filled for a configuration without an international
    // rate, so adding or removing that rate changes the identity.
    const std::string international = configuration.internationalRateType
                                          ? std::string(rawValue(*configuration.internationalRateType))
                                          : std::string("none");
    return "legacy-active-" + std::string(marketplaceID) + "-" + std::string(categoryID) + "-" +
           std::string(rawValue(configuration.domesticRateType)) + "-" + international;
}

bool packageWeightRequired(const EbayLegacyShippingTypeConfiguration& configuration)
{
    // An unset international rate never equals calculated, so the domestic rate alone decides in
    // that case.
    return configuration.domesticRateType == EbayLegacyShippingRateType::calculated ||
           configuration.internationalRateType == EbayLegacyShippingRateType::calculated;
}

std::vector<std::string> returnFieldAllowedValues(ReturnTextField field,
                                                  const std::optional<EbayLegacyReturnPolicyCategoryPolicy>& rules)
{
    const EbayLegacyReturnPolicyRuleSet* ruleSet = returnRuleSetFor(field, rules);
    // The description has to be excluded by name: returnRuleSetFor gives it the domestic rule set,
    // and it would otherwise fall through to the payer list below.
    if (!ruleSet || field == ReturnTextField::description) return {};
    if (isReturnWindowField(field)) return ruleSet->returnWindows;
    if (isRefundOptionField(field)) return ruleSet->refundOptions;
    return ruleSet->shippingCostPayers;
}

std::string returnWindowLabel(std::string_view value, const std::vector<std::string>& windows)
{
    // Labels are found in two steps: the category's windows get their labels from the full
    // catalog, then the value is looked up among those pairs only. With just "Days_30" listed,
    // "Days_30" becomes "30 days", but "Days_60" stays "Days_60" even if the catalog has a label
    // for it.
    const auto& catalog = LegacyShippingServiceOptions::ebayLegacyReturnWindowOptionPairs();
    std::vector<EbayLegacyTradingOption> pairs;
    pairs.reserve(windows.size());
    for (const std::string& window : windows) {
        pairs.push_back(
            {.value = window, .label = LegacyShippingServiceOptions::ebayLegacyOptionLabel(window, catalog)});
    }
    return LegacyShippingServiceOptions::ebayLegacyOptionLabel(value, pairs);
}

LiveListingLegacyReturnPolicyEdits::OptionLabel returnFieldLabel(
    ReturnTextField field, const std::optional<EbayLegacyReturnPolicyCategoryPolicy>& rules)
{
    // An empty function, which returnText and withReturnText test for and take as "use the text
    // itself".
    if (field == ReturnTextField::description) return {};
    if (isReturnWindowField(field)) {
        // The windows are moved into the closure as its own list, so the label function keeps
        // working after the rules it was built from are gone. Without rules that list is empty and
        // no window gets a catalog label.
        return [windows = returnFieldAllowedValues(field, rules)](std::string_view value) {
            return returnWindowLabel(value, windows);
        };
    }
    if (isRefundOptionField(field)) {
        return [](std::string_view value) { return EbayLegacyReturnPolicyOptionResolver::refundOptionLabel(value); };
    }
    // An identity function rather than an empty one, so that withReturnText still matches a payer
    // against the allowed values.
    return [](std::string_view value) { return std::string(value); };
}

ReturnsBlockPresentation returnsBlockPresentation(const TradingReturnPolicySnapshot& editablePolicy,
                                                  const std::optional<EbayLegacyReturnPolicyCategoryPolicy>& rules)
{
    namespace Edits = LiveListingLegacyReturnPolicyEdits;
    ReturnsBlockPresentation block;
    block.showsDomesticFields = Edits::returnsAccepted(editablePolicy);
    if (block.showsDomesticFields) {
        block.domesticFields.push_back(returnFieldPresentation(ReturnTextField::returnWindow, "Return Window", rules));
        block.domesticFields.push_back(
            returnFieldPresentation(ReturnTextField::returnShippingCostPayer, "Return Shipping Paid By", rules));
        // A stored refund option keeps its field visible even before the rules are there. It then
        // has no choices and the placeholder reads "Refund option".
        if ((rules && !rules->domestic.refundOptions.empty()) || !editablePolicy.refundOption.empty()) {
            block.domesticFields.push_back(
                returnFieldPresentation(ReturnTextField::refundOption, "Refund Option", rules));
        }
        // Here too a stored text is enough, so a description stays visible and editable in a
        // category whose rules do not enable it.
        if ((rules && rules->domestic.descriptionEnabled) || !editablePolicy.description.empty()) {
            block.domesticFields.push_back(
                returnFieldPresentation(ReturnTextField::description, "Return Description (optional)", rules));
        }
    }
    block.showsInternationalGroup = Edits::separateInternationalReturns(editablePolicy);
    // Both conditions are needed: an international acceptance without separate terms shows
    // nothing, and separate terms with international returns off show the group without fields.
    block.showsInternationalFields = block.showsInternationalGroup &&
                                     Edits::internationalReturnsAccepted(editablePolicy);
    if (block.showsInternationalFields) {
        block.internationalFields.push_back(
            returnFieldPresentation(ReturnTextField::internationalReturnWindow, "International Return Window", rules));
        block.internationalFields.push_back(returnFieldPresentation(
            ReturnTextField::internationalReturnShippingCostPayer, "International Return Shipping Paid By", rules));
        // The same test as for the domestic refund option, against the international rules and
        // text. No description follows, because ReturnTextField has no international one.
        if ((rules && !rules->international.refundOptions.empty()) ||
            !editablePolicy.internationalRefundOption.empty()) {
            block.internationalFields.push_back(returnFieldPresentation(ReturnTextField::internationalRefundOption,
                                                                        "International Refund Option", rules));
        }
    }
    return block;
}

} // namespace quendral::LiveListingLegacyShippingSectionRules
