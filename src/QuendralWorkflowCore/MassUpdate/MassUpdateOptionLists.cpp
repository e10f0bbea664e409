#include "QuendralWorkflowCore/MassUpdate/MassUpdateOptionLists.h"

#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/DraftReadiness/StoreCategoryCoordinator.h"

namespace quendral {

const std::vector<MassUpdateSuggestion>& MassUpdateOptionLists::suggestions(MassUpdateSuggestionList list) const
{
    static const std::vector<MassUpdateSuggestion> none;
    switch (list) {
    case MassUpdateSuggestionList::none: return none;
    case MassUpdateSuggestionList::storeCategories: return storeCategorySuggestions;
    case MassUpdateSuggestionList::shippingPolicies: return shippingPolicySuggestions;
    case MassUpdateSuggestionList::returnPolicies: return returnPolicySuggestions;
    case MassUpdateSuggestionList::paymentPolicies: return paymentPolicySuggestions;
    case MassUpdateSuggestionList::countries: return countrySuggestions;
    case MassUpdateSuggestionList::dispatchTimes: return dispatchTimeSuggestions;
    case MassUpdateSuggestionList::shippingServices: return shippingServiceOptions;
    case MassUpdateSuggestionList::shippingRateTypes: return shippingRateTypeSuggestions;
    case MassUpdateSuggestionList::returnWindows: return returnWindowSuggestions;
    case MassUpdateSuggestionList::returnCostPayers: return returnCostPayerSuggestions;
    }
    return none;
}

namespace MassUpdateOptionListRules {

namespace {

std::vector<MassUpdateSuggestion> suggestionsOfPairs(const std::vector<EbayLegacyTradingOption>& pairs)
{
    std::vector<MassUpdateSuggestion> suggestions;
    suggestions.reserve(pairs.size());
    for (const EbayLegacyTradingOption& pair : pairs) suggestions.push_back({pair.value, pair.label});
    return suggestions;
}

} // namespace

std::vector<MassUpdateSuggestion> policySuggestions(const std::vector<EbayPolicySummary>& policies)
{
    std::vector<MassUpdateSuggestion> suggestions;
    suggestions.reserve(policies.size());
    for (const EbayPolicySummary& policy : policies) {
        std::string name = text::trimmed(policy.name);
        if (name.empty()) name = "Unnamed policy";
        suggestions.push_back({name, name});
    }
    return suggestions;
}

std::vector<MassUpdateSuggestion> shippingServiceOptions(
    const std::optional<EbayShippingServiceCatalogSnapshot>& catalog, const std::string& marketplaceID,
    EbayLegacyShippingRateType rateType)
{
    const std::vector<EbayShippingServiceSummary> services = LegacyShippingServiceOptions::ebayLegacyShippingServices(
        catalog, marketplaceID, rateType);
    const EbayShippingServiceDisplayLookup lookup(services);
    std::vector<MassUpdateSuggestion> suggestions;
    suggestions.reserve(services.size());
    for (const EbayShippingServiceSummary& service : services) {
        suggestions.push_back({service.serviceCode, lookup.displayLabel(service.serviceCode)});
    }
    return suggestions;
}

std::string selectionText(const std::vector<MassUpdateSuggestion>& suggestions, const std::string& value)
{
    const std::string trimmedValue = text::trimmed(value);
    for (const MassUpdateSuggestion& suggestion : suggestions) {
        if (text::equalsCaseInsensitive(suggestion.value, trimmedValue)) return suggestion.label;
    }
    return value;
}

MassUpdateOptionLists lists(const Input& input)
{
    MassUpdateOptionLists lists;
    if (input.accountData) {
        lists.fulfillmentPolicies = input.accountData->policies.fulfillmentPolicies;
        lists.returnPolicies = input.accountData->policies.returnPolicies;
        lists.paymentPolicies = input.accountData->policies.paymentPolicies;
        lists.storeCategories = input.accountData->storeCategories;
        lists.inventoryLocations = input.accountData->inventoryLocations;
    }
    const StoreCategoryEditorOptions storeCategoryOptions = StoreCategoryCoordinator::editorOptions(
        lists.storeCategories, SavedDraftFieldEditorRules::normalizedAllowedValues);
    lists.storeCategoryIDs = storeCategoryOptions.categoryIDs;
    for (const std::string& option : storeCategoryOptions.displayOptions) {
        lists.storeCategorySuggestions.push_back({option, option});
    }
    std::vector<std::string> locationKeys;
    locationKeys.reserve(lists.inventoryLocations.size());
    for (const EbayInventoryLocationSummary& location : lists.inventoryLocations) {
        locationKeys.push_back(location.merchantLocationKey);
    }
    lists.inventoryLocationKeys = SavedDraftFieldEditorRules::normalizedAllowedValues(locationKeys);

    lists.shippingPolicySuggestions = policySuggestions(lists.fulfillmentPolicies);
    lists.returnPolicySuggestions = policySuggestions(lists.returnPolicies);
    lists.paymentPolicySuggestions = policySuggestions(lists.paymentPolicies);
    for (const EbayCountryOption& country : EbayCountryResolver::supportedOptions()) {
        lists.countrySuggestions.push_back({country.code, country.displayName});
    }
    lists.dispatchTimeSuggestions = {
        {"0", "Same business day"}, {"1", "1 business day"}, {"2", "2 business days"}, {"3", "3 business days"}};
    lists.returnWindowSuggestions = suggestionsOfPairs(
        LegacyShippingServiceOptions::ebayLegacyReturnWindowOptionPairs());
    lists.returnCostPayerSuggestions = {{"Buyer", "Buyer"}, {"Seller", "Seller"}};
    lists.shippingRateTypeSuggestions = suggestionsOfPairs(
        LegacyShippingServiceOptions::ebayLegacyShippingRateTypeOptionPairs());
    lists.shippingServiceOptions = shippingServiceOptions(input.shippingServiceCatalog, input.marketplaceID,
                                                          input.shippingRateType);

    const DraftPackageFieldRules::WeightDesignation weight = DraftPackageFieldRules::packageWeightDesignationLabels(
        input.marketplaceID);
    lists.weightPrimaryLabel = weight.primary;
    lists.weightSecondaryLabel = weight.secondary;
    lists.dimensionLabel = DraftPackageFieldRules::packageDimensionDesignation(input.marketplaceID).label;
    return lists;
}

} // namespace MassUpdateOptionListRules
} // namespace quendral
