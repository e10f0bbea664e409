#pragma once
// Whether a cached shipping catalog must be fetched again before it is used,
// with a short reason for the store's log line.

#include <functional>
#include <optional>
#include <string>

#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral::EbayShippingServiceCatalogStorageCoordinator {

struct RefreshDecision {
    bool shouldRefresh = false;
    std::string reason;

    friend bool operator==(const RefreshDecision&, const RefreshDecision&) = default;
};

struct RefreshRequest {
    Date asOf{};
    std::optional<EbayShippingServiceCatalogSnapshot> catalog;
    /// Trimmed; a blank id skips the marketplace check.
    std::string expectedMarketplaceID;
    /// The calendar whose days count (an Olson id; empty for the user's own time zone).
    std::string timeZoneID;
    /// Writes the sync date into the "last updated" reason.
    std::function<std::string(Date)> formatDate;
};

/// The first that applies: no catalog; another marketplace; no sellable
/// domestic flat-rate service; synced the same calendar day (no refresh);
/// otherwise refresh. There is no age limit in hours.
RefreshDecision refreshDecision(const RefreshRequest& request);

} // namespace quendral::EbayShippingServiceCatalogStorageCoordinator
