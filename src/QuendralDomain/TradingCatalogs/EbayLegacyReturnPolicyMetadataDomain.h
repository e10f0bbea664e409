#pragma once
// The return-policy rules eBay allows per category for listings that carry
// their own (legacy Trading) return terms, and the labels of refund options.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/Date.h"

namespace quendral {

/// The rules for one side (domestic or international) of one category, in
/// Trading vocabulary.
struct EbayLegacyReturnPolicyRuleSet {
    bool returnsAcceptedEnabled = false;
    /// "MoneyBack", "MoneyBackOrReplacement", in eBay's order.
    std::vector<std::string> refundOptions;
    /// "Days_" followed by a number of days.
    std::vector<std::string> returnWindows;
    /// "Buyer", "Seller".
    std::vector<std::string> shippingCostPayers;
    bool descriptionEnabled = false;

    friend bool operator==(const EbayLegacyReturnPolicyRuleSet&, const EbayLegacyReturnPolicyRuleSet&) = default;
};

/// The return-policy rules of one category on one marketplace.
struct EbayLegacyReturnPolicyCategoryPolicy {
    std::string marketplaceID;
    std::string categoryID;
    bool returnPolicyRequired = false;
    EbayLegacyReturnPolicyRuleSet domestic;
    EbayLegacyReturnPolicyRuleSet international;
    Date syncedAt{};

    friend bool operator==(const EbayLegacyReturnPolicyCategoryPolicy&,
                           const EbayLegacyReturnPolicyCategoryPolicy&) = default;
};

/// Both records: every key written; every key required, with no defaults.
void to_json(nlohmann::json& json, const EbayLegacyReturnPolicyRuleSet& value);
void from_json(const nlohmann::json& json, EbayLegacyReturnPolicyRuleSet& value);
void to_json(nlohmann::json& json, const EbayLegacyReturnPolicyCategoryPolicy& value);
void from_json(const nlohmann::json& json, EbayLegacyReturnPolicyCategoryPolicy& value);

namespace EbayLegacyReturnPolicyOptionResolver {

/// "Money back" and "Money back or replacement" for the two Trading refund
/// codes (trimmed, any case); any other value trimmed as it came.
std::string refundOptionLabel(std::string_view value);

} // namespace EbayLegacyReturnPolicyOptionResolver

} // namespace quendral
