// The profile sheet's backend over the real store: what it loads, what
// developer mode puts back, the checklist it reads from unsaved edits, the
// factory reset's guard and failure, the seller workspace cards and their
// actions, and the Save with its failure that keeps the sheet open.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "QuendralFoundation/Json.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Profile/EbayDraftDefaultsFrame.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/Profile/SellerWorkspaceCardsModel.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/Updates/AppUpdateViews.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string fileText(const fs::path& file)
{
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

struct ProfileSheetTest : ::testing::Test, test_support::AppStoreFixture {
    int dismissals = 0;
    std::function<void()> factoryReset = [] {};
    std::unique_ptr<ProfileSheet> sheet;

    void makeSheet()
    {
        sheet = std::make_unique<ProfileSheet>(
            store(),
            ProfileSheet::Wiring{.dismiss = [this] { ++dismissals; }, .factoryReset = [this] { factoryReset(); }});
    }

    /// Two production workspaces; the first is active.
    void addTwoWorkspaces()
    {
        const SellerWorkspaceID first(EbayEnvironment::production, "seller-1");
        const SellerWorkspaceID second(EbayEnvironment::production, "seller-2");
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(first, "vintage_finds", "BUSINESS", "EBAY_US", true, now, now, now),
            SellerWorkspaceSummary(second, " ", "INDIVIDUAL", "EBAY_GB", false, now, now, std::nullopt)};
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = first;
        store().setProfile(profile);
    }

    static AppOperationLock runningLock(std::string title)
    {
        AppOperationLock lock;
        lock.id = Uuid::random();
        lock.title = std::move(title);
        lock.status.kind = AppOperationStatus::Kind::running;
        return lock;
    }
};

TEST_F(ProfileSheetTest, OpeningLoadsTheProfileWithEveryCardClosedAndDeveloperModeOff)
{
    UserProfile profile = store().profile();
    profile.name = "Ada";
    profile.email = "ada@example.com";
    profile.selectedLLMProvider = LLMProvider::google;
    profile.isDeveloperModeEnabled = true;
    profile.ebayEnvironment = EbayEnvironment::sandbox;
    profile.runLogDetailLevel = RunLogDetailLevel::debug;
    store().setProfile(profile);
    makeSheet();

    // Whatever the last presentation left open or selected.
    sheet->updateState([](ProfileSheetState& state) {
        state.isSetupOverviewExpanded = true;
        state.isAIProvidersSectionExpanded = true;
        state.expandedAIProviderSections = {LLMProvider::google};
        state.isSandboxEbayOAuthExpanded = true;
        state.draftDefaultsEnvironment = EbayEnvironment::sandbox;
        state.keyTestResult = KeyTestResult::failure("Old result");
        state.name = "Unsaved";
    });
    sheet->appeared();

    const ProfileSheetState& state = sheet->state();
    EXPECT_EQ(state.name, "Ada");
    EXPECT_EQ(state.email, "ada@example.com");
    EXPECT_EQ(state.selectedLLMProvider, LLMProvider::google);
    EXPECT_FALSE(state.isDeveloperModeEnabled);
    // Shown as sandbox only because the stored profile has developer mode on.
    EXPECT_EQ(state.ebayEnvironment, EbayEnvironment::sandbox);
    EXPECT_EQ(state.draftDefaultsEnvironment, EbayEnvironment::production);
    EXPECT_EQ(state.runLogDetailLevel, RunLogDetailLevel::summary);
    EXPECT_FALSE(state.isSetupOverviewExpanded || state.isAIProvidersSectionExpanded ||
                 state.isSandboxEbayOAuthExpanded);
    EXPECT_TRUE(state.expandedAIProviderSections.empty());
    EXPECT_FALSE(state.keyTestResult);
    EXPECT_TRUE(state.hasLoadedProfile);
    // One entry per known additional key.
    EXPECT_EQ(state.additionalKeys.size(), ProfileSecretsStore::defaultProgrammedAdditionalKeyNames().size());
}

