#include "QuendralWorkflowCore/Profile/ProfileEbayConnectionRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace ProfileEbayConnectionRules;
constexpr EbayEnvironment production = EbayEnvironment::production;
constexpr EbayEnvironment sandbox = EbayEnvironment::sandbox;

std::string formatted(Date date) { return "T" + std::to_string(static_cast<long long>(date::unixSeconds(date))); }

EbayOAuthEnvironmentCredentials credentials(std::string clientID, std::string secret, std::string ruName,
                                            std::string access = {}, std::string refresh = {})
{
    EbayOAuthEnvironmentCredentials value;
    value.clientID = std::move(clientID);
    value.clientSecret = std::move(secret);
    value.ruName = std::move(ruName);
    value.accessToken = std::move(access);
    value.refreshToken = std::move(refresh);
    return value;
}

SellerWorkspaceSummary workspace(std::string userID, std::string username = {})
{
    SellerWorkspaceSummary summary;
    summary.workspaceID = SellerWorkspaceID(production, userID);
    summary.username = std::move(username);
    return summary;
}

PanelInput panelInput(EbayOAuthEnvironmentCredentials creds, std::vector<SellerWorkspaceSummary> workspaces = {},
                      std::optional<SellerWorkspaceID> active = std::nullopt, OperationFlags flags = {})
{
    return {.environment = production,
            .credentials = std::move(creds),
            .workspaces = std::move(workspaces),
            .activeWorkspaceID = std::move(active),
            .flags = std::move(flags),
            .now = date::fromUnixSeconds(1000),
            .formatDate = formatted};
}

