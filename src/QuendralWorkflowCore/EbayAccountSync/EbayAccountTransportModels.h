#pragma once
// The JSON bodies the account sync exchanges with eBay's REST interfaces:
// the three business-policy lists, the store category tree, the inventory
// locations and the body that creates a location.
// Decoding is lenient: a scalar of an odd kind is absent, a list field takes
// one element in place of an array, fallback keys are tried in order, small
// records inside lists accept a bare value, and a nested record that fails is
// dropped instead of failing its parent. Response records are only decoded,
// the request record only encoded.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"

namespace quendral {

// ---------------------------------------------------------------------------
// Business policies

/// A category type of any policy kind ("name"). Lenient: a bare text (trimmed,
/// blank gives nothing) or number (its text) is the name.
struct EbayPolicyCategoryType {
    std::optional<std::string> name;

    /// What the summaries read of any kind's category type.
    const std::optional<std::string>& categoryTypeNameValue() const { return name; }
};

/// A handling time or return period ("value", "unit"). Object only.
struct EbayPolicyTimeDuration {
    std::optional<std::string> value; ///< a number of days arrives as its digits
    std::optional<std::string> unit;
};

/// Object only; "fulfillmentPolicies" is a plain array (missing or null: empty;
/// anything else, or an element that is no object, fails the response).
struct EbayFulfillmentPoliciesResponse {
    using EbayCategoryType = EbayPolicyCategoryType;
    using EbayHandlingTime = EbayPolicyTimeDuration;

    /// Lenient: a bare text is the option type.
    struct EbayShippingOption {
        /// Lenient: a bare text is the service code.
        struct EbayShippingService {
            std::optional<std::string> shippingServiceCode;
            std::optional<std::string> shippingCarrierCode;
            std::optional<bool> freeShipping;
        };

        std::optional<std::string> optionType;
        std::optional<std::string> costType;
        std::optional<std::vector<EbayShippingService>> shippingServices;
    };

    struct EbayFulfillmentPolicy {
        std::optional<std::string> fulfillmentPolicyId;
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::optional<std::string> marketplaceId;
        std::optional<std::vector<EbayCategoryType>> categoryTypes;
        std::optional<EbayHandlingTime> handlingTime;
        std::optional<std::vector<EbayShippingOption>> shippingOptions;
        std::optional<bool> globalShipping;
        std::optional<bool> freightShipping;
        std::optional<bool> localPickup;
    };

    std::vector<EbayFulfillmentPolicy> fulfillmentPolicies;
};

/// Object only; "paymentPolicies" read like "fulfillmentPolicies".
struct EbayPaymentPoliciesResponse {
    using EbayCategoryType = EbayPolicyCategoryType;

    /// Lenient: a bare text or number fills both fields.
    struct EbayPaymentMethod {
        std::optional<std::string> paymentMethodType;
        std::optional<std::string> paymentMethod;
    };

    struct EbayPaymentPolicy {
        std::optional<std::string> paymentPolicyId;
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::optional<std::string> marketplaceId;
        std::optional<std::vector<EbayCategoryType>> categoryTypes;
        std::optional<bool> immediatePay;
        std::optional<std::vector<EbayPaymentMethod>> paymentMethods;
    };

    std::vector<EbayPaymentPolicy> paymentPolicies;
};

/// Object only; "returnPolicies" read like "fulfillmentPolicies".
struct EbayReturnPoliciesResponse {
    using EbayCategoryType = EbayPolicyCategoryType;
    using EbayReturnPeriod = EbayPolicyTimeDuration;

    struct EbayReturnPolicy {
        std::optional<std::string> returnPolicyId;
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::optional<std::string> marketplaceId;
        std::optional<std::vector<EbayCategoryType>> categoryTypes;
        std::optional<bool> returnsAccepted;
        std::optional<EbayReturnPeriod> returnPeriod;
        std::optional<std::string> returnShippingCostPayer;
        std::optional<std::string> refundMethod;
    };

