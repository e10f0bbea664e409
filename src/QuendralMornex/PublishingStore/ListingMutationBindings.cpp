// The listing mutation coordinator's bundle: the store's authorization step,
// and the Trading publish and revision over the store's transports.

#include "QuendralMornex/PublishingStore/PublishingStore.h"

#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingMutationCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingTransportCoordinator.h"

namespace quendral {

namespace {

/// What the Trading transport reads of the credentials: the keys, both
/// tokens and the scopes. The RuName, the expiry times and the leftovers of
/// a sign-in in progress stay behind.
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

} // namespace

EbayListingMutationCoordinator::Dependencies PublishingStore::ebayListingMutationCoordinatorDependencies(
    const AsyncJobs::Context& context, std::optional<CancellationToken> stop, std::function<void()> createWillBeSent)
{
    using Coordinator = EbayListingMutationCoordinator::Dependencies;
    const CancellationToken beforeSend = stop.value_or(context.token());
    // A request that creates or revises a listing, once written, waits for
    // eBay's answer, so that what eBay did is recorded: the Stop (and the
    // job's own token) is checked before each request, and only closing the
    // store cuts one off.
    const OpenAIItemIdentifier::Transport transport = root_.ebayTransport(context.closing());
    EbayListingTransportCoordinator::Dependencies listingTransport =
        OpenAIItemIdentifier::ebayListingTransportDependencies(transport);
    listingTransport.performRequest =
        [perform = std::move(listingTransport.performRequest), beforeSend, job = context.token()](
            const HttpRequest& request, const std::string& errorPrefix, const EbayRequestLogger& requestLogger) {
            beforeSend.throwIfCancelled();
            job.throwIfCancelled();
            return perform(request, errorPrefix, requestLogger);
        };
    Coordinator dependencies;
    dependencies.ensureAuthorizationReadyForRun =
        [&root = root_, &context](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials) {
            return root.ensureEbayAuthorizationReadyForRun(context, environment, credentials);
        };
    dependencies.publishDraft = [listingTransport, beforeSend, createWillBeSent = std::move(createWillBeSent)](
                                    const EbayListingMutationCoordinator::DraftPublishRequest& request,
                                    const EbayRequestLogger& requestLogger) {
        return EbayListingTransportCoordinator::publishDraftListing(
            {.environment = request.environment,
             .credentials = listingMutationTransportCredentials(request.credentials),
             .payload = request.payload,
             .requestLogger = requestLogger,
             .cancellation = beforeSend,
             .createWillBeSent = createWillBeSent},
            listingTransport);
    };
    dependencies.updateActiveListing =
        [listingTransport, beforeSend](const EbayListingMutationCoordinator::ActiveListingUpdateRequest& request,
                                       const EbayRequestLogger& requestLogger) {
            return EbayListingTransportCoordinator::updateActiveListing(
                {.environment = request.environment,
                 .credentials = listingMutationTransportCredentials(request.credentials),
                 .listingID = request.listingID,
                 .existingViewItemURL = request.existingViewItemURL,
                 .payload = request.payload,
                 .requestLogger = requestLogger,
                 .cancellation = beforeSend},
                listingTransport);
        };
    return dependencies;
}

} // namespace quendral
