#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"
#include "support/WorkspaceDraftFiles.h"

namespace quendral {
namespace {

const char* const usShippingServices = R"({"shippingServices":[
    {"description":"USPS Ground Advantage","internationalService":false,"maxShippingTime":5,"minShippingTime":2,
     "shippingCarrier":"USPS","shippingCategory":"STANDARD","shippingCostTypes":["FLAT","CALCULATED"],
     "shippingService":"USPSGroundAdvantage","packageLimits":{},"validForSellingFlow":true}]})";

struct AccountDataSyncTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    using Moment = test_support::EbaySyncStoreFixture::Moment;

    AccountDataSyncTest()
    {
        account.setPolicies("payment", R"({"total":1,"paymentPolicies":[{"paymentPolicyId":"6196940000",
            "name":"Immediate pay","marketplaceId":"EBAY_US","immediatePay":true}]})");
        account.setShippingServices("EBAY_US", usShippingServices);
    }

    EbayAccountDataSnapshot sync(EbayEnvironment environment = EbayEnvironment::production)
    {
        return run([this, environment](const AsyncJobs::Context& context) {
            return store().ebayAccount()->syncEbayAccountData(context, environment, std::nullopt);
        });
    }
    void recordAccountTimeline(std::function<void(const Moment&)> onMoment = {})
    {
        recordTimeline(
            AppOperationKind::syncEbayAccountData,
            [this] { return store().ebayAccount()->ebayAccountDataSyncStatusMessage().value_or(""); },
            std::move(onMoment));
    }
    /// Three 503 answers: the request runner's three tries of one attempt.
    void failOneAttemptWith503()
    {
        for (int i = 0; i < 3; ++i) {
            ebay.enqueue("GET", FakeEbayAccount::policyPath("payment"),
                         FakeEbayService::restErrors(503, {{2003, "Internal error. Please try again later."}}));
        }
    }
    int cooldownTicks() const
    {
        const auto waits = sleeps();
        return static_cast<int>(std::count(waits.begin(), waits.end(), 1.0));
    }
    void expectSyncStateReset()
    {
        EXPECT_FALSE(store().ebayAccount()->isSyncingEbayAccountData());
        EXPECT_FALSE(store().ebayAccount()->isEbayAccountDataSyncCoolingDown());
        EXPECT_FALSE(store().ebayAccount()->ebayAccountDataSyncStatusMessage());
        EXPECT_FALSE(store().ebayAccount()->isEbayAccountDataSyncCancellationRequested());
        EXPECT_FALSE(store().ebayAccount()->activeEbayAccountSyncOperationID());
    }
};

TEST_F(AccountDataSyncTest, A503CoolsDownTickBySecondThenTheSnapshotIsStoredAndTheCatalogRefreshed)
{
    signIn();
    failOneAttemptWith503();
    recordAccountTimeline();

    // Sandbox resolves to production: "Live" everywhere and the production files.
    const EbayAccountDataSnapshot snapshot = sync(EbayEnvironment::sandbox);

    const std::string reason = "eBay returned HTTP 503.";
    std::vector<Moment> expected = {
        {"running", "Preparing a refresh for Live.", "Starting refresh...", ""},
        {"running", "Refreshing Live account data from eBay.", "Starting refresh...",
         "Refreshing eBay account data..."},
        {"running", "Refreshing Live account data. Attempt 1 of 4.", "Attempt 1 of 4",
         "Refreshing eBay account data (attempt 1 of 4)..."},
    };
    for (int seconds = 20; seconds >= 1; --seconds) {
        const std::string s = std::to_string(seconds);
        expected.push_back({"running", "Cooling down before retry 2 of 4. " + reason, "Retry in " + s + "s",
                            "Cooling down for " + s + "s before retry 2 of 4. " + reason});
    }
    expected.push_back({"running", "Refreshing Live account data. Attempt 2 of 4.", "Attempt 2 of 4",
                        "Refreshing eBay account data (attempt 2 of 4)..."});
    expected.push_back({"succeeded", "Refreshed Live account data successfully.", "Refresh complete", ""});
    EXPECT_EQ(timeline, expected);
    EXPECT_EQ(cooldownTicks(), 19) << "no wait after the last tick";
    expectSyncStateReset();

    EXPECT_EQ(snapshot.identity.userID, sellerID);
    EXPECT_EQ(snapshot.policies.paymentPolicies.at(0).policyID, "6196940000");
    EXPECT_EQ(store().ebayAccount()->ebayAccountDataByEnvironment().at(EbayEnvironment::production), snapshot);
    EXPECT_FALSE(store().ebayAccount()->ebayAccountDataByEnvironment().count(EbayEnvironment::sandbox));
    EXPECT_EQ(store().ebaySnapshotStore().loadAccountData(EbayEnvironment::production), snapshot);
    ASSERT_TRUE(store().ebayAccount()->cachedEbayShippingServiceCatalog(EbayEnvironment::production));
    EXPECT_FALSE(store().lastErrorMessage());

    // The log's name carries the local start time (New York), its lines UTC stamps.
    const auto logs = this->logs("ebay-account-refresh-");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].filename(), "ebay-account-refresh-production-20270115-030000.log");
    EXPECT_EQ(store().operationLocks().at(0).logPath, logs[0].string());
    const std::string text = files::readTextFile(logs[0]);
    EXPECT_EQ(text.rfind("[2027-01-15T08:00:00Z] === eBay Account Refresh Started ===\n", 0), 0u) << text;
    const auto lines = unstampedLines(logs[0]);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"=== eBay Account Refresh Started ===", "Environment: Live",
                                        "Marketplace ID: EBAY_US", "Attempt 1 of 4: START"}));
    for (const char* line : {"Cooldown started: 20s. Reason: eBay returned HTTP 503.", "Attempt 2 of 4: SUCCESS",
                             "Refreshing shipping service catalog (missing cached shipping catalog).",
                             "Shipping service catalog refresh succeeded: 1 domestic flat-rate services cached."}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    EXPECT_EQ(lines.back(), "=== eBay Account Refresh Finished ===");
    expectNoSecretInAnyFile();
}

