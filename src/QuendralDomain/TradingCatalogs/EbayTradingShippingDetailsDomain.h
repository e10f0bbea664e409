#pragma once
// The legacy Trading shipping terms that live listings, drafts, draft defaults
// and run configurations carry.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/TradingCatalogs/EbayTradingLegacyPolicyDomain.h"

namespace quendral {

// ---------------------------------------------------------------------------
// Legacy Trading shipping terms

/// One "ShippingServiceOptions" (domestic) or "InternationalShippingServiceOption" entry.
struct TradingShippingServiceEntry {
    std::string serviceCode;
    /// Decimal text ("ShippingServiceCost").
    std::string cost;
    /// Decimal text ("ShippingServiceAdditionalCost").
    std::string additionalCost;
    std::optional<bool> freeShipping;
    /// Rank among the listing's options ("ShippingServicePriority").
    std::optional<int> priority;
    std::optional<int> shippingTimeMin;
    std::optional<int> shippingTimeMax;
    /// A package code of EbayTradingPackageCodeCatalog, or free text.
    std::string packageType;
    /// Ship-to codes of EbayLegacyShippingLocationCatalog; used by international options.
    std::vector<std::string> shipToLocations;
    /// The option's element as last read; the base the writer rebuilds it on.
    std::optional<TradingXMLNodeSnapshot> preservedNode;

    /// Texts trimmed, the package type and locations turned into catalog
    /// codes, the node normalised; nothing when the entry holds nothing and
    /// no node survives. A present flag or number counts as content.
    std::optional<TradingShippingServiceEntry> normalizedLegacyShippingEntry() const;
    /// A copy with `priority` replaced (absent when `priority` is absent).
    TradingShippingServiceEntry withPriority(std::optional<int> priority) const;

    friend bool operator==(const TradingShippingServiceEntry&, const TradingShippingServiceEntry&) = default;
};

/// The "ShippingDetails" terms of a listing that does not use business policies.
struct TradingShippingDetailsSnapshot {
    /// The Trading "ShippingType", read through EbayLegacyShippingTypeResolver.
    std::string shippingType;
    std::vector<std::string> shipToLocations;
    std::vector<std::string> excludeShipToLocations;
    std::vector<TradingShippingServiceEntry> domesticServices;
    std::vector<TradingShippingServiceEntry> internationalServices;
    /// The "ShippingDetails" element as last read.
    std::optional<TradingXMLNodeSnapshot> preservedNode;

    /// Shipping type trimmed, location lists normalised by purpose, empty
    /// service entries dropped (the rest keep order and priority), the node
    /// normalised; nothing when nothing is left.
    std::optional<TradingShippingDetailsSnapshot> normalizedLegacyShippingDetails() const;
    /// True when at least one international entry is stored (not normalised).
    bool hasInternationalShipping() const;
    /// The first stored domestic entry.
    std::optional<TradingShippingServiceEntry> primaryDomesticService() const;

    friend bool operator==(const TradingShippingDetailsSnapshot&, const TradingShippingDetailsSnapshot&) = default;
};

/// Both records: every non-optional key written and required; optional keys
/// left out when absent and read as absent when missing or null.
void to_json(nlohmann::json& json, const TradingShippingServiceEntry& value);
void from_json(const nlohmann::json& json, TradingShippingServiceEntry& value);
void to_json(nlohmann::json& json, const TradingShippingDetailsSnapshot& value);
void from_json(const nlohmann::json& json, TradingShippingDetailsSnapshot& value);

} // namespace quendral
