// The seller sets the application up from the profile sheet of the
// application object: tests an OpenAI key, enters the eBay developer keys,
// connects the eBay account and pastes eBay's callback text, which is
// exchanged once shortly after; the account data and the seller's categories
// come in, the seller's workspace is active, and after Save no secret is in
// any log. A callback whose state is not the one sent is refused and nothing
// is exchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftSaveOrchestration.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Profile/AIProvidersSection.h"
#include "QuendralMornex/Profile/EbayConnection.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunRowReadyToSave.h"
#include "support/StoreJobsWaiting.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
constexpr EbayEnvironment live = EbayEnvironment::production;

struct RecordingNavigator : ExternalNavigationHandling {
    std::vector<Url> opened;
    bool open(const Url& url) override
    {
        opened.push_back(url);
        return true;
    }
    void reveal(const std::vector<Url>&) override {}
};

struct ProfileConnectionEndToEndTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    FakeEbayTaxonomy taxonomy{ebay};
    test::FakeOpenAICompatibleProvider openAI;
    LoopbackHttpServer updateSite;
    std::shared_ptr<RecordingNavigator> navigator = std::make_shared<RecordingNavigator>();
    std::unique_ptr<QuendralMornexApp> app;
    const std::string openAIKey = "sk-proj-live-4f1c9a";
    const std::string code = "v^1.1#i^1#f^0#r^1#I^3#p^3#t^Ul41XzA6MEJCQTdBNjRF";

    ProfileConnectionEndToEndTest()
    {
        taxonomy.setDefaultTree("EBAY_US", "0", "131");
        taxonomy.setTree("0", R"({"categoryTreeId":"0","categoryTreeVersion":"131","rootCategoryNode":{"category":)"
                              R"({"categoryId":"0","categoryName":"Root"},"childCategoryTreeNodes":[{"category":)"
                              R"({"categoryId":"9000","categoryName":"Lamps"},"leafCategoryTreeNode":true}]}})");
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
        updateSite.setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
    }
    void SetUp() override
    {
        launch();
        // The application installs the desktop's navigator; the browser here is a recorder.
        PlatformWorkspace::configure(navigator);
        // Opened the way the sidebar opens it: the router presents it and the sheet loads its copy.
        app->contentView()->sheets()->present(SheetRouter::ProfileSheet);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return sheet().hasLoadedProfile(); }));
        connection().setAutoExchangeDelayMs(60);
    }
    void TearDown() override
    {
        PlatformWorkspace::configure(nullptr);
        adoptStore(nullptr);
        app.reset();
    }
    void launch()
    {
        app = std::make_unique<QuendralMornexApp>(
            environment(), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        adoptStore(app->store());
    }

    ProfileSheet& sheet() { return *app->contentView()->profileSheet(); }
    bool isProfileSheetShown() { return app->contentView()->sheets()->isPresented(SheetRouter::ProfileSheet); }
    AIProvidersSection& aiProviders() { return *qobject_cast<AIProvidersSection*>(sheet().aiProviders()); }
    EbayConnection& connection() { return *qobject_cast<EbayConnection*>(sheet().ebayConnection()); }
    EbayOAuthEnvironmentCredentials credentials() { return sheet().state().credentials(live); }

    std::size_t exchanges() const
    {
        std::size_t count = 0;
        for (const auto& request : ebay.requests(FakeEbayService::tokenPath)) {
            if (request.body.find("grant_type=authorization_code") != std::string::npos) ++count;
        }
        return count;
    }
    void connect()
    {
        connection().setClientID("app-id");
        connection().setClientSecret(clientSecret);
        connection().setRuName("Seller-RuName");
        connection().connectAccount();
        ASSERT_EQ(navigator->opened.size(), 1u);
        ebay.issueAuthorizationCode(code, credentials().codeVerifier, EbayOAuthDefaults::recommendedScopes(live));
    }
    std::string callbackText(const std::string& state) const
    {
        return "https://auth2.ebay.com/oauth2/ThirdPartyAuthSucessFailure?isAuthSuccessful=true&state=" + state +
               "&code=" + percentEncodeQueryValue(code) + "&expires_in=299";
    }
};

