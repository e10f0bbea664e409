// An upgrade as a seller meets it: a data folder written by an older version
// (everything in one folder, the eBay tokens in the profile and the secrets
// record) opened with the desktop's real Secret Service.

#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

void writeOlderFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// Every file below the data folder with its bytes, and every folder that holds one.
std::map<std::string, std::string> dataFolderTree(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        entries[fs::relative(entry.path(), folder).generic_string()] = files::readTextFile(entry.path());
    }
    return entries;
}

EbayOAuthEnvironmentCredentials olderCredentials(const std::string& token)
{
    EbayOAuthEnvironmentCredentials credentials = EbayOAuthEnvironmentCredentials::empty();
    credentials.clientID = "older-client";
    credentials.clientSecret = "older-client-secret";
    credentials.ruName = "Older-RuName";
    credentials.accessToken = token;
    credentials.refreshToken = token + "-refresh";
    credentials.accessTokenExpiresAt = date::fromUnixSeconds(1'800'003'600);
    return credentials;
}

struct AppStoreUpgradeEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    void SetUp() override
    {
        const char* available = std::getenv("QUENDRAL_SECRET_SERVICE_AVAILABLE");
        ASSERT_TRUE(available && std::string(available) == "1")
            << "run inside scripts/with-test-session, which provides a private Secret Service";
        useRealSecretService();
        removeRealSecrets();
    }
    void TearDown() override { removeRealSecrets(); }

    /// The older layout: account data naming the seller, drafts, a template,
    /// a profile and a secrets record that both still carry OAuth tokens.
    void writeOlderDataFolder()
    {
        const fs::path data = appFolder;
        EbayAccountDataSnapshot account;
        account.environment = EbayEnvironment::production;
        account.syncedAt = date::fromUnixSeconds(1'790'000'000);
        account.identity = {"vintage.finds", "Vintage Finds", "BUSINESS", "EBAY_US"};
        writeOlderFile(data / "metadata" / "ebay-account-data-production.json", prettySorted(Json(account)));

        SavedListingDraft draft;
        draft.id = Uuid::random();
        draft.sourceRowID = Uuid::random();
        draft.sourceRunTypeName = "Draft Builder";
        draft.createdAt = date::fromUnixSeconds(1'780'000'000);
        draft.lastSavedAt = draft.createdAt;
        draft.identifiedItem = "Brass desk lamp";
        draft.editorSnapshot.title = "Brass desk lamp";
        writeOlderFile(data / "drafts" / "saved-drafts.json",
                       prettySorted(Json(std::vector<SavedListingDraft>{draft})));
        writeOlderFile(data / "drafts" / "images" / "lamp.jpg", "jpeg bytes");

        RunSetupTemplate setup;
        setup.id = Uuid::random();
        setup.name = "Lamps";
        setup.configuration = RunSessionConfiguration::generalItemIdentification();
        setup.createdAt = date::fromUnixSeconds(1'780'000'000);
        setup.updatedAt = setup.createdAt;
        writeOlderFile(data / "run-templates.json", prettySorted(Json(std::vector<RunSetupTemplate>{setup})));

        Json profile = Json(UserProfile::empty());
        profile["name"] = "Pat Seller";
        profile["openAIAPIKey"] = "sk-older-key";
        profile["ebayProductionCredentials"] = Json(olderCredentials("profile-token"));
        writeOlderFile(data / "profile.json", prettySorted(profile));

        ProfileSecretsStore secrets(secureStore, nullptr, ProfileSecretsStore::defaultSecureStoreKey,
                                    ProfileSecretsStore::defaultProgrammedAdditionalKeyNames());
        secrets.persist(StoredProfileSecrets{.openAIAPIKey = "",
                                             .ebayProductionCredentials = olderCredentials("record-token"),
                                             .ebaySandboxCredentials = EbayOAuthEnvironmentCredentials::empty(),
                                             .additionalKeys = {}});
    }

    std::optional<SecureValueStore::Data> secureRecord()
    {
        return realSecretService->data(std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    }
};

TEST_F(AppStoreUpgradeEndToEndTest, AnOlderDataFolderOpensInTheSellersWorkspaceAndResetsToNothing)
{
    writeOlderDataFolder();
    AppStore& appStore = store();
    ASSERT_FALSE(appStore.lastErrorMessage()) << *appStore.lastErrorMessage();

    // The drafts and the template appear in the seller's workspace.
    const SellerWorkspaceID seller(EbayEnvironment::production, "vintage.finds");
    const auto workspace = SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces").workspacePaths(seller);
    EXPECT_EQ(appStore.profile().activeProductionSellerWorkspaceID, seller);
    EXPECT_EQ(appStore.profile().name, "Pat Seller");
    EXPECT_EQ(appStore.profile().openAIAPIKey, "sk-older-key");
    ASSERT_EQ(appStore.drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(appStore.drafts()->savedDrafts()[0].identifiedItem, "Brass desk lamp");
    ASSERT_EQ(appStore.runs()->runSetupTemplates().size(), 1u);
    EXPECT_EQ(appStore.runs()->runSetupTemplates()[0].name, "Lamps");
    EXPECT_EQ(appStore.backings().draftsFilePath, workspace.draftsFilePath);
    EXPECT_EQ(files::readTextFile(workspace.draftImagesDirectoryPath / "lamp.jpg"), "jpeg bytes");
    ASSERT_EQ(appStore.sellerWorkspaces(EbayEnvironment::production).size(), 1u);
    EXPECT_EQ(appStore.sellerWorkspaces(EbayEnvironment::production)[0].username, "Vintage Finds");

    // The session sits in the workspace entry of the Secret Service; no file
    // and no other entry holds a token or a secret.
    EbayOAuthSessionStore sessions(secureStore);
    const auto session = sessions.workspaceSession(seller);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->accessToken, "record-token");
    EXPECT_FALSE(sessions.pendingSession(EbayEnvironment::production));
    const std::string profileFile = files::readTextFile(appFolder / "profile.json");
    for (const char* secret : {"record-token", "profile-token", "sk-older-key", "older-client-secret"}) {
        EXPECT_FALSE(text::contains(profileFile, secret)) << secret;
    }
    EXPECT_TRUE(text::contains(profileFile, "Pat Seller"));
    ProfileSecretsStore secrets(secureStore, nullptr, ProfileSecretsStore::defaultSecureStoreKey,
                                ProfileSecretsStore::defaultProgrammedAdditionalKeyNames());
    EXPECT_EQ(secrets.load()->ebayProductionCredentials.accessToken, "");
    EXPECT_EQ(secrets.load()->ebayProductionCredentials.clientSecret, "older-client-secret");

    // Reopening changes nothing, on disk or in the Secret Service. (Start-up
    // makes the empty single-folder folders again; no file changes.)
    const auto tree = dataFolderTree(appFolder);
    const auto record = secureRecord();
    AppStore& reopened = reopenStore();
    ASSERT_FALSE(reopened.lastErrorMessage()) << *reopened.lastErrorMessage();
    EXPECT_EQ(dataFolderTree(appFolder), tree);
    EXPECT_EQ(secureRecord(), record);
    EXPECT_EQ(reopened.drafts()->savedDrafts().size(), 1u);

    // A factory reset leaves the data folder as a first launch makes it and no secure entry.
    reopened.eraseAllLocalAppDataForFactoryReset();
    EXPECT_FALSE(reopened.lastErrorMessage());
    EXPECT_FALSE(secureRecord());
    for (const auto& [relative, contents] : dataFolderTree(appFolder)) {
        EXPECT_TRUE(text::startsWith(relative, "contexts/")) << relative << " survived the reset";
    }
    EXPECT_TRUE(reopened.drafts()->savedDrafts().empty());
    EXPECT_TRUE(reopened.runs()->runSetupTemplates().empty());
    EXPECT_EQ(reopened.profile().name, "");

    // And the next launch finds nothing to migrate.
    AppStore& afterReset = reopenStore();
    EXPECT_FALSE(afterReset.lastErrorMessage());
    EXPECT_FALSE(afterReset.profile().activeProductionSellerWorkspaceID);
    EXPECT_TRUE(afterReset.drafts()->savedDrafts().empty());
}

} // namespace
} // namespace quendral
