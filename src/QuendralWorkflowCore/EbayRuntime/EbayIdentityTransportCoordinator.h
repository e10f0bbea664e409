#pragma once
// Asks eBay's Identity interface who owns a user access token: the user whose
// seller workspace the token belongs to, and proof that the token works.

#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountTransportModels.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"

namespace quendral::EbayIdentityTransportCoordinator {

struct Dependencies {
    /// The request runner, so the lookup gets its retries, log lines and wording.
    EbayPerformRequest performRequest;
    EbayServiceAddresses addresses;
};

struct Request {
    EbayEnvironment environment = EbayEnvironment::production;
    /// Sent unchanged as the bearer token.
    std::string accessToken;
    EbayRequestLogger requestLogger;
};

/// Tries "/commerce/identity/v1/user" and ".../user/" on the identity base,
/// then on the REST base, moving on only after a 404; any other failure is
/// thrown at once. After four 404s the last one is thrown.
EbayIdentityUserResponse fetchIdentityUser(const Request& request, const Dependencies& dependencies);

} // namespace quendral::EbayIdentityTransportCoordinator
