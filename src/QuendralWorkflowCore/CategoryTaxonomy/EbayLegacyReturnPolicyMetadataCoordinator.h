#pragma once
// Fetches the return-policy rules eBay's Sell Metadata interface publishes
// for one category of one marketplace and turns them into the option lists
// the legacy return-policy editor of a live listing offers. Sent once, with
// an application token.

#include <functional>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyReturnPolicyMetadataDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryMetadataCoordinator.h"

namespace quendral::EbayLegacyReturnPolicyMetadataCoordinator {

using RawResponse = EbayCategoryMetadataCoordinator::RawResponse;

struct Dependencies {
    /// The application token resolution (EbayTokenResolutionCoordinator::resolvedApplicationAccessToken).
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> resolveApplicationAccessToken;
    /// Sends the request once (EbayCategoryMetadataCoordinator::sendOnce).
    std::function<RawResponse(const HttpRequest&)> dataForRequest;
    EbayServiceAddresses addresses{};
    /// The sync time of the result; empty: the system clock.
    std::function<Date()> now{};
};

struct Request {
    std::string marketplaceID{};
    std::string categoryID{};
    EbayEnvironment environment = EbayEnvironment::production;
    /// Only the client id and secret are used, untrimmed.
    EbayOAuthEnvironmentCredentials credentials{};
    /// A failed answer's message then quotes its (redacted) body.
    bool includeDebugDiagnostics = false;
};

/// The rules of the asked category. Throws requestFailed(-1) for a blank
/// marketplace id (checked first) or category id, or one that cannot stand in
/// a path, before any token; for "No HTTP response for eBay return policy
/// metadata request."; with the status for a failed answer; and with
/// "No eBay return policy metadata was returned for category <id>." when
/// the answer has no policy for that category. Token, transport and decoding
/// errors pass through.
EbayLegacyReturnPolicyCategoryPolicy fetchCategoryPolicy(const Request& request, const Dependencies& dependencies);

} // namespace quendral::EbayLegacyReturnPolicyMetadataCoordinator
