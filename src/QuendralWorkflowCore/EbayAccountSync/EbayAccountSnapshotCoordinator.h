#pragma once
// One refresh of the seller's eBay account data: seller-profile opt-in,
// identity, business policies, store categories and inventory locations,
// fetched one after another into one EbayAccountDataSnapshot. Passing
// failures keep the previous snapshot's part with a "WARNING: " line; store
// categories and inventory locations never fail the refresh but carry a
// status text. Also creates a US warehouse location on request.
//
// The steps are public so that each can be tested on its own; only the
// account sync and the store call the driver and the location creation.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Http.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountTransportModels.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingUserPreferencesParser.h"

namespace quendral {

class OpenAIItemIdentifierError;

namespace EbayAccountSnapshotCoordinator {

struct Dependencies {
    /// The user token resolution (EbayTokenResolutionCoordinator::resolvedUserAccessToken).
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> resolveUserAccessToken;
    /// The request runner: every read of the refresh goes through it.
    EbayPerformRequest performRequest;
    /// Sends once and returns any answer, whatever its status (creating a location reads the status itself).
    std::function<HttpResponse(const HttpRequest&)> sendRequest;
    /// Whether the seller has opted in to seller profiles (the Trading call
    /// GetUserPreferences): the environment, the user token, the trimmed
    /// marketplace id and the request logger.
    std::function<bool(EbayEnvironment, const std::string& accessToken, const std::string& marketplaceID,
                       const EbayRequestLogger&)>
        fetchSellerProfileOptIn;
    /// The snapshot's sync time.
    std::function<Date()> now;
    EbayServiceAddresses addresses{};
};

// ---------------------------------------------------------------------------
// The driver

struct FetchRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    /// Handed whole to the token resolution.
    EbayOAuthEnvironmentCredentials credentials{};
    /// Trimmed before use ("EBAY_US").
    std::string marketplaceID{};
    std::optional<EbayAccountDataSnapshot> previousSnapshot{};
    EbayRequestLogger requestLogger{};
};

/// The whole account data snapshot, steps in the order opt-in, identity,
/// business policies, store categories, inventory locations. Throws
/// requestFailed(-1, "eBay marketplace ID is missing.") for a blank
/// marketplace before anything is sent or logged; a failed token, identity,
/// non-transient opt-in or policy failure ends the fetch with its error.
EbayAccountDataSnapshot fetchAccountDataSnapshot(const FetchRequest& request, const Dependencies& dependencies);

/// What each step reads: the environment, the user token and the logger.
struct StepRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    std::string accessToken{};
    EbayRequestLogger requestLogger{};
};

// ---------------------------------------------------------------------------
// Seller-profile opt-in and identity

struct UserPreferencesRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    std::string accessToken{};
    /// Already trimmed; its Trading site id goes in the header.
    std::string marketplaceID{};
    EbayRequestLogger requestLogger{};
};

/// The Trading call GetUserPreferences with the seller profile preferences
/// shown. A failed acknowledgement throws requestFailed(-1, "GetUserPreferences
/// failed: " and eBay's messages); a body that is not XML throws the reader's
/// error; Success, Warning and any other value return the answer.
EbayTradingUserPreferencesResponse fetchUserPreferences(const UserPreferencesRequest& request,
                                                        const Dependencies& dependencies);

/// What the store binds as `fetchSellerProfileOptIn`: the opt-in flag of
/// fetchUserPreferences.
bool fetchSellerProfileOptIn(const UserPreferencesRequest& request, const Dependencies& dependencies);

/// The Identity lookup with its four candidate addresses (moving on only after a 404).
EbayIdentityUserResponse fetchIdentityUser(const StepRequest& request, const Dependencies& dependencies);

// ---------------------------------------------------------------------------
// Business policies

struct BusinessPolicyRequest {
    bool sellerProfileOptedIn = false;
    EbayEnvironment environment = EbayEnvironment::production;
    std::string accessToken{};
    /// Already trimmed; the query value and the summaries' fallback marketplace.
    std::string marketplaceID{};
    std::optional<EbayAccountDataSnapshot> previousSnapshot{};
    EbayRequestLogger requestLogger{};
};

struct BusinessPolicyStepResult {
    /// Opted in and no policy request refused the seller.
    bool isEligible = false;
    std::vector<EbayPolicySummary> fulfillmentPolicies;
    std::vector<EbayPolicySummary> paymentPolicies;
    std::vector<EbayPolicySummary> returnPolicies;