TEST_F(ProfileSheetTest, TurningDeveloperModeOffPutsTheSandboxChoicesBack)
{
    makeSheet();
    sheet->appeared();
    sheet->setDeveloperModeEnabled(true);
    sheet->updateState([](ProfileSheetState& state) {
        state.ebayEnvironment = EbayEnvironment::sandbox;
        state.oauthCompletionSheetEnvironment = EbayEnvironment::sandbox;
        state.runLogDetailLevel = RunLogDetailLevel::debug;
        state.isSandboxEbayOAuthExpanded = true;
    });
    // On: nothing else moves.
    EXPECT_EQ(sheet->state().ebayEnvironment, EbayEnvironment::sandbox);

    std::vector<ProfileSheetState> announced;
    QObject::connect(sheet.get(), &ProfileSheet::stateChanged,
                     [&](const ProfileSheetState&) { announced.push_back(sheet->state()); });
    sheet->setDeveloperModeEnabled(false);
    const ProfileSheetState& state = sheet->state();
    EXPECT_EQ(state.ebayEnvironment, EbayEnvironment::production);
    EXPECT_EQ(state.oauthCompletionSheetEnvironment, std::nullopt);
    EXPECT_EQ(state.runLogDetailLevel, RunLogDetailLevel::summary);
    EXPECT_FALSE(state.isSandboxEbayOAuthExpanded);
    // Observers see the switch-off and its consequences as one change.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced.front(), state);
}

TEST_F(ProfileSheetTest, ChecklistAndCapsulesFollowUnsavedEdits)
{
    makeSheet();
    sheet->appeared();
    EXPECT_EQ(sheet->checklistHeaderSummary(), "Needs AI Provider, eBay Connection");
    EXPECT_FALSE(sheet->isSetupComplete());

    sheet->updateState([](ProfileSheetState& state) {
        state.openAIAPIKey = "sk-typed";
        state.ebayProductionCredentials.clientID = "client";
        state.ebayProductionCredentials.clientSecret = "secret";
        state.ebayProductionCredentials.ruName = "ru";
        state.ebayProductionCredentials.refreshToken = "refresh";
    });
    EXPECT_TRUE(sheet->isSetupComplete());
    EXPECT_EQ(sheet->checklistHeaderSummary(), "");
    EXPECT_EQ(ProfileSheet::readinessCapsuleText("Draft Builder", sheet->isDraftBuilderReady()), "Draft Builder Ready");
    // Nothing reached the store.
    EXPECT_EQ(store().profile().openAIAPIKey, "");

    // Sandbox credentials do not count, whatever environment is shown.
    sheet->updateState([](ProfileSheetState& state) {
        state.ebaySandboxCredentials = state.ebayProductionCredentials;
        state.ebayProductionCredentials = EbayOAuthEnvironmentCredentials::empty();
        state.ebayEnvironment = EbayEnvironment::sandbox;
    });
    EXPECT_EQ(sheet->checklistHeaderSummary(), "Needs eBay Connection");
    EXPECT_EQ(sheet->ebayConnectionDetail(), "Connect your eBay account.");
}

TEST_F(ProfileSheetTest, FactoryResetRunsOnceAndReportsItsRefusal)
{
    int resets = 0;
    factoryReset = [&resets] { ++resets; };
    makeSheet();
    sheet->appeared();

    sheet->requestFactoryReset();
    EXPECT_TRUE(sheet->showingFactoryResetConfirmation());
    sheet->cancelFactoryReset();
    EXPECT_FALSE(sheet->showingFactoryResetConfirmation());
    EXPECT_EQ(resets, 0);

    // "Clear Everything" twice in quick succession: one reset.
    sheet->confirmFactoryReset();
    sheet->confirmFactoryReset();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return resets > 0; }));
    testing_support::processEventsFor(20ms);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(sheet->isPerformingFactoryReset());

    // An operation that started meanwhile: the store's refusal, shown as the alert.
    factoryReset = [] {
        throw std::runtime_error("Wait for \"Syncing eBay Listings\" to finish before clearing all app data.");
    };
    sheet->performFactoryReset();
    EXPECT_TRUE(sheet->showingFactoryResetFailureAlert());
    EXPECT_EQ(sheet->factoryResetFailureMessage(),
              "Wait for \"Syncing eBay Listings\" to finish before clearing all app data.");
    EXPECT_FALSE(sheet->isPerformingFactoryReset());
    sheet->dismissFactoryResetFailureAlert();
    EXPECT_FALSE(sheet->showingFactoryResetFailureAlert());

    // While the reset runs, the button is busy and the note says so.
    factoryReset = [this] {
        EXPECT_TRUE(sheet->isFactoryResetUnavailable());
        EXPECT_EQ(sheet->factoryResetAvailabilityNote(), "Clearing local app data now.");
    };
    sheet->performFactoryReset();

    // A running operation makes the reset unavailable and names itself.
    store().setOperationLocks({runningLock("Draft Builder Run")});
    EXPECT_TRUE(sheet->isFactoryResetUnavailable());
    EXPECT_EQ(sheet->factoryResetAvailabilityNote(),
              "Wait for \"Draft Builder Run\" to finish before clearing all data.");
    sheet->requestFactoryReset();
    EXPECT_FALSE(sheet->showingFactoryResetConfirmation());
}

