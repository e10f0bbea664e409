#include "QuendralWorkflowCore/SellerSettings/DraftDefaultsEditorRules.h"

#include <array>
#include <cstddef>
#include <utility>

#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftLegacyShippingSectionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftOptionLabels.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral::DraftDefaultsEditorRules {

namespace {

namespace Edits = LegacyShippingFieldEdits;
namespace Working = LegacyShippingWorkingDetails;

struct DraftDefaultsFieldEntry {
    Field field;
    std::string_view name;
    std::string EbayDraftDefaults::*member;
};

constexpr std::array<DraftDefaultsFieldEntry, 15> draftDefaultsFieldTable{{
    {Field::fulfillmentPolicyID, "fulfillmentPolicyID", &EbayDraftDefaults::fulfillmentPolicyID},
    {Field::paymentPolicyID, "paymentPolicyID", &EbayDraftDefaults::paymentPolicyID},
    {Field::returnPolicyID, "returnPolicyID", &EbayDraftDefaults::returnPolicyID},
    {Field::merchantLocationKey, "merchantLocationKey", &EbayDraftDefaults::merchantLocationKey},
    {Field::legacyLocationName, "legacyLocationName", &EbayDraftDefaults::legacyLocationName},
    {Field::legacyPostalCode, "legacyPostalCode", &EbayDraftDefaults::legacyPostalCode},
    {Field::legacyCountry, "legacyCountry", &EbayDraftDefaults::legacyCountry},
    {Field::legacyDispatchTimeMax, "legacyDispatchTimeMax", &EbayDraftDefaults::legacyDispatchTimeMax},
    {Field::legacyShippingRateType, "legacyShippingRateType", &EbayDraftDefaults::legacyShippingRateType},
    {Field::legacyShippingServiceCode, "legacyShippingServiceCode", &EbayDraftDefaults::legacyShippingServiceCode},
    {Field::legacyShippingCost, "legacyShippingCost", &EbayDraftDefaults::legacyShippingCost},
    {Field::legacyFreeShipping, "legacyFreeShipping", &EbayDraftDefaults::legacyFreeShipping},
    {Field::legacyReturnsAccepted, "legacyReturnsAccepted", &EbayDraftDefaults::legacyReturnsAccepted},
    {Field::legacyReturnWindow, "legacyReturnWindow", &EbayDraftDefaults::legacyReturnWindow},
    {Field::legacyReturnShippingCostPayer, "legacyReturnShippingCostPayer",
     &EbayDraftDefaults::legacyReturnShippingCostPayer},
}};

const DraftDefaultsFieldEntry& draftDefaultsFieldEntry(Field field)
{
    return draftDefaultsFieldTable[static_cast<std::size_t>(field)];
}

/// Every service edit: made on the editable details, then stored.
template <class Edit>
EbayDraftDefaults withEditedLegacyShippingDetails(EbayDraftDefaults defaults, Edit&& edit)
{
    Details edited = std::forward<Edit>(edit)(editableLegacyShippingDetails(defaults));
    return withLegacyShippingDetails(std::move(defaults), edited);
}

/// Location lists arrive from the picker or a paste with any kind of line
/// break; the shared edits split at line feeds.
std::string draftDefaultsLocationLines(std::string_view text) { return text::join(text::lines(text), "\n"); }

bool draftDefaultsServiceIndexInList(const Details& details, Scope scope, long index)
{
    return index >= 0 && static_cast<std::size_t>(index) < Working::services(details, scope).size();
}

} // namespace

std::optional<Field> fieldNamed(std::string_view name)
{
    for (const DraftDefaultsFieldEntry& entry : draftDefaultsFieldTable) {
        if (entry.name == name) return entry.field;
    }
    return std::nullopt;
}

std::string_view fieldName(Field field) { return draftDefaultsFieldEntry(field).name; }

const std::string& fieldValue(const EbayDraftDefaults& defaults, Field field)
{
    return defaults.*(draftDefaultsFieldEntry(field).member);
}

void setFieldValue(EbayDraftDefaults& defaults, Field field, std::string value)
{
    defaults.*(draftDefaultsFieldEntry(field).member) = std::move(value);
}

// --- Option lists ----------------------------------------------------------------------------

std::vector<DraftDefaultsSelectionOption> ebayLegacyDispatchTimeOptions()
{
    return DraftLegacyShippingSectionRules::ebayLegacyDispatchTimeOptionPairs();
}

std::vector<DraftDefaultsSelectionOption> ebayLegacyShippingRateTypeOptions()
{
    return LegacyShippingServiceOptions::ebayLegacyShippingRateTypeOptionPairs();
}

std::vector<DraftDefaultsSelectionOption> ebayLegacyReturnWindowOptions()
{
    return LegacyShippingServiceOptions::ebayLegacyReturnWindowOptionPairs();
}

