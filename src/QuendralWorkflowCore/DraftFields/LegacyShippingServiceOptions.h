#pragma once
// What a legacy shipping service picker offers: the cached catalog's services
// that suit the row's side and rate type, each under a label unique within the
// list, a picked or typed text turned back into a service code, and codes the
// list no longer offers cleared. Also the value and label pairs of the legacy
// rate type and return window pickers. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingOptionDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {

/// The labels of a list of services, and the code behind a label. Keys are
/// field keys (lower case, letters and digits).
class EbayShippingServiceDisplayLookup {
public:
    explicit EbayShippingServiceDisplayLookup(const std::vector<EbayShippingServiceSummary>& services);

    /// One per service with a code, in list order; a label two services share
    /// carries the code in brackets ("USPS Ground [USPSGround]").
    const std::vector<std::string>& labels() const { return labels_; }
    /// "" for a blank code; the code's label, else the trimmed code.
    std::string displayLabel(std::string_view code) const;
    /// The code that a code, a label or a service's own name without its
    /// carrier names as the seller spells it (sellerSpelledEntryIndex), else
    /// the one a text with a code in brackets names; nothing otherwise, never
    /// a service whose label only holds the text or lies inside it.
    std::optional<std::string> resolvedCode(std::string_view text) const;

private:
    std::vector<std::string> labels_;
    std::unordered_map<std::string, std::string> labelByCodeKey_;
    /// In step with labels_: each service's code and own name.
    std::vector<std::string> codes_;
    std::vector<std::string> names_;
};

namespace LegacyShippingServiceOptions {

/// ("flat", "Flat rate"), ("calculated", "Calculated").
const std::vector<EbayLegacyTradingOption>& ebayLegacyShippingRateTypeOptionPairs();
/// ("Days_14", "14 days"), ("Days_30", "30 days"), ("Days_60", "60 days").
const std::vector<EbayLegacyTradingOption>& ebayLegacyReturnWindowOptionPairs();

/// The label of the pair whose value equals the trimmed value ignoring case;
/// else the trimmed value; "" for a blank value.
std::string ebayLegacyOptionLabel(std::string_view selectedValue, const std::vector<EbayLegacyTradingOption>& options);

/// The domestic services a row of that rate type may pick; none without a
/// catalog or for a catalog of another marketplace (a blank marketplace
/// takes any).
std::vector<EbayShippingServiceSummary> ebayLegacyShippingServices(
    const std::optional<EbayShippingServiceCatalogSnapshot>& catalog, std::string_view marketplaceID,
    EbayLegacyShippingRateType shippingRateType);
/// The same for international rows.
std::vector<EbayShippingServiceSummary> ebayLegacyInternationalShippingServices(
    const std::optional<EbayShippingServiceCatalogSnapshot>& catalog, std::string_view marketplaceID,
    EbayLegacyShippingRateType shippingRateType);

/// Blanks the scope's codes the options do not list (trimmed, any case);
/// nothing changes without options.
void clearInvalidLegacyShippingServiceSelections(TradingShippingDetailsSnapshot& details,
                                                 ActiveLegacyShippingServiceScope scope,
                                                 const std::vector<EbayShippingServiceSummary>& serviceOptions);

/// How many services share each display label's key, blank codes included.
std::unordered_map<std::string, int> ebayShippingServiceDuplicateLabelCounts(
    const std::vector<EbayShippingServiceSummary>& services);

} // namespace LegacyShippingServiceOptions
} // namespace quendral
