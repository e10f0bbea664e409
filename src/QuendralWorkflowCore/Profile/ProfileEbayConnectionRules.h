#pragma once
// The profile sheet's eBay card: its two tool buttons, one environment's
// credentials and account panel (workspace rows, the permission notice, the
// account buttons, the token status lines), the sign-in's state and the code
// entry window, the token refresh's decisions, and the sheet's own link.
// Everything here is worked out afresh from the sheet's state and the store's
// values each time they change.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/Profile/ProfileAIProvidersRules.h"
#include "QuendralWorkflowCore/Profile/ProfileCredentialTestingCoordinator.h"

namespace quendral::ProfileEbayConnectionRules {

using OperationButton = ProfileAIProvidersRules::OperationButton;

inline constexpr std::string_view profileLinkScheme = "quendral-mornex-profile";
inline constexpr std::string_view accountDataLinkHost = "ebay-account";

// --- Tool buttons -----------------------------------------------------------------------

/// "Refresh Seller Taxonomy": credentials to test with, a connected seller
/// marketplace, and no refresh running.
OperationButton refreshTaxonomyButton(const EbayOAuthEnvironmentCredentials& credentials,
                                      bool hasActiveSellerMarketplace, bool isRefreshing);
/// "Test Key": credentials to test with, and no test running.
OperationButton testKeyButton(const EbayOAuthEnvironmentCredentials& credentials, bool isTesting);

// --- The environment panel ------------------------------------------------------------

/// The OAuth operations running in the sheet, each for one environment.
struct OperationFlags {
    std::optional<EbayEnvironment> authorizing;
    std::optional<EbayEnvironment> exchanging;
    std::optional<EbayEnvironment> refreshing;
    /// The workspace a running sign-in reauthorizes; none: an account is being connected.
    std::map<EbayEnvironment, SellerWorkspaceID> reauthorizingWorkspace;

    friend bool operator==(const OperationFlags&, const OperationFlags&) = default;
};

struct PanelInput {
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials;
    /// The store's workspaces of the environment, in its order.
    std::vector<SellerWorkspaceSummary> workspaces;
    /// The profile's active workspace of the environment.
    std::optional<SellerWorkspaceID> activeWorkspaceID;
    OperationFlags flags;
    Date now{};
    /// Medium date and short time in the user's locale and time zone.
    std::function<std::string(Date)> formatDate;
};

struct WorkspaceRow {
    SellerWorkspaceSummary workspace;
    bool isActive = false;

    friend bool operator==(const WorkspaceRow&, const WorkspaceRow&) = default;
};

struct Panel {
    std::vector<WorkspaceRow> workspaceRows;
    /// Shown when there are no rows.
    std::string noWorkspaceText;
    /// The first workspace whose id is exactly the active one.
    std::optional<SellerWorkspaceSummary> activeWorkspace;
    bool showsPermissionNotice = false;
    std::string permissionNoticeTitle;
    std::string permissionNoticeDetail;
    /// Only with an active workspace.
    std::optional<OperationButton> reauthorizeButton;
    OperationButton connectButton;
    OperationButton refreshTokenButton;
    std::string accessTokenLine;
    std::string refreshTokenLine;
};

Panel panel(const PanelInput& input);

/// "<label>: not saved", ": saved (expiry unknown)", ": expired (<date>)"
/// (at or before `now`) or ": saved (expires <date>)".
std::string tokenStatusLine(std::string_view label, std::string_view token, const std::optional<Date>& expiresAt,
                            Date now, const std::function<std::string(Date)>& formatDate);

// --- The sign-in ------------------------------------------------------------------------

enum class SignInState { idle, starting, waitingForCode, exchangeScheduled, exchanging, connected };

struct SignInInput {
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials;
    OperationFlags flags;
    /// The environment whose code entry window is shown.
    std::optional<EbayEnvironment> completionSheetEnvironment;
    /// An automatic exchange of this environment is waiting.
    bool hasScheduledExchange = false;
};

/// Where one environment's sign-in stands: a start or an exchange running
/// wins, then a waiting automatic exchange, then the open code window, then
/// saved tokens.
SignInState signInState(const SignInInput& input);

/// The code entry window of one environment.
struct CompletionSheet {
    /// "Environment: Live".
    std::string environmentText;
    /// The stored state as it stands, or "Generated when starting authorization".
    std::string stateText;
    /// "Exchange Now", "Exchanging..." while this environment exchanges.
    OperationButton exchangeButton;
};

CompletionSheet completionSheet(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
                                const OperationFlags& flags);

/// The sheet's own link ("quendral-mornex-profile://ebay-account"), which
/// opens the eBay account data sheet; every other address goes to the system.
bool isAccountDataLink(std::string_view address);

// --- Token refresh ------------------------------------------------------------------------

/// With an active workspace, a grant known to lack a required scope is not
/// refreshed: the permission notice is shown instead.
bool refreshNeedsPermissionUpgrade(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
                                   const std::optional<SellerWorkspaceID>& activeWorkspaceID);
/// A failed refresh whose message is about OAuth scopes.
bool isScopeFailure(const ProfileKeyTestOutcome& outcome);

} // namespace quendral::ProfileEbayConnectionRules
