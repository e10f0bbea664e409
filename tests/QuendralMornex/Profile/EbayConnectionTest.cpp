// The eBay card against the real store and the fake eBay: the automatic
// exchange of a pasted code (the 450 ms rule, shortened here), the sign-in's
// failures, the token refresh with its permission notice, the credential
// test, the seller taxonomy refresh's failures in the seller's words and the
// sheet's own link.

#include "QuendralMornex/Profile/EbayConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/Url.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "support/FakeEbayTaxonomy.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using SignInState = ProfileEbayConnectionRules::SignInState;
constexpr EbayEnvironment live = EbayEnvironment::production;

/// Records what the sheet hands the browser.
struct RecordingNavigator : ExternalNavigationHandling {
    std::vector<Url> opened;
    bool open(const Url& url) override
    {
        opened.push_back(url);
        return true;
    }
    void reveal(const std::vector<Url>&) override {}
};

struct EbayConnectionTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    FakeEbayTaxonomy taxonomy{ebay};
    std::shared_ptr<RecordingNavigator> navigator = std::make_shared<RecordingNavigator>();
    std::unique_ptr<ProfileSheet> sheet;
    std::unique_ptr<EbayConnection> connectionPtr;
    const std::string code = "v^1.1#i^1#f^0#r^1#I^3#p^3#t^Ul41XzA6MEJC";

    EbayConnectionTest()
    {
        taxonomy.setDefaultTree("EBAY_US", "0", "131");
        taxonomy.setTree("0", R"({"categoryTreeId":"0","categoryTreeVersion":"131","rootCategoryNode":{"category":)"
                              R"({"categoryId":"0","categoryName":"Root"},"childCategoryTreeNodes":[{"category":)"
                              R"({"categoryId":"9000","categoryName":"Kind"},"leafCategoryTreeNode":true}]}})");
        PlatformWorkspace::configure(navigator);
    }
    ~EbayConnectionTest() override { PlatformWorkspace::configure(nullptr); }

    /// The sheet as it appears: the profile loaded, every card closed.
    void open()
    {
        sheet = std::make_unique<ProfileSheet>(store(), ProfileSheet::Wiring{});
        connectionPtr = std::make_unique<EbayConnection>(*sheet);
        connectionPtr->setAutoExchangeDelayMs(40);
        sheet->appeared();
    }
    EbayConnection& connection() { return *connectionPtr; }
    const std::optional<KeyTestResult>& result() const { return sheet->state().keyTestResult; }

    EbayOAuthEnvironmentCredentials credentials() const { return connectionPtr->credentials(live); }
    void edit(const std::function<void(EbayOAuthEnvironmentCredentials&)>& change)
    {
        auto value = credentials();
        change(value);
        connectionPtr->setCredentials(live, value);
    }
    /// Fills the developer keys and starts a sign-in; the fake eBay hands out `code` for its verifier.
    void startSignIn()
    {
        connection().setClientID("app-id");
        connection().setClientSecret(clientSecret);
        connection().setRuName("Seller-RuName");
        connection().connectAccount();
        ebay.issueAuthorizationCode(code, credentials().codeVerifier, scopes);
    }
    std::size_t exchanges() const
    {
        std::size_t count = 0;
        for (const auto& request : ebay.requests(FakeEbayService::tokenPath)) {
            if (request.body.find("grant_type=authorization_code") != std::string::npos) ++count;
        }
        return count;
    }
    bool waitIdle(std::chrono::milliseconds timeout = 5000ms)
    {
        return testing_support::processEventsUntil(
            [&] { return !connection().flags().exchanging && !connection().hasScheduledAutoExchange(live); }, timeout);
    }
};

TEST_F(EbayConnectionTest, APastedCodeIsExchangedOnceAfterItStaysUnchanged)
{
    open();
    startSignIn();
    ASSERT_EQ(navigator->opened.size(), 1u);
    EXPECT_EQ(connection().signInState(live), SignInState::waitingForCode);

    // Typed character by character: every qualifying change schedules anew.
    for (std::size_t length = 18; length <= code.size(); ++length) {
        connection().setAuthorizationCode(QString::fromStdString(code.substr(0, length)));
        EXPECT_EQ(connection().hasScheduledAutoExchange(live), length >= 20) << length;
    }
    EXPECT_EQ(connection().signInState(live), SignInState::exchangeScheduled);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(exchanges(), 1u);
    EXPECT_EQ(connection().signInState(live), SignInState::connected);
    EXPECT_FALSE(connection().isCompletionSheetPresented());
    EXPECT_FALSE(credentials().accessToken.empty());
    EXPECT_TRUE(credentials().authorizationCode.empty());
    EXPECT_FALSE(credentials().codeVerifier.empty()) << "a fresh pair for the next sign-in";
    ASSERT_TRUE(store().profile().activeProductionSellerWorkspaceID);
    EXPECT_EQ(store().profile().activeProductionSellerWorkspaceID->userID, sellerID);
    EXPECT_FALSE(result()) << "a successful automatic exchange shows nothing";
}

