#pragma once
// What one legacy shipping service row shows, in the draft editor and in a
// live listing's shipping card alike: its title, the service picker's label,
// the delivery estimate of the picked service, which cost pieces show and
// whether free shipping locks the cost, its destinations and the messages
// under it, and which move buttons work. Both editors build their rows from
// here, so the two rows cannot drift apart. Also the package block's captions.
// Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {

struct ListingEditorSnapshot;
class EbayShippingServiceDisplayLookup;

namespace LegacyShippingServiceRowRules {

using Details = TradingShippingDetailsSnapshot;
using Entry = TradingShippingServiceEntry;
using Scope = ActiveLegacyShippingServiceScope;

/// "3 business days", "Up to 1 business day", "2 - 5 business days",
/// "3+ business days"; nothing without a positive time.
std::optional<std::string> ebayShippingServiceDeliveryEstimateLabel(const EbayShippingServiceSummary& service);
/// The estimate of the first option whose code equals the row's (any case);
/// nothing for a blank code or a code no option has.
std::optional<std::string> legacyShippingServiceDeliveryEstimateLabel(
    const Entry& currentRow, const std::vector<EbayShippingServiceSummary>& serviceOptions);

/// "Domestic Service 1", "International Service 2" (counted from 1).
std::string serviceRowTitle(Scope scope, int index);
/// The row's service, or a blank one (priority index + 1) past the end of the list.
Entry currentServiceEntry(const Details& details, Scope scope, int index);
/// The listing's available quantity as a whole number (trimmed, optional
/// sign, digits only); "1" when the snapshot has none; nothing otherwise.
std::optional<long long> availableQuantity(const ListingEditorSnapshot& snapshot);
/// The additional-item cost is asked for at a flat rate, or when more than one item is for sale.
bool showsAdditionalCost(EbayLegacyShippingRateType rateType, const ListingEditorSnapshot& snapshot);
/// A ticked "Free Shipping" on a flat-rate domestic service fixes its cost.
bool freeShippingLocksCost(Scope scope, EbayLegacyShippingRateType rateType, const Entry& entry);

/// "Package weight (required)" / "Package dimensions (optional)".
std::string packageCaption(std::string_view subject, bool required);

/// Everything one row draws.
struct ServiceRowState {
    std::string title;
    /// The picker shows this label for the stored code.
    std::string serviceLabel;
    std::string servicePlaceholder;
    std::optional<std::string> deliveryEstimate;
    bool showsFreeShipping = false;
    bool freeShipping = false;
    bool showsCost = false;
    std::string cost;
    bool costLocked = false;
    bool showsAdditionalCost = false;
    std::string additionalCost;
    bool showsDestinations = false;
    std::string destinationsText;
    /// Cost, additional cost, then destination messages; empty draws nothing.
    std::vector<std::string> validationMessages;
    bool canMoveUp = false;
    bool canMoveDown = false;

    friend bool operator==(const ServiceRowState&, const ServiceRowState&) = default;
};

struct ServiceRowRequest {
    const Details& details;
    Scope scope = Scope::domestic;
    int index = 0;
    EbayLegacyShippingRateType rateType = EbayLegacyShippingRateType::flat;
    const std::vector<EbayShippingServiceSummary>& serviceOptions;
    /// Built once per option list by the caller.
    const EbayShippingServiceDisplayLookup& lookup;
    /// The snapshot the section draws (its available quantity).
    const ListingEditorSnapshot& snapshot;
};

ServiceRowState serviceRowState(const ServiceRowRequest& request);

/// Every row of the scope's list, in order.
std::vector<ServiceRowState> serviceRowStates(const Details& details, Scope scope, EbayLegacyShippingRateType rateType,
                                              const std::vector<EbayShippingServiceSummary>& serviceOptions,
                                              const EbayShippingServiceDisplayLookup& lookup,
                                              const ListingEditorSnapshot& snapshot);

} // namespace LegacyShippingServiceRowRules
} // namespace quendral
