#pragma once
// Fetches what eBay says about the listing fields of one leaf category: its
// item aspects (Taxonomy) as required, recommended and optional item
// specifics, and its item condition policy (Sell Metadata) as the allowed
// conditions with their descriptors. Each request is sent once, with the
// seller's user token; keeping the results is the caller's business.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Http.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"

namespace quendral::EbayCategoryMetadataCoordinator {

/// The raw answer of one request.
struct RawResponse {
    std::vector<std::uint8_t> data{};
    /// Absent when no HTTP answer came.
    std::optional<int> statusCode{};
};

struct Dependencies {
    /// The user token resolution (EbayTokenResolutionCoordinator::resolvedUserAccessToken).
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> resolveUserAccessToken;
    /// Sends the request once and returns what came back (see sendOnce).
    std::function<RawResponse(const HttpRequest&)> dataForRequest;
    EbayServiceAddresses addresses{};
};

/// A dataForRequest that sends once with `client` (the shared client when
/// empty) and hands back any HTTP answer with its status.
std::function<RawResponse(const HttpRequest&)> sendOnce(std::shared_ptr<HttpClient> client = {});

struct Request {
    std::string categoryID{};
    /// Only the aspects fetch uses it.
    std::string categoryTreeID{};
    std::string marketplaceID{};
    EbayEnvironment environment = EbayEnvironment::production;
    /// Handed to the token resolution as received.
    EbayOAuthEnvironmentCredentials credentials{};
    /// Failure messages then carry the status, ids, answer keys and a redacted body snippet.
    bool includeDebugDiagnostics = false;
};

/// The category's item specifics. Checks the category, tree and marketplace
/// ids in that order (requestFailed(-1, "eBay category ID is missing.", ...)),
/// and refuses ids that cannot stand in a path, before any token or request.
EbayCategoryFieldRequirements fetchFieldRequirements(const Request& request, const Dependencies& dependencies);

/// The category's condition policy. Checks the marketplace id, then the
/// category id. When eBay names no policy for the asked category the result
/// holds that category with no conditions: another category's policy is never used.
EbayCategoryConditionRequirements fetchConditionRequirements(const Request& request, const Dependencies& dependencies);

/// Trimmed, blanks dropped, the first of texts equal when lower-cased kept, order unchanged.
std::vector<std::string> deduplicatedStringsPreservingOrder(const std::vector<std::string>& values);
/// The same, then a stable sort in the current locale ignoring case.
std::vector<std::string> deduplicatedSortedStringsIgnoringCase(const std::vector<std::string>& values);

} // namespace quendral::EbayCategoryMetadataCoordinator
