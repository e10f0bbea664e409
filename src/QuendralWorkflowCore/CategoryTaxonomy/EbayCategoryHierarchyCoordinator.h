#pragma once
// Downloads a marketplace's default eBay category tree and flattens it into
// the sorted list of leaf categories the rest of the system picks from. Uses
// the seller's user token; every request goes through the request runner.

#include <functional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"

namespace quendral {

struct EbayTaxonomyCategoryTreeResponse;

namespace EbayCategoryHierarchyCoordinator {

struct Dependencies {
    /// The user token resolution (EbayTokenResolutionCoordinator::resolvedUserAccessToken).
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> resolveUserAccessToken;
    /// The request runner, so the calls get its retries, log lines and wording.
    EbayPerformRequest performRequest;
    EbayServiceAddresses addresses{};
};

struct Request {
    /// Trimmed before use ("EBAY_US").
    std::string marketplaceID{};
    EbayEnvironment environment = EbayEnvironment::production;
    /// Handed to the token resolution as received.
    EbayOAuthEnvironmentCredentials credentials{};
    EbayRequestLogger requestLogger{};
};

/// The marketplace's default category tree id, trimmed (empty when eBay sends
/// a blank one). Throws requestFailed(-1, "eBay marketplace ID is missing.")
/// before any token or request; token, runner and decoding errors pass through.
std::string fetchDefaultCategoryTreeID(const Request& request, const Dependencies& dependencies);

/// The default tree's leaf categories: ids and paths trimmed, unique by path,
/// sorted by path in the current locale ignoring case. The tree id and
/// version are the tree answer's. A tree id that cannot stand in a path
/// fails with requestFailed(-1) before the tree is requested.
EbayCategoryHierarchySnapshot fetchHierarchy(const Request& request, const Dependencies& dependencies);

/// The leaf categories of a decoded tree, below its root, in the order above.
std::vector<EbayCategoryOption> leafCategories(const EbayTaxonomyCategoryTreeResponse& tree);

/// Keeps the first option of each path (exact text), unless it has no id and
/// a later one has; then sorts by path in the current locale ignoring case.
std::vector<EbayCategoryOption> uniqueSortedByPath(std::vector<EbayCategoryOption> options);

} // namespace EbayCategoryHierarchyCoordinator
} // namespace quendral
