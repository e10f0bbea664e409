#pragma once
// The one place that fills the eBay coordinators' Dependencies with real
// transports, and five eBay operations run end to end with them. Despite its
// name it serves eBay only.
//
// Every closure handed out is one of five kinds:
// - user token: the stored access token, or one refreshed for this call;
// - application token: a client-credentials token fetched for this call;
// - request performer: the shared eBay request runner (retries, request log
//   lines, redaction, eBay's error wording);
// - raw sender: one request, any answer back, no retry and no log line;
// - status reader: one request, the body and HTTP status back.
// No closure holds credentials or caches a token: environment, keys, tokens
// and marketplace arrive as arguments at every call (the market snapshot's
// marketplace is the one exception), and every closure carries the calling
// operation's cancellation token. Refreshed tokens are not written back here.
//
//   const OpenAIItemIdentifier::Transport transport{.addresses = addresses, .cancellation = operation};
//   const auto tree = EbayCategoryHierarchyCoordinator::fetchHierarchy(
//       request, OpenAIItemIdentifier::ebayCategoryHierarchyDependencies(transport));

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/CategorySelection/EbayInventoryMappingCoordinator.h"
#include "QuendralWorkflowCore/CategorySelection/EbayTaxonomyCategorySuggestionCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryMetadataCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLegacyReturnPolicyMetadataCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountSnapshotCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayShippingServiceCatalogCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialTestingCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTokenResolutionCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayImageUploadCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingTransportCoordinator.h"
#include "QuendralWorkflowCore/MarketComparables/EbayBrowseTransportCoordinator.h"
#include "QuendralWorkflowCore/MarketComparables/EbayMarketSnapshotCoordinator.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingRuntimeCoordinator.h"

namespace quendral::EbayListingMutationCoordinator {
struct Dependencies;
} // namespace quendral::EbayListingMutationCoordinator

namespace quendral::OpenAIItemIdentifier {

/// What every closure is built over. The application passes its build
/// settings' addresses; tests point them at the loopback fakes.
struct Transport {
    EbayServiceAddresses addresses{};
    /// eBay's GraphQL origin (Inventory Mapping); empty: the environment's build setting.
    std::function<Url(EbayEnvironment)> graphQLBaseURL{};
    /// The calling operation's token: handed to every send, token request and wait.
    CancellationToken cancellation{};
    /// Empty: the process's shared client.
    std::shared_ptr<HttpClient> httpClient{};
    /// The request runner's and the inventory mapping's waits between
    /// attempts; empty: a real wait that ends when `cancellation` fires.
    SleepFunction sleep{};
    /// The clock of sync times, Retry-After dates and cache stamps; every
    /// caller passes one (the store its own, tests theirs).
    std::function<Date()> now{};
};

using TokenResolver = std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)>;
using RawSender = std::function<HttpResponse(const HttpRequest&)>;
using StatusReader = std::function<EbayCategoryMetadataCoordinator::RawResponse(const HttpRequest&)>;

/// The seller's credentials as the token closures take them, from any of the
/// coordinators' eBay access values (app ID, client secret, tokens, scopes).
template <class EbayAccess>
EbayOAuthEnvironmentCredentials credentialsOf(const EbayAccess& access)
{
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = access.appID;
    credentials.clientSecret = access.clientSecret;
    credentials.accessToken = access.accessToken;
    credentials.refreshToken = access.refreshToken;
    credentials.scopes = access.scopes;
    return credentials;
}

// ---------------------------------------------------------------------------
// The five kinds of closure

/// EbayTokenResolutionCoordinator::resolvedUserAccessToken over ebayTokenResolutionDependencies.
TokenResolver userTokenResolver(const Transport& transport);
/// EbayTokenResolutionCoordinator::resolvedApplicationAccessToken over ebayTokenResolutionDependencies.
TokenResolver applicationTokenResolver(const Transport& transport);
/// The shared eBay request runner.
EbayPerformRequest requestPerformer(const Transport& transport);
/// One send; an HTTP error status is an answer, not an error.
RawSender rawSender(const Transport& transport);
/// One send; the body with the HTTP status. Only transport failures throw.
StatusReader statusReader(const Transport& transport);

// ---------------------------------------------------------------------------
// Dependency builders, one per eBay coordinator