    friend bool operator==(const BusinessPolicyStepResult&, const BusinessPolicyStepResult&) = default;
};

/// Fulfillment, payment, then return policies. A refusal for ineligibility
/// ends the step with nothing; a transient failure takes the previous
/// snapshot's non-empty list of that kind; anything else ends the fetch.
BusinessPolicyStepResult fetchBusinessPolicies(const BusinessPolicyRequest& request, const Dependencies& dependencies);

std::vector<EbayPolicySummary> fulfillmentPolicySummaries(const EbayFulfillmentPoliciesResponse& response,
                                                          const std::string& fallbackMarketplaceID);
std::vector<EbayPolicySummary> paymentPolicySummaries(const EbayPaymentPoliciesResponse& response,
                                                      const std::string& fallbackMarketplaceID);
std::vector<EbayPolicySummary> returnPolicySummaries(const EbayReturnPoliciesResponse& response,
                                                     const std::string& fallbackMarketplaceID);
/// The trimmed id; for a missing or blank one the prefix, "-" and index + 1.
std::string policyIdentifier(const std::optional<std::string>& value, std::string_view fallbackPrefix, int index);
/// Trimmed, blanks dropped, the first spelling of each (ignoring case) kept, in order.
std::vector<std::string> normalizedUniqueStrings(const std::vector<std::string>& values);
std::vector<std::string> normalizedCategoryTypes(const std::optional<std::vector<EbayPolicyCategoryType>>& entries);
/// A 400 whose message names business policies ("business policy" or "business
/// policies") and refusal ("not eligible" or "20403").
bool isBusinessPolicyIneligibleError(const std::exception& error);

// ---------------------------------------------------------------------------
// Store categories

/// Three candidate addresses; only a 400 or 404 moves on to the next.
EbayStoreCategoriesResponse fetchStoreCategories(const StepRequest& request, const Dependencies& dependencies);
/// The tree flattened depth-first, unique by id ignoring case.
std::vector<EbayStoreCategorySummary> storeCategorySummaries(const EbayStoreCategoriesResponse& response);
/// A network failure, eBay's trouble or its limit is told as what happened.
std::string storeCategoryStatusMessage(const OpenAIItemIdentifierError& error,
                                       EbayEnvironment environment = EbayEnvironment::production);

// ---------------------------------------------------------------------------
// Inventory locations

struct InventoryLocationFetchResult {
    /// Enabled locations only, in summary order.
    std::vector<EbayInventoryLocationSummary> locations;
    /// Empty when an enabled location was found.
    std::string statusMessage;
    /// The request or its decoding failed.
    bool didFail = false;

    friend bool operator==(const InventoryLocationFetchResult&, const InventoryLocationFetchResult&) = default;
};

/// Three candidate addresses, each tried after any requestFailed of the one before.
EbayInventoryLocationsResponse fetchInventoryLocations(const StepRequest& request, const Dependencies& dependencies);
/// One summary per key (ignoring case), later duplicates filling empty fields.
std::vector<EbayInventoryLocationSummary> inventoryLocationSummaries(const EbayInventoryLocationsResponse& response);
/// Never fails: a failure becomes an empty list, a status text and `didFail`.
InventoryLocationFetchResult resolvedInventoryLocationFetchResult(const StepRequest& request,
                                                                  const Dependencies& dependencies);
/// A network failure, eBay's trouble or its limit is told as what happened.
std::string inventoryLocationStatusMessage(const OpenAIItemIdentifierError& error,
                                           EbayEnvironment environment = EbayEnvironment::production);

// ---------------------------------------------------------------------------
// Creating the US inventory location

struct CreateUSInventoryLocationRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials{};
    /// As typed: 5 digits or ZIP+4.
    std::string zipCode{};
    /// As typed.
    std::string locationName{};
};

/// "ff-us-" and the ZIP digits: an existing US location with the same ZIP is
/// reused, otherwise a warehouse location is created (409 and "already
/// exists" count as success). Input checks fail with requestFailed(-1) before
/// any token or request.
std::string createUSInventoryLocation(const CreateUSInventoryLocationRequest& request,
                                      const Dependencies& dependencies);
/// 5 digits, or ZIP+4 as "12345-6789", from the number characters of the
/// trimmed text; nothing for any other count.
std::optional<std::string> normalizedUSZipCode(std::string_view text);

} // namespace EbayAccountSnapshotCoordinator
} // namespace quendral
