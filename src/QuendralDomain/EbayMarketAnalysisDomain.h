#pragma once
// What a market lookup found for an identified item, as far as row results and
// drafts keep it.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

/// One analysed comparable listing, as shown to the seller and stored with a
/// row's result (and so inside saved and published drafts).
struct EbayPricingCompSnapshot {
    std::string itemID{};        ///< trimmed; never empty
    std::string title{};         ///< "(Untitled listing)" when eBay gave none
    std::string analyzedPrice{}; ///< two decimals and a point, "0.00" when the number was not finite
    std::string source{};        ///< "epid", "keyword" or "unknown"
    std::string pricingBasis{};  ///< "known_total" or "calculated_shipping"

    friend bool operator==(const EbayPricingCompSnapshot&, const EbayPricingCompSnapshot&) = default;
};

/// Every key is required and must be text.
void to_json(nlohmann::json& json, const EbayPricingCompSnapshot& value);
void from_json(const nlohmann::json& json, EbayPricingCompSnapshot& value);

} // namespace quendral
