#pragma once
// The business-policy side of the live listing editor: whether the cached
// account data must be refreshed from eBay before edits are published, the
// listing's marketplace, and the warning banner about missing policies.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {

namespace SellerActiveListingBusinessPolicyRefreshCoordinator {

/// One day: account data this old or older is refreshed before publishing.
inline constexpr double refreshInterval = 86'400;

/// Never for a legacy listing; always without account data, without the
/// opt-in or with any policy list or the locations empty; else by age.
bool shouldRefreshAccountData(const ListingEditorSnapshot& snapshot,
                              const std::optional<EbayAccountDataSnapshot>& accountSnapshot, Date asOf);

/// The snapshot's marketplace, else the account's, else the default; never empty.
std::string resolvedMarketplaceID(const ListingEditorSnapshot& snapshot,
                                  const std::optional<EbayAccountDataSnapshot>& accountSnapshot);

} // namespace SellerActiveListingBusinessPolicyRefreshCoordinator

namespace SellerActiveListingBusinessPolicyWarningCoordinator {

/// The banner above the editor, or nothing.
std::optional<SellerActiveListingBusinessPolicyWarningState> warningState(
    const EbaySellerActiveListingDetail& detail, const std::optional<EbayAccountDataSnapshot>& accountSnapshot);

/// "shipping", "payment", "return": the policies the listing carries none of.
std::vector<std::string> missingSourceBusinessPolicyKinds(const EbaySellerActiveListingDetail& detail);
/// The policy lists an opted-in account has none of; empty otherwise.
std::vector<std::string> missingSyncedBusinessPolicyKinds(
    const std::optional<EbayAccountDataSnapshot>& accountSnapshot);

} // namespace SellerActiveListingBusinessPolicyWarningCoordinator

} // namespace quendral