TEST_F(ProfileConnectionEndToEndTest, KeyTestConnectPasteAndSaveLeaveTheSellerSignedInWithoutASecretInAnyLog)
{
    // The OpenAI key, tested as typed; the test is recorded as a usage report.
    aiProviders().setKey("openAI", QString::fromStdString(openAIKey));
    aiProviders().testKey("openAI");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sheet().state().testingAIProvider; }, 10s));
    ASSERT_TRUE(sheet().state().keyTestResult);
    EXPECT_TRUE(sheet().state().keyTestResult->isSuccess) << sheet().state().keyTestResult->message;
    const auto& reports = app->store()->runs()->runUsageReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].resolvedActionID(), "test-api-key");
    sheet().dismissKeyTestResult();

    // Connect: the consent page carries the state and the S256 challenge of
    // the verifier kept for the exchange, and the pending sign-in is saved.
    connect();
    const Url consent = navigator->opened[0];
    const EbayOAuthEnvironmentCredentials started = credentials();
    EXPECT_EQ(consent.queryValue("state"), started.state);
    EXPECT_EQ(consent.queryValue("code_challenge"),
              EbayAuthorizationCoordinator::pkceCodeChallenge(started.codeVerifier));
    EXPECT_EQ(consent.queryValue("code_challenge_method"), "S256");
    const auto pending = EbayOAuthSessionStore(secureStore).pendingSession(live);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->state, started.state);
    EXPECT_EQ(pending->codeVerifier, started.codeVerifier);
    EXPECT_TRUE(connection().isCompletionSheetPresented());

    // eBay's callback text with the code and the matching state: one exchange, a little later.
    connection().setAuthorizationCode(QString::fromStdString(callbackText(started.state)));
    EXPECT_EQ(exchanges(), 0u);
    EXPECT_TRUE(connection().hasScheduledAutoExchange(live));
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return exchanges() == 1 && !sheet().state().oauthExchangeEnvironment; }, 20s));
    testing_support::processEventsFor(150ms);
    EXPECT_EQ(exchanges(), 1u);
    EXPECT_FALSE(connection().isCompletionSheetPresented());
    EXPECT_FALSE(sheet().state().keyTestResult) << sheet().state().keyTestResult->message;

    AppStore& appStore = *app->store();
    ASSERT_TRUE(appStore.profile().activeProductionSellerWorkspaceID);
    EXPECT_EQ(appStore.profile().activeProductionSellerWorkspaceID->userID, sellerID);
    EXPECT_TRUE(appStore.cachedEbayAccountData(live));
    EXPECT_TRUE(fs::exists(appStore.ebayCategoryStorageURLs(std::nullopt).hierarchy));
    const QVariantList rows = connection().workspaceRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].toMap().value("isActive").toBool());
    EXPECT_EQ(connection().connectButton().value("text"), "Connect Another eBay Account");

    // Save Profile.
    sheet().saveProfile();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !isProfileSheetShown(); }, 10s));

    std::vector<std::string> secrets = ebay.issuedTokens();
    secrets.insert(secrets.end(), {openAIKey, clientSecret, code});
    ASSERT_TRUE(fs::exists(appFolder / "logs"));
    for (const auto& entry : fs::recursive_directory_iterator(appFolder / "logs")) {
        if (!entry.is_regular_file()) continue;
        const std::string contents = files::readTextFile(entry.path());
        for (const std::string& secret : secrets) {
            EXPECT_EQ(contents.find(secret), std::string::npos) << entry.path() << " holds a secret";
        }
    }
}

TEST_F(ProfileConnectionEndToEndTest, ACallbackWithAnotherStateIsRefusedAndNothingIsExchanged)
{
    connect();
    connection().setAuthorizationCode(QString::fromStdString(callbackText("forged-state-0123456789")));
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return !connection().hasScheduledAutoExchange(live) && !sheet().state().oauthExchangeEnvironment; },
        10s));
    EXPECT_EQ(exchanges(), 0u);
    EXPECT_TRUE(credentials().accessToken.empty());
    EXPECT_TRUE(connection().isCompletionSheetPresented()) << "the window stays for another try";
    ASSERT_TRUE(app->store()->lastErrorMessage());
    EXPECT_NE(app->store()->lastErrorMessage()->find("does not belong to the sign-in started here"), std::string::npos);
    EXPECT_FALSE(app->store()->profile().activeProductionSellerWorkspaceID);
}