std::vector<DraftDefaultsSelectionOption> ebayLegacyReturnShippingPayerOptions()
{
    return DraftLegacyShippingSectionRules::ebayLegacyReturnShippingPayerOptionPairs();
}

std::string ebayDraftDefaultsSelectionLabel(std::string_view selectedValue,
                                            const std::vector<DraftDefaultsSelectionOption>& options)
{
    return LegacyShippingServiceOptions::ebayLegacyOptionLabel(selectedValue, options);
}

// --- The legacy shipping details ------------------------------------------------------------

EbayLegacyShippingRateType flatFieldsRateType(const EbayDraftDefaults& defaults)
{
    if (DraftFieldInputRules::normalizedDraftBooleanSelectionValue(defaults.legacyFreeShipping))
        return EbayLegacyShippingRateType::flat;
    return resolvedEbayLegacyShippingRateType(defaults.legacyShippingRateType, EbayLegacyShippingRateType::flat);
}

std::optional<Details> effectiveLegacyShippingDetails(const EbayDraftDefaults& defaults)
{
    return Working::synchronizedLegacyShippingDetails(
        {.shippingServiceCode = defaults.legacyShippingServiceCode,
         .shippingRateTypeRaw = defaults.legacyShippingRateType,
         .freeShipping = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(defaults.legacyFreeShipping),
         .shippingCost = defaults.legacyShippingCost},
        defaults.legacyShippingDetails);
}

Details editableLegacyShippingDetails(const EbayDraftDefaults& defaults)
{
    Details details = effectiveLegacyShippingDetails(defaults).value_or(Details{});
    if (details.domesticServices.empty()) details.domesticServices.push_back(Working::blankServiceEntry(1));
    return details;
}

void mirrorPrimaryDomesticLegacyShippingFields(const std::optional<Details>& details, EbayDraftDefaults& defaults)
{
    if (!details || details->domesticServices.empty()) return;
    const TradingShippingServiceEntry& primary = details->domesticServices.front();
    const bool calculated = EbayLegacyShippingTypeResolver::configuration(details->shippingType,
                                                                          details->hasInternationalShipping())
                                .domesticRateType == EbayLegacyShippingRateType::calculated;
    defaults.legacyShippingRateType = calculated ? "calculated" : "flat";
    defaults.legacyShippingServiceCode = primary.serviceCode;
    defaults.legacyShippingCost = calculated ? std::string() : primary.cost;
    if (calculated) {
        defaults.legacyFreeShipping.clear();
    } else {
        defaults.legacyFreeShipping = primary.freeShipping.value_or(false) ? "true" : "false";
    }
}

EbayDraftDefaults withLegacyShippingDetails(EbayDraftDefaults defaults, const std::optional<Details>& details)
{
    defaults.legacyShippingDetails = details ? details->normalizedLegacyShippingDetails() : std::nullopt;
    mirrorPrimaryDomesticLegacyShippingFields(defaults.legacyShippingDetails, defaults);
    return defaults;
}

EbayDraftDefaults withShippingFieldValue(EbayDraftDefaults defaults, Field field, std::string value,
                                         const ServiceOptionsLookup& serviceOptions)
{
    setFieldValue(defaults, field, std::move(value));
    std::optional<Details> details = effectiveLegacyShippingDetails(defaults);
    if (details && serviceOptions) {
        const EbayLegacyShippingRateType rate = flatFieldsRateType(defaults);
        for (const Scope scope : {Scope::domestic, Scope::international}) {
            LegacyShippingServiceOptions::clearInvalidLegacyShippingServiceSelections(*details, scope,
                                                                                      serviceOptions(scope, rate));
        }
    }
    defaults.legacyShippingDetails = std::move(details);
    return defaults;
}

bool internationalShippingEnabled(const EbayDraftDefaults& defaults)
{
    return Edits::internationalShippingEnabled(effectiveLegacyShippingDetails(defaults));
}

EbayDraftDefaults withInternationalShipping(EbayDraftDefaults defaults, bool enabled)
{
    const Details details = effectiveLegacyShippingDetails(defaults).value_or(Details{});
    return withLegacyShippingDetails(std::move(defaults), Edits::withInternationalShipping(details, enabled));
}

std::string locationsText(const EbayDraftDefaults& defaults, LocationList list)
{
    return Edits::locationsText(effectiveLegacyShippingDetails(defaults), list);
}

EbayDraftDefaults withLocationsText(EbayDraftDefaults defaults, LocationList list, std::string_view text)
{
    const Details edited = Edits::withLocationsText(effectiveLegacyShippingDetails(defaults).value_or(Details{}), list,
                                                    draftDefaultsLocationLines(text));
    return withLegacyShippingDetails(std::move(defaults), edited);
}