TEST_F(EbayConnectionTest, ShortChangedOrUnloadedCodesAreNotExchangedAutomatically)
{
    open();
    startSignIn();
    connection().setAuthorizationCode(QStringLiteral("short-code-19-chars"));
    EXPECT_FALSE(connection().hasScheduledAutoExchange(live));

    // Changed within the pause: the waiting exchange finds another code.
    connection().setAuthorizationCode(QString::fromStdString(code));
    EXPECT_TRUE(connection().hasScheduledAutoExchange(live));
    connection().setAuthorizationCode(QString());
    testing_support::processEventsFor(120ms);
    EXPECT_EQ(exchanges(), 0u);

    // Closing the code window does not stop a waiting exchange.
    connection().setAuthorizationCode(QString::fromStdString(code));
    connection().closeCompletionSheet();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(exchanges(), 1u);
    EXPECT_FALSE(connection().isCompletionSheetPresented());
}

TEST_F(EbayConnectionTest, AFailedExchangeKeepsTheWindowAndFreesTheCodeForAnotherTry)
{
    open();
    startSignIn();
    ebay.enqueue("POST", std::string(FakeEbayService::tokenPath),
                 FakeEbayService::oauthError(400, "invalid_grant", "the code was already used"));
    connection().setAuthorizationCode(QString::fromStdString(code));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(exchanges(), 1u);
    EXPECT_TRUE(connection().isCompletionSheetPresented());
    EXPECT_EQ(connection().authorizationCode().toStdString(), code);
    ASSERT_TRUE(store().lastErrorMessage());
    EXPECT_TRUE(store().lastErrorMessage()->starts_with("Failed to exchange eBay authorization code for Live: "))
        << *store().lastErrorMessage();
    EXPECT_FALSE(result());
    EXPECT_FALSE(sheet->state().lastAutoExchangeCodeByEnvironment.contains(live));

    // Pasted again: exchanged again, and this time it works.
    connection().setAuthorizationCode(QString());
    connection().setAuthorizationCode(QString::fromStdString(code));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(exchanges(), 2u);
    EXPECT_FALSE(credentials().accessToken.empty());
}

TEST_F(EbayConnectionTest, ACallbackWithAnotherStateIsRefusedWithoutAnExchange)
{
    open();
    startSignIn();
    connection().setAuthorizationCode(QString::fromStdString(
        "https://auth2.ebay.com/oauth2/ThirdPartyAuthSucessFailure?isAuthSuccessful=true&state=forged&code=" +
        percentEncodeQueryValue(code) + "&expires_in=299"));
    // The callback carries a whole code, so it is tried, and refused before eBay is asked.
    EXPECT_TRUE(connection().hasScheduledAutoExchange(live));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(exchanges(), 0u);
    EXPECT_TRUE(credentials().accessToken.empty());
    EXPECT_TRUE(connection().isCompletionSheetPresented()) << "the window stays for another try";
    ASSERT_TRUE(store().lastErrorMessage());
    const std::string& line = *store().lastErrorMessage();
    EXPECT_TRUE(line.starts_with("Failed to exchange eBay authorization code for Live: ")) << line;
    EXPECT_NE(line.find(EbayAuthorizationCoordinator::authorizationStateMismatchMessage), std::string::npos) << line;
    EXPECT_FALSE(result());
}

TEST_F(EbayConnectionTest, AStartWithoutClientIDShowsTheFailureAndSavesNothing)
{
    open();
    connection().setRuName("Seller-RuName");
    EXPECT_FALSE(connection().connectButton().value("isEnabled").toBool());
    connection().startEbayOAuthAuthorization(live, std::nullopt);
    ASSERT_TRUE(result());
    EXPECT_EQ(result()->failureTitle, "Test Failed");
    EXPECT_FALSE(result()->isSuccess);
    EXPECT_EQ(result()->message, "Missing eBay Client ID.");
    EXPECT_TRUE(navigator->opened.empty());
    EXPECT_FALSE(connection().isCompletionSheetPresented());
    EXPECT_TRUE(store().profile().ebayProductionCredentials.ruName.empty()) << "nothing saved";
}