// The refresh activates the seller's workspace, which takes in the drafts
// saved before signing in, and ends by clearing its last error: the seller
// is still told of the merge once it has ended.
TEST_F(AccountDataSyncTest, TheMergeOfDraftsSavedBeforeSigningInIsStillToldOnceTheRefreshEnds)
{
    const SellerWorkspaceStorageCoordinator storage(appFolder / "seller-workspaces");
    SavedListingDraft lamp;
    lamp.id = Uuid::random();
    lamp.createdAt = now - std::chrono::hours(3);
    lamp.lastSavedAt = now - std::chrono::hours(2);
    lamp.identifiedItem = lamp.editorSnapshot.title = "Lamp";
    SavedListingDraft lampBefore = lamp;
    lampBefore.lastSavedAt = now - std::chrono::hours(1);
    lampBefore.editorSnapshot.title = "Lamp, rewired";
    test_support::workspaceDraftFiles(storage.workspacePaths(SellerWorkspaceID(EbayEnvironment::production, sellerID)))
        .saveSavedDrafts({lamp});
    signIn();
    test_support::workspaceDraftFiles(storage.pendingWorkspacePaths(EbayEnvironment::production))
        .saveSavedDrafts({lampBefore});

    sync();

    const std::string merged = "The drafts saved before signing in were merged with this seller's drafts; 1 draft "
                               "held in both with different contents shows its newer save and keeps the other among "
                               "its versions.";
    EXPECT_EQ(timesTold(merged), 1u);
    const auto alert = WorkspaceDialogTexts::errorAlert(
        store().lastErrorMessages().empty() ? nullptr : &store().lastErrorMessages().front(), std::nullopt,
        store().sellerWorkspaceNotice());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "About Your Seller Workspace");
    EXPECT_EQ(alert->message, merged);
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(store().drafts()->savedDrafts()[0].editorSnapshot.title, "Lamp, rewired");
}

