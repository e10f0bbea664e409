#pragma once
// The profile sheet's test buttons: check that there is something to test,
// run the test through the store and turn its result into what the sheet
// shows; and the readiness checks of the sheet's setup overview.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"

namespace quendral {

/// What the sheet shows after a key test, a credential test or an OAuth step.
struct ProfileKeyTestOutcome {
    bool isSuccess = false;
    /// Empty for every success.
    std::string message;
    /// The failure as the log keeps it: the status and the service's own
    /// words, which the seller's sentence leaves out. Empty when the message
    /// says all there is.
    std::string details;

    static ProfileKeyTestOutcome success() { return {true, {}, {}}; }
    static ProfileKeyTestOutcome failure(std::string message, std::string details = {})
    {
        return {false, std::move(message), std::move(details)};
    }

    friend bool operator==(const ProfileKeyTestOutcome&, const ProfileKeyTestOutcome&) = default;
};

struct ProfileEbayCredentialTestResult {
    ProfileKeyTestOutcome outcome;
    /// On success, the credentials the sheet makes the environment's editable ones.
    std::optional<EbayOAuthEnvironmentCredentials> updatedCredentials;

    friend bool operator==(const ProfileEbayCredentialTestResult&, const ProfileEbayCredentialTestResult&) = default;
};

namespace ProfileCredentialTestingCoordinator {

/// The store's test of one provider's key: given the trimmed key, returns a
/// text or throws.
using RunAIKeyTest = std::function<std::string(const std::string& key)>;

/// A blank key fails with "Enter an OpenAI API key first." (or the Google,
/// Anthropic, Moonshot text) without a test; otherwise the test's failure told
/// as what happened (its description kept as the details), or success with
/// an empty message. A cancellation is rethrown.
ProfileKeyTestOutcome performAIKeyTest(LLMProvider provider, std::string_view key, const RunAIKeyTest& runTest);

struct EbayCredentialTestRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    /// The sheet's editable credentials: what is tested.
    EbayOAuthEnvironmentCredentials credentials;
    /// The environment's credentials as the store held them when the test started.
    EbayOAuthEnvironmentCredentials storedCredentials;
    /// The store's credential test; returns a text or throws.
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> runTest;
    /// The profile's wording of a failed test (the eBay runtime's
    /// credential failure message, which tells a host that cannot be resolved
    /// from rejected credentials); the error's description when not given.
    std::function<std::string(const std::exception&, EbayEnvironment)> profileTestMessage;
};

/// Without an access token or a client id and secret, fails with "Complete
/// OAuth authorization first, or enter Client ID + Client Secret." and runs
/// nothing. A passing test hands back the stored credentials, but only when
/// the seller has no unsaved edits: edited credentials are never replaced.
/// A cancellation is rethrown.
ProfileEbayCredentialTestResult performEbayCredentialTest(const EbayCredentialTestRequest& request);

/// OpenAI: a non-blank key; the others: a non-blank value in the first
/// additional key named "<Vendor> API Key" (ignoring case).
bool hasConfiguredProvider(LLMProvider provider, std::string_view openAIAPIKey,
                           const std::vector<UserAPIKey>& additionalKeys);
/// Client id, secret and RuName, and an access or a refresh token.
bool hasRunnableEbayOAuthCredentials(const EbayOAuthEnvironmentCredentials& credentials);
/// An access token, or a client id and secret.
bool hasEbayCredentialsForTest(const EbayOAuthEnvironmentCredentials& credentials);

} // namespace ProfileCredentialTestingCoordinator
} // namespace quendral
