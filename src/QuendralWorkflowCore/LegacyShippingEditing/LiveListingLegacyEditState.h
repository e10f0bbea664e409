#pragma once
// A live listing in legacy Trading mode carries its shipping and return terms
// as two records beside its editor snapshot. While the seller edits them, the
// main view keeps a working copy of each per edit session, and only while it
// differs from the listing as loaded: an entry therefore means a legacy change
// is pending. Every write also copies the primary domestic service and the
// domestic return terms into the snapshot's reserved legacy fields, so
// readiness and the revision read the same terms as the card. These rules
// decide what a write leaves behind; the caller stores it. Pure.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"

namespace quendral::LiveListingLegacyEditState {

/// The return policy an editor starts from: the working (or loaded) policy
/// when there is one, else the terms the snapshot's reserved return fields
/// describe (acceptance always set, window and payer as stored).
TradingReturnPolicySnapshot editableLegacyReturnPolicy(const ListingEditorSnapshot& snapshot,
                                                       const std::optional<TradingReturnPolicySnapshot>& workingPolicy);

/// Writes the domestic acceptance into the reserved fields, and the window and
/// payer while returns are accepted (removed otherwise).
void mirrorLegacyReturnFields(const std::optional<TradingReturnPolicySnapshot>& policy,
                              ListingEditorSnapshot& snapshot);

/// What one write of the shipping details leaves: the session's working copy
/// (none when the change is empty or returns to the loaded details) and the
/// working snapshot with the primary domestic service mirrored into it.
struct LegacyShippingWrite {
    std::optional<TradingShippingDetailsSnapshot> workingCopy;
    ListingEditorSnapshot workingSnapshot;
};
LegacyShippingWrite legacyShippingWrite(const std::optional<TradingShippingDetailsSnapshot>& changed,
                                        const std::optional<TradingShippingDetailsSnapshot>& original,
                                        ListingEditorSnapshot workingSnapshot);

/// The same for the return policy.
struct LegacyReturnPolicyWrite {
    std::optional<TradingReturnPolicySnapshot> workingCopy;
    ListingEditorSnapshot workingSnapshot;
};
LegacyReturnPolicyWrite legacyReturnPolicyWrite(const std::optional<TradingReturnPolicySnapshot>& changed,
                                                const std::optional<TradingReturnPolicySnapshot>& original,
                                                ListingEditorSnapshot workingSnapshot);

/// What still blocks the revision of a listing: the readiness issues and,
/// for a legacy Trading listing, the compatibility issues after them, each
/// once (trimmed, ignoring case, first spelling kept). A listing in
/// business-policy mode gets its readiness issues as they are.
std::vector<std::string> liveListingEditIssues(const std::vector<std::string>& readinessIssues,
                                               const std::vector<std::string>& compatibilityIssues, bool legacyTrading);

} // namespace quendral::LiveListingLegacyEditState