TEST(ProfileEbayConnectionRulesTest, ToolButtonsFollowTheCredentialsAndTheSellerMarketplace)
{
    struct Row {
        EbayOAuthEnvironmentCredentials creds;
        bool hasMarketplace;
        bool refreshEnabled, testEnabled;
    };
    const Row rows[] = {
        {credentials("", "", "", "token"), true, true, true},
        {credentials(" ", " ", "ru"), true, false, false},
        {credentials("id", "secret", ""), false, false, true},
        {credentials("id", "", "ru"), true, false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(refreshTaxonomyButton(row.creds, row.hasMarketplace, false).isEnabled, row.refreshEnabled);
        EXPECT_EQ(testKeyButton(row.creds, false).isEnabled, row.testEnabled);
    }
    const auto busy = refreshTaxonomyButton(credentials("", "", "", "t"), true, true);
    EXPECT_EQ(busy, (OperationButton{"Refreshing Taxonomy...", "arrow.triangle.2.circlepath", true, false}));
    EXPECT_EQ(testKeyButton(credentials("", "", "", "t"), true).text, "Testing...");
    EXPECT_EQ(testKeyButton(credentials("", "", "", "t"), false).text, "Test Key");
}

TEST(ProfileEbayConnectionRulesTest, TokenStatusLinesExpireAtEquality)
{
    const Date now = date::fromUnixSeconds(1000);
    struct Row {
        std::string token;
        std::optional<Date> expiresAt;
        std::string expected;
    };
    const Row rows[] = {
        {" \n", date::fromUnixSeconds(2000), "Access: not saved"},
        {"t", std::nullopt, "Access: saved (expiry unknown)"},
        {"t", date::fromUnixSeconds(1000), "Access: expired (T1000)"},
        {"t", date::fromUnixSeconds(999), "Access: expired (T999)"},
        {"t", date::fromUnixSeconds(1001), "Access: saved (expires T1001)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(tokenStatusLine("Access", row.token, row.expiresAt, now, formatted), row.expected);
}

TEST(ProfileEbayConnectionRulesTest, PanelWithoutWorkspacesOffersToConnect)
{
    const Panel shown = panel(panelInput(credentials("id", "", "ru", "", "  ")));
    EXPECT_TRUE(shown.workspaceRows.empty());
    EXPECT_EQ(shown.noWorkspaceText, "No seller workspace is saved for Live yet. Sign in with eBay and refresh account "
                                     "data to create one.");
    EXPECT_FALSE(shown.reauthorizeButton);
    EXPECT_FALSE(shown.showsPermissionNotice);
    EXPECT_EQ(shown.connectButton, (OperationButton{"Connect eBay Account", "arrow.up.right.square", false, true}))
        << "no secret needed to connect";
    EXPECT_FALSE(shown.refreshTokenButton.isEnabled) << "no secret, blank refresh token";
    EXPECT_EQ(shown.accessTokenLine, "Access: not saved");
    EXPECT_EQ(shown.refreshTokenLine, "Refresh: not saved");
}

TEST(ProfileEbayConnectionRulesTest, ActiveWorkspaceIsMatchedExactlyAndGetsReauthorizeAndNotice)
{
    auto creds = credentials("id", "secret", "ru", "a", "r");
    creds.scopes = "https://api.ebay.com/oauth/api_scope";
    const std::vector<SellerWorkspaceSummary> workspaces{workspace("first"), workspace("Seller", " ")};

    const Panel active = panel(panelInput(creds, workspaces, SellerWorkspaceID(production, "Seller")));
    ASSERT_EQ(active.workspaceRows.size(), 2u);
    EXPECT_FALSE(active.workspaceRows[0].isActive);
    EXPECT_TRUE(active.workspaceRows[1].isActive);
    ASSERT_TRUE(active.reauthorizeButton);
    EXPECT_EQ(active.reauthorizeButton->text, "Reauthorize Current Account");
    EXPECT_EQ(active.connectButton.text, "Connect Another eBay Account");
    EXPECT_TRUE(active.showsPermissionNotice);
    EXPECT_EQ(active.permissionNoticeDetail, "Reauthorize Seller to enable the latest eBay features. Drafts, settings, "
                                             "and saved account data will stay in place.");

    const Panel caseDiffers = panel(panelInput(creds, workspaces, SellerWorkspaceID(production, "seller")));
    EXPECT_FALSE(caseDiffers.activeWorkspace);
    EXPECT_FALSE(caseDiffers.reauthorizeButton);
    EXPECT_FALSE(caseDiffers.showsPermissionNotice);
    EXPECT_EQ(caseDiffers.connectButton.text, "Connect Another eBay Account");

    auto noScopes = creds;
    noScopes.scopes = "";
    EXPECT_FALSE(
        panel(panelInput(noScopes, workspaces, SellerWorkspaceID(production, "Seller"))).showsPermissionNotice);
    auto noTokens = creds;
    noTokens.accessToken = noTokens.refreshToken = " ";
    EXPECT_FALSE(
        panel(panelInput(noTokens, workspaces, SellerWorkspaceID(production, "Seller"))).showsPermissionNotice);
}

TEST(ProfileEbayConnectionRulesTest, AnyRunningOperationOfTheEnvironmentDisablesAllThreeButtons)
{
    const auto creds = credentials("id", "secret", "ru", "a", "r");
    const std::vector<SellerWorkspaceSummary> workspaces{workspace("seller")};
    const SellerWorkspaceID active(production, "seller");
    struct Row {
        OperationFlags flags;
        std::string reauthorizeText, connectText, refreshText;
        bool enabled;
    };
    const Row rows[] = {
        {{}, "Reauthorize Current Account", "Connect Another eBay Account", "Refresh Token", true},
        {{.refreshing = production},
         "Reauthorize Current Account",
         "Connect Another eBay Account",
         "Refreshing...",
         false},
        {{.authorizing = production}, "Reauthorize Current Account", "Opening...", "Refresh Token", false},
        {{.authorizing = production, .reauthorizingWorkspace = {{production, active}}},
         "Opening...",
         "Opening...",
         "Refresh Token",
         false},
        {{.exchanging = production},
         "Reauthorize Current Account",
         "Connect Another eBay Account",
         "Refresh Token",
         false},
        {{.exchanging = sandbox, .refreshing = sandbox},
         "Reauthorize Current Account",
         "Connect Another eBay Account",
         "Refresh Token",
         true},
    };
    for (const Row& row : rows) {
        const Panel shown = panel(panelInput(creds, workspaces, active, row.flags));
        ASSERT_TRUE(shown.reauthorizeButton);
        EXPECT_EQ(shown.reauthorizeButton->text, row.reauthorizeText);
        EXPECT_EQ(shown.connectButton.text, row.connectText);
        EXPECT_EQ(shown.refreshTokenButton.text, row.refreshText);
        EXPECT_EQ(shown.reauthorizeButton->isEnabled, row.enabled);
        EXPECT_EQ(shown.connectButton.isEnabled, row.enabled);
        EXPECT_EQ(shown.refreshTokenButton.isEnabled, row.enabled);
    }
}

TEST(ProfileEbayConnectionRulesTest, SignInStateTable)
{
    const auto tokens = credentials("id", "secret", "ru", "access", "refresh");
    const auto none = credentials("id", "secret", "ru");
    struct Row {
        std::string_view name;
        SignInInput input;
        SignInState expected;
    };
    const Row rows[] = {
        {"idle", {.credentials = none}, SignInState::idle},
        {"starting",
         {.credentials = tokens, .flags = {.authorizing = production}, .completionSheetEnvironment = production},
         SignInState::starting},
        {"waiting", {.credentials = none, .completionSheetEnvironment = production}, SignInState::waitingForCode},
        {"scheduled",
         {.credentials = none, .completionSheetEnvironment = production, .hasScheduledExchange = true},
         SignInState::exchangeScheduled},
        {"exchanging",
         {.credentials = none,
          .flags = {.exchanging = production},
          .completionSheetEnvironment = production,
          .hasScheduledExchange = true},
         SignInState::exchanging},
        {"connected", {.credentials = tokens}, SignInState::connected},
        {"other environment's exchange",
         {.credentials = tokens, .flags = {.exchanging = sandbox}},
         SignInState::connected},
        {"other environment's sheet", {.credentials = none, .completionSheetEnvironment = sandbox}, SignInState::idle},
    };
    for (const Row& row : rows) EXPECT_EQ(signInState(row.input), row.expected) << row.name;
}

TEST(ProfileEbayConnectionRulesTest, CompletionSheetNeedsEveryValueAndNoOperationOfItsEnvironment)
{
    auto ready = credentials(" id ", "secret", "ru");
    ready.authorizationCode = "short";
    ready.codeVerifier = "verifier";
    ready.state = " the-state ";

    const auto sheet = completionSheet(production, ready, {});
    EXPECT_EQ(sheet.environmentText, "Environment: Live");
    EXPECT_EQ(sheet.stateText, " the-state ") << "as stored";
    EXPECT_EQ(sheet.exchangeButton, (OperationButton{"Exchange Now", "key.fill", false, true}))
        << "a short code may still be exchanged by hand";

    EXPECT_FALSE(completionSheet(production, ready, {.authorizing = production}).exchangeButton.isEnabled);
    const auto exchanging = completionSheet(production, ready, {.exchanging = production}).exchangeButton;
    EXPECT_EQ(exchanging, (OperationButton{"Exchanging...", "key.fill", true, false}));
    EXPECT_TRUE(completionSheet(production, ready, {.exchanging = sandbox}).exchangeButton.isEnabled);
    EXPECT_EQ(completionSheet(sandbox, ready, {}).environmentText, "Environment: Sandbox (Dev)");

    for (auto blank : {&EbayOAuthEnvironmentCredentials::clientID, &EbayOAuthEnvironmentCredentials::clientSecret,
                       &EbayOAuthEnvironmentCredentials::ruName, &EbayOAuthEnvironmentCredentials::authorizationCode,
                       &EbayOAuthEnvironmentCredentials::codeVerifier}) {
        auto missing = ready;
        missing.*blank = " \n";
        EXPECT_FALSE(completionSheet(production, missing, {}).exchangeButton.isEnabled);
    }
    auto noState = ready;
    noState.state = "  ";
    EXPECT_EQ(completionSheet(production, noState, {}).stateText, "Generated when starting authorization");
}

TEST(ProfileEbayConnectionRulesTest, OnlyTheSheetsOwnLinkIsHandledInside)
{
    EXPECT_TRUE(isAccountDataLink("quendral-mornex-profile://ebay-account"));
    EXPECT_FALSE(isAccountDataLink("quendral-mornex-profile://other"));
    EXPECT_FALSE(isAccountDataLink("quendral-mornex-profile:ebay-account"));
    EXPECT_FALSE(isAccountDataLink("https://ebay-account"));
    EXPECT_FALSE(isAccountDataLink("ebay-account"));
}

TEST(ProfileEbayConnectionRulesTest, RefreshIsRefusedBeforehandOnlyForAKnownMissingScopeOfAnActiveWorkspace)
{
    auto creds = credentials("id", "secret", "ru", "", "r");
    creds.scopes = "https://api.ebay.com/oauth/api_scope";
    const SellerWorkspaceID active(production, "seller");
    EXPECT_TRUE(refreshNeedsPermissionUpgrade(production, creds, active));
    EXPECT_FALSE(refreshNeedsPermissionUpgrade(production, creds, std::nullopt));
    creds.scopes = "";
    EXPECT_FALSE(refreshNeedsPermissionUpgrade(production, creds, active));
    creds.scopes = EbayOAuthDefaults::recommendedScopes(production);
    EXPECT_FALSE(refreshNeedsPermissionUpgrade(production, creds, active));

    EXPECT_TRUE(isScopeFailure(ProfileKeyTestOutcome::failure("eBay permissions need updating. Open Profile")));
    EXPECT_TRUE(isScopeFailure(ProfileKeyTestOutcome::failure("error: invalid_scope")));
    EXPECT_FALSE(isScopeFailure(ProfileKeyTestOutcome::failure("The refresh token was revoked.")));
    EXPECT_FALSE(isScopeFailure({true, "invalid_scope"}));
}

} // namespace
} // namespace quendral