TEST_F(ProfileSheetTest, WorkspaceCardsListTheSellersAndGateSwitchAndDelete)
{
    addTwoWorkspaces();
    makeSheet();
    sheet->appeared();
    SellerWorkspaceCardsModel& cards = *sheet->sellerWorkspaceCards();
    ASSERT_EQ(cards.count(), 2);
    // The store's order; the rows are looked up by seller.
    const int active = cards.cards()[0].userID == "seller-1" ? 0 : 1;
    const int other = 1 - active;
    auto value = [&](int which, SellerWorkspaceCardsModel::Role role) {
        return cards.data(cards.index(which == 0 ? active : other), role);
    };
    EXPECT_EQ(value(0, SellerWorkspaceCardsModel::TitleRole).toString(), "vintage_finds");
    EXPECT_EQ(value(0, SellerWorkspaceCardsModel::PolicyCapsuleRole).toString(), "Policies");
    EXPECT_TRUE(value(0, SellerWorkspaceCardsModel::IsActiveRole).toBool());
    EXPECT_FALSE(value(0, SellerWorkspaceCardsModel::CanSwitchRole).toBool());
    EXPECT_TRUE(value(0, SellerWorkspaceCardsModel::CanDeleteRole).toBool());
    EXPECT_EQ(value(1, SellerWorkspaceCardsModel::TitleRole).toString(), "seller-2");
    EXPECT_EQ(value(1, SellerWorkspaceCardsModel::PolicyCapsuleRole).toString(), "Legacy");
    EXPECT_EQ(value(1, SellerWorkspaceCardsModel::MarketplaceLineRole).toString(),
              "Marketplace: United Kingdom (EBAY_GB)");
    EXPECT_EQ(value(1, SellerWorkspaceCardsModel::LastSyncedLineRole).toString(), "");
    EXPECT_TRUE(value(1, SellerWorkspaceCardsModel::CanSwitchRole).toBool());

    // A running operation disables both buttons of every card.
    store().setOperationLocks({runningLock("Syncing eBay Listings")});
    EXPECT_FALSE(value(1, SellerWorkspaceCardsModel::CanSwitchRole).toBool());
    EXPECT_FALSE(value(0, SellerWorkspaceCardsModel::CanDeleteRole).toBool());
    store().setOperationLocks({});

    // Switch: the store's active workspace moves, its drafts replace the old
    // workspace's, and the sheet reloads (its edits go).
    SavedListingDraft firstSellersDraft;
    firstSellersDraft.id = Uuid::random();
    store().drafts()->setSavedDrafts({firstSellersDraft});
    sheet->setName("Unsaved name");
    cards.switchWorkspace(other);
    EXPECT_EQ(store().profile().activeProductionSellerWorkspaceID,
              SellerWorkspaceID(EbayEnvironment::production, "seller-2"));
    EXPECT_TRUE(store().drafts()->savedDrafts().empty()) << "seller-2's drafts, not seller-1's";
    ASSERT_EQ(cards.count(), 2);
    const auto switched = std::find_if(cards.cards().begin(), cards.cards().end(),
                                       [](const auto& card) { return card.userID == "seller-2"; });
    ASSERT_NE(switched, cards.cards().end());
    EXPECT_TRUE(switched->isActive);
    EXPECT_EQ(sheet->state().name, store().profile().name);
    EXPECT_FALSE(sheet->hasKeyTestResult());
}

