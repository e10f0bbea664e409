#pragma once
// The draft editor's "Pricing" card and the business-policy picker it shares
// with the "Shipping" card: what the card shows before any row is drawn (the
// fixed format, whether the payment policy row is there), a picker's labels,
// placeholder and shown default, and how an amount typed into the price or an
// offer field is shown and stored. Every stored value goes through
// DraftListingFieldRules; these rules only decide what the rows are given. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"

namespace quendral::DraftPricingSectionRules {

/// The listing format: fixed, never stored.
inline constexpr std::string_view formatText = "Buy It Now";
inline constexpr std::string_view pricePlaceholder = "0.00";
inline constexpr std::string_view allowOffersTitle = "Allow offers (optional)";
inline constexpr std::string_view offerTermsNote =
    "Interested buyers can send an offer for this item. You can accept, counter, or decline.";

/// One business-policy picker (payment, shipping or return policy) as its
/// row is drawn: the options, what shows while nothing is chosen, and the
/// policy shown (never written) while nothing is stored.
struct PolicyPicker {
    /// One label per policy, in the policies' order; duplicates stay.
    std::vector<std::string> labels;
    /// "Select policy", or the row's own text when no policy is synced.
    std::string placeholder;
    /// The first policy's id when the row defaults to it, else "".
    std::string defaultPolicyID;
    friend bool operator==(const PolicyPicker&, const PolicyPicker&) = default;
};

/// `emptyListText`: "No payment policies synced" and its kin.
PolicyPicker policyPicker(const std::vector<EbayPolicySummary>& policies, bool defaultsToFirstPolicy,
                          std::string_view emptyListText);

/// The payment policy row is there only while the card works by business policies.
bool showsPaymentPolicyRow(EbayDraftPublishStructureMode effectiveMode);

/// What an amount field (item price, minimum offer, auto accept) does with
/// one keystroke: `stored` is what the draft keeps (two fraction digits,
/// "12,50" read as 12.50), `shown` what the focused field keeps on screen. A
/// comma the seller typed stays on screen ("12," while the decimals come);
/// otherwise the field shows what is stored ("1.2.3" shows 1.23).
struct TypedAmount {
    std::string shown;
    std::string stored;
    friend bool operator==(const TypedAmount&, const TypedAmount&) = default;
};
TypedAmount typedAmount(std::string_view typed);

/// What an amount field shows: the stored text filtered to an amount, or the
/// last keystroke's text while it still stands for what is stored.
std::string shownAmount(std::string_view storedText, const std::optional<TypedAmount>& lastKeystroke);

} // namespace quendral::DraftPricingSectionRules
