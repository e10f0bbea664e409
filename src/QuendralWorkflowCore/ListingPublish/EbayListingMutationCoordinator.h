#pragma once
// Every change the application makes to eBay listings passes through here:
// publishing a saved draft as a new listing, and revising a live listing. The
// coordinator builds no request. It checks that the seller's stored eBay
// authorization is usable, lets the authorization service make it ready,
// stops when the task was cancelled, and hands the ready credentials with the
// payload to the injected operation, whose result it returns unchanged.

#include <functional>
#include <optional>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"

namespace quendral::EbayListingMutationCoordinator {

/// The caller's texts for one use (publishing, or editing a live listing).
struct AuthorizationPolicy {
    /// When the credentials hold no user authorization at all.
    std::string missingStoredTokenMessage;
    /// When the client ID or secret is missing.
    std::string missingClientCredentialsMessage;
    /// Written once the authorization is ready; blank writes nothing.
    std::string successLogMessage;

    /// The publishing texts ("... for Live in Profile before uploading drafts.").
    static AuthorizationPolicy draftPublishing();
    /// The live listing texts, naming the environment.
    static AuthorizationPolicy activeListingUpdate(EbayEnvironment environment);
};

struct DraftPublishRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    /// As the readiness check returned them, not as passed in.
    EbayOAuthEnvironmentCredentials credentials;
    EbayListingPayloadResolver::DraftUploadPayload payload;
};

struct ActiveListingUpdateRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    /// Handed on untrimmed.
    std::string listingID;
    std::optional<Url> existingViewItemURL;
    EbayOAuthEnvironmentCredentials credentials;
    EbayListingPayloadResolver::ActiveListingUpdatePayload payload;
};

struct Dependencies {
    /// Returns the credentials to use, with a valid user access token, or throws.
    std::function<EbayOAuthEnvironmentCredentials(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)>
        ensureAuthorizationReadyForRun;
    std::function<EbayDraftUploadResult(const DraftPublishRequest&, const EbayRequestLogger&)> publishDraft;
    std::function<EbaySellerActiveListingUpdateResult(const ActiveListingUpdateRequest&, const EbayRequestLogger&)>
        updateActiveListing;
};

struct Authorization {
    EbayEnvironment environment = EbayEnvironment::production;
    /// The stored credentials of that environment.
    EbayOAuthEnvironmentCredentials credentials;
    AuthorizationPolicy authorizationPolicy;
    EbayRequestLogger requestLogger;
    /// Checked after the authorization step; nothing is sent once it is cancelled.
    CancellationToken cancellation;
};

/// The authorization step both entry points run first: refuses credentials
/// with no user authorization, then credentials without client ID or secret
/// (requestFailed(-1, the policy's text)), then returns the ready credentials.
EbayOAuthEnvironmentCredentials authorizedMutationCredentials(const Authorization& authorization,
                                                              const Dependencies& dependencies);

EbayDraftUploadResult publishDraft(const Authorization& authorization,
                                   const EbayListingPayloadResolver::DraftUploadPayload& payload,
                                   const Dependencies& dependencies);

struct ActiveListing {
    std::string listingID;
    std::optional<Url> existingViewItemURL;
    const EbayListingPayloadResolver::ActiveListingUpdatePayload& payload;
};
EbaySellerActiveListingUpdateResult updateActiveListing(const Authorization& authorization,
                                                        const ActiveListing& listing, const Dependencies& dependencies);

} // namespace quendral::EbayListingMutationCoordinator
