#pragma once
// The labels the draft editor shows for a business policy and an inventory
// location a draft refers to by id or key, and the policy a stored or typed
// reference names. Condition labels live in DraftConditionValueLabels. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"

namespace quendral::DraftOptionLabels {

/// The trimmed name, else "Unnamed policy".
std::string policyDisplayLabel(const EbayPolicySummary& policy);

/// The policy the reference names, by the profile's one policy rule
/// (resolvedDraftPolicyIndex): by id, then by label, then the one id it holds
/// as whole tokens; nothing for a blank reference, no match or two ids.
std::optional<EbayPolicySummary> resolvedEbayPolicy(std::string_view reference,
                                                    const std::vector<EbayPolicySummary>& policies);

/// "Unavailable policy [<id>]", the id being the text in the reference's last
/// brackets when that is not blank, else the trimmed reference; "" when blank.
std::string policyFallbackDisplayLabel(std::string_view reference);

/// "Warehouse (Austin, TX US)"; the name alone when there is no address or
/// it equals the name; the address without a name; else "Inventory location".
std::string inventoryLocationDisplayLabel(const EbayInventoryLocationSummary& location);

/// The label of the location with that key (ignoring case); "Unknown
/// inventory location" when none has it; "" for a blank key.
std::string inventoryLocationDisplayLabel(std::string_view locationKey,
                                          const std::vector<EbayInventoryLocationSummary>& locations);

} // namespace quendral::DraftOptionLabels
