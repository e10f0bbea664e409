#pragma once
// Asks eBay's Identity interface who owns a user access token: the user whose
// seller workspace the token belongs to, and proof that the token works.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"

namespace quendral {

/// The signed-in user of the Identity interface. Fails only when the body is
/// not a JSON object. Every field is lenient text: trimmed, blank counts as
/// absent, a number or boolean gives its text.
struct EbayIdentityUserResponse {
    std::optional<std::string> userId; ///< "userId", else "ebayUserId", "userID" or "user_id"
    std::optional<std::string> username;
    std::optional<std::string> accountType;
    std::optional<std::string>
        registrationMarketplaceId; ///< "registrationMarketplaceId", else "registrationMarketplaceID"
};

void from_json(const nlohmann::json& json, EbayIdentityUserResponse& value);

} // namespace quendral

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