TEST_F(AccountDataSyncTest, TheGuardsRefuseBeforeAnyLogOrFlag)
{
    struct Case {
        const char* name;
        std::function<void(AccountDataSyncTest&)> arrange;
        std::string thrown, lockStatus, lockDetail;
    };
    const Case cases[] = {
        {"no session",
         [](AccountDataSyncTest& t) {
             EbayOAuthSessionStore(t.secureStore)
                 .saveWorkspaceSession(std::nullopt, SellerWorkspaceID(EbayEnvironment::production, sellerID));
         },
         "Authorize eBay OAuth for Live in Profile before downloading account data.",
         "failed: Authorize eBay OAuth before refreshing account data.",
         "Authorize eBay OAuth for Live in Profile before downloading account data."},
        {"no client secret",
         [](AccountDataSyncTest& t) {
             UserProfile profile = t.store().profile();
             profile.ebayProductionCredentials.clientSecret.clear();
             t.store().setProfile(profile);
         },
         "Missing eBay Client ID or Client Secret for Live.", "failed: Missing eBay client credentials.",
         "Missing eBay Client ID or Client Secret for Live."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now += std::chrono::seconds(1); // the newest lock comes first
        signIn();
        c.arrange(*this);
        EXPECT_EQ(messageOf([&] { sync(); }), c.thrown);
        const AppOperationLock& lock = store().operationLocks().at(0);
        EXPECT_EQ(statusText(lock.status), c.lockStatus);
        EXPECT_EQ(lock.detail, c.lockDetail);
        EXPECT_EQ(lock.progressLabel, std::nullopt) << "no running phase beside the failure";
        EXPECT_FALSE(lock.logPath);
        EXPECT_FALSE(store().ebayAccount()->activeEbayAccountSyncOperationID());
        EXPECT_FALSE(store().ebayAccount()->ebayAccountDataSyncStatusMessage()) << "no flag or text touched";
    }
    EXPECT_TRUE(logs("ebay-account-refresh-").empty());
    EXPECT_TRUE(ebay.requests().empty());
}

TEST_F(AccountDataSyncTest, EbayTroubleThroughEveryAttemptIsToldInTheSellersWordsAndLoggedWithItsStatus)
{
    signIn();
    for (int attempt = 0; attempt < 4; ++attempt) failOneAttemptWith503();

    EXPECT_NE(messageOf([&] { sync(); }), "<no error>");

    const AppOperationLock& lock = store().operationLocks().at(0);
    EXPECT_EQ(lock.status.kind, AppOperationStatus::Kind::failed);
    EXPECT_EQ(lock.status.message, "eBay is having trouble right now. Try again in a few minutes.");
    EXPECT_EQ(lock.detail, "eBay account refresh failed for Live: " + lock.status.message);
    const auto lines = unstampedLines(logs("ebay-account-refresh-").back());
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
        return line.starts_with("Attempt 4 of 4: FAILED. Error: ") && line.find("(503)") != std::string::npos &&
               line.find("Internal error. Please try again later.") != std::string::npos;
    })) << text::join(lines, "\n");
    EXPECT_TRUE(store().ebayAccount()->ebayAccountDataByEnvironment().empty());
    expectSyncStateReset();
}

// An answer eBay sent that cannot be read is told as such, where the seller
// read the decoder's own words, the answer's keys and a piece of its body.
TEST_F(AccountDataSyncTest, AnAnswerThatCannotBeReadIsToldInTheSellersWordsAndLoggedWhole)
{
    signIn();
    ebay.addRoute("GET", FakeEbayAccount::policyPath("payment"), [](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"paymentPolicies": "not a list"})");
    });

    EXPECT_NE(messageOf([&] { sync(); }), "<no error>");

    const AppOperationLock& lock = store().operationLocks().at(0);
    EXPECT_EQ(lock.status.kind, AppOperationStatus::Kind::failed);
    EXPECT_EQ(lock.status.message, "eBay sent an answer that could not be read. Try again in a moment.");
    EXPECT_EQ(lock.detail, "eBay account refresh failed for Live: " + lock.status.message);
    const auto lines = unstampedLines(logs("ebay-account-refresh-").back());
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
        return line.find("response decode failed") != std::string::npos && line.find("body=") != std::string::npos;
    })) << text::join(lines, "\n");
    EXPECT_TRUE(store().ebayAccount()->ebayAccountDataByEnvironment().empty());
}

TEST_F(AccountDataSyncTest, AnExpiryOnlySessionPassesTheGuardAndFailsInTheAuthorizationStep)
{
    signIn();
    EbayOAuthSessionState expiryOnly;
    expiryOnly.accessTokenExpiresAt = now - std::chrono::hours(1);
    EbayOAuthSessionStore(secureStore)
        .saveWorkspaceSession(expiryOnly, SellerWorkspaceID(EbayEnvironment::production, sellerID));

    const std::string thrown = messageOf([&] { sync(); });
    EXPECT_EQ(thrown, "Missing eBay refresh token in Live credentials.") << "the authorization step's own check";
    const AppOperationLock& lock = store().operationLocks().at(0);
    EXPECT_EQ(lock.status.kind, AppOperationStatus::Kind::failed);
    EXPECT_EQ(lock.detail, "eBay account refresh failed for Live: " + lock.status.message);
    EXPECT_EQ(lock.progressLabel, std::nullopt) << "the finish passes no label: the running phase goes";
    ASSERT_EQ(logs("ebay-account-refresh-").size(), 1u);
    EXPECT_EQ(unstampedLines(logs("ebay-account-refresh-")[0]).back(), "=== eBay Account Refresh Finished ===");
    EXPECT_TRUE(store().ebayAccount()->ebayAccountDataByEnvironment().empty());
    expectSyncStateReset();
}

