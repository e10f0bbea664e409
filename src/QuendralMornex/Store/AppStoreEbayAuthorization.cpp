// The store's side of eBay authorization: the token closures and the wait
// between eBay attempts, the readiness step every seller-facing eBay
// operation takes first, where refreshed credentials are saved (and the
// session the profile save files, over a pending sign-in or in the active
// workspace), and the credential test.

#include "QuendralMornex/Store/AppStore.h"

#include <QPointer>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialTestingCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"

namespace quendral {

OpenAIItemIdentifier::Transport AppStore::ebayTransport(const CancellationToken& cancellation) const
{
    OpenAIItemIdentifier::Transport transport{.addresses = environment_.addresses.ebay,
                                              .graphQLBaseURL = environment_.addresses.ebayGraphQLBaseURL,
                                              .cancellation = cancellation,
                                              .httpClient = environment_.httpClient,
                                              .now = environment_.now};
    if (environment_.sleep) transport.sleep = ebaySleep(cancellation);
    return transport;
}

SleepFunction AppStore::ebaySleep(const CancellationToken& cancellation) const
{
    if (!environment_.sleep) return makeCancellableSleep(cancellation);
    return [sleep = environment_.sleep, cancellation](std::chrono::duration<double> duration) {
        cancellation.throwIfCancelled();
        sleep(duration, cancellation);
    };
}

EbayAuthorizationCoordinator::Dependencies AppStore::ebayAuthorizationDependencies(
    const CancellationToken& cancellation) const
{
    EbayOAuthTransportCoordinator::Dependencies oauth{.cancellation = cancellation,
                                                      .addresses = environment_.addresses.ebay};
    if (environment_.httpClient) oauth.httpClient = environment_.httpClient;
    return {.exchangeAuthorizationCode =
                [oauth](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials) {
                    return EbayOAuthTransportCoordinator::exchangeAuthorizationCode(environment, credentials, oauth);
                },
            .refreshAccessToken =
                [oauth](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials) {
                    return EbayOAuthTransportCoordinator::refreshUserAccessToken(environment, credentials, oauth);
                },
            .now = environment_.now};
}

EbayOAuthEnvironmentCredentials AppStore::ensureEbayAuthorizationReadyForRun(
    const AsyncJobs::Context& context, EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials)
{
    const QPointer<AppStore> store(this);
    const auto persist = [&context, store, environment](const EbayOAuthEnvironmentCredentials& updated) {
        try {
            context.onUiThread([&store, &updated, environment] {
                if (store) store->persistEbayCredentials(updated, environment);
            });
        } catch (const CancellationError&) {
            // The store closed while eBay answered: there is nothing left to save into.
        }
    };
    return EbayAuthorizationCoordinator::ensureAuthorizationReadyForRun(
        {.environment = environment, .credentials = credentials, .persistCredentials = persist},
        ebayAuthorizationDependencies(context.token()));
}

void AppStore::persistWorkspaceSessionFromProfileSave(const EbayOAuthEnvironmentCredentials& credentials,
                                                      EbayEnvironment environment)
{
    const EbayOAuthSessionState session = credentials.sessionState();
    if (const auto pending = ebayOAuthSessionStore_->pendingSession(environment); pending && !pending->isEmpty()) {
        // A sign-in is under way; its seller is not known yet.
        ebayOAuthSessionStore_->savePendingSession(session, environment);
        return;
    }
    if (const std::optional<SellerWorkspaceID> workspaceID = activeSellerWorkspaceID(environment)) {
        ebayOAuthSessionStore_->saveWorkspaceSession(session, *workspaceID);
        return;
    }
    ebayOAuthSessionStore_->savePendingSession(session, environment);
}

void AppStore::persistEbayCredentials(const EbayOAuthEnvironmentCredentials& credentials, EbayEnvironment environment)
{
    try {
        const EbayOAuthEnvironmentCredentials normalized = EbayAuthorizationCoordinator::normalizedCredentials(
            credentials);
        UserProfile updated = profile_;
        (environment == EbayEnvironment::sandbox ? updated.ebaySandboxCredentials : updated.ebayProductionCredentials) =
            normalized.developerCredentialsOnly();
        persistWorkspaceSessionFromProfileSave(normalized, environment);
        profileSecretsStore_->persistFrom(updated);
        setProfile(std::move(updated));
        saveProfileToDisk();
        refreshProfileWorkspaceMirrors();
    } catch (const std::exception&) {
        setLastErrorMessage(MessageSource::ebaySignIn,
                            "Failed to save updated eBay OAuth credentials: " + errorReason(std::current_exception()));
    }
}

EbayCredentialTestResult AppStore::testEbayCredentials(const AsyncJobs::Context& context, EbayEnvironment environment,
                                                       const EbayOAuthEnvironmentCredentials& credentials)
{
    EbayOAuthEnvironmentCredentials normalized = EbayAuthorizationCoordinator::normalizedCredentials(credentials);
    try {
        return OpenAIItemIdentifier::testEbayCredentials(environment, normalized, ebayTransport(context.token()));
    } catch (const std::exception& error) {
        if (!EbayAuthorizationCoordinator::shouldRetryCredentialTestWithTokenRefresh(error, normalized)) throw;
    }
    // eBay refused the access token: refresh it once (never reusing the
    // refused one) and test once more. There is no third attempt.
    normalized.accessToken.clear();
    normalized.accessTokenExpiresAt.reset();
    const EbayOAuthEnvironmentCredentials refreshed = ensureEbayAuthorizationReadyForRun(context, environment,
                                                                                         normalized);
    return OpenAIItemIdentifier::testEbayCredentials(environment, refreshed, ebayTransport(context.token()));
}

} // namespace quendral