TEST_F(ProfileSheetTest, DeletingAWorkspaceAsksFirstAndAFailedChangeIsShownAsAResult)
{
    addTwoWorkspaces();
    makeSheet();
    sheet->appeared();
    SellerWorkspaceCardsModel& cards = *sheet->sellerWorkspaceCards();
    const int other = cards.cards()[0].userID == "seller-2" ? 0 : 1;

    cards.requestDeletion(other);
    ASSERT_TRUE(sheet->hasPendingWorkspaceDeletion());
    EXPECT_EQ(sheet->workspaceDeletionMessage(),
              "This removes local drafts, templates, caches, images, and OAuth tokens for seller-2 in Live. Global "
              "API keys and eBay developer credentials stay saved.");
    sheet->cancelSellerWorkspaceDeletion();
    EXPECT_FALSE(sheet->hasPendingWorkspaceDeletion());
    EXPECT_EQ(cards.count(), 2);

    cards.requestDeletion(other);
    sheet->confirmSellerWorkspaceDeletion();
    EXPECT_FALSE(sheet->hasPendingWorkspaceDeletion());
    EXPECT_EQ(cards.count(), 1);

    // A workspace that left the registry meanwhile: the store's refusal as a failed result; edits stay.
    sheet->setName("Still typing");
    sheet->switchSellerWorkspace(SellerWorkspaceID(EbayEnvironment::production, "seller-2"));
    ASSERT_TRUE(sheet->hasKeyTestResult());
    EXPECT_FALSE(sheet->state().keyTestResult->isSuccess);
    EXPECT_EQ(sheet->state().keyTestResult->failureTitle, "Test Failed");
    EXPECT_NE(sheet->state().keyTestResult->message.find("That seller workspace is no longer available."),
              std::string::npos);
    EXPECT_EQ(sheet->state().name, "Still typing");
    sheet->dismissKeyTestResult();
    EXPECT_FALSE(sheet->hasKeyTestResult());
}

TEST_F(ProfileSheetTest, UpdatingPermissionsReauthorizesTheActiveWorkspaceOnly)
{
    makeSheet();
    std::vector<std::pair<EbayEnvironment, SellerWorkspaceID>> started;
    sheet->setStartEbayReauthorization([&started](EbayEnvironment environment, const SellerWorkspaceID& id) {
        started.emplace_back(environment, id);
    });
    sheet->updateEbayPermissions(EbayEnvironment::production);
    testing_support::processEventsFor(300ms);
    EXPECT_TRUE(started.empty()) << "no active workspace: nothing";

    addTwoWorkspaces();
    sheet->updateEbayPermissions(QStringLiteral("production"));
    EXPECT_TRUE(started.empty()) << "waits first";
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !started.empty(); }));
    EXPECT_EQ(started.front().second, SellerWorkspaceID(EbayEnvironment::production, "seller-1"));
}

