// The listing mutation coordinator's bundle: the store's authorization step
// and transports, and the tokens its sends are checked against.

#include "QuendralMornex/PublishingStore/PublishingStore.h"

#include <utility>

#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingMutationCoordinator.h"

namespace quendral {

EbayListingMutationCoordinator::Dependencies PublishingStore::ebayListingMutationCoordinatorDependencies(
    const AsyncJobs::Context& context, std::optional<CancellationToken> stop, std::function<void()> createWillBeSent)
{
    // A request that creates or revises a listing, once written, waits for
    // eBay's answer, so that what eBay did is recorded: the Stop (and the
    // job's own token) is checked before each request, and only closing the
    // store cuts one off.
    return OpenAIItemIdentifier::ebayListingMutationDependencies(
        root_.ebayTransport(context.closing()),
        {.ensureAuthorizationReadyForRun =
             [&root = root_, &context](EbayEnvironment environment,
                                       const EbayOAuthEnvironmentCredentials& credentials) {
                 return root.ensureEbayAuthorizationReadyForRun(context, environment, credentials);
             },
         .beforeSend = stop.value_or(context.token()),
         .operation = context.token(),
         .createWillBeSent = std::move(createWillBeSent)});
}

} // namespace quendral