    std::vector<EbayReturnPolicy> returnPolicies;
};

void from_json(const nlohmann::json& json, EbayPolicyCategoryType& value);
void from_json(const nlohmann::json& json, EbayPolicyTimeDuration& value);
void from_json(const nlohmann::json& json,
               EbayFulfillmentPoliciesResponse::EbayShippingOption::EbayShippingService& value);
void from_json(const nlohmann::json& json, EbayFulfillmentPoliciesResponse::EbayShippingOption& value);
void from_json(const nlohmann::json& json, EbayFulfillmentPoliciesResponse::EbayFulfillmentPolicy& value);
void from_json(const nlohmann::json& json, EbayFulfillmentPoliciesResponse& value);
void from_json(const nlohmann::json& json, EbayPaymentPoliciesResponse::EbayPaymentMethod& value);
void from_json(const nlohmann::json& json, EbayPaymentPoliciesResponse::EbayPaymentPolicy& value);
void from_json(const nlohmann::json& json, EbayPaymentPoliciesResponse& value);
void from_json(const nlohmann::json& json, EbayReturnPoliciesResponse::EbayReturnPolicy& value);
void from_json(const nlohmann::json& json, EbayReturnPoliciesResponse& value);

// ---------------------------------------------------------------------------
// Store categories

/// Object only; the first of "storeCategories", "storecategories",
/// "storeCategoryTreeNodes", "categories", "categoryTreeNodes" that is
/// present (an empty array included) gives the list; none gives an empty list.
struct EbayStoreCategoriesResponse {
    /// Lenient and recursive: a bare text is both id and name.
    struct EbayStoreCategoryNode {
        std::optional<std::string> categoryId;
        std::optional<std::string> categoryName;
        std::optional<long long> categoryTreeNodeLevel;
        std::optional<long long> order;
        std::optional<std::vector<EbayStoreCategoryNode>> childCategoryTreeNodes;
    };

    /// Deeper trees fail to decode rather than exhaust the stack.
    static constexpr int maximumTreeDepth = 64;

    std::vector<EbayStoreCategoryNode> storeCategories;
};

void from_json(const nlohmann::json& json, EbayStoreCategoriesResponse::EbayStoreCategoryNode& value);
void from_json(const nlohmann::json& json, EbayStoreCategoriesResponse& value);

// ---------------------------------------------------------------------------
// Inventory locations

/// Object only; "locations", else "inventoryLocations", else "location" (a
/// list of objects or one object); none gives an empty list.
struct EbayInventoryLocationsResponse {
    /// Object only.
    struct EbayInventoryLocationAddress {
        std::optional<std::string> addressLine1; ///< "addressLine1", else "line1"
        std::optional<std::string> addressLine2; ///< "addressLine2", else "line2"
        std::optional<std::string> city;
        std::optional<std::string> stateOrProvince; ///< else "state"
        std::optional<std::string> postalCode;      ///< else "zipCode"
        std::optional<std::string> country;         ///< else "countryCode"
    };

    /// Object only.
    struct EbayInventoryLocationDetail {
        std::optional<EbayInventoryLocationAddress> address;
        std::optional<std::string> city;
        std::optional<std::string> stateOrProvince;
        std::optional<std::string> postalCode;
        std::optional<std::string> country;
    };

    /// Object only.
    struct EbayInventoryLocation {
        std::optional<std::string> merchantLocationKey; ///< else "locationKey"
        std::optional<std::string> name;
        std::optional<std::string> merchantLocationStatus; ///< else "status"
        /// "locationTypes" as texts untrimmed, else the trimmed "locationType" as a list of one.
        std::optional<std::vector<std::string>> locationTypes;
        std::optional<EbayInventoryLocationDetail> location;
        std::optional<EbayInventoryLocationAddress> address;
    };

    std::vector<EbayInventoryLocation> locations;
};

void from_json(const nlohmann::json& json, EbayInventoryLocationsResponse::EbayInventoryLocationAddress& value);
void from_json(const nlohmann::json& json, EbayInventoryLocationsResponse::EbayInventoryLocationDetail& value);
void from_json(const nlohmann::json& json, EbayInventoryLocationsResponse::EbayInventoryLocation& value);
void from_json(const nlohmann::json& json, EbayInventoryLocationsResponse& value);

// ---------------------------------------------------------------------------
// Creating an inventory location

/// Every key always written, values unchanged.
struct EbayCreateInventoryLocationRequest {
    struct EbayLocation {
        struct EbayAddress {
            std::string postalCode;
            std::string country;
        };
        EbayAddress address;
    };

    std::string name;
    EbayLocation location;
    std::vector<std::string> locationTypes;
    std::string merchantLocationStatus;
};

void to_json(nlohmann::json& json, const EbayCreateInventoryLocationRequest& value);

} // namespace quendral
