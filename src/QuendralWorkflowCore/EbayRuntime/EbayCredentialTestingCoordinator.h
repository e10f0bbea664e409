#pragma once
// Proves in turn that an application token can be obtained, that it may
// search the Browse interface, and, when the seller has user tokens, that a
// user token works against the Identity interface. Only a test that reached
// eBay and was answered counts as passed: an outage or an unreadable answer
// leaves it inconclusive, and a cancelled test is rethrown.

#include <functional>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"

namespace quendral {

struct EbayCredentialTestResult {
    enum class Outcome {
        /// eBay accepted the keys (and the user token, when there is one).
        passed,
        /// eBay could not be asked or its answer not read; nothing is proven either way.
        inconclusive,
    };
    Outcome outcome = Outcome::inconclusive;
    /// The sentence shown to the seller.
    std::string message;

    bool isPassed() const { return outcome == Outcome::passed; }
    friend bool operator==(const EbayCredentialTestResult&, const EbayCredentialTestResult&) = default;
};

namespace EbayCredentialTestingCoordinator {

struct Dependencies {
    /// The credentials' client ID and secret, unchanged.
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> resolveApplicationAccessToken;
    /// The credentials' client ID, secret, access and refresh tokens and scopes, unchanged.
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> resolveUserAccessToken;
    /// Throws when a Browse search with the application token fails.
    std::function<void(EbayEnvironment, const std::string& applicationAccessToken)> probeBrowseCredentials;
    std::function<EbayIdentityUserResponse(EbayEnvironment, const std::string& userAccessToken)> fetchIdentityUser;
    /// Checked after a failure, so a stopped test never reads as an outage.
    CancellationToken cancellation;
};

/// Failures of the token resolutions, and refusals by Browse or Identity, are
/// thrown unchanged; CancellationError when the test was stopped.
EbayCredentialTestResult testCredentials(EbayEnvironment environment,
                                         const EbayOAuthEnvironmentCredentials& credentials,
                                         const Dependencies& dependencies);

} // namespace EbayCredentialTestingCoordinator
} // namespace quendral