EbayDraftDefaults withAddedService(EbayDraftDefaults defaults, Scope scope)
{
    return withEditedLegacyShippingDetails(
        std::move(defaults), [scope](Details details) { return Edits::withAddedService(details, scope); });
}

EbayDraftDefaults withRemovedService(EbayDraftDefaults defaults, Scope scope, int index)
{
    if (!draftDefaultsServiceIndexInList(editableLegacyShippingDetails(defaults), scope, index)) return defaults;
    return withEditedLegacyShippingDetails(std::move(defaults), [scope, index](Details details) {
        return Edits::withRemovedService(details, scope, index);
    });
}

EbayDraftDefaults withMovedService(EbayDraftDefaults defaults, Scope scope, int index, int direction)
{
    const Details details = editableLegacyShippingDetails(defaults);
    if (!draftDefaultsServiceIndexInList(details, scope, index) ||
        !draftDefaultsServiceIndexInList(details, scope, static_cast<long>(index) + direction)) {
        return defaults;
    }
    return withLegacyShippingDetails(std::move(defaults), Edits::withMovedService(details, scope, index, direction));
}

EbayDraftDefaults withServiceSelection(EbayDraftDefaults defaults, Scope scope, int index, std::string_view text,
                                       const std::vector<EbayShippingServiceSummary>& serviceOptions)
{
    if (index < 0) return defaults;
    return withEditedLegacyShippingDetails(std::move(defaults), [&](Details details) {
        return Edits::withServiceSelection(details, scope, index, text, serviceOptions);
    });
}

EbayDraftDefaults withServiceFreeShipping(EbayDraftDefaults defaults, Scope scope, int index, bool freeShipping)
{
    if (index < 0) return defaults;
    return withEditedLegacyShippingDetails(std::move(defaults), [&](Details details) {
        return Edits::withServiceFreeShipping(details, scope, index, freeShipping);
    });
}

EbayDraftDefaults withServiceAmount(EbayDraftDefaults defaults, Scope scope, int index,
                                    LegacyShippingFieldEdits::ServiceTextField field, std::string_view text)
{
    if (index < 0) return defaults;
    // The money field's filter, then the service's amount rule.
    const std::string amount = DraftFieldInputRules::sanitizedDraftMoneyFieldInput(text);
    return withEditedLegacyShippingDetails(std::move(defaults), [&](Details details) {
        return Edits::withServiceText(details, scope, index, field, amount, true);
    });
}

EbayDraftDefaults withInternationalServiceLocationsText(EbayDraftDefaults defaults, int index, std::string_view text)
{
    if (index < 0) return defaults;
    return withEditedLegacyShippingDetails(std::move(defaults), [&](Details details) {
        return Edits::withServiceLocationsText(details, Scope::international, index, draftDefaultsLocationLines(text));
    });
}

// --- The section ------------------------------------------------------------------------------

std::string requirementNoteMarkdown(EbayDraftPublishStructureMode mode)
{
    if (mode == EbayDraftPublishStructureMode::legacyTrading) {
        return "Required to publish legacy Trading drafts: postal code, country, handling time, shipping service, "
               "shipping defaults, and return settings. Business policy pickers are hidden because this account is "
               "not opted into seller profiles.";
    }
    return "Required to publish: Shipping Policy, Payment Policy, Return Policy, Postal Code, and Country. If policy "
           "options are blank, [open eBay Account](quendral-mornex-profile://ebay-account) and refresh.";
}

std::string requirementNotePlainText(EbayDraftPublishStructureMode mode)
{
    if (mode == EbayDraftPublishStructureMode::legacyTrading) {
        return "Required to publish legacy Trading drafts: postal code, country, handling time, shipping service, "
               "shipping defaults, and return settings.";
    }
    return "Required to publish: Shipping Policy, Payment Policy, Return Policy, Postal Code, and Country. If policy "
           "options are blank, open eBay Account and refresh.";
}

// --- The pickers' labels ----------------------------------------------------------------------

std::string selectedPolicyDefaultLabel(std::string_view storedID, const std::vector<EbayPolicySummary>& policies)
{
    const std::string id = text::trimmed(storedID);
    if (id.empty() || policies.empty()) return {};
    for (const EbayPolicySummary& policy : policies) {
        if (text::equalsCaseInsensitive(text::trimmed(policy.policyID), id))
            return DraftOptionLabels::policyDisplayLabel(policy);
    }
    return {};
}

std::string countrySelectionLabel(std::string_view stored)
{
    const std::string code = EbayCountryResolver::normalizedCountryCode(stored, "");
    return code.empty() ? std::string() : EbayCountryResolver::displayName(code);
}

std::string countryPlaceholder(std::string_view defaultCountryCode)
{
    return text::trimmed(defaultCountryCode).empty() ? std::string()
                                                     : EbayCountryResolver::displayName(defaultCountryCode);
}

} // namespace quendral::DraftDefaultsEditorRules
