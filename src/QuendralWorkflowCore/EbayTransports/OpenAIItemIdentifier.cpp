#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"

#include <utility>

#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthTransportCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingMutationCoordinator.h"

namespace quendral::OpenAIItemIdentifier {
namespace {

std::shared_ptr<HttpClient> transportHttpClient(const Transport& transport)
{
    return transport.httpClient ? transport.httpClient : defaultHttpClient();
}

EbayOAuthTransportCoordinator::Dependencies transportOAuthDependencies(const Transport& transport)
{
    return {.httpClient = transportHttpClient(transport),
            .cancellation = transport.cancellation,
            .addresses = transport.addresses};
}

/// What the Trading transport reads of the credentials of a listing
/// mutation: the keys, both tokens and the scopes.
EbayOAuthEnvironmentCredentials listingMutationTransportCredentials(const EbayOAuthEnvironmentCredentials& credentials)
{
    EbayOAuthEnvironmentCredentials sent;
    sent.clientID = credentials.clientID;
    sent.clientSecret = credentials.clientSecret;
    sent.accessToken = credentials.accessToken;
    sent.refreshToken = credentials.refreshToken;
    sent.scopes = credentials.scopes;
    return sent;
}

/// The Browse probe of the credential test always searches the US site, so
/// that the test proves the keys rather than the seller's marketplace.
constexpr const char* transportCredentialProbeMarketplaceID = "EBAY_US";

} // namespace

TokenResolver userTokenResolver(const Transport& transport)
{
    return [tokens = ebayTokenResolutionDependencies(transport)](EbayEnvironment environment,
                                                                 const EbayOAuthEnvironmentCredentials& credentials) {
        return EbayTokenResolutionCoordinator::resolvedUserAccessToken(environment, credentials, tokens);
    };
}

TokenResolver applicationTokenResolver(const Transport& transport)
{
    return [tokens = ebayTokenResolutionDependencies(transport)](EbayEnvironment environment,
                                                                 const EbayOAuthEnvironmentCredentials& credentials) {
        return EbayTokenResolutionCoordinator::resolvedApplicationAccessToken(environment, credentials, tokens);
    };
}

EbayPerformRequest requestPerformer(const Transport& transport)
{
    auto runner = EbayRequestRuntimeCoordinator::Dependencies::live(transport.now, transport.cancellation);
    runner.httpClient = transportHttpClient(transport);
    if (transport.sleep) runner.sleep = transport.sleep;
    return EbayRequestRuntimeCoordinator::makePerformRequest(std::move(runner));
}

RawSender rawSender(const Transport& transport)
{
    return
        [client = transportHttpClient(transport), cancellation = transport.cancellation](const HttpRequest& request) {
            cancellation.throwIfCancelled();
            return client->send(request, &cancellation);
        };
}

StatusReader statusReader(const Transport& transport)
{
    return [send = rawSender(transport)](const HttpRequest& request) {
        HttpResponse response = send(request);
        return EbayCategoryMetadataCoordinator::RawResponse{std::move(response.body), response.statusCode};
    };
}

EbayTokenResolutionCoordinator::Dependencies ebayTokenResolutionDependencies(const Transport& transport)
{
    const auto oauth = transportOAuthDependencies(transport);
    return {.fetchApplicationAccessToken =
                [oauth](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials) {
                    return EbayOAuthTransportCoordinator::fetchApplicationAccessToken(environment, credentials, oauth);
                },
            .refreshUserAccessToken =
                [oauth](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials) {
                    return EbayOAuthTransportCoordinator::refreshUserAccessToken(environment, credentials, oauth);
                }};
}

EbayBrowseTransportCoordinator::Dependencies ebayBrowseTransportDependencies(const Transport& transport)
{
    return {.sendRequest = rawSender(transport), .addresses = transport.addresses};
}

EbayMarketSnapshotCoordinator::Dependencies ebayMarketSnapshotDependencies(const std::string& marketplaceID,
                                                                           const Transport& transport)
{
    return EbayMarketSnapshotCoordinator::makeDependencies(marketplaceID, ebayBrowseTransportDependencies(transport),
                                                           ebayTokenResolutionDependencies(transport));
}

EbayShippingServiceCatalogCoordinator::Dependencies ebayShippingServiceCatalogDependencies(const Transport& transport)
{
    EbayShippingServiceCatalogCoordinator::Dependencies dependencies;
    dependencies.resolveApplicationAccessToken =
        [oauth = transportOAuthDependencies(transport)](EbayEnvironment environment,
                                                        const EbayOAuthEnvironmentCredentials& credentials) {
            return EbayOAuthTransportCoordinator::fetchApplicationAccessToken(environment, credentials, oauth);
        };
    dependencies.resolveUserAccessToken = userTokenResolver(transport);
    dependencies.performRequest = requestPerformer(transport);
    dependencies.now = transport.now;
    dependencies.addresses = transport.addresses;
    return dependencies;
}

EbayCategoryMetadataCoordinator::Dependencies ebayCategoryMetadataDependencies(const Transport& transport)
{
    return {.resolveUserAccessToken = userTokenResolver(transport),
            .dataForRequest = statusReader(transport),
            .addresses = transport.addresses};
}

EbayLegacyReturnPolicyMetadataCoordinator::Dependencies ebayLegacyReturnPolicyMetadataDependencies(
    const Transport& transport)
{
    return {.resolveApplicationAccessToken = applicationTokenResolver(transport),
            .dataForRequest = statusReader(transport),
            .addresses = transport.addresses,
            .now = transport.now};
}

EbayTradingRuntimeCoordinator::Dependencies ebayTradingRuntimeDependencies(const Transport& transport)
{
    return {.performRequest = requestPerformer(transport), .addresses = transport.addresses};
}

EbayListingTransportCoordinator::Dependencies ebayListingTransportDependencies(const Transport& transport)
{
    EbayListingTransportCoordinator::Dependencies dependencies;
    dependencies.resolveUserAccessToken = userTokenResolver(transport);
    dependencies.performRequest = requestPerformer(transport);
    dependencies.addresses = transport.addresses;
    return dependencies;
}

EbayListingMutationCoordinator::Dependencies ebayListingMutationDependencies(const Transport& transport,
                                                                             ListingMutationSends sends)
{
    namespace Mutation = EbayListingMutationCoordinator;
    EbayListingTransportCoordinator::Dependencies listing = ebayListingTransportDependencies(transport);
    listing.performRequest = [perform = std::move(listing.performRequest), beforeSend = sends.beforeSend,
                              operation = sends.operation](const HttpRequest& request, const std::string& errorPrefix,
                                                           const EbayRequestLogger& requestLogger) {
        beforeSend.throwIfCancelled();
        operation.throwIfCancelled();
        return perform(request, errorPrefix, requestLogger);
    };
    Mutation::Dependencies dependencies;
    dependencies.ensureAuthorizationReadyForRun = std::move(sends.ensureAuthorizationReadyForRun);
    dependencies.publishDraft =
        [listing, beforeSend = sends.beforeSend, createWillBeSent = std::move(sends.createWillBeSent)](
            const Mutation::DraftPublishRequest& request, const EbayRequestLogger& requestLogger) {
            return EbayListingTransportCoordinator::publishDraftListing(
                {.environment = request.environment,
                 .credentials = listingMutationTransportCredentials(request.credentials),
                 .payload = request.payload,
                 .requestLogger = requestLogger,
                 .cancellation = beforeSend,
                 .createWillBeSent = createWillBeSent},
                listing);
        };
    dependencies.updateActiveListing =
        [listing, beforeSend = sends.beforeSend](const Mutation::ActiveListingUpdateRequest& request,
                                                 const EbayRequestLogger& requestLogger) {
            return EbayListingTransportCoordinator::updateActiveListing(
                {.environment = request.environment,
                 .credentials = listingMutationTransportCredentials(request.credentials),
                 .listingID = request.listingID,
                 .existingViewItemURL = request.existingViewItemURL,
                 .payload = request.payload,
                 .requestLogger = requestLogger,
                 .cancellation = beforeSend},
                listing);
        };
    return dependencies;
}

EbayIdentityTransportCoordinator::Dependencies ebayIdentityTransportDependencies(const Transport& transport)
{
    return {.performRequest = requestPerformer(transport), .addresses = transport.addresses};
}

EbayCategoryHierarchyCoordinator::Dependencies ebayCategoryHierarchyDependencies(const Transport& transport)
{
    return {.resolveUserAccessToken = userTokenResolver(transport),
            .performRequest = requestPerformer(transport),
            .addresses = transport.addresses};
}

EbayCredentialTestingCoordinator::Dependencies ebayCredentialTestingDependencies(const Transport& transport)
{
    return {.resolveApplicationAccessToken = applicationTokenResolver(transport),
            .resolveUserAccessToken = userTokenResolver(transport),
            .probeBrowseCredentials =
                [browse = ebayBrowseTransportDependencies(transport)](EbayEnvironment environment,
                                                                      const std::string& accessToken) {
                    EbayBrowseTransportCoordinator::probeBrowseCredentials(
                        {.environment = environment,
                         .accessToken = accessToken,
                         .marketplaceID = transportCredentialProbeMarketplaceID},
                        browse);
                },
            .fetchIdentityUser =
                [identity = ebayIdentityTransportDependencies(transport)](EbayEnvironment environment,
                                                                          const std::string& accessToken) {
                    return EbayIdentityTransportCoordinator::fetchIdentityUser(
                        {.environment = environment, .accessToken = accessToken, .requestLogger = {}}, identity);
                },
            .cancellation = transport.cancellation};
}

EbayAccountSnapshotCoordinator::Dependencies ebayAccountSnapshotDependencies(const Transport& transport)
{
    EbayAccountSnapshotCoordinator::Dependencies dependencies;
    dependencies.resolveUserAccessToken = userTokenResolver(transport);
    dependencies.performRequest = requestPerformer(transport);
    dependencies.sendRequest = rawSender(transport);
    dependencies.now = transport.now;
    dependencies.addresses = transport.addresses;
    dependencies.fetchSellerProfileOptIn =
        [trading = dependencies](EbayEnvironment environment, const std::string& accessToken,
                                 const std::string& marketplaceID, const EbayRequestLogger& requestLogger) {
            return EbayAccountSnapshotCoordinator::fetchSellerProfileOptIn({.environment = environment,
                                                                            .accessToken = accessToken,
                                                                            .marketplaceID = marketplaceID,
                                                                            .requestLogger = requestLogger},
                                                                           trading);
        };
    return dependencies;
}

EbayTaxonomyCategorySuggestionCoordinator::Dependencies ebayTaxonomyCategorySuggestionDependencies(
    const Transport& transport)
{
    return {.resolveApplicationAccessToken =
                [resolve = applicationTokenResolver(transport)](EbayEnvironment environment, const std::string& appID,
                                                                const std::string& clientSecret) {
                    EbayOAuthEnvironmentCredentials keys;
                    keys.clientID = appID;
                    keys.clientSecret = clientSecret;
                    return resolve(environment, keys);
                },
            .performRequest = requestPerformer(transport),
            .addresses = transport.addresses};
}

EbayImageUploadCoordinator::Dependencies ebayImageUploadDependencies(const Transport& transport)
{
    return {.performRequest = requestPerformer(transport), .addresses = transport.addresses};
}

EbayInventoryMappingCoordinator::Dependencies ebayInventoryMappingDependencies(const Transport& transport)
{
    return {
        .resolveUserAccessToken =
            [resolve = userTokenResolver(transport)](const EbayInventoryMappingCoordinator::UserTokenRequest& user) {
                return resolve(user.environment, credentialsOf(user));
            },
        .performRequest = requestPerformer(transport),
        .sleep = transport.sleep};
}

EbayCredentialTestResult testEbayCredentials(EbayEnvironment environment,
                                             const EbayOAuthEnvironmentCredentials& credentials,
                                             const Transport& transport)
{
    return EbayCredentialTestingCoordinator::testCredentials(environment, credentials,
                                                             ebayCredentialTestingDependencies(transport));
}

EbayAccountDataSnapshot fetchEbayAccountDataSnapshot(const EbayAccountSnapshotCoordinator::FetchRequest& request,
                                                     const Transport& transport)
{
    return EbayAccountSnapshotCoordinator::fetchAccountDataSnapshot(request,
                                                                    ebayAccountSnapshotDependencies(transport));
}

std::vector<EbayTaxonomyCategoryRecommendation> fetchEbayTaxonomyCategorySuggestions(
    const EbayTaxonomyCategorySuggestionCoordinator::SuggestionRequest& request, const Transport& transport)
{
    return EbayTaxonomyCategorySuggestionCoordinator::fetchSuggestions(
        request, ebayTaxonomyCategorySuggestionDependencies(transport));
}

std::vector<std::string> uploadEbayInventoryMappingImages(const InventoryMappingImageUpload& upload,
                                                          const Transport& transport)
{
    const std::string accessToken = userTokenResolver(transport)(upload.environment, upload.credentials);
    return EbayImageUploadCoordinator::uploadImageURLs(
        upload.imageFiles,
        {.environment = upload.environment, .accessToken = accessToken, .requestLogger = upload.requestLogger},
        ebayImageUploadDependencies(transport));
}

std::optional<EbayInventoryMappingRecommendation> fetchEbayInventoryMappingRecommendation(
    const EbayInventoryMappingCoordinator::FetchRequest& request, const Transport& transport)
{
    EbayInventoryMappingCoordinator::FetchRequest filled = request;
    if (!filled.cancellation) filled.cancellation = transport.cancellation;
    if (filled.graphQLBaseURL.isEmpty() && transport.graphQLBaseURL) {
        filled.graphQLBaseURL = transport.graphQLBaseURL(request.environment);
    }
    return EbayInventoryMappingCoordinator::fetchRecommendation(filled, ebayInventoryMappingDependencies(transport));
}

} // namespace quendral::OpenAIItemIdentifier