TEST_F(ProfileSheetTest, SaveWritesTheProfileAndClosesTheSheet)
{
    addTwoWorkspaces();
    // Another source's outcome: the save tells its own in the sheet, and clears no other.
    store().setLastErrorMessage(MessageSource::ebayDraftDefaults, "An earlier failure.");
    makeSheet();
    sheet->appeared();
    sheet->setName("  Ada Lovelace ");
    sheet->setDeveloperModeEnabled(true);
    sheet->updateState([](ProfileSheetState& state) {
        state.openAIAPIKey = " sk-typed ";
        state.ebayEnvironment = EbayEnvironment::sandbox;
        state.runLogDetailLevel = RunLogDetailLevel::debug;
        state.ebayProductionDraftDefaults.legacyPostalCode = "78701";
    });

    sheet->saveProfile();

    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(store().lastErrorMessage(), "An earlier failure.");
    EXPECT_EQ(store().profile().name, "Ada Lovelace");
    EXPECT_EQ(store().profile().openAIAPIKey, "sk-typed");
    EXPECT_EQ(store().profile().ebayEnvironment, EbayEnvironment::production);
    EXPECT_EQ(store().profile().runLogDetailLevel, RunLogDetailLevel::summary);
    const std::string profileFile = fileText(appFolder / "profile.json");
    EXPECT_NE(profileFile.find("Ada Lovelace"), std::string::npos);
    EXPECT_EQ(profileFile.find("sk-typed"), std::string::npos) << "no secret in profile.json";
    const auto secrets = store().profileSecretsStore().load();
    ASSERT_TRUE(secrets);
    EXPECT_EQ(secrets->openAIAPIKey, "sk-typed");
    // The active workspace's local state holds the draft defaults.
    const auto paths = store().sellerWorkspaceStorageCoordinator().workspacePaths(
        SellerWorkspaceID(EbayEnvironment::production, "seller-1"));
    EXPECT_EQ(store().sellerWorkspaceStorageCoordinator().loadLocalState(paths).draftDefaults.legacyPostalCode,
              "78701");
}

TEST_F(ProfileSheetTest, AFailedSaveKeepsTheSheetOpenWithItsEditsAndTheStoredProfile)
{
    UserProfile profile = store().profile();
    profile.name = "Before";
    store().setProfile(profile);
    makeSheet();
    sheet->appeared();
    sheet->setName("After");
    // "profile.json" cannot be replaced: a folder with a file in it stands in its place.
    const fs::path profileFile = appFolder / "profile.json";
    fs::remove(profileFile);
    fs::create_directories(profileFile / "in-the-way");

    sheet->saveProfile();

    EXPECT_EQ(dismissals, 0);
    EXPECT_TRUE(sheet->saveFailureMessage().startsWith("Failed to save profile: "))
        << sheet->saveFailureMessage().toStdString();
    EXPECT_EQ(sheet->state().name, "After");
    EXPECT_EQ(store().profile().name, "Before") << "memory keeps the profile the disk did not take";

    // Saving again once the disk takes it closes the sheet and clears the message.
    fs::remove_all(profileFile);
    sheet->saveProfile();
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(sheet->saveFailureMessage(), "");
    EXPECT_EQ(store().profile().name, "After");
    EXPECT_NE(fileText(profileFile).find("After"), std::string::npos);
}

TEST_F(ProfileSheetTest, AKeyringThatCouldNotBeReadKeepsEverySecretThroughASave)
{
    struct Case {
        const char* name;
        /// Whether the keyring reads again by the time the seller saves.
        bool readsAgainBeforeSaving;
        /// Whether the seller typed a key into the sheet that never showed the stored ones.
        bool typesAKey;
    };
    const Case cases[] = {
        {"still locked, only the name changed", false, false},
        {"still locked, a key typed", false, true},
        {"unlocked meanwhile, only the name changed", true, false},
        {"unlocked meanwhile, a key typed", true, true},
    };
    const SellerWorkspaceID seller(EbayEnvironment::production, "seller-1");
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        keyring->locked = false;
        keyring->removeValue(std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
        fs::remove(appFolder / "profile.json");
        reopenStore();
        addTwoWorkspaces();
        store().saveProfileToDisk();
        StoredProfileSecrets stored = StoredProfileSecrets::empty();
        stored.openAIAPIKey = "sk-stored";
        stored.additionalKeys = store().profileSecretsStore().normalizedAdditionalKeys(
            {{Uuid::random(), "Anthropic API Key", "ant-stored"}});
        stored.ebayProductionCredentials.clientID = "client-stored";
        stored.ebayProductionCredentials.clientSecret = "ebay-secret-stored";
        store().profileSecretsStore().persist(stored);
        EbayOAuthSessionState session;
        session.accessToken = "access-stored";
        session.refreshToken = "refresh-stored";
        EbayOAuthSessionStore(secureStore).saveWorkspaceSession(session, seller);

        // The next launch finds the keyring locked.
        keyring->locked = true;
        told.clear();
        reopenStore();
        EXPECT_EQ(store().profile().openAIAPIKey, "");
        EXPECT_EQ(timesTold("Could not read the system keyring (The keyring is locked.)"), 1u)
            << testing::PrintToString(told);
        dismissals = 0;
        makeSheet();
        sheet->appeared();
        sheet->setName("Grace Hopper");
        if (example.typesAKey) {
            sheet->updateState([](ProfileSheetState& state) { state.openAIAPIKey = "sk-typed-unread"; });
        }
        keyring->locked = !example.readsAgainBeforeSaving;

        sheet->saveProfile();

        // The other fields are saved; the secrets are not written.
        EXPECT_NE(fileText(appFolder / "profile.json").find("Grace Hopper"), std::string::npos);
        EXPECT_EQ(store().profile().name, "Grace Hopper");
        if (example.typesAKey) {
            EXPECT_EQ(dismissals, 0) << "the sheet stays open with the key typed";
            EXPECT_NE(sheet->saveFailureMessage().toStdString().find("keyring"), std::string::npos)
                << sheet->saveFailureMessage().toStdString();
            EXPECT_EQ(sheet->state().openAIAPIKey, "sk-typed-unread");
        } else {
            EXPECT_EQ(dismissals, 1);
        }

        // Once the keyring reads again, everything it held is there.
        keyring->locked = false;
        sheet.reset();
        reopenStore();
        EXPECT_EQ(store().profile().name, "Grace Hopper");
        EXPECT_EQ(store().profile().openAIAPIKey, "sk-stored");
        EXPECT_EQ(store().profileSecretsStore().load(), stored);
        const auto kept = EbayOAuthSessionStore(secureStore).workspaceSession(seller);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->accessToken, "access-stored");
        EXPECT_EQ(kept->refreshToken, "refresh-stored");
    }
}

