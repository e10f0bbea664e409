#pragma once
// The lists the mass update sheet's rows offer, built once when the sheet
// opens (or its selection, account data or catalog changes) from the cached
// account data and catalogs, and the values the apply step is handed with
// them. Pure.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateFieldList.h"

namespace quendral {

/// One listed value of a row: `value` is written, `label` shown.
struct MassUpdateSuggestion {
    std::string value{};
    std::string label{};

    /// "<value>|<label>".
    std::string id() const { return value + "|" + label; }

    friend bool operator==(const MassUpdateSuggestion&, const MassUpdateSuggestion&) = default;
};

struct MassUpdateOptionLists {
    // What the apply step is handed.
    std::vector<EbayPolicySummary> fulfillmentPolicies{};
    std::vector<EbayPolicySummary> returnPolicies{};
    std::vector<EbayPolicySummary> paymentPolicies{};
    std::vector<EbayStoreCategorySummary> storeCategories{};
    std::vector<EbayInventoryLocationSummary> inventoryLocations{};
    std::vector<std::string> storeCategoryIDs{};
    std::vector<std::string> inventoryLocationKeys{};

    // What the rows offer.
    std::vector<MassUpdateSuggestion> storeCategorySuggestions{};
    std::vector<MassUpdateSuggestion> shippingPolicySuggestions{};
    std::vector<MassUpdateSuggestion> returnPolicySuggestions{};
    std::vector<MassUpdateSuggestion> paymentPolicySuggestions{};
    std::vector<MassUpdateSuggestion> countrySuggestions{};
    std::vector<MassUpdateSuggestion> dispatchTimeSuggestions{};
    std::vector<MassUpdateSuggestion> returnWindowSuggestions{};
    std::vector<MassUpdateSuggestion> returnCostPayerSuggestions{};
    std::vector<MassUpdateSuggestion> shippingRateTypeSuggestions{};
    std::vector<MassUpdateSuggestion> shippingServiceOptions{};

    // The package rows' captions.
    std::string weightPrimaryLabel{};
    std::string weightSecondaryLabel{};
    std::string dimensionLabel{};

    /// The list a row offers; empty for `none`.
    const std::vector<MassUpdateSuggestion>& suggestions(MassUpdateSuggestionList list) const;

    friend bool operator==(const MassUpdateOptionLists&, const MassUpdateOptionLists&) = default;
};

namespace MassUpdateOptionListRules {

struct Input {
    /// Nothing without cached account data: every account list is then empty.
    const std::optional<EbayAccountDataSnapshot>& accountData;
    /// Empty when there is no active seller marketplace.
    const std::string& marketplaceID;
    const std::optional<EbayShippingServiceCatalogSnapshot>& shippingServiceCatalog;
    /// The rate type the shipping services are offered for.
    EbayLegacyShippingRateType shippingRateType = EbayLegacyShippingRateType::flat;
};

MassUpdateOptionLists lists(const Input& input);

/// One suggestion per policy in order: the trimmed name, "Unnamed policy"
/// for a blank one; equal names stay twice.
std::vector<MassUpdateSuggestion> policySuggestions(const std::vector<EbayPolicySummary>& policies);

/// The legacy domestic services of the rate type: the service code, labelled
/// by the display lookup.
std::vector<MassUpdateSuggestion> shippingServiceOptions(
    const std::optional<EbayShippingServiceCatalogSnapshot>& catalog, const std::string& marketplaceID,
    EbayLegacyShippingRateType rateType);

/// The label of the first suggestion whose value equals the trimmed text
/// ignoring case; else the text as it is.
std::string selectionText(const std::vector<MassUpdateSuggestion>& suggestions, const std::string& value);

} // namespace MassUpdateOptionListRules
} // namespace quendral
