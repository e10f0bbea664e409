#pragma once
// The cached picture of one seller's eBay account in one environment, as the
// last account sync left it ("ebay-account-data.json").

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral {

struct EbaySellerIdentitySnapshot {
    /// Names the seller workspace.
    std::string userID;
    std::string username;
    std::string accountType;
    std::string registrationMarketplaceID;

    friend bool operator==(const EbaySellerIdentitySnapshot&, const EbaySellerIdentitySnapshot&) = default;
};

struct EbayPolicySummary {
    std::string policyID;
    std::string name;
    /// May be empty.
    std::string description;
    std::string marketplaceID;
    std::vector<std::string> categoryTypes;
    /// Display lines prepared by the sync, one fact per line.
    std::vector<std::string> detailLines;

    const std::string& id() const { return policyID; }

    friend bool operator==(const EbayPolicySummary&, const EbayPolicySummary&) = default;
};

struct EbayBusinessPoliciesSnapshot {
    std::string marketplaceID;
    std::vector<EbayPolicySummary> fulfillmentPolicies;
    std::vector<EbayPolicySummary> paymentPolicies;
    std::vector<EbayPolicySummary> returnPolicies;

    friend bool operator==(const EbayBusinessPoliciesSnapshot&, const EbayBusinessPoliciesSnapshot&) = default;
};

struct EbayStoreCategorySummary {
    std::string categoryID;
    std::string name;
    std::optional<long long> level;
    std::optional<long long> order;
    std::optional<std::string> parentCategoryID;

    const std::string& id() const { return categoryID; }

    friend bool operator==(const EbayStoreCategorySummary&, const EbayStoreCategorySummary&) = default;
};

struct EbayInventoryLocationSummary {
    std::string merchantLocationKey;
    std::string name;
    std::string addressLine1;
    /// May be empty, but its key is still required.
    std::string addressLine2;
    std::string city;
    std::string stateOrProvince;
    std::string postalCode;
    std::string country;
    std::vector<std::string> locationTypes;
    /// Such as "ENABLED".
    std::string merchantLocationStatus;

    const std::string& id() const { return merchantLocationKey; }

    friend bool operator==(const EbayInventoryLocationSummary&, const EbayInventoryLocationSummary&) = default;
};

struct EbayAccountDataSnapshot {
    EbayEnvironment environment = EbayEnvironment::production;
    Date syncedAt{};
    EbaySellerIdentitySnapshot identity;
    /// Whether the seller uses business policies (seller profiles).
    bool sellerProfileOptedIn = false;
    EbayBusinessPoliciesSnapshot policies;
    std::vector<EbayStoreCategorySummary> storeCategories;
    std::string storeCategoriesStatusMessage;
    std::vector<EbayInventoryLocationSummary> inventoryLocations;
    std::string inventoryLocationsStatusMessage;

    friend bool operator==(const EbayAccountDataSnapshot&, const EbayAccountDataSnapshot&) = default;
};

/// All keys required.
void to_json(nlohmann::json& json, const EbaySellerIdentitySnapshot& value);
void from_json(const nlohmann::json& json, EbaySellerIdentitySnapshot& value);
/// All keys required.
void to_json(nlohmann::json& json, const EbayPolicySummary& value);
void from_json(const nlohmann::json& json, EbayPolicySummary& value);
/// All keys required.
void to_json(nlohmann::json& json, const EbayBusinessPoliciesSnapshot& value);
void from_json(const nlohmann::json& json, EbayBusinessPoliciesSnapshot& value);
/// Id and name required; level, order and parent optional and written only when set.
void to_json(nlohmann::json& json, const EbayStoreCategorySummary& value);
void from_json(const nlohmann::json& json, EbayStoreCategorySummary& value);
/// All keys required, "addressLine2" included.
void to_json(nlohmann::json& json, const EbayInventoryLocationSummary& value);
void from_json(const nlohmann::json& json, EbayInventoryLocationSummary& value);
/// Environment, sync time, identity and policies required (dates ISO 8601).
/// A file from before the opt-in flag reads it as "some policy exists"; the
/// two lists and their status messages default to empty. Writing writes all nine keys.
void to_json(nlohmann::json& json, const EbayAccountDataSnapshot& value);
void from_json(const nlohmann::json& json, EbayAccountDataSnapshot& value);

} // namespace quendral