/// Holds a worker until opened; opening twice is fine.
class HeldGate {
public:
    void arriveAndWait()
    {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.wait(lock, [this] { return open_; });
    }
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool reached()
    {
        const std::lock_guard lock(mutex_);
        return reached_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

// A row saves as a draft, its photos copying, when the pasted callback signs
// the seller in; the sign-in's job is held at its identity request, before it
// comes to its change, and the save fails meanwhile at a photo that has gone.
// The wait began where the sign-in was asked: it shows while the job is held,
// the save tells nothing on its own, and its failure is told with the
// sign-in's news, the activity entry ending as that failure.
TEST_F(ProfileConnectionEndToEndTest, ASaveFailingBeforeTheSignInComesToItsChangeIsToldWithTheSignIn)
{
    connect();
    AppStore& appStore = *app->store();
    const ImageRow row = test_support::setRunRowReadyToSave(appStore, 4, "Brass lamp", now);
    HeldGate copy;
    int copies = 0;
    appStore.drafts()->setRowPhotoCopier(
        [&](const fs::path& source, const fs::path& folder, const CancellationToken&, std::string_view photoName) {
            if (copies++ == 1) copy.arriveAndWait();
            return DraftStorageCoordinator::copyStoredImageFile(source, folder, photoName);
        });
    HeldGate identity;
    ebay.setBeforeIdentityAnswer([&] { identity.arriveAndWait(); });
    // However the test ends, nothing is left held or pointing at its gates.
    const std::shared_ptr<void> letGo(nullptr, [&](void*) {
        copy.open();
        identity.open();
        test_support::waitForStoreJobs(appStore);
        ebay.setBeforeIdentityAnswer({});
        appStore.drafts()->setRowPhotoCopier({});
    });

    app->contentView()->draftSaveOrchestration()->startDraftSave({row.id}, {});
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return copy.reached(); }));
    connection().setAuthorizationCode(QString::fromStdString(callbackText(credentials().state)));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return identity.reached(); }, 20s));
    const auto waitShown = [&] {
        return std::any_of(appStore.operationLocks().begin(), appStore.operationLocks().end(),
                           [](const AppOperationLock& lock) {
                               return lock.kind == AppOperationKind::saveRowsAsDrafts && lock.isActive();
                           });
    };
    EXPECT_TRUE(waitShown()) << "the wait shows from the moment the sign-in was asked";

    // The third photo has gone by the time its copy comes; the save ends while the sign-in is held.
    fs::remove(appStore.backings().imageFolder / row.images[2].storedFilename);
    copy.open();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !appStore.sellerWorkspaceWrites().copying(); }));
    const std::optional<std::string> toldAlone = appStore.lastErrorMessage();
    identity.open();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sheet().state().oauthExchangeEnvironment; }, 20s));
    ASSERT_TRUE(test_support::waitForStoreJobs(appStore));

    EXPECT_EQ(toldAlone, std::nullopt) << "the save waited for tells nothing on its own";
    ASSERT_TRUE(appStore.profile().activeProductionSellerWorkspaceID);
    EXPECT_EQ(appStore.profile().activeProductionSellerWorkspaceID->userID, sellerID);
    const std::string told = "The save failed, so no draft was saved. The row stays in the Draft Queue of "
                             "vintage_finds_co.\nGroup 1: Missing source image photo-2.jpg.";
    EXPECT_EQ(appStore.sellerWorkspaceNotice(), told);
    std::optional<AppOperationLock> entry;
    for (const AppOperationLock& lock : appStore.operationLocks()) {
        if (lock.kind == AppOperationKind::saveRowsAsDrafts) entry = lock;
    }
    ASSERT_TRUE(entry) << "the wait has its activity entry";
    EXPECT_EQ(entry->status.kind, AppOperationStatus::Kind::failed);
    EXPECT_EQ(entry->detail, told);
    EXPECT_EQ(appStore.photoLibrary()->rows().size(), 1u) << "the row stays in the queue";
    EXPECT_TRUE(appStore.drafts()->savedDrafts().empty());
}

/// The same sheet over the desktop's keyring: the private Secret Service that
/// scripts/with-test-session starts.
struct ProfileSystemKeyringEndToEndTest : ProfileConnectionEndToEndTest {
    void SetUp() override
    {
        const char* available = std::getenv("QUENDRAL_SECRET_SERVICE_AVAILABLE");
        ASSERT_TRUE(available && std::string(available) == "1")
            << "run inside scripts/with-test-session, which provides a private Secret Service";
        useRealSecretService();
        removeRealSecrets();
        ProfileConnectionEndToEndTest::SetUp();
    }
    void TearDown() override
    {
        ProfileConnectionEndToEndTest::TearDown();
        removeRealSecrets();
    }
};

TEST_F(ProfileSystemKeyringEndToEndTest, SavedKeysComeBackFromTheKeyringAtTheNextLaunch)
{
    aiProviders().setKey("openAI", QString::fromStdString(openAIKey));
    connection().setClientID("app-id");
    connection().setClientSecret(clientSecret);
    connection().setRuName("Seller-RuName");
    sheet().saveProfile();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !isProfileSheetShown(); }, 10s));
    const std::string profileFile = files::readTextFile(appFolder / "profile.json");
    EXPECT_EQ(profileFile.find(openAIKey), std::string::npos);
    EXPECT_EQ(profileFile.find(clientSecret), std::string::npos);

    // The next launch reads the keyring afresh.
    PlatformWorkspace::configure(nullptr);
    adoptStore(nullptr);
    app.reset();
    secureStore = std::make_shared<SingleRecordSecureValueStore>(
        realSecretService, std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    launch();
    const UserProfile& profile = app->store()->profile();
    EXPECT_EQ(profile.openAIAPIKey, openAIKey);
    EXPECT_EQ(profile.ebayProductionCredentials.clientID, "app-id");
    EXPECT_EQ(profile.ebayProductionCredentials.clientSecret, clientSecret);
}

} // namespace
} // namespace quendral
