#include "QuendralWorkflowCore/Profile/ProfileEbayConnectionRules.h"

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"

namespace quendral::ProfileEbayConnectionRules {

OperationButton refreshTaxonomyButton(const EbayOAuthEnvironmentCredentials& credentials,
                                      bool hasActiveSellerMarketplace, bool isRefreshing)
{
    return {isRefreshing ? "Refreshing Taxonomy..." : "Refresh Seller Taxonomy", "arrow.triangle.2.circlepath",
            isRefreshing,
            ProfileCredentialTestingCoordinator::hasEbayCredentialsForTest(credentials) && hasActiveSellerMarketplace &&
                !isRefreshing};
}

OperationButton testKeyButton(const EbayOAuthEnvironmentCredentials& credentials, bool isTesting)
{
    return {isTesting ? "Testing..." : "Test Key", "checkmark.shield", isTesting,
            ProfileCredentialTestingCoordinator::hasEbayCredentialsForTest(credentials) && !isTesting};
}

std::string tokenStatusLine(std::string_view label, std::string_view token, const std::optional<Date>& expiresAt,
                            Date now, const std::function<std::string(Date)>& formatDate)
{
    const std::string prefix = std::string(label) + ": ";
    if (text::isBlank(token)) return prefix + "not saved";
    if (!expiresAt) return prefix + "saved (expiry unknown)";
    const std::string formatted = formatDate(*expiresAt);
    if (*expiresAt <= now) return prefix + "expired (" + formatted + ")";
    return prefix + "saved (expires " + formatted + ")";
}

Panel panel(const PanelInput& input)
{
    const EbayEnvironment environment = input.environment;
    const OperationFlags& flags = input.flags;
    const bool authorizing = flags.authorizing == environment;
    const bool busy = authorizing || flags.exchanging == environment || flags.refreshing == environment;
    const bool refreshing = flags.refreshing == environment;
    const EbayOAuthEnvironmentCredentials& credentials = input.credentials;
    const bool hasClientID = !text::isBlank(credentials.clientID);
    const bool hasRuName = !text::isBlank(credentials.ruName);
    const bool hasTokens = !text::isBlank(credentials.accessToken) || !text::isBlank(credentials.refreshToken);

    Panel shown;
    for (const auto& workspace : input.workspaces) {
        const bool isActive = input.activeWorkspaceID && *input.activeWorkspaceID == workspace.workspaceID;
        if (isActive && !shown.activeWorkspace) shown.activeWorkspace = workspace;
        shown.workspaceRows.push_back({workspace, isActive});
    }
    shown.noWorkspaceText = "No seller workspace is saved for " + std::string(displayName(environment)) +
                            " yet. Sign in with eBay and refresh account data to create one.";

    shown.showsPermissionNotice = shown.activeWorkspace && hasTokens &&
                                  EbayOAuthDefaults::hasKnownMissingRequiredScopes(credentials.scopes, environment);
    if (shown.showsPermissionNotice) {
        shown.permissionNoticeTitle = "eBay permissions need updating";
        shown.permissionNoticeDetail = "Reauthorize " + shown.activeWorkspace->displayUsername() +
                                       " to enable the latest eBay features. Drafts, settings, and saved account "
                                       "data will stay in place.";
    }

    const bool canAuthorize = hasClientID && hasRuName && !busy;
    if (shown.activeWorkspace) {
        const auto target = flags.reauthorizingWorkspace.find(environment);
        const bool reauthorizingActive = authorizing && target != flags.reauthorizingWorkspace.end() &&
                                         target->second == shown.activeWorkspace->workspaceID;
        shown.reauthorizeButton = OperationButton{reauthorizingActive ? "Opening..." : "Reauthorize Current Account",
                                                  "person.badge.key.fill", reauthorizingActive, canAuthorize};
    }
    shown.connectButton = {authorizing                ? "Opening..."
                           : input.workspaces.empty() ? "Connect eBay Account"
                                                      : "Connect Another eBay Account",
                           "arrow.up.right.square", authorizing, canAuthorize};
    shown.refreshTokenButton = {refreshing ? "Refreshing..." : "Refresh Token", "arrow.clockwise", refreshing,
                                hasClientID && !text::isBlank(credentials.clientSecret) &&
                                    !text::isBlank(credentials.refreshToken) && !busy};

    shown.accessTokenLine = tokenStatusLine("Access", credentials.accessToken, credentials.accessTokenExpiresAt,
                                            input.now, input.formatDate);
    shown.refreshTokenLine = tokenStatusLine("Refresh", credentials.refreshToken, credentials.refreshTokenExpiresAt,
                                             input.now, input.formatDate);
    return shown;
}

SignInState signInState(const SignInInput& input)
{
    const EbayEnvironment environment = input.environment;
    if (input.flags.authorizing == environment) return SignInState::starting;
    if (input.flags.exchanging == environment) return SignInState::exchanging;
    if (input.hasScheduledExchange) return SignInState::exchangeScheduled;
    if (input.completionSheetEnvironment == environment) return SignInState::waitingForCode;
    if (!text::isBlank(input.credentials.accessToken) || !text::isBlank(input.credentials.refreshToken)) {
        return SignInState::connected;
    }
    return SignInState::idle;
}

CompletionSheet completionSheet(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
                                const OperationFlags& flags)
{
    const EbayOAuthEnvironmentCredentials trimmed = credentials.normalized();
    const bool exchanging = flags.exchanging == environment;
    const bool complete = !trimmed.clientID.empty() && !trimmed.clientSecret.empty() && !trimmed.ruName.empty() &&
                          !trimmed.authorizationCode.empty() && !trimmed.codeVerifier.empty();
    CompletionSheet sheet;
    sheet.environmentText = "Environment: " + std::string(displayName(environment));
    sheet.stateText = trimmed.state.empty() ? "Generated when starting authorization" : credentials.state;
    sheet.exchangeButton = {exchanging ? "Exchanging..." : "Exchange Now", "key.fill", exchanging,
                            complete && !exchanging && flags.authorizing != environment};
    return sheet;
}

bool isAccountDataLink(std::string_view address)
{
    const auto url = Url::parse(address);
    return url && url->scheme() == profileLinkScheme && url->host() == accountDataLinkHost;
}

bool refreshNeedsPermissionUpgrade(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
                                   const std::optional<SellerWorkspaceID>& activeWorkspaceID)
{
    return activeWorkspaceID && EbayOAuthDefaults::hasKnownMissingRequiredScopes(credentials.scopes, environment);
}

bool isScopeFailure(const ProfileKeyTestOutcome& outcome)
{
    if (outcome.isSuccess) return false;
    return EbayAuthorizationCoordinator::isScopeUpgradeRequiredError(
        OpenAIItemIdentifierError::requestFailed(400, outcome.message));
}

} // namespace quendral::ProfileEbayConnectionRules
