#include "QuendralWorkflowCore/Profile/ProfileEbayOAuthEditingCoordinator.h"
#include "QuendralFoundation/ErrorDescription.h"

#include <utility>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral {

EbayReauthorizationAccountMismatchError::EbayReauthorizationAccountMismatchError()
    : OpenAIItemIdentifierError(OpenAIItemIdentifierError::checkRefused(std::string(accountMismatchMessage)))
{
}

bool EbayReauthorizationAccountMismatchError::matches(const std::exception& error)
{
    if (dynamic_cast<const EbayReauthorizationAccountMismatchError*>(&error)) return true;
    const auto* failure = dynamic_cast<const OpenAIItemIdentifierError*>(&error);
    return failure && failure->kind() == OpenAIItemIdentifierError::Kind::requestFailed &&
           failure->statusCode() == -1 && failure->message() == accountMismatchMessage;
}

namespace ProfileEbayOAuthEditingCoordinator {

namespace {

/// A pasted text that holds no code to exchange.
class PastedAuthorizationCodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The code of a pasted bare code, callback address or query; throws when the
/// text holds none (a declined callback gives eBay's reason).
EbayOAuthCallbackPayload approvedCallback(std::string_view pastedText)
{
    auto payload = EbayOAuthCallbackParser::parse(pastedText);
    if (!payload) throw PastedAuthorizationCodeError("No eBay authorization code was found in the pasted text.");
    if (payload->authorizationCode.empty()) {
        throw PastedAuthorizationCodeError(!payload->errorDescription.empty() ? payload->errorDescription
                                           : !payload->errorCode.empty()      ? payload->errorCode
                                                                              : "eBay authorization was declined.");
    }
    return std::move(*payload);
}

std::string environmentLabel(EbayEnvironment environment) { return std::string(displayName(environment)); }

/// What a failed eBay step of the sign-in is told as; the details keep eBay's own words.
std::string ebaySignInSentence(const std::exception& error, EbayEnvironment environment)
{
    return ServiceFailureWording::sellerSentence(ServiceFailureWording::ebay(environment), error);
}

/// Called inside the handler that caught `error`, which is the failure in flight.
void fillExchangeFailure(ProfileEbayOAuthOperationResult& result, const ExchangeRequest& request,
                         const std::exception& error)
{
    const std::string description = ebaySignInSentence(error, request.environment);
    if (request.showSuccessResult) {
        result.outcome = ProfileKeyTestOutcome::failure(description, errorReason(std::current_exception()));
        result.clearTrackedCode = false;
    } else {
        result.clearTrackedCode = true;
        result.storeErrorMessage = "Failed to exchange eBay authorization code for " +
                                   environmentLabel(request.environment) + ": " + description;
    }
}

} // namespace

ProfileEbayOAuthStartResult startAuthorization(EbayEnvironment environment,
                                               const EbayOAuthEnvironmentCredentials& credentials,
                                               const Dependencies& dependencies)
{
    ProfileEbayAuthorizationPreparation preparation = dependencies.prepareAuthorization(environment, credentials);
    EbayOAuthEnvironmentCredentials updated = credentials;
    updated.state = std::move(preparation.state);
    updated.codeVerifier = std::move(preparation.codeVerifier);
    updated.authorizationCode.clear();
    return {std::move(updated), std::move(preparation.authorizationURL), true};
}

ProfileEbayOAuthOperationResult exchangeAuthorizationCode(const ExchangeRequest& request,
                                                          const Dependencies& dependencies)
{
    ProfileEbayOAuthOperationResult result;
    EbayOAuthEnvironmentCredentials merged;
    try {
        const EbayOAuthCallbackPayload callback = approvedCallback(request.credentials.authorizationCode);
        if (!callback.state.empty()) dependencies.verifyCallbackState(callback.state, request.credentials.state);

        EbayOAuthEnvironmentCredentials exchanged = request.credentials;
        exchanged.authorizationCode = callback.authorizationCode;
        const EbayOAuthTokenResult tokens = dependencies.exchangeAuthorizationCode(request.environment, exchanged);

        exchanged.scopes = EbayOAuthDefaults::normalizedRequestedScopes(exchanged.scopes, request.environment);
        merged = dependencies.updatedCredentials(exchanged, tokens, request.issuedAt);
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        fillExchangeFailure(result, request, error);
        return result;
    }

    // The used state and verifier are never kept: a fresh pair replaces them.
    merged.authorizationCode.clear();
    try {
        ProfileEbayAuthorizationPreparation fresh = dependencies.prepareAuthorization(request.environment, merged);
        merged.state = std::move(fresh.state);
        merged.codeVerifier = std::move(fresh.codeVerifier);
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        // The code is spent and the tokens are good: keep them rather than
        // lose the sign-in, and report why no new pair could be made.
        merged.state.clear();
        merged.codeVerifier.clear();
        result.updatedCredentials = std::move(merged);
        result.closeCompletionSheet = true;
        fillExchangeFailure(result, request, error);
        return result;
    }

    result.updatedCredentials = std::move(merged);
    if (request.showSuccessResult) result.outcome = ProfileKeyTestOutcome::success();
    result.closeCompletionSheet = true;
    return result;
}

ProfileEbayOAuthOperationResult refreshAccessToken(const RefreshRequest& request, const Dependencies& dependencies)
{
    ProfileEbayOAuthOperationResult result;
    try {
        const EbayOAuthTokenResult tokens = dependencies.refreshAccessToken(request.environment, request.credentials);
        result.updatedCredentials = dependencies.updatedCredentials(request.credentials, tokens, request.issuedAt);
        result.outcome = ProfileKeyTestOutcome::success();
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        result.updatedCredentials = std::nullopt;
        result.outcome = ProfileKeyTestOutcome::failure(dependencies.isScopeUpgradeRequiredError(error)
                                                            ? std::string(permissionUpgradeMessage)
                                                            : ebaySignInSentence(error, request.environment),
                                                        errorReason(std::current_exception()));
    }
    return result;
}

ProfileEbayOAuthOperationResult autoRefreshAccountDataAfterSuccessfulAuthorization(const AccountRefreshRequest& request)
{
    ProfileEbayOAuthOperationResult result = request.result;
    if (!result.updatedCredentials) return result;
    const std::string label = environmentLabel(request.environment);
    const auto fail = [&result](std::string message) {
        result.outcome = ProfileKeyTestOutcome::failure(message);
        result.storeErrorMessage = std::move(message);
    };

    std::string marketplaceID;
    try {
        marketplaceID = request.refreshAccountData(request.environment);
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        if (EbayReauthorizationAccountMismatchError::matches(error)) {
            // The new tokens belong to another seller: put the current
            // seller's back, keeping only the fresh state and verifier.
            EbayOAuthEnvironmentCredentials restored = request.previousCredentials;
            restored.authorizationCode.clear();
            restored.state = result.updatedCredentials->state;
            restored.codeVerifier = result.updatedCredentials->codeVerifier;
            result.updatedCredentials = std::move(restored);
        }
        fail("Signed in to eBay, but failed to refresh account data for " + label + ": " +
             errorReason(std::current_exception()));
        return result;
    }
    try {
        request.refreshSellerTaxonomy(request.environment, marketplaceID);
    } catch (const std::exception&) {
        rethrowIfCancelled();
        fail("Signed in to eBay and refreshed account data, but failed to refresh seller marketplace taxonomy for " +
             label + ": " + errorReason(std::current_exception()));
    }
    return result;
}

std::optional<std::string> pendingAutoExchangeCodeSnapshot(const AutoExchangeSnapshotRequest& request)
{
    if (!request.hasLoadedProfile || request.isExchangeInFlight) return std::nullopt;
    const EbayOAuthEnvironmentCredentials normalized = request.credentials.normalized();
    if (normalized.authorizationCode.empty()) return std::nullopt;
    // A pasted callback address counts by the code it carries.
    const auto callback = EbayOAuthCallbackParser::parse(normalized.authorizationCode);
    if (!callback || text::graphemeCount(callback->authorizationCode) < 20) return std::nullopt;
    if (normalized.clientID.empty() || normalized.clientSecret.empty() || normalized.ruName.empty()) {
        return std::nullopt;
    }
    if (normalized.codeVerifier.empty()) return std::nullopt;
    if (request.lastAutoExchangedCode && *request.lastAutoExchangedCode == normalized.authorizationCode) {
        return std::nullopt;
    }
    return normalized.authorizationCode;
}

bool shouldExecuteAutoExchange(const AutoExchangeCheck& check)
{
    const std::string latest = text::trimmed(check.latestAuthorizationCode);
    return !latest.empty() && latest == text::trimmed(check.expectedAuthorizationCode) && !check.isExchangeInFlight;
}

void validateReauthorizationWorkspace(const std::optional<SellerWorkspaceID>& expectedWorkspaceID,
                                      const SellerWorkspaceID& resolvedWorkspaceID)
{
    if (!expectedWorkspaceID || expectedWorkspaceID->id() == resolvedWorkspaceID.id()) return;
    throw EbayReauthorizationAccountMismatchError();
}

} // namespace ProfileEbayOAuthEditingCoordinator
} // namespace quendral
