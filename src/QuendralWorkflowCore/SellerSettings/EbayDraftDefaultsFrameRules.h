#pragma once
// What the profile sheet's "eBay Draft Defaults" card gathers before its
// rows draw: the mode (business policies or legacy Trading fields), the
// policy lists, the marketplace and default country, the shipping rate type
// in effect, and the key of the shipping-service catalogue check, which runs
// again whenever the marketplace or the mode changes. Pure.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"

namespace quendral::EbayDraftDefaultsFrameRules {

struct Input {
    /// The production account data, when it belongs to the active marketplace.
    const std::optional<EbayAccountDataSnapshot>& accountData;
    const std::optional<EbayMarketplace>& marketplace;
    /// The sheet's production draft defaults.
    const EbayDraftDefaults& draftDefaults;
};

struct Frame {
    /// Only an account known not to use business policies.
    bool usesLegacyTrading = false;
    std::vector<EbayPolicySummary> fulfillmentPolicies;
    std::vector<EbayPolicySummary> paymentPolicies;
    std::vector<EbayPolicySummary> returnPolicies;
    /// Empty without a marketplace.
    std::string marketplaceID;
    std::string defaultCountryCode;
    bool freeShipping = false;
    bool returnsAccepted = false;
    /// Flat whenever shipping is free.
    EbayLegacyShippingRateType effectiveShippingRateType = EbayLegacyShippingRateType::flat;
    /// "production|EBAY_US|legacyTrading": the catalogue check runs again when it changes.
    std::string catalogTaskKey;

    friend bool operator==(const Frame&, const Frame&) = default;
};

Frame frame(const Input& input);

} // namespace quendral::EbayDraftDefaultsFrameRules