TEST_F(ProfileSheetTest, CloseSavesNothing)
{
    store().setLastErrorMessage(MessageSource::ebayDraftDefaults, "Kept.");
    makeSheet();
    sheet->appeared();
    sheet->setName("Typed");
    sheet->close();
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(store().profile().name, "");
    EXPECT_EQ(store().lastErrorMessage(), "Kept.");
    EXPECT_FALSE(fs::exists(appFolder / "profile.json") &&
                 fileText(appFolder / "profile.json").find("Typed") != std::string::npos);
}

TEST_F(ProfileSheetTest, TheFooterReadsTheUpdateController)
{
    makeSheet();
    AppUpdateViewState& updates = *sheet->updates();
    // Without a controller (a development run): the development line and no check.
    EXPECT_EQ(updates.versionLine(), "Development version");
    EXPECT_FALSE(updates.canCheckForUpdates());
    EXPECT_EQ(AppUpdateViewState::colorForTone(AppUpdateController::StatusTone::error), AppPalette::danger());
    EXPECT_EQ(AppUpdateViewState::colorForTone(AppUpdateController::StatusTone::neutral), AppPalette::mutedInk());
    EXPECT_EQ(AppUpdateViewState::colorForTone(AppUpdateController::StatusTone::success), AppPalette::success());
    EXPECT_EQ(AppUpdateViewState::colorForTone(AppUpdateController::StatusTone::warning), AppPalette::warning());
}

TEST_F(ProfileSheetTest, DraftDefaultsFrameFollowsTheAccountAndTheSheet)
{
    addTwoWorkspaces();
    makeSheet();
    sheet->appeared();
    EbayDraftDefaultsFrame& frame = *sheet->draftDefaultsFrame();
    EXPECT_FALSE(frame.usesLegacyTrading());
    EXPECT_EQ(frame.catalogTaskKey(), "production|EBAY_US|businessPolicies");

    sheet->updateState(
        [](ProfileSheetState& state) { state.ebayProductionDraftDefaults.legacyShippingRateType = "calculated"; });
    EXPECT_EQ(frame.effectiveShippingRateType(), "calculated");
    sheet->updateState([](ProfileSheetState& state) { state.ebayProductionDraftDefaults.legacyFreeShipping = "1"; });
    EXPECT_EQ(frame.effectiveShippingRateType(), "flat");
    sheet->disappeared();
}

} // namespace
} // namespace quendral
