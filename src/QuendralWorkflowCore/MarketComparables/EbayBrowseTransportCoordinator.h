#pragma once
// The client of eBay's Browse item-summary search and of the Catalog product
// search and product lookup, with four small lookups on top: the first catalog
// EPID for a text, the first EPID among Browse results, the catalog field
// values of one EPID, and a credential probe. Each request is sent once (no
// retry, no request log line); the caller resolves the bearer token.
//
//   const auto transport = EbayBrowseTransportCoordinator::Dependencies::live(runCancellation);
//   const EbayBrowseTransportCoordinator::RequestContext context{.accessToken = applicationToken};
//   const auto answer = EbayBrowseTransportCoordinator::fetchBrowseSearchResponse(
//       {.query = "lego 75192", .additionalFilters = {"conditionIds:{1000}"}}, context, transport);

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Http.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"
#include "QuendralWorkflowCore/MarketComparables/EbayBrowseTransportModels.h"

namespace quendral::EbayBrowseTransportCoordinator {

inline constexpr std::string_view browseSearchPath = "/buy/browse/v1/item_summary/search";
inline constexpr std::string_view productSummarySearchPath = "/commerce/catalog/v1_beta/product_summary/search";
/// Followed by the percent-encoded EPID.
inline constexpr std::string_view catalogProductPath = "/commerce/catalog/v1_beta/product/";

struct Dependencies {
    /// Sends one finished request and returns the answer, whatever its
    /// status. Throws when no answer came; CancellationError (or an HttpError
    /// of kind cancelled) when the run was stopped.
    std::function<HttpResponse(const HttpRequest&)> sendRequest{};
    EbayServiceAddresses addresses{};

    /// The process's shared HTTP client, with `cancellation` handed to every
    /// send so that stopping a run ends a search at once.
    static Dependencies live(CancellationToken cancellation = {});
};

/// Who asks, and on which eBay site; the same for every call.
struct RequestContext {
    EbayEnvironment environment = EbayEnvironment::production;
    /// Sent unchanged as the bearer token.
    std::string accessToken{};
    /// Resolved with EbayMarketplace::resolve: an unknown id is the United States marketplace.
    std::string marketplaceID = "EBAY_US";
};

struct BrowseSearchRequest {
    std::string query{};
    /// Browse filter expressions ("conditionIds:{1000}", "epid:{123}"); sent after
    /// the fixed-price and country filters, repeats ignoring case dropped.
    std::vector<std::string> additionalFilters{};
    std::vector<std::string> categoryIDs{};
};

/// A Browse search run for an EPID: the first EPID its listings carry (empty
/// when none does) and every listing it returned.
struct BrowseEPIDResolution {
    std::string resolvedEPID{};
    std::vector<EbayBrowseItemSummary> itemSummaries{};

    friend bool operator==(const BrowseEPIDResolution&, const BrowseEPIDResolution&) = default;
};

/// Fixed-price listings located in and delivering to the marketplace's
/// country, up to 200. Throws requestFailed(-1) when query, filters and
/// category ids are all blank (nothing is sent), requestFailed with the
/// status for a failed answer ("eBay browse request failed: " and eBay's first
/// error message), requestFailed(-1) when the send fails, CancellationError
/// when stopped, and JsonReadError for an answer that does not decode.
EbayBrowseSearchResponse fetchBrowseSearchResponse(const BrowseSearchRequest& request, const RequestContext& context,
                                                   const Dependencies& dependencies);

/// Succeeds exactly when a Browse search for "test" does, proving that the
/// token may search in that environment.
void probeBrowseCredentials(const RequestContext& context, const Dependencies& dependencies);

/// Up to 30 catalog products for the trimmed query. Throws requestFailed(-1)
/// for a blank query, requestFailed for a failed answer ("eBay product summary
/// request failed: …") and for an answer that is not a JSON object ("eBay
/// product summary response decode failed."), JsonReadError for one that is
/// not JSON, CancellationError when stopped.
EbayCatalogProductSearchResponse fetchProductSummarySearchResponse(std::string_view query,
                                                                   const RequestContext& context,
                                                                   const Dependencies& dependencies);

/// The catalog product's item specifics, source "catalog_product_epid". Throws
/// requestFailed(-1, "eBay EPID is missing.") for a blank EPID, otherwise as
/// fetchProductSummarySearchResponse with "eBay catalog product" wording.
EbayCatalogFieldResolution fetchCatalogFieldValuesForEPID(std::string_view epid, const RequestContext& context,
                                                          const Dependencies& dependencies);

/// The first product of a catalog search that carries an EPID, source
/// "catalog_search_query". Nothing for a blank query, no such product or a
/// failed search; only a cancellation is thrown.
std::optional<EbayCatalogFieldResolution> resolveFirstCatalogEPID(std::string_view query, const RequestContext& context,
                                                                  const Dependencies& dependencies);

/// A Browse search with the fixed filters only. Nothing for a blank query or
/// a failed search; every successful search gives a result, even one without
/// an EPID. Only a cancellation is thrown.
std::optional<BrowseEPIDResolution> resolveFirstBrowseEPID(std::string_view query, const RequestContext& context,
                                                           const Dependencies& dependencies);

/// The message of a failed answer: eBay's first error message, else the body
/// as text ("Unknown error" when it is not UTF-8), cut and redacted for
/// quoting, the secrets of the request it answered taken out.
std::string errorMessage(const std::vector<std::uint8_t>& body,
                         const EbayRequestRuntimeCoordinator::EbayRequestSecrets& secrets = {});

} // namespace quendral::EbayBrowseTransportCoordinator
