// Which seller the store's eBay operations act for: finishing a pending
// sign-in, the seller's marketplace, the seller's credentials, and activating
// the seller of downloaded account data.

#include "QuendralMornex/Store/AppStore.h"

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"

namespace quendral {

namespace {

const char* const differentSellerSignedInMessage =
    "You signed in to a different eBay account. The current seller account was not changed. Use Connect Another "
    "eBay Account if you want to add that account instead.";

std::string unsupportedMarketplaceMessage(const std::string& marketplaceID)
{
    return "This seller account is registered on " + marketplaceID +
           ", which Quendral Mornex does not currently support.";
}

/// The active workspace's stored session, when one holds anything: an
/// unreadable session counts as none, and the seller signs in again.
std::optional<EbayOAuthSessionState> storedWorkspaceSession(EbayOAuthSessionStore& sessions,
                                                            const std::optional<SellerWorkspaceID>& id)
{
    if (!id) return std::nullopt;
    std::optional<EbayOAuthSessionState> session;
    try {
        session = sessions.workspaceSession(*id);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!session || session->isEmpty()) return std::nullopt;
    return session;
}

} // namespace

void AppStore::resolvePendingSellerWorkspace(const AsyncJobs::Context& context, EbayEnvironment environment,
                                             const std::optional<SellerWorkspaceID>& expectedWorkspaceID)
{
    struct Pending {
        EbayEnvironment environment;
        std::optional<EbayOAuthEnvironmentCredentials> credentials;
    };
    const Pending pending = context.onUiThread([this, environment] {
        const EbayEnvironment resolved = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment,
                                                                                                           profile_);
        const auto session = ebayOAuthSessionStore_->pendingSession(resolved);
        if (!session || session->isEmpty()) return Pending{resolved, std::nullopt};
        return Pending{resolved, mergedEbayCredentialsForEditing(resolved)};
    });
    if (!pending.credentials || !pending.credentials->holdsSession()) return;
    if (pending.credentials->clientID.empty() || pending.credentials->clientSecret.empty()) return;

    const EbayEnvironment resolved = pending.environment;
    const EbayOAuthEnvironmentCredentials ready = ensureEbayAuthorizationReadyForRun(context, resolved,
                                                                                     *pending.credentials);
    const OpenAIItemIdentifier::Transport transport = ebayTransport(context.token());
    const std::string token = OpenAIItemIdentifier::userTokenResolver(transport)(resolved, ready);
    const EbayIdentityUserResponse identity = EbayIdentityTransportCoordinator::fetchIdentityUser(
        {.environment = resolved, .accessToken = token},
        OpenAIItemIdentifier::ebayIdentityTransportDependencies(transport));

    onUiThreadOnceDraftSavesSettle(context, [this, &identity, &expectedWorkspaceID, resolved] {
        if (expectedWorkspaceID) {
            const SellerWorkspaceID expected(expectedWorkspaceID->environment, expectedWorkspaceID->userID);
            const SellerWorkspaceID signedIn(resolved, text::trimmed(identity.userId.value_or("")));
            if (expected.id() != signedIn.id()) {
                const auto mismatch = OpenAIItemIdentifierError::checkRefused(differentSellerSignedInMessage);
                ebayOAuthSessionStore_->savePendingSession(std::nullopt, resolved);
                refreshProfileWorkspaceMirrors();
                throw mismatch;
            }
        }
        activateSellerWorkspace(identity, resolved);
    });
}

EbayMarketplace AppStore::requiredSellerMarketplace(EbayEnvironment environment) const
{
    const EbayEnvironment resolved = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment,
                                                                                                       profile_);
    const std::optional<SellerWorkspaceID> id = activeSellerWorkspaceID(resolved);
    const SellerWorkspaceSummary* summary = nullptr;
    if (id) {
        for (const SellerWorkspaceSummary& workspace : sellerWorkspaceRegistry_.workspaces) {
            if (workspace.workspaceID.environment == id->environment && workspace.workspaceID.userID == id->userID) {
                summary = &workspace;
                break;
            }
        }
    }
    if (!summary) {
        throw OpenAIItemIdentifierError::checkRefused("Connect an eBay account before using eBay marketplace data.");
    }
    const std::string marketplaceID = text::uppercased(text::trimmed(summary->registrationMarketplaceID));
    if (marketplaceID.empty()) {
        throw OpenAIItemIdentifierError::checkRefused(
            "eBay did not return a registration marketplace for this seller account. Reconnect the account and try "
            "again.");
    }
    const std::optional<EbayMarketplace> marketplace = EbayMarketplace::supported(marketplaceID);
    if (!marketplace) throw OpenAIItemIdentifierError::checkRefused(unsupportedMarketplaceMessage(marketplaceID));
    return *marketplace;
}

EbayOAuthEnvironmentCredentials AppStore::activeWorkspaceEbayCredentials(EbayEnvironment environment) const
{
    const EbayOAuthEnvironmentCredentials developer =
        (environment == EbayEnvironment::sandbox ? profile_.ebaySandboxCredentials : profile_.ebayProductionCredentials)
            .developerCredentialsOnly();
    const std::optional<EbayOAuthSessionState> session = storedWorkspaceSession(*ebayOAuthSessionStore_,
                                                                                activeSellerWorkspaceID(environment));
    if (!session) return developer;
    return developer.merged(session);
}

bool AppStore::canLookUpCategoryMetadataOnEbay() const
{
    // Asked again with every other draft shown: it reads only what
    // activeWorkspaceEbayCredentials answers with, the keys and whether a
    // token is stored, without building the credentials and their scopes.
    const auto filled = [](const std::string& value) { return !text::trimmed(value).empty(); };
    const EbayOAuthEnvironmentCredentials& developer = profile_.ebayProductionCredentials;
    if (!filled(developer.clientID) || !filled(developer.clientSecret)) return false;
    const std::optional<EbayOAuthSessionState> session = storedWorkspaceSession(
        *ebayOAuthSessionStore_, activeSellerWorkspaceID(EbayEnvironment::production));
    if (!session) return false;
    return filled(session->accessToken) || filled(session->refreshToken) || session->accessTokenExpiresAt.has_value() ||
           session->refreshTokenExpiresAt.has_value();
}

void AppStore::activateSellerWorkspace(const EbayAccountDataSnapshot& snapshot)
{
    const std::string registered = text::uppercased(text::trimmed(snapshot.identity.registrationMarketplaceID));
    const std::optional<EbayMarketplace> marketplace = EbayMarketplace::supported(registered);
    if (!marketplace) {
        if (registered.empty()) {
            throw OpenAIItemIdentifierError::checkRefused(
                "eBay did not return a registration marketplace for this seller account.");
        }
        throw OpenAIItemIdentifierError::checkRefused(unsupportedMarketplaceMessage(registered));
    }
    const std::string policies = text::uppercased(text::trimmed(snapshot.policies.marketplaceID));
    if (policies != marketplace->id) {
        throw OpenAIItemIdentifierError::checkRefused("eBay account data returned marketplace " + policies +
                                                      " for a seller registered on " + marketplace->id +
                                                      ". Refresh was stopped to prevent a marketplace mismatch.");
    }
    const Date at = now();
    activateResolvedSellerWorkspace(SellerWorkspaceSummary(snapshot, at, at));
}

} // namespace quendral
