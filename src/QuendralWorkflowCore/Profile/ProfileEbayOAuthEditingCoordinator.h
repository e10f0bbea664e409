#pragma once
// The decisions and texts of the profile sheet's eBay sign-in panel: opening
// eBay's consent page, exchanging the pasted code (automatically shortly
// after pasting, or with "Exchange Now"), refreshing the access token,
// refreshing the account data after a sign-in, and checking that a
// re-authorisation signed in to the seller account it was started for.
// The OAuth protocol steps themselves are the eBay runtime's; they arrive
// as the closures of Dependencies.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/Profile/ProfileCredentialTestingCoordinator.h"

namespace quendral {

/// eBay's consent page with the state and PKCE code verifier made for it.
struct ProfileEbayAuthorizationPreparation {
    Url authorizationURL;
    std::string state;
    std::string codeVerifier;
};

struct ProfileEbayOAuthStartResult {
    /// The new state and code verifier stored, the authorisation code cleared.
    EbayOAuthEnvironmentCredentials updatedCredentials;
    Url authorizationURL;
    /// Always true: forget the code last exchanged automatically.
    bool clearTrackedCode = true;
};

struct ProfileEbayOAuthOperationResult {
    /// New credentials to make the editable ones and save through the store;
    /// present whenever new tokens came back (and then the account refresh
    /// follows).
    std::optional<EbayOAuthEnvironmentCredentials> updatedCredentials;
    /// Shown to the user when present.
    std::optional<ProfileKeyTestOutcome> outcome;
    /// Close the code-entry sheet if it is open for this environment.
    bool closeCompletionSheet = false;
    /// Forget the code last exchanged automatically, so it may be exchanged again.
    bool clearTrackedCode = false;
    /// Set as the store's error message when present.
    std::optional<std::string> storeErrorMessage;
};

/// A re-authorisation signed in to another eBay account than the workspace it
/// was started for. Its description is that of a request failure with status
/// -1, so it reads like every other eBay failure.
class EbayReauthorizationAccountMismatchError : public OpenAIItemIdentifierError {
public:
    static constexpr std::string_view accountMismatchMessage =
        "You signed in to a different eBay account. The current seller account was not changed. Use Connect Another "
        "eBay Account if you want to add that account instead.";

    EbayReauthorizationAccountMismatchError();

