// The profile sheet in the running application: opened from the main
// window's sheet router, its Save writes "profile.json" without a secret, the
// secure record with them and the workspace's local state with the draft
// defaults; and a keyring that was locked at launch keeps its secrets through
// Saves of a profile that never saw them, which save everything else.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/Profile/ProfileSheetStateCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using testing_support::processEventsUntil;
namespace fs = std::filesystem;

std::string fileText(const fs::path& file)
{
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

/// The first item below `item` (visual children, depth first) of that name.
QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

/// The profile secrets record as the keyring holds it, whatever the lock.
std::string recordText(test_support::LockableKeyring& keyring)
{
    const bool wasLocked = keyring.locked;
    keyring.locked = false;
    auto store = std::make_shared<SingleRecordSecureValueStore>(
        std::shared_ptr<SecureValueStore>(&keyring, [](SecureValueStore*) {}),
        std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    const auto data = store->data(ProfileSecretsStore::defaultSecureStoreKey);
    keyring.locked = wasLocked;
    return data ? std::string(data->begin(), data->end()) : std::string();
}

struct ProfileSheetEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    LoopbackHttpServer updateSite;
    std::shared_ptr<test_support::LockableKeyring> lockableKeyring = keyring;
    std::unique_ptr<QuendralMornexApp> app;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QStringList warnings;

    ProfileSheetEndToEndTest()
    {
        secureStore = std::make_shared<SingleRecordSecureValueStore>(
            lockableKeyring, std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
        updateSite.setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
    }

    void launch()
    {
        app = std::make_unique<QuendralMornexApp>(
            environment(), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        engine = std::make_unique<QQmlApplicationEngine>();
        ASSERT_TRUE(testing_support::loadMainWindow(*engine, *app, warnings));
        ASSERT_TRUE(processEventsUntil([&] { return !app->updateController()->property("isChecking").toBool(); }));
    }
    ContentView& view() { return *app->contentView(); }
    ProfileSheet& sheet() { return *view().profileSheet(); }
    bool isProfileSheetShown() { return view().sheets()->isPresented(SheetRouter::ProfileSheet); }
    /// Opens the sheet the way the sidebar does and waits for its window.
    void openProfileSheet()
    {
        view().sheets()->present(SheetRouter::ProfileSheet);
        ASSERT_TRUE(processEventsUntil([&] { return sheet().hasLoadedProfile(); }))
            << warnings.join('\n').toStdString();
    }
};

TEST_F(ProfileSheetEndToEndTest, SaveProfileKeepsSecretsInTheKeyringAndDraftDefaultsInTheWorkspace)
{
    launch();
    openProfileSheet();
    // The router's window shows this sheet.
    QQuickItem* saveButton = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (QWindow* window : QGuiApplication::allWindows()) {
            auto* quickWindow = qobject_cast<QQuickWindow*>(window);
            if (quickWindow && quickWindow->title() == "Profile & Setup") {
                saveButton = findItem(quickWindow->contentItem(), "saveProfileButton");
            }
        }
        return saveButton != nullptr && saveButton->isVisible();
    })) <<
        [] {
            std::string titles;
            for (QWindow* window : QGuiApplication::allWindows()) {
                titles += window->title().toStdString() + "|" + window->metaObject()->className() + "|" +
                          std::to_string(window->isVisible()) + "\n";
            }
            return titles;
        }();
    sheet().setName("Ada Lovelace");
    sheet().updateState([](ProfileSheetState& state) {
        state.openAIAPIKey = "sk-openai-e2e-secret";
        state.additionalKeys = ProfileSheetStateCoordinator::updatedAdditionalKeys(
            state.additionalKeys, "gemini-e2e-secret", "Google API Key");
        state.ebayProductionCredentials.clientID = "client-e2e";
        state.ebayProductionCredentials.clientSecret = "ebay-client-e2e-secret";
        state.ebayProductionCredentials.ruName = "Ru-Name-e2e";
        state.ebayProductionDraftDefaults.legacyPostalCode = "78701";
        state.ebayProductionDraftDefaults.legacyDispatchTimeMax = "2";
    });

    sheet().saveProfile();
    ASSERT_TRUE(processEventsUntil([&] { return !isProfileSheetShown(); }));

    const std::string profileFile = fileText(appFolder / "profile.json");
    EXPECT_NE(profileFile.find("Ada Lovelace"), std::string::npos);
    for (const char* secret : {"sk-openai-e2e-secret", "gemini-e2e-secret", "ebay-client-e2e-secret"}) {
        EXPECT_EQ(profileFile.find(secret), std::string::npos) << secret << " in profile.json";
        EXPECT_NE(recordText(*lockableKeyring).find(secret), std::string::npos) << secret << " not in the keyring";
    }
    const fs::path workspaceState = SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces")
                                        .pendingWorkspacePaths(EbayEnvironment::production)
                                        .localStateFilePath;
    const std::string localState = fileText(workspaceState);
    EXPECT_NE(localState.find("78701"), std::string::npos) << localState;
    EXPECT_EQ(app->store()->profile().name, "Ada Lovelace");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(ProfileSheetEndToEndTest, ALockedKeyringAtLaunchKeepsItsSecretsThroughASave)
{
    StoredProfileSecrets stored;
    stored.openAIAPIKey = "sk-stored-secret";
    stored.additionalKeys = {{Uuid::random(), "Anthropic API Key", "ant-stored-secret"}};
    stored.ebayProductionCredentials = EbayOAuthEnvironmentCredentials::empty();
    stored.ebayProductionCredentials.clientID = "client-stored";
    stored.ebayProductionCredentials.clientSecret = "ebay-stored-secret";
    ProfileSecretsStore(secureStore, nullptr, ProfileSecretsStore::defaultSecureStoreKey,
                        ProfileSecretsStore::defaultProgrammedAdditionalKeyNames())
        .persist(stored);
    const std::string recordBefore = recordText(*lockableKeyring);
    ASSERT_NE(recordBefore.find("sk-stored-secret"), std::string::npos);
    // A new launch reads the keyring afresh, and finds it locked.
    secureStore = std::make_shared<SingleRecordSecureValueStore>(
        lockableKeyring, std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    lockableKeyring->locked = true;

    launch();
    EXPECT_EQ(app->store()->profile().openAIAPIKey, "") << "the secrets never reached the profile";
    openProfileSheet();
    sheet().setName("Grace Hopper");

    // Still locked: the name is saved and the sheet closes; the keyring is not written.
    sheet().saveProfile();
    ASSERT_TRUE(processEventsUntil([&] { return !isProfileSheetShown(); }));
    EXPECT_EQ(app->store()->profile().name, "Grace Hopper");
    EXPECT_EQ(recordText(*lockableKeyring), recordBefore);

    // Unlocked by the seller: a Save of a profile that never saw the secrets still leaves them as they were.
    lockableKeyring->locked = false;
    openProfileSheet();
    sheet().setOrganization("Navy");
    sheet().saveProfile();
    ASSERT_TRUE(processEventsUntil([&] { return !isProfileSheetShown(); }));
    EXPECT_EQ(app->store()->profile().organization, "Navy");
    EXPECT_EQ(recordText(*lockableKeyring), recordBefore);
    EXPECT_EQ(fileText(appFolder / "profile.json").find("stored-secret"), std::string::npos);
}

} // namespace
} // namespace quendral