TEST_F(EbayConnectionTest, RefreshIsRefusedForAMissingScopeAndOtherwiseSavesTheNewToken)
{
    signIn();
    open();
    // The seller's grant lacks scopes the program needs: no request at all.
    edit([](EbayOAuthEnvironmentCredentials& value) {
        value.refreshToken = refreshToken;
        value.scopes = scopes;
    });
    connection().refreshToken();
    EXPECT_EQ(ebay.requests(FakeEbayService::tokenPath).size(), 0u);
    ASSERT_TRUE(result());
    EXPECT_EQ(result()->failureTitle, "eBay Permissions Need Updating");
    EXPECT_EQ(result()->updatePermissionsEnvironment, live);
    EXPECT_NE(result()->message.find(" for vintage_finds_co."), std::string::npos) << result()->message;
    sheet->dismissKeyTestResult();

    edit([](EbayOAuthEnvironmentCredentials& value) { value.scopes.clear(); });
    connection().refreshToken();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !connection().flags().refreshing; }));
    ASSERT_TRUE(result());
    EXPECT_TRUE(result()->isSuccess) << result()->message;
    EXPECT_EQ(result()->message, "");
    EXPECT_NE(credentials().accessToken, accessToken);
}

TEST_F(EbayConnectionTest, TheCredentialTestReportsAndOnlyTheSheetsOwnLinkOpensTheAccountSheet)
{
    signIn();
    open();
    edit([](EbayOAuthEnvironmentCredentials& value) { value.accessToken = accessToken; });
    connection().testEbayKey();
    EXPECT_TRUE(connection().isTestingEbayKey());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !connection().isTestingEbayKey(); }, 10000ms));
    ASSERT_TRUE(result());

    EXPECT_TRUE(connection().handleProfileSheetOpenURL(QStringLiteral("quendral-mornex-profile://ebay-account")));
    EXPECT_FALSE(connection().handleProfileSheetOpenURL(QStringLiteral("quendral-mornex-profile://elsewhere")));
    EXPECT_FALSE(connection().handleProfileSheetOpenURL(QStringLiteral("http://example.com/")));
    EXPECT_FALSE(connection().handleProfileSheetOpenURL(QStringLiteral("https://www.ebay.com/")));
    EXPECT_TRUE(sheet->state().showingNestedEbayAccountDataSheet);
    ASSERT_EQ(navigator->opened.size(), 1u) << "only the https page reaches the browser";
    EXPECT_EQ(navigator->opened[0].string(), "https://www.ebay.com/");
}

TEST_F(EbayConnectionTest, ATaxonomyRefreshEbaysTroubleOrAnEmptyTreeEndsIsToldInTheSellersWords)
{
    signIn();
    open();
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* told;
    } cases[] = {
        {"eBay is having trouble",
         [this] {
             for (int attempt = 0; attempt < 3; ++attempt)
                 ebay.enqueue("GET", FakeEbayTaxonomy::treePath("0"),
                              FakeEbayService::restErrors(503, {{2003, "Internal error. Please try again later."}}));
         },
         "eBay is having trouble right now. Try again in a few minutes."},
        {"a tree without leaf categories",
         [this] {
             taxonomy.setTree("0",
                              R"({"categoryTreeId":"0","categoryTreeVersion":"132","rootCategoryNode":)"
                              R"({"category":{"categoryId":"0","categoryName":"Root"},"leafCategoryTreeNode":false}})");
         },
         "eBay returned a category tree without leaf categories for EBAY_US. The local category files were kept."},
    };
    for (const auto& c : cases) {
        c.arrange();
        connection().refreshSellerTaxonomy();
        ASSERT_TRUE(
            testing_support::processEventsUntil([&] { return !connection().isRefreshingSellerTaxonomy(); }, 10000ms))
            << c.name;
        ASSERT_TRUE(result()) << c.name;
        EXPECT_FALSE(result()->isSuccess) << c.name;
        EXPECT_EQ(result()->message, c.told) << c.name;
        sheet->dismissKeyTestResult();
    }
}

} // namespace
} // namespace quendral
