#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string thrownMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

SavedListingDraft draftTitled(const std::string& title)
{
    SavedListingDraft value;
    value.id = Uuid::random();
    value.sourceRowID = Uuid::random();
    value.sourceRunTypeName = "Draft Builder";
    value.createdAt = date::fromUnixSeconds(1'700'000'000);
    value.lastSavedAt = value.createdAt;
    value.identifiedItem = title;
    value.editorSnapshot.title = title;
    return value;
}

EbayOAuthSessionState signedInSession(const std::string& token)
{
    EbayOAuthSessionState session;
    session.accessToken = token;
    session.refreshToken = token + "-refresh";
    return session;
}

AppOperationLock lockTitled(const std::string& title, AppOperationStatus status)
{
    AppOperationLock lock;
    lock.id = Uuid::random();
    lock.title = title;
    lock.status = std::move(status);
    return lock;
}

struct AppStoreSellerWorkspacesTest : ::testing::Test, test_support::AppStoreFixture {
    SellerWorkspaceStorageCoordinator workspaces() const
    {
        return SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces");
    }
    DraftStorageCoordinator draftsOf(const SellerWorkspaceStorageCoordinator::WorkspacePaths& paths) const
    {
        return {.draftsFilePath = paths.draftsFilePath,
                .publishedDraftsFilePath = paths.publishedDraftsFilePath,
                .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
                .publishedDraftImagesFolder = paths.publishedDraftImagesFolder};
    }
    /// A seller registered by an earlier launch.
    SellerWorkspaceSummary registered(EbayEnvironment environment, const std::string& userID, Date lastUsedAt)
    {
        return SellerWorkspaceSummary(SellerWorkspaceID(environment, userID), userID + " shop", "BUSINESS", "EBAY_US",
                                      false, lastUsedAt, lastUsedAt, std::nullopt);
    }
    void registerSellers(const std::vector<SellerWorkspaceSummary>& summaries)
    {
        SellerWorkspaceRegistry registry;
        registry.workspaces = summaries;
        workspaces().ensureBaseDirectories();
        workspaces().saveRegistry(registry);
    }
    EbayOAuthSessionStore sessions() { return EbayOAuthSessionStore(secureStore); }

    const Date earlier = date::fromUnixSeconds(1'790'000'000);
};

TEST_F(AppStoreSellerWorkspacesTest, SigningInMovesThePendingWorkIntoTheSellersWorkspace)
{
    draftsOf(workspaces().pendingWorkspacePaths(EbayEnvironment::production)).saveSavedDrafts({draftTitled("Lamp")});
    sessions().savePendingSession(signedInSession("pending-token"), EbayEnvironment::production);
    AppStore& appStore = store();
    ASSERT_EQ(appStore.drafts()->savedDrafts().size(), 1u);
    ImportedImage photo;
    photo.id = Uuid::random();
    photo.originalFilename = "before.jpg";
    photo.storedFilename = "before.jpg";
    appStore.photoLibrary()->setAvailableImages({photo});

    EXPECT_EQ(thrownMessage([&] {
                  appStore.activateSellerWorkspace({.userId = " ", .registrationMarketplaceId = "EBAY_US"},
                                                   EbayEnvironment::production);
              }),
              "Failed to resolve the signed-in eBay seller identity.");
    EXPECT_FALSE(appStore.profile().activeProductionSellerWorkspaceID);

    appStore.activateSellerWorkspace(
        {.userId = "Seller_One", .username = "Seller One", .registrationMarketplaceId = "ebay_us"},
        EbayEnvironment::production);

    const SellerWorkspaceID seller(EbayEnvironment::production, "Seller_One");
    EXPECT_EQ(appStore.profile().activeProductionSellerWorkspaceID, seller);
    EXPECT_EQ(appStore.backings().draftsFilePath, workspaces().workspacePaths(seller).draftsFilePath);
    ASSERT_EQ(appStore.drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(appStore.drafts()->savedDrafts()[0].identifiedItem, "Lamp");
    EXPECT_FALSE(fs::exists(workspaces().pendingWorkspacePaths(EbayEnvironment::production).rootFolder));
    EXPECT_EQ(sessions().workspaceSession(seller)->accessToken, "pending-token");
    EXPECT_FALSE(sessions().pendingSession(EbayEnvironment::production));
    ASSERT_EQ(appStore.sellerWorkspaces(EbayEnvironment::sandbox).size(), 1u) << "sandbox lists production";
    EXPECT_EQ(appStore.sellerWorkspaces(EbayEnvironment::production)[0].registrationMarketplaceID, "EBAY_US");
    EXPECT_EQ(workspaces().loadRegistry().workspaces.size(), 1u);

    // The photo library shown before moved with its photo folder: the seller finds it in their own.
    ASSERT_EQ(appStore.photoLibrary()->availableImages().size(), 1u);
    EXPECT_EQ(appStore.photoLibrary()->availableImages()[0].id, photo.id);
    EXPECT_EQ(appStore.photoLibrary()->currentWorkflowWorkspaceOwnerKey(), seller.id());
    EXPECT_FALSE(appStore.photoLibrary()->workflowWorkspaceStatesByOwnerKey().contains("pending::production"));
}

TEST_F(AppStoreSellerWorkspacesTest, ASignInWhosePendingFilesClashIsRefusedNamingThemAndChangesNothing)
{
    const SellerWorkspaceID seller(EbayEnvironment::production, "seller");
    draftsOf(workspaces().pendingWorkspacePaths(EbayEnvironment::production)).saveSavedDrafts({draftTitled("Pending")});
    writeText(workspaces().pendingWorkspacePaths(EbayEnvironment::production).rootFolder / "notes.txt", "mine");
    writeText(workspaces().workspacePaths(seller).rootFolder / "notes.txt", "theirs");
    AppStore& appStore = store();

    const std::string refusal = thrownMessage([&] {
        appStore.activateSellerWorkspace({.userId = "seller", .registrationMarketplaceId = "EBAY_US"},
                                         EbayEnvironment::production);
    });
    EXPECT_TRUE(text::contains(refusal, "notes.txt")) << refusal;
    EXPECT_TRUE(text::endsWith(refusal, "Nothing was moved.")) << refusal;
    EXPECT_FALSE(appStore.profile().activeProductionSellerWorkspaceID);
    EXPECT_TRUE(appStore.sellerWorkspaces(EbayEnvironment::production).empty());
    ASSERT_EQ(appStore.drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(appStore.drafts()->savedDrafts()[0].identifiedItem, "Pending");
    // The pending workspace stays the one its drafts are saved in.
    EXPECT_EQ(appStore.backings().draftsFilePath,
              workspaces().pendingWorkspacePaths(EbayEnvironment::production).draftsFilePath);
    const SavedListingDraft& pending = appStore.drafts()->savedDrafts()[0];
    ListingEditorSnapshot edited = pending.editorSnapshot;
    edited.title = "Pending, edited";
    std::optional<SavedDraftUpdateResult> answer;
    appStore.drafts()->updateSavedDraft({.draftID = pending.id, .snapshot = edited, .savedAt = now},
                                        [&answer](const SavedDraftUpdateResult& result) { answer = result; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->isStored());
}

// A folder as sign-ins used to leave it: the pending workspace kept a copy
// of the seller's drafts, older than the seller's own file. Both sets are kept.
TEST_F(AppStoreSellerWorkspacesTest, ASignInMergesDraftsThePendingAndTheSellersWorkspaceBothHold)
{
    const SellerWorkspaceID seller(EbayEnvironment::production, "seller");
    const SavedListingDraft lamp = draftTitled("Lamp");
    SavedListingDraft lampLater = lamp;
    lampLater.editorSnapshot.title = "Lamp, rewired";
    lampLater.lastSavedAt = lamp.createdAt + std::chrono::hours(1);
    SavedListingDraft clock = draftTitled("Clock");
    clock.createdAt += std::chrono::minutes(1);
    SavedListingDraft vase = draftTitled("Vase");
    vase.createdAt += std::chrono::minutes(2);
    SavedListingDraft vaseApart = vase;
    vaseApart.editorSnapshot.title = "Vase, on its own";
    vaseApart.lastSavedAt = vase.createdAt + std::chrono::minutes(30);
    vase.lastSavedAt = vase.createdAt + std::chrono::hours(2);
    vase.editorSnapshot.title = "Vase, pair";
    draftsOf(workspaces().pendingWorkspacePaths(EbayEnvironment::production)).saveSavedDrafts({lamp, clock, vaseApart});
    draftsOf(workspaces().workspacePaths(seller)).saveSavedDrafts({lampLater, vase});
    AppStore& appStore = store();

    EXPECT_NO_THROW(appStore.activateSellerWorkspace({.userId = "seller", .registrationMarketplaceId = "EBAY_US"},
                                                     EbayEnvironment::production));
    EXPECT_EQ(appStore.profile().activeProductionSellerWorkspaceID, seller);
    const auto shown = [](const std::vector<SavedListingDraft>& drafts) {
        std::vector<std::string> titles;
        for (const auto& draft : drafts) titles.push_back(draft.editorSnapshot.title);
        return titles;
    };
    const std::vector<std::string> expected{"Vase, pair", "Clock", "Lamp, rewired"};
    EXPECT_EQ(shown(appStore.drafts()->savedDrafts()), expected);
    const SavedListingDraft* merged = appStore.drafts()->savedDraftWithID(vase.id);
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->versionHistory.size(), 1u);
    EXPECT_EQ(merged->versionHistory[0].snapshot.decoded().title, "Vase, on its own");
    const std::string notice = "The drafts saved before signing in were merged with this seller's drafts; 2 drafts "
                               "held in both with different contents show their newer save and keep the other among "
                               "their versions.";
    EXPECT_EQ(timesTold(notice), 1u);
    // News, not a failure: the seller reads it as a notice.
    EXPECT_EQ(appStore.sellerWorkspaceNotice(), notice);
    EXPECT_FALSE(appStore.lastErrorMessage());
    EXPECT_EQ(timesTold("Nothing was moved."), 0u);
    EXPECT_FALSE(fs::exists(workspaces().pendingWorkspacePaths(EbayEnvironment::production).rootFolder));
    EXPECT_EQ(shown(draftsOf(workspaces().workspacePaths(seller)).loadSavedDrafts()), expected);
    // The next sign-in of the same seller finds nothing left to merge.
    EXPECT_NO_THROW(appStore.activateSellerWorkspace({.userId = "seller", .registrationMarketplaceId = "EBAY_US"},
                                                     EbayEnvironment::production));
    EXPECT_EQ(timesTold("merged with this seller's drafts"), 1u);
}

// Sign-ins and a deletion while the drafts' journal still holds changes (its
// whole write is a minute away): each seller sees only their own drafts, in
// the application and on disk, and no sign-in is refused.
TEST_F(AppStoreSellerWorkspacesTest, SignInsAndDeletionsWithChangesStillInTheJournalKeepEachSellersDrafts)
{
    enum class Step { edit, signInS, signInT, refreshS, relaunch, deleteActive };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> shown;
        std::vector<std::string> onDiskOfS;
    };
    using enum Step;
    const std::vector<Row> rows = {
        {"first sign-in", {edit, signInS}, {"edit 1"}, {"edit 1"}},
        {"a second seller next", {edit, signInS, edit, signInT}, {}, {"edit 2"}},
        {"a relaunch, then the same seller again", {edit, signInS, edit, relaunch, signInS}, {"edit 2"}, {"edit 2"}},
        {"the account refresh", {edit, signInS, edit, refreshS, edit, refreshS}, {"edit 3"}, {"edit 3"}},
        {"the active workspace deleted right after an edit", {edit, signInS, edit, deleteActive, signInS}, {}, {}},
    };
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    const auto titlesOf = [](const std::vector<SavedListingDraft>& drafts) {
        std::vector<std::string> titles;
        for (const auto& draft : drafts) titles.push_back(draft.editorSnapshot.title);
        return titles;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test_support::AppStoreFixture folder;
        const SellerWorkspaceStorageCoordinator storage(folder.appFolder / "seller-workspaces");
        const auto pendingPaths = storage.pendingWorkspacePaths(EbayEnvironment::production);
        draftsOf(pendingPaths).saveSavedDrafts({draftTitled("Lamp")});
        AppStore* appStore = &folder.store();
        int edits = 0;
        for (const Step step : row.steps) {
            switch (step) {
            case edit: {
                ASSERT_FALSE(appStore->drafts()->savedDrafts().empty());
                const SavedListingDraft& draft = appStore->drafts()->savedDrafts()[0];
                ListingEditorSnapshot snapshot = draft.editorSnapshot;
                snapshot.title = "edit " + std::to_string(++edits);
                std::optional<SavedDraftUpdateResult> answer;
                appStore->drafts()->updateSavedDraft(
                    {.draftID = draft.id, .snapshot = snapshot, .savedAt = folder.now},
                    [&answer](const SavedDraftUpdateResult& result) { answer = result; });
                ASSERT_TRUE(testing_support::processEventsUntil([&] { return answer.has_value(); }));
                ASSERT_TRUE(answer->isStored());
                ASSERT_TRUE(fs::exists(appStore->drafts()->files().draftStorageCoordinator().savedDraftsJournalPath()))
                    << "the change waits in the journal";
                break;
            }
            case signInS:
            case signInT:
                EXPECT_NO_THROW(
                    appStore->activateSellerWorkspace({.userId = step == signInS ? sellerS.userID : sellerT.userID,
                                                       .registrationMarketplaceId = "EBAY_US"},
                                                      EbayEnvironment::production));
                break;
            case refreshS: {
                EbayAccountDataSnapshot snapshot;
                snapshot.identity.userID = sellerS.userID;
                snapshot.identity.registrationMarketplaceID = "EBAY_US";
                snapshot.policies.marketplaceID = "EBAY_US";
                EXPECT_NO_THROW(appStore->activateSellerWorkspace(snapshot));
                break;
            }
            case relaunch: appStore = &folder.reopenStore(); break;
            case deleteActive:
                appStore->deleteSellerWorkspace(*appStore->profile().activeProductionSellerWorkspaceID);
                EXPECT_FALSE(fs::exists(storage.workspacePaths(sellerS).rootFolder));
                break;
            }
        }
        EXPECT_EQ(titlesOf(appStore->drafts()->savedDrafts()), row.shown);
        EXPECT_EQ(folder.timesTold("Nothing was moved."), 0u);
        // On disk too, once the store has let go of every file.
        folder.reopenStore();
        EXPECT_EQ(titlesOf(draftsOf(storage.workspacePaths(sellerS)).loadSavedDrafts()), row.onDiskOfS);
        EXPECT_EQ(titlesOf(draftsOf(storage.workspacePaths(sellerT)).loadSavedDrafts()), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(pendingPaths.draftsFilePath)) << "no copy left for the next seller";
        EXPECT_EQ(titlesOf(folder.store().drafts()->savedDrafts()), row.shown) << "after a relaunch";
    }
}

TEST_F(AppStoreSellerWorkspacesTest, SwitchingBindsAKnownWorkspaceAndReloadsOnlyForProduction)
{
    const auto first = registered(EbayEnvironment::production, "first", earlier);
    const auto second = registered(EbayEnvironment::production, "second", earlier - std::chrono::hours(1));
    const auto sandbox = registered(EbayEnvironment::sandbox, "sandbox", earlier);
    registerSellers({first, second, sandbox});
    draftsOf(workspaces().workspacePaths(second.workspaceID)).saveSavedDrafts({draftTitled("Second's draft")});
    AppStore& appStore = store();
    EXPECT_TRUE(appStore.drafts()->savedDrafts().empty()) << "no active production seller yet";

    EXPECT_EQ(thrownMessage(
                  [&] { appStore.switchSellerWorkspace(SellerWorkspaceID(EbayEnvironment::production, "SECOND")); }),
              "That seller workspace is no longer available.");

    appStore.switchSellerWorkspace(second.workspaceID);
    ASSERT_EQ(appStore.drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(appStore.sellerWorkspaces(EbayEnvironment::production)[0].workspaceID, second.workspaceID)
        << "the switch makes it the most recently used";
    EXPECT_EQ(appStore.sellerWorkspaces(EbayEnvironment::production)[0].lastUsedAt, now);

    // A sandbox workspace moves the sandbox caches only; drafts and the photo library shown stay.
    ImportedImage photo;
    photo.id = Uuid::random();
    photo.originalFilename = "shown.jpg";
    photo.storedFilename = "shown.jpg";
    appStore.photoLibrary()->setAvailableImages({photo});
    appStore.switchSellerWorkspace(sandbox.workspaceID);
    EXPECT_EQ(appStore.drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(appStore.photoLibrary()->availableImages().size(), 1u);
    EXPECT_EQ(appStore.backings().ebayAccountDataSandboxPath,
              workspaces().workspacePaths(sandbox.workspaceID).accountDataFilePath);
    EXPECT_EQ(appStore.backings().draftsFilePath, workspaces().workspacePaths(second.workspaceID).draftsFilePath);

    // A second launch comes back to the same workspace.
    AppStore& reopened = reopenStore();
    EXPECT_EQ(reopened.profile().activeProductionSellerWorkspaceID, second.workspaceID);
    EXPECT_EQ(reopened.drafts()->savedDrafts().size(), 1u);
}

TEST_F(AppStoreSellerWorkspacesTest, DeletingAWorkspace)
{
    const auto active = registered(EbayEnvironment::production, "active", earlier);
    const auto recent = registered(EbayEnvironment::production, "recent", earlier - std::chrono::hours(1));
    const auto old = registered(EbayEnvironment::production, "old", earlier - std::chrono::hours(2));
    registerSellers({active, recent, old});
    sessions().saveWorkspaceSession(signedInSession("token"), active.workspaceID);
    AppStore& appStore = store();
    appStore.switchSellerWorkspace(active.workspaceID);

    appStore.setOperationLocks({lockTitled("Publishing drafts", AppOperationStatus::succeeded()),
                                lockTitled("Syncing listings", AppOperationStatus::cancelRequested())});
    EXPECT_EQ(thrownMessage([&] { appStore.deleteSellerWorkspace(active.workspaceID); }),
              "Wait for \"Syncing listings\" to finish before deleting a seller workspace.");
    EXPECT_TRUE(fs::exists(workspaces().workspacePaths(active.workspaceID).rootFolder));
    appStore.setOperationLocks({lockTitled("Publishing drafts", AppOperationStatus::failed("x"))});

    appStore.deleteSellerWorkspace(active.workspaceID);
    EXPECT_FALSE(fs::exists(workspaces().workspacePaths(active.workspaceID).rootFolder));
    EXPECT_FALSE(sessions().workspaceSession(active.workspaceID));
    EXPECT_EQ(appStore.profile().activeProductionSellerWorkspaceID, recent.workspaceID);
    EXPECT_EQ(appStore.backings().draftsFilePath, workspaces().workspacePaths(recent.workspaceID).draftsFilePath);
    EXPECT_EQ(appStore.sellerWorkspaces(EbayEnvironment::production).size(), 2u);

    appStore.deleteSellerWorkspace(recent.workspaceID);
    appStore.deleteSellerWorkspace(old.workspaceID);
    EXPECT_FALSE(appStore.profile().activeProductionSellerWorkspaceID);
    EXPECT_EQ(appStore.backings().draftsFilePath,
              workspaces().pendingWorkspacePaths(EbayEnvironment::production).draftsFilePath);
    // Deleting a workspace nobody knows is no error.
    EXPECT_NO_THROW(appStore.deleteSellerWorkspace(SellerWorkspaceID(EbayEnvironment::production, "nobody")));
}

TEST_F(AppStoreSellerWorkspacesTest, EditedCredentialsKeepTheDeveloperHalfInTheProfileAndTheSessionPending)
{
    AppStore& appStore = store();
    appStore.setLastErrorMessage(MessageSource::ebaySignIn, "earlier failure");
    EbayOAuthEnvironmentCredentials edited = EbayOAuthEnvironmentCredentials::empty();
    edited.clientID = " client ";
    edited.clientSecret = "secret";
    edited.state = "state-1";
    edited.codeVerifier = "verifier";
    appStore.saveEbayOAuthEditingCredentials(edited, EbayEnvironment::production);

    EXPECT_FALSE(appStore.lastErrorMessage());
    EXPECT_EQ(appStore.profile().ebayProductionCredentials.clientID, "client");
    EXPECT_EQ(sessions().pendingSession(EbayEnvironment::production)->state, "state-1");
    EXPECT_EQ(appStore.mergedEbayCredentialsForEditing(EbayEnvironment::production).codeVerifier, "verifier");
    const std::string profileFile = files::readTextFile(appFolder / "profile.json");
    EXPECT_FALSE(text::contains(profileFile, "secret"));
    EXPECT_FALSE(text::contains(profileFile, "verifier"));
    ProfileSecretsStore secrets(secureStore, nullptr, ProfileSecretsStore::defaultSecureStoreKey,
                                ProfileSecretsStore::defaultProgrammedAdditionalKeyNames());
    EXPECT_EQ(secrets.load()->ebayProductionCredentials.clientSecret, "secret");
}

TEST_F(AppStoreSellerWorkspacesTest, FactoryResetErasesEverythingIncludingSessionsNoRegistryNames)
{
    const auto seller = registered(EbayEnvironment::production, "seller", earlier);
    registerSellers({seller});
    draftsOf(workspaces().workspacePaths(seller.workspaceID)).saveSavedDrafts({draftTitled("Lamp")});
    sessions().saveWorkspaceSession(signedInSession("known"), seller.workspaceID);
    // A session of a workspace whose registry entry was lost.
    sessions().saveWorkspaceSession(signedInSession("orphan"), SellerWorkspaceID(EbayEnvironment::sandbox, "lost"));
    writeText(appFolder / ".hidden-note", "x");
    writeText(appFolder / "contexts" / "my-context.md", "# Mine");
    AppStore& appStore = store();
    appStore.switchSellerWorkspace(seller.workspaceID);
    appStore.saveEbayOAuthEditingCredentials(EbayOAuthEnvironmentCredentials::empty(), EbayEnvironment::production);
    ASSERT_EQ(appStore.drafts()->savedDrafts().size(), 1u);

    appStore.setOperationLocks({lockTitled("Draft Builder run", AppOperationStatus::running())});
    EXPECT_EQ(thrownMessage([&] { appStore.eraseAllLocalAppDataForFactoryReset(); }),
              "Wait for \"Draft Builder run\" to finish before clearing all app data.");
    EXPECT_EQ(appStore.drafts()->savedDrafts().size(), 1u);
    appStore.setOperationLocks({lockTitled("Draft Builder run", AppOperationStatus::canceled())});

    appStore.eraseAllLocalAppDataForFactoryReset();

    EXPECT_FALSE(appStore.lastErrorMessage());
    EXPECT_EQ(keyring->keys(), std::vector<std::string>{}) << "no secret is left, the orphaned session included";
    EXPECT_FALSE(fs::exists(appFolder / ".hidden-note"));
    EXPECT_FALSE(fs::exists(appFolder / "profile.json"));
    EXPECT_FALSE(fs::exists(appFolder / "contexts" / "my-context.md"));
    EXPECT_TRUE(fs::exists(appFolder / "contexts" / "general-item-identification.md"));
    EXPECT_TRUE(appStore.drafts()->savedDrafts().empty());
    EXPECT_FALSE(appStore.profile().activeProductionSellerWorkspaceID);
    EXPECT_TRUE(appStore.sellerWorkspaces(EbayEnvironment::production).empty());
    EXPECT_TRUE(appStore.runs()->runUsageReports().empty());
    EXPECT_EQ(appStore.runs()->runContexts().size(), 7u);
    EXPECT_EQ(appStore.backings().draftsFilePath,
              workspaces().pendingWorkspacePaths(EbayEnvironment::production).draftsFilePath);
    EXPECT_EQ(appStore.photoLibrary()->currentWorkflowWorkspaceOwnerKey(), "pending::production");
}

TEST_F(AppStoreSellerWorkspacesTest, AnUnreadableRegistryIsSetAsideAndToldWhileStartUpGoesOn)
{
    writeText(appFolder / "seller-workspaces" / "registry.json", "{ not a registry");
    draftsOf(workspaces().pendingWorkspacePaths(EbayEnvironment::production)).saveSavedDrafts({draftTitled("Lamp")});
    AppStore& appStore = store();

    ASSERT_TRUE(appStore.lastErrorMessage());
    EXPECT_TRUE(text::startsWith(*appStore.lastErrorMessage(), "Could not read registry.json ("))
        << *appStore.lastErrorMessage();
    EXPECT_TRUE(text::contains(*appStore.lastErrorMessage(), "It was kept as registry.json.damaged-"));
    EXPECT_EQ(appStore.drafts()->savedDrafts().size(), 1u);
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(appFolder / "seller-workspaces")) {
        if (text::startsWith(entry.path().filename().string(), "registry.json.damaged-")) {
            keptAside = files::readTextFile(entry.path()) == "{ not a registry";
        }
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(AppStoreSellerWorkspacesTest, StartUpWritesTheDefaultContextsAndSelectsTheGeneralOne)
{
    writeText(appFolder / "contexts" / "my-context.md", "# Mine");
    AppStore& appStore = store();
    const auto& contexts = appStore.runs()->runContexts();
    ASSERT_EQ(contexts.size(), 8u);
    EXPECT_EQ(contexts[2].id, "my-context");
    EXPECT_EQ(contexts[2].displayName, "My Context");
    EXPECT_EQ(appStore.runs()->selectedRunContextID(), "general-item-identification");
    EXPECT_EQ(appStore.runs()->activeRunConfiguration().runContextID, "general-item-identification");

    // A scan that cannot list the folder empties the contexts and says why.
    fs::remove_all(appFolder / "contexts");
    appStore.refreshRunContexts();
    EXPECT_TRUE(appStore.runs()->runContexts().empty());
    EXPECT_EQ(appStore.runs()->selectedRunContextID(), "");
    EXPECT_EQ(appStore.runs()->activeRunConfiguration().runContextID, "");
    ASSERT_TRUE(appStore.lastErrorMessage());
    EXPECT_TRUE(text::startsWith(*appStore.lastErrorMessage(), "Failed to load Draft Builder setups: "));
}

TEST_F(AppStoreSellerWorkspacesTest, TemplatesAreSavedIntoTheActiveWorkspaceAndFailuresReachTheSeller)
{
    AppStore& appStore = store();
    const auto saved = appStore.runs()->saveRunSetupTemplate(
        " Cards ", true, RunSessionConfiguration::fastItemIdentification(), std::nullopt);
    ASSERT_TRUE(saved);
    EXPECT_EQ(appStore.runs()->pinnedRunSetupTemplates().size(), 1u);
    appStore.runs()->rememberLastUsedRunSetup(RunSessionConfiguration::fastItemIdentification(), saved->id);
    EXPECT_EQ(reopenStore().runs()->runSetupTemplates().size(), 1u);
    AppStore& reopened = store();
    EXPECT_TRUE(reopened.runs()->lastUsedRunSetupSnapshotsByPresetID().contains(RunPresetID::fastItemIdentification));

    EXPECT_FALSE(reopened.runs()->saveRunSetupTemplate(
        "  ", false, RunSessionConfiguration::generalItemIdentification(), std::nullopt));
    EXPECT_EQ(reopened.lastErrorMessage(), "Template name is required.");

    // A templates file that turned unreadable is set aside before the next
    // write, and the seller hears of it.
    writeText(reopened.backings().runSetupTemplatesFilePath, "{broken");
    EXPECT_TRUE(reopened.runs()->togglePinnedRunSetupTemplate(saved->id));
    ASSERT_TRUE(reopened.lastErrorMessage());
    EXPECT_TRUE(text::startsWith(*reopened.lastErrorMessage(), "Could not read run-templates.json"))
        << *reopened.lastErrorMessage();
    EXPECT_EQ(RunSetupStorageCoordinator::loadTemplates(reopened.backings().runSetupTemplatesFilePath,
                                                        [](const RunSessionConfiguration& c) { return c; })
                  .size(),
              1u);
}

TEST_F(AppStoreSellerWorkspacesTest, DeletingRunLogsAndResultsTakesOnlyTheirVisibleFiles)
{
    AppStore& appStore = store();
    EXPECT_NO_THROW(appStore.runs()->deleteAllRunLogFiles());
    writeText(appFolder / "logs" / "run-20260101-010101.log", "log");
    writeText(appFolder / "logs" / ".keep", "");
    writeText(appFolder / "results" / "run-20260101-010101.csv", "csv");
    appStore.runs()->deleteAllRunLogFiles();
    appStore.runs()->deleteAllRunResultFiles();
    EXPECT_FALSE(fs::exists(appFolder / "logs" / "run-20260101-010101.log"));
    EXPECT_TRUE(fs::exists(appFolder / "logs" / ".keep"));
    EXPECT_FALSE(fs::exists(appFolder / "results" / "run-20260101-010101.csv"));
}

} // namespace
} // namespace quendral