    /// True for this error, also when it arrives as the plain request failure
    /// with its status and message.
    static bool matches(const std::exception& error);
};

namespace ProfileEbayOAuthEditingCoordinator {

/// "eBay permissions need updating. Open Profile, ..."
inline constexpr std::string_view permissionUpgradeMessage =
    "eBay permissions need updating. Open Profile, expand eBay OAuth 2.0, and choose Reauthorize Current Account. "
    "Your drafts and settings will not be removed.";

/// The eBay runtime's OAuth steps; every one of them may throw.
struct Dependencies {
    /// The authorisation coordinator's consent page preparation.
    std::function<ProfileEbayAuthorizationPreparation(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)>
        prepareAuthorization;
    /// The code exchange through the store's token transport; the credentials
    /// carry the parsed code and the stored code verifier.
    std::function<EbayOAuthTokenResult(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)>
        exchangeAuthorizationCode;
    /// The token refresh through the store's token transport.
    std::function<EbayOAuthTokenResult(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> refreshAccessToken;
    /// The authorisation coordinator's merge of a token result (expiry dates
    /// counted from the issue time).
    std::function<EbayOAuthEnvironmentCredentials(const EbayOAuthEnvironmentCredentials&, const EbayOAuthTokenResult&,
                                                  Date issuedAt)>
        updatedCredentials;
    /// Whether a failed refresh means the seller must approve more scopes.
    std::function<bool(const std::exception&)> isScopeUpgradeRequiredError;
    /// The constant-time check of the state that came back with a code
    /// against the state that was sent; throws, with its own message, on a
    /// mismatch.
    std::function<void(std::string_view returnedState, std::string_view sentState)> verifyCallbackState;
};

/// Asks for a consent page and keeps its state and code verifier in the
/// credentials, with the authorisation code cleared. Throws the preparer's error.
ProfileEbayOAuthStartResult startAuthorization(EbayEnvironment environment,
                                               const EbayOAuthEnvironmentCredentials& credentials,
                                               const Dependencies& dependencies);

struct ExchangeRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    /// The editable credentials; `authorizationCode` holds what was pasted: a
    /// bare code, or eBay's callback address or query.
    EbayOAuthEnvironmentCredentials credentials;
    /// True: success and failure come back as an outcome. False (the sheet's
    /// "Exchange Now" and automatic exchange): no outcome on success, and a
    /// failure sets the store's error message and frees the tracked code.
    bool showSuccessResult = false;
    /// The tokens' issue time.
    Date issuedAt{};
};

/// Reads the pasted text with the callback parser and exchanges only the code
/// it finds; a callback that carries a state is refused unless that state is
/// the one sent. On success the credentials hold the merged tokens, the
/// requested scopes normalised for the environment, a fresh state and code
/// verifier and no code. If the fresh pair cannot be made after the tokens
/// came back, the tokens are still kept (with no pending pair) and the
/// failure is reported. Never throws but for a cancellation.
ProfileEbayOAuthOperationResult exchangeAuthorizationCode(const ExchangeRequest& request,
                                                          const Dependencies& dependencies);

struct RefreshRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials;
    Date issuedAt{};
};

/// The merged credentials and a success outcome, or a failure outcome (the
/// permission text for a missing-scope error). Never throws but for a cancellation.
ProfileEbayOAuthOperationResult refreshAccessToken(const RefreshRequest& request, const Dependencies& dependencies);

struct AccountRefreshRequest {
    /// The result of the code exchange.
    ProfileEbayOAuthOperationResult result;
    EbayEnvironment environment = EbayEnvironment::production;
    /// The credentials as they were before the exchange.
    EbayOAuthEnvironmentCredentials previousCredentials;
    /// The store's account data sync (which checks the signed-in account
    /// against the workspace being re-authorised); returns the seller's
    /// registration marketplace id.
    std::function<std::string(EbayEnvironment)> refreshAccountData;
    /// The store's seller category catalog refresh for that marketplace.
    std::function<void(EbayEnvironment, const std::string& marketplaceID)> refreshSellerTaxonomy;
};

/// After a successful exchange: refreshes the account data, then the seller's
/// category catalog, turning a failure into a failure outcome and store
/// message while the new credentials are kept. A sign-in to another account
/// than the one being re-authorised puts the previous tokens back instead,
/// so the current seller account really is unchanged. A failed exchange
/// comes back unchanged and nothing is called.
ProfileEbayOAuthOperationResult autoRefreshAccountDataAfterSuccessfulAuthorization(
    const AccountRefreshRequest& request);

struct AutoExchangeSnapshotRequest {
    /// Whose credentials these are; the decision does not depend on it.
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials;
    bool hasLoadedProfile = false;
    /// An exchange of either environment is running.
    bool isExchangeInFlight = false;
    /// The text last exchanged automatically for this environment.
    std::optional<std::string> lastAutoExchangedCode;
};

/// The trimmed pasted text when it should be exchanged automatically: the
/// profile has loaded, nothing is being exchanged, the text holds a code of
/// at least 20 characters, client id, secret, RuName and code verifier are
/// set, and the text was not exchanged automatically before.
std::optional<std::string> pendingAutoExchangeCodeSnapshot(const AutoExchangeSnapshotRequest& request);

struct AutoExchangeCheck {
    /// What the field holds when the scheduled exchange is due.
    std::string latestAuthorizationCode;
    /// What the exchange was scheduled for.
    std::string expectedAuthorizationCode;
    bool isExchangeInFlight = false;
};

/// True when the field still holds the scheduled text (trimmed, non-empty)
/// and nothing is being exchanged.
bool shouldExecuteAutoExchange(const AutoExchangeCheck& check);

/// Passes for a first authorisation (no expected workspace) and for the same
/// workspace id (letter case of the user id aside); throws
/// EbayReauthorizationAccountMismatchError otherwise.
void validateReauthorizationWorkspace(const std::optional<SellerWorkspaceID>& expectedWorkspaceID,
                                      const SellerWorkspaceID& resolvedWorkspaceID);

} // namespace ProfileEbayOAuthEditingCoordinator
} // namespace quendral
