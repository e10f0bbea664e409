#pragma once
// eBay's shipping carriers and services of one marketplace, cached per
// environment ("ebay-shipping-services.json") so that the legacy shipping
// editors and checks do not ask eBay again.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/Date.h"

namespace quendral {

struct EbayShippingCarrierSummary {
    std::string carrierCode;
    std::string description;

    /// The description trimmed, else the carrier code trimmed; may be empty.
    std::string displayName() const;

    friend bool operator==(const EbayShippingCarrierSummary&, const EbayShippingCarrierSummary&) = default;
};

/// Both keys written and required.
void to_json(nlohmann::json& json, const EbayShippingCarrierSummary& value);
void from_json(const nlohmann::json& json, EbayShippingCarrierSummary& value);

struct EbayShippingServiceSummary {
    /// The value a listing's shipping service carries ("USPSGroundAdvantage").
    std::string serviceCode;
    std::string description;
    std::string carrierCode;
    std::string carrierDescription;
    std::string shippingCategory;
    /// Rate types the service supports; "Flat" and "Calculated" are recognised.
    std::vector<std::string> serviceTypes;
    /// Package type codes the service accepts.
    std::vector<std::string> packageTypes;
    bool isInternational = false;
    /// eBay allows the service in new listings.
    bool isValidForSellingFlow = false;
    std::optional<int> shippingTimeMin;
    std::optional<int> shippingTimeMax;

    /// The description trimmed, else the service code trimmed.
    std::string displayName() const;
    /// The display name, with the carrier in front unless the name already
    /// holds it (locale-aware, ignoring case) or the carrier is blank.
    std::string displayLabel() const;
    /// Some entry of `serviceTypes`, trimmed, is "Flat" ignoring case.
    bool supportsFlatRate() const;
    /// Some entry of `serviceTypes`, trimmed, is "Calculated" ignoring case.
    bool supportsCalculatedRate() const;

    friend bool operator==(const EbayShippingServiceSummary&, const EbayShippingServiceSummary&) = default;
};

/// Every key written, the transit times only when present. Reading is
/// tolerant: a missing or null key takes its empty default (so catalogs
/// written before a field existed still read), a present key of the wrong
/// type fails.
void to_json(nlohmann::json& json, const EbayShippingServiceSummary& value);
void from_json(const nlohmann::json& json, EbayShippingServiceSummary& value);

/// The whole shipping catalog of one marketplace.
struct EbayShippingServiceCatalogSnapshot {
    std::string marketplaceID;
    /// The matching Trading site id, as text.
    std::string siteID;
    Date syncedAt{};
    std::vector<EbayShippingCarrierSummary> carriers;
    std::vector<EbayShippingServiceSummary> services;

    // Sellable services (valid for the selling flow) by side and rate type,
    // in stored order.
    std::vector<EbayShippingServiceSummary> allSellableServices() const;
    std::vector<EbayShippingServiceSummary> domesticSellableServices() const;
    std::vector<EbayShippingServiceSummary> internationalSellableServices() const;
    std::vector<EbayShippingServiceSummary> domesticFlatRateSellableServices() const;
    std::vector<EbayShippingServiceSummary> domesticCalculatedRateSellableServices() const;
    std::vector<EbayShippingServiceSummary> internationalFlatRateSellableServices() const;
    std::vector<EbayShippingServiceSummary> internationalCalculatedRateSellableServices() const;

    friend bool operator==(const EbayShippingServiceCatalogSnapshot&,
                           const EbayShippingServiceCatalogSnapshot&) = default;
};

/// Every key written and required; one carrier or service that does not read
/// fails the whole snapshot.
void to_json(nlohmann::json& json, const EbayShippingServiceCatalogSnapshot& value);
void from_json(const nlohmann::json& json, EbayShippingServiceCatalogSnapshot& value);

} // namespace quendral