EbayTokenResolutionCoordinator::Dependencies ebayTokenResolutionDependencies(const Transport& transport);
EbayBrowseTransportCoordinator::Dependencies ebayBrowseTransportDependencies(const Transport& transport);
/// The three Browse closures search on `marketplaceID`, the one value a builder captures.
EbayMarketSnapshotCoordinator::Dependencies ebayMarketSnapshotDependencies(const std::string& marketplaceID,
                                                                           const Transport& transport);
/// Its application token comes from the OAuth client directly (which trims
/// the keys itself), not through the token resolution.
EbayShippingServiceCatalogCoordinator::Dependencies ebayShippingServiceCatalogDependencies(const Transport& transport);
EbayCategoryMetadataCoordinator::Dependencies ebayCategoryMetadataDependencies(const Transport& transport);
EbayLegacyReturnPolicyMetadataCoordinator::Dependencies ebayLegacyReturnPolicyMetadataDependencies(
    const Transport& transport);
EbayTradingRuntimeCoordinator::Dependencies ebayTradingRuntimeDependencies(const Transport& transport);
EbayListingTransportCoordinator::Dependencies ebayListingTransportDependencies(const Transport& transport);

/// What the listing mutation's publish and revision take beside the transport.
struct ListingMutationSends {
    /// The caller's authorization step, handed on as it is.
    std::function<EbayOAuthEnvironmentCredentials(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)>
        ensureAuthorizationReadyForRun{};
    /// The caller's Stop: checked before every request the listing transport
    /// writes (the photos, the create, the revision) and never while one is
    /// under way, so that a request once written is answered and what eBay
    /// did is known.
    CancellationToken beforeSend{};
    /// The operation's own token, checked there as well.
    CancellationToken operation{};
    /// Runs just before AddFixedPriceItem is handed to the request runner.
    std::function<void()> createWillBeSent{};
};
/// The publish and the revision over the listing transport. The transport
/// gets only the credentials' keys, both tokens and the scopes: the RuName,
/// the expiry times and the leftovers of a sign-in in progress stay behind.
EbayListingMutationCoordinator::Dependencies ebayListingMutationDependencies(const Transport& transport,
                                                                             ListingMutationSends sends);
EbayIdentityTransportCoordinator::Dependencies ebayIdentityTransportDependencies(const Transport& transport);
EbayCategoryHierarchyCoordinator::Dependencies ebayCategoryHierarchyDependencies(const Transport& transport);
/// The Browse probe searches "EBAY_US" whatever the seller's marketplace.
EbayCredentialTestingCoordinator::Dependencies ebayCredentialTestingDependencies(const Transport& transport);
/// The seller-profile opt-in is read through the Trading runtime with the same runner.
EbayAccountSnapshotCoordinator::Dependencies ebayAccountSnapshotDependencies(const Transport& transport);
EbayTaxonomyCategorySuggestionCoordinator::Dependencies ebayTaxonomyCategorySuggestionDependencies(
    const Transport& transport);
EbayImageUploadCoordinator::Dependencies ebayImageUploadDependencies(const Transport& transport);
EbayInventoryMappingCoordinator::Dependencies ebayInventoryMappingDependencies(const Transport& transport);

// ---------------------------------------------------------------------------
// Operations run end to end. Each throws what its coordinator or token
// resolution throws.

/// The credential test; its result says whether it passed or was inconclusive.
EbayCredentialTestResult testEbayCredentials(EbayEnvironment environment,
                                             const EbayOAuthEnvironmentCredentials& credentials,
                                             const Transport& transport);

EbayAccountDataSnapshot fetchEbayAccountDataSnapshot(const EbayAccountSnapshotCoordinator::FetchRequest& request,
                                                     const Transport& transport);

std::vector<EbayTaxonomyCategoryRecommendation> fetchEbayTaxonomyCategorySuggestions(
    const EbayTaxonomyCategorySuggestionCoordinator::SuggestionRequest& request, const Transport& transport);

struct InventoryMappingImageUpload {
    std::vector<std::filesystem::path> imageFiles{};
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials{};
    EbayRequestLogger requestLogger{};
};

/// The hosted addresses of the photos, in order. The user token is resolved
/// first; its failure stops the call before any photo is read or sent.
std::vector<std::string> uploadEbayInventoryMappingImages(const InventoryMappingImageUpload& upload,
                                                          const Transport& transport);

/// The request's own cancellation token and GraphQL origin when it names
/// them; otherwise the transport's.
std::optional<EbayInventoryMappingRecommendation> fetchEbayInventoryMappingRecommendation(
    const EbayInventoryMappingCoordinator::FetchRequest& request, const Transport& transport);

} // namespace quendral::OpenAIItemIdentifier
