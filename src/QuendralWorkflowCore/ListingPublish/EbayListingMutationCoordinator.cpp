#include "QuendralWorkflowCore/ListingPublish/EbayListingMutationCoordinator.h"

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayListingMutationCoordinator {

AuthorizationPolicy AuthorizationPolicy::draftPublishing()
{
    return {.missingStoredTokenMessage = "Authorize eBay OAuth for Live in Profile before uploading drafts.",
            .missingClientCredentialsMessage = "Missing eBay Client ID or Client Secret for Live.",
            .successLogMessage = "OAuth preflight: SUCCESS"};
}

AuthorizationPolicy AuthorizationPolicy::activeListingUpdate(EbayEnvironment environment)
{
    const std::string name(displayName(environment));
    return {.missingStoredTokenMessage = "Authorize eBay OAuth for " + name +
                                         " in Profile before editing live listings.",
            .missingClientCredentialsMessage = "Missing eBay Client ID or Client Secret for " + name + ".",
            .successLogMessage = "OAuth Readiness: PASS"};
}

EbayOAuthEnvironmentCredentials authorizedMutationCredentials(const Authorization& authorization,
                                                              const Dependencies& dependencies)
{
    const auto& credentials = authorization.credentials;
    if (!credentials.holdsSession())
        throw OpenAIItemIdentifierError::checkRefused(authorization.authorizationPolicy.missingStoredTokenMessage);
    if (credentials.clientID.empty() || credentials.clientSecret.empty())
        throw OpenAIItemIdentifierError::checkRefused(
            authorization.authorizationPolicy.missingClientCredentialsMessage);
    auto ready = dependencies.ensureAuthorizationReadyForRun(authorization.environment, credentials);
    const std::string line = text::trimmed(authorization.authorizationPolicy.successLogMessage);
    if (!line.empty() && authorization.requestLogger) authorization.requestLogger(line);
    return ready;
}

EbayDraftUploadResult publishDraft(const Authorization& authorization,
                                   const EbayListingPayloadResolver::DraftUploadPayload& payload,
                                   const Dependencies& dependencies)
{
    auto credentials = authorizedMutationCredentials(authorization, dependencies);
    authorization.cancellation.throwIfCancelled();
    return dependencies.publishDraft(
        {.environment = authorization.environment, .credentials = std::move(credentials), .payload = payload},
        authorization.requestLogger);
}

EbaySellerActiveListingUpdateResult updateActiveListing(const Authorization& authorization,
                                                        const ActiveListing& listing, const Dependencies& dependencies)
{
    auto credentials = authorizedMutationCredentials(authorization, dependencies);
    authorization.cancellation.throwIfCancelled();
    return dependencies.updateActiveListing({.environment = authorization.environment,
                                             .listingID = listing.listingID,
                                             .existingViewItemURL = listing.existingViewItemURL,
                                             .credentials = std::move(credentials),
                                             .payload = listing.payload},
                                            authorization.requestLogger);
}

} // namespace quendral::EbayListingMutationCoordinator