TEST_F(AccountDataSyncTest, ACancelStopsAtTheNextCheckAndKeepsNothingOfTheDownload)
{
    struct Case {
        const char* name;
        std::string cancelAtLabel;
        int downloadsStarted;
        int cooldownTicks;
        /// The coordinator names only a stop found around a download.
        bool logsCancel;
    };
    const Case cases[] = {
        // The attempt's download still runs to its end; the check after it stops the sync.
        {"during an attempt", "Attempt 1 of 4", 1, 0, true},
        // The tick reported at 18 s still waits its second; the next check stops the sync.
        {"during a cool-down", "Retry in 18s", 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now += std::chrono::seconds(1); // the newest lock comes first
        AccountDataSyncTest& t = *this;
        t.timeline.clear();
        t.signIn();
        if (c.cooldownTicks > 0) t.failOneAttemptWith503();
        const int sleepsBefore = t.cooldownTicks();
        const std::size_t downloadsBefore = t.trading.requests("GetUserPreferences").size();
        QObject::disconnect(&t.store(), &AppStore::operationLocksChanged, nullptr, nullptr);
        t.recordAccountTimeline([&t, &c](const Moment& moment) {
            if (moment.progressLabel == c.cancelAtLabel) t.store().ebayAccount()->cancelEbayAccountDataSync();
        });

        EXPECT_EQ(messageOf([&] { t.sync(); }), "<canceled>");

        ASSERT_GE(t.timeline.size(), 2u);
        EXPECT_EQ(t.timeline[t.timeline.size() - 2].status, "cancelRequested");
        EXPECT_EQ(t.timeline[t.timeline.size() - 2].detail,
                  "Cancel requested. Finishing the current sync step before stopping.");
        const Moment& last = t.timeline.back();
        EXPECT_EQ(last.status, "canceled");
        EXPECT_EQ(last.detail, "Refresh canceled for Live.");
        EXPECT_EQ(last.progressLabel, "") << "a canceled refresh reads no \"Stopping refresh...\"";
        EXPECT_EQ(t.cooldownTicks() - sleepsBefore, c.cooldownTicks);
        EXPECT_EQ(static_cast<int>(t.trading.requests("GetUserPreferences").size() - downloadsBefore),
                  c.downloadsStarted);
        EXPECT_TRUE(t.store().ebayAccount()->ebayAccountDataByEnvironment().empty());
        EXPECT_FALSE(t.store().ebaySnapshotStore().loadAccountData(EbayEnvironment::production));
        t.expectSyncStateReset();
        const auto lines = unstampedLines(t.logs("ebay-account-refresh-").back());
        EXPECT_EQ(lines[lines.size() - 2] == "Refresh canceled by user.", c.logsCancel);
        EXPECT_EQ(lines.back(), "=== eBay Account Refresh Finished ===");
    }
}

TEST_F(AccountDataSyncTest, ACancelOutsideTheDownloadChangesNothing)
{
    signIn();
    store().ebayAccount()->cancelEbayAccountDataSync();
    EXPECT_FALSE(store().ebayAccount()->isEbayAccountDataSyncCancellationRequested());
    EXPECT_TRUE(store().operationLocks().empty());
    // A later sync is not canceled by it.
    EXPECT_EQ(sync().identity.userID, sellerID);
}

TEST_F(AccountDataSyncTest, TheUnusedFetchesFailTheSyncWithTheirMessageInsteadOfEndingTheProgram)
{
    signIn();
    struct Bundles {
        EbaySyncCoordinator::Dependencies account, listings;
    };
    const Bundles bundles = run([this](const AsyncJobs::Context& context) {
        return Bundles{store().ebayAccount()->ebayAccountDataSyncDependencies(context),
                       store().sellerListings()->ebaySellerListingsSyncDependencies(context, "EBAY_US")};
    });
    EXPECT_EQ(messageOf([&] {
                  bundles.account.fetchActiveSellerListingsPage(EbayEnvironment::production, "token", 1, now, {});
              }),
              "Active seller listings page fetch is unused during account-data sync.");
    EXPECT_EQ(messageOf([&] {
                  bundles.account.fetchSellerEventListings(EbayEnvironment::production, "token", now, now, now, {});
              }),
              "Seller event listings fetch is unused during account-data sync.");

    // An account sync handed the listings bundle by mistake ends failed, with the message.
    EbaySyncCoordinator::AccountDataSyncRequest request;
    request.marketplaceID = "EBAY_US";
    request.ensureAuthorization = [](EbayEnvironment, const EbayOAuthEnvironmentCredentials& credentials) {
        return credentials;
    };
    std::vector<std::string> lines;
    request.logger = [&lines](const std::string& line) { lines.push_back(line); };
    request.sanitizeLogMessage = [](const std::string& text) { return text; };
    EXPECT_EQ(messageOf([&] { EbaySyncCoordinator::syncAccountData(request, bundles.listings); }),
              "Account-data fetch is unused during seller listings sync.");
    EXPECT_EQ(lines.back(), "Attempt 1 of 4: FAILED. Error: Account-data fetch is unused during seller listings sync.");
}

} // namespace
} // namespace quendral
