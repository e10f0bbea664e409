#pragma once
// The seller's default publish settings for new drafts: business policy ids,
// inventory location, and the legacy Trading location, shipping and return
// settings. Stored per seller workspace (and, in older profiles, per environment).

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"

namespace quendral {

struct EbayDraftDefaults {
    std::string fulfillmentPolicyID;
    std::string paymentPolicyID;
    std::string returnPolicyID;
    std::string merchantLocationKey;
    std::string legacyLocationName;
    std::string legacyPostalCode;
    std::string legacyCountry;
    /// Handling time in days, as text.
    std::string legacyDispatchTimeMax;
    /// "flat" or "calculated".
    std::string legacyShippingRateType;
    std::string legacyShippingServiceCode;
    std::string legacyShippingCost;
    /// "true" or "false".
    std::string legacyFreeShipping;
    std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails;
    /// "true" or "false".
    std::string legacyReturnsAccepted;
    std::string legacyReturnWindow;
    std::string legacyReturnShippingCostPayer;

    /// Every text empty, no shipping details: no defaults at all.
    static const EbayDraftDefaults& empty();

    friend bool operator==(const EbayDraftDefaults&, const EbayDraftDefaults&) = default;
};

/// Writing: the fifteen texts always, the shipping details only when present.
/// Reading is tolerant of missing keys and nulls (empty text, absent details)
/// but not of a wrong type, which fails the record.
void to_json(nlohmann::json& json, const EbayDraftDefaults& value);
void from_json(const nlohmann::json& json, EbayDraftDefaults& value);

} // namespace quendral
