/*
 * Runs the move from the older single-folder layout into seller workspaces on scratch folders,
 * with secrets and sessions held in memory. The fixture keeps the older locations, the profile and
 * the stores; migrate() runs one pass, and launch() adds the steps around it that a second pass
 * depends on. Tests place older files, run a pass, then compare the folder tree, the registry, the
 * profile and the stored sessions. They cover which workspace receives the data, which copy wins
 * when both places hold a file, and what remains after a failed move. The last test checks the
 * functions that empty folders and move files.
 */
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageMigrationCoordinator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using Migration = SellerWorkspaceStorageMigrationCoordinator::Request;
using test_support::ScratchFolder;

// Used both as the time of the pass and as the workspaces' clock, so the stamp in the names of
// kept copies is known in advance.
const Date migrationNow = *date::parseIso8601("2026-05-06T07:08:09Z");

// ofstream does not create folders, so the parents are made first; binary mode keeps the bytes as
// given.
void writeFixture(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Account data that names a seller. The pass takes the seller's identity from it, so the user id
// passed here decides which workspace the data belongs to.
std::string accountData(EbayEnvironment environment, const std::string& userID)
{
    EbayAccountDataSnapshot snapshot;
    snapshot.environment = environment;
    snapshot.syncedAt = date::fromUnixSeconds(1'765'000'000);
    snapshot.identity = {userID, "Seller Shop", "BUSINESS", "EBAY_US"};
    return prettySorted(Json(snapshot));
}

// The id is random on each call, and drafts are matched by id: a copy that is edited afterwards is
// still the same draft.
SavedListingDraft savedDraft(const std::string& title)
{
    SavedListingDraft draft;
    draft.id = Uuid::random();
    draft.sourceRowID = Uuid::random();
    draft.createdAt = migrationNow;
    draft.identifiedItem = title;
    draft.editorSnapshot.title = title;
    return draft;
}

/// "saved-drafts.json" holding the drafts, as the store writes it.
std::string draftsFile(const std::vector<SavedListingDraft>& drafts)
{
    // The store writes to a throwaway folder and the text is read back, so the fixtures have the
    // store's own format and not one written by hand.
    ScratchFolder folder;
    DraftStorageCoordinator{.draftsFilePath = folder / "saved-drafts.json"}.saveSavedDrafts(drafts);
    return files::readTextFile(folder / "saved-drafts.json");
}

// The refresh token is derived from the access token, so the tokens of two sessions differ in both
// parts.
EbayOAuthEnvironmentCredentials credentialsWithTokens(const std::string& accessToken)
{
    EbayOAuthEnvironmentCredentials credentials = EbayOAuthEnvironmentCredentials::empty();
    credentials.clientID = "client-id";
    credentials.clientSecret = "client-secret";
    credentials.accessToken = accessToken;
    credentials.refreshToken = accessToken + "-refresh";
    return credentials;
}

/// Every file below a folder with its contents, and every folder as "<dir>".
std::map<std::string, std::string> treeOf(const fs::path& root)
{
    // The keys are paths relative to the root with forward slashes. Comparing two such maps shows
    // added, removed and changed files at once, as well as folders that were left empty.
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = entry.path().lexically_relative(root).generic_string();
        tree[relative] = entry.is_directory() ? "<dir>" : files::readTextFile(entry.path());
    }
    return tree;
}

// The workspace coordinators are built anew for each use on the same root, so what passes from one
// to the next goes through the disk. The stores and the profile live as long as the test.
class SellerWorkspaceMigrationTest : public ::testing::Test {
protected:
    SellerWorkspaceStorageMigrationCoordinator::Result migrate()
    {
        // No damage callback is given; these tests look at the files and at the result instead.
        SellerWorkspaceStorageCoordinator workspaces(data_.path() / "seller-workspaces", {},
                                                     [] { return migrationNow; });
        const SellerWorkspaceStorageMigrationCoordinator::Services services{workspaces, sessions_, secrets_};
        // The profile is passed along and changed by the pass: it gains the active seller, and its
        // older workspace settings are moved out. The returned registry is not saved here, so a
        // test that needs it in a second pass saves it or uses launch().
        return SellerWorkspaceStorageMigrationCoordinator::migrate(
            Migration{
                .legacy = legacy_, .legacyProfileOAuthSessionByEnvironment = profileSessions_, .now = migrationNow},
            profile_, services);
    }
    /// A launch as the store runs it: the secrets laid over the profile, the
    /// pass, then the registry saved and the secrets record rewritten.
    SellerWorkspaceStorageMigrationCoordinator::Result launch()
    {
        // Tokens in the stored secrets have to reach the profile before the pass, which takes the
        // sessions to move from there.
        secrets_.overlaySecrets(profile_);
        auto result = migrate();
        // The next pass reads the registry from disk, so it has to be saved between two launches.
        SellerWorkspaceStorageCoordinator(data_.path() / "seller-workspaces").saveRegistry(result.registry);
        // Written only after the pass, when the tokens have left the profile. Writing it earlier
        // would put them back into the record.
        secrets_.persistFrom(profile_);
        // The sessions taken from the profile file exist for one launch only; kept, they would be
        // offered again to the next.
        profileSessions_.clear();
        return result;
    }
    fs::path workspace(EbayEnvironment environment, const std::string& userID) const
    {
        return SellerWorkspaceStorageCoordinator(data_.path() / "seller-workspaces")
            .workspacePaths(SellerWorkspaceID(environment, userID))
            .rootFolder;
    }
    fs::path pending(EbayEnvironment environment) const
    {
        return SellerWorkspaceStorageCoordinator(data_.path() / "seller-workspaces")
            .pendingWorkspacePaths(environment)
            .rootFolder;
    }
    fs::path at(const std::string& relative) const { return data_.path() / relative; }

    ScratchFolder data_;
    // Initialised from data_, so it has to stay declared after it.
    SellerWorkspaceLegacyLocations legacy_ = SellerWorkspaceLegacyLocations::inDataFolder(data_.path());
    // One store shared by the sessions and the secrets, so its list of keys covers both. It has to
    // be declared before the two members that take it.
    std::shared_ptr<VolatileSecureValueStore> secureStore_ = std::make_shared<VolatileSecureValueStore>();
    EbayOAuthSessionStore sessions_{secureStore_};
    ProfileSecretsStore secrets_{secureStore_, nullptr, ProfileSecretsStore::defaultSecureStoreKey,
                                 ProfileSecretsStore::defaultProgrammedAdditionalKeyNames()};
    std::map<EbayEnvironment, EbayOAuthSessionState> profileSessions_;
    UserProfile profile_;
};

TEST_F(SellerWorkspaceMigrationTest, AFolderWithoutOlderDataOnlyGainsTheWorkspaceRootAndAnEmptyPhotoFolder)
{
    // A photo left in the older image folder belongs to no draft that is moved; the pass empties
    // the folder but keeps the folder itself.
    writeFixture(at("images/leftover.jpg"), "jpeg");
    const auto result = migrate();
    EXPECT_EQ(result.registry, SellerWorkspaceRegistry::empty());
    EXPECT_TRUE(result.keptCopies.empty());
    // The tree is compared whole, so a pending workspace or a state file made without need would
    // fail here.
    EXPECT_EQ(treeOf(data_.path()),
              (std::map<std::string, std::string>{{"images", "<dir>"}, {"seller-workspaces", "<dir>"}}));
    EXPECT_EQ(profile_, UserProfile::empty());
}

TEST_F(SellerWorkspaceMigrationTest, ASellerNamedByTheAccountDataReceivesEverythingAndASecondPassChangesNothing)
{
    // The whitespace around the id is trimmed, so the workspace is found under "seller-one" below.
    writeFixture(legacy_.production.accountDataFilePath, accountData(EbayEnvironment::production, " seller-one\n"));
    writeFixture(legacy_.production.sellerListingsFilePath, "listings");
    writeFixture(legacy_.production.sellerListingImagesFolder / "1.jpg", "listing photo");
    // The contents are not valid JSON. With no file in the workspace to compare them with, files
    // are moved as they are and not parsed.
    writeFixture(legacy_.draftsFilePath, "[saved]");
    writeFixture(legacy_.publishedDraftsFilePath, "[published]");
    writeFixture(legacy_.runSetupTemplatesFilePath, "[templates]");
    writeFixture(legacy_.lastRunSetupSnapshotFilePath, "{last}");
    writeFixture(legacy_.draftImagesDirectoryPath / "a.jpg", "draft photo");
    writeFixture(at("metadata/ebay-shipping-services-production.json"), "catalog");
    // The token is only in the secrets record, not in the profile's sessions, so it can reach the
    // workspace only through the overlay that launch() does first.
    secrets_.persist(StoredProfileSecrets{.openAIAPIKey = "sk",
                                          .ebayProductionCredentials = credentialsWithTokens("record-token"),
                                          .ebaySandboxCredentials = EbayOAuthEnvironmentCredentials::empty(),
                                          .additionalKeys = {}});

    const auto result = launch();

    const SellerWorkspaceID seller(EbayEnvironment::production, "seller-one");
    EXPECT_EQ(profile_.activeProductionSellerWorkspaceID, seller);
    ASSERT_EQ(result.registry.workspaces.size(), 1u);
    EXPECT_EQ(result.registry.workspaces[0].workspaceID, seller);
    // Account data carries an older sync date, but the seller counts as used at the time of the
    // pass.
    EXPECT_EQ(result.registry.workspaces[0].lastUsedAt, migrationNow);
    EXPECT_TRUE(result.registry.pendingMigrationEnvironments.empty());

    const fs::path root = workspace(EbayEnvironment::production, "seller-one");
    EXPECT_EQ(files::readTextFile(root / "drafts/saved-drafts.json"), "[saved]");
    EXPECT_EQ(files::readTextFile(root / "drafts/published-drafts.json"), "[published]");
    EXPECT_EQ(files::readTextFile(root / "run-templates.json"), "[templates]");
    EXPECT_EQ(files::readTextFile(root / "last-run-setup.json"), "{last}");
    EXPECT_EQ(files::readTextFile(root / "drafts/images/a.jpg"), "draft photo");
    EXPECT_EQ(files::readTextFile(root / "metadata/ebay-seller-listings.json"), "listings");
    EXPECT_EQ(files::readTextFile(root / "metadata/ebay-seller-listing-images/1.jpg"), "listing photo");
    EXPECT_TRUE(fs::exists(root / "metadata/ebay-account-data.json"));
    // The state file has no older counterpart; the pass creates it for the workspace that receives
    // the shared data.
    EXPECT_TRUE(fs::exists(root / "workspace-state.json"));
    EXPECT_FALSE(fs::exists(legacy_.draftsFilePath));
    EXPECT_FALSE(fs::exists(legacy_.production.accountDataFilePath));
    // The shipping catalog of the single-folder layout is left where it is.
    EXPECT_TRUE(fs::exists(at("metadata/ebay-shipping-services-production.json")));

    const auto session = sessions_.workspaceSession(seller);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->accessToken, "record-token");

    // The token now lives in the workspace's session alone and is blank in the rewritten record,
    // so the next launch cannot find it there again.
    EXPECT_EQ(secrets_.load()->ebayProductionCredentials.accessToken, "");
    // Taken after the first launch. The second must leave the same files, contents and store keys,
    // since a pass may run at each start.
    const auto tree = treeOf(data_.path());
    const auto keys = secureStore_->keys();
    const auto again = launch();
    EXPECT_EQ(treeOf(data_.path()), tree);
    EXPECT_EQ(secureStore_->keys(), keys);
    EXPECT_EQ(again.registry.pendingMigrationEnvironments, result.registry.pendingMigrationEnvironments);
    EXPECT_TRUE(again.keptCopies.empty());
}

TEST_F(SellerWorkspaceMigrationTest, WhereTheSharedDataGoes)
{
    // Each case sets up evidence of sellers or sessions and names the workspace that must receive
    // the drafts, which belong to no environment by themselves.
    struct Case {
        const char* name;
        bool productionSeller;
        bool sandboxSeller;
        bool sandboxSessionOnly;
        fs::path expectedRoot;
        // True when the shared data has to wait for a sign-in because no seller is known.
        bool expectsPendingMark;
    };
    // Evidence in both environments or in none gives production; sandbox alone gives sandbox.
    for (const Case& c :
         {Case{"both sellers", true, true, false, workspace(EbayEnvironment::production, "prod-seller"), false},
          Case{"sandbox seller only", false, true, false, workspace(EbayEnvironment::sandbox, "sandbox-seller"), false},
          Case{"no evidence", false, false, false, pending(EbayEnvironment::production), true},
          Case{"sandbox session only", false, false, true, pending(EbayEnvironment::sandbox), true}}) {
        SCOPED_TRACE(c.name);
        // The cases share one data folder, so it is emptied and made again, or files of the
        // previous case would count as evidence.
        fs::remove_all(data_.path());
        fs::create_directories(data_.path());
        *secureStore_ = VolatileSecureValueStore();
        profile_ = UserProfile::empty();
        profileSessions_.clear();
        if (c.productionSeller) {
            writeFixture(legacy_.production.accountDataFilePath,
                         accountData(EbayEnvironment::production, "prod-seller"));
        }
        if (c.sandboxSeller) {
            writeFixture(legacy_.sandbox.accountDataFilePath, accountData(EbayEnvironment::sandbox, "sandbox-seller"));
        }
        if (c.sandboxSessionOnly)
            profileSessions_[EbayEnvironment::sandbox] = credentialsWithTokens("t").sessionState();
        writeFixture(legacy_.draftsFilePath, "[saved]");

        const auto result = migrate();
        EXPECT_EQ(files::readTextFile(c.expectedRoot / "drafts/saved-drafts.json"), "[saved]");
        // Account data goes to the workspace of its own environment even where the shared drafts
        // go to the other.
        if (c.productionSeller) {
            EXPECT_TRUE(
                fs::exists(workspace(EbayEnvironment::production, "prod-seller") / "metadata/ebay-account-data.json"));
        }
        if (c.sandboxSeller) {
            EXPECT_TRUE(
                fs::exists(workspace(EbayEnvironment::sandbox, "sandbox-seller") / "metadata/ebay-account-data.json"));
        }
        EXPECT_EQ(result.registry.pendingMigrationEnvironments.size(), c.expectsPendingMark ? 1u : 0u);
        // The session waits beside the pending data, in the store instead of the profile.
        if (c.sandboxSessionOnly) {
            EXPECT_TRUE(sessions_.pendingSession(EbayEnvironment::sandbox));
        }
    }
}

TEST_F(SellerWorkspaceMigrationTest, UnreadableAccountDataWaitsInThePendingWorkspaceListedOnce)
{
    writeFixture(legacy_.production.accountDataFilePath, "{not json");
    auto result = migrate();
    // Moved byte for byte: the file names no seller, yet it is kept and not thrown away.
    EXPECT_EQ(files::readTextFile(pending(EbayEnvironment::production) / "metadata/ebay-account-data.json"),
              "{not json");
    EXPECT_EQ(result.registry.pendingMigrationEnvironments, std::vector<EbayEnvironment>{EbayEnvironment::production});
    EXPECT_FALSE(profile_.activeProductionSellerWorkspaceID);

    // The caller saves the registry; the next pass reads it back and lists the environment once.
    SellerWorkspaceStorageCoordinator(data_.path() / "seller-workspaces").saveRegistry(result.registry);
    // A file that turns up after the first pass gives the second one a reason to mark production
    // again, although the saved registry already lists it.
    writeFixture(legacy_.production.sellerListingsFilePath, "late listings");
    result = migrate();
    EXPECT_EQ(result.registry.pendingMigrationEnvironments, std::vector<EbayEnvironment>{EbayEnvironment::production});
}

TEST_F(SellerWorkspaceMigrationTest, ListingPhotoFoldersWithOnlyHiddenFilesAreNoEvidence)
{
    // File managers leave such files behind. If they counted, an environment nobody used would get
    // a pending workspace.
    writeFixture(legacy_.sandbox.sellerListingImagesFolder / ".DS_Store", "x");
    const auto result = migrate();
    EXPECT_TRUE(result.registry.pendingMigrationEnvironments.empty());
    // The folder is left alone altogether, neither moved nor emptied.
    EXPECT_TRUE(fs::exists(legacy_.sandbox.sellerListingImagesFolder / ".DS_Store"));
    EXPECT_FALSE(fs::exists(pending(EbayEnvironment::sandbox)));
}

// Where the workspace already holds a drafts file, the older one takes its
// place only when it holds every draft the workspace's holds; either way both
// are kept, and the caller learns where the one not in use lies.
TEST_F(SellerWorkspaceMigrationTest, AnOlderDraftsFileNeverHidesDraftsTheWorkspaceHolds)
{
    const SavedListingDraft a = savedDraft("Lamp");
    const SavedListingDraft b = savedDraft("Vase");
    const SavedListingDraft n = savedDraft("Clock");
    // Copying keeps the id, so the edited draft still counts as holding the draft it came from.
    SavedListingDraft editedA = a;
    editedA.editorSnapshot.title = "Brass lamp";
    // Kept copies carry this stamp after "replaced-" or "incoming-".
    const std::string stamp = date::format(migrationNow, "yyyyMMdd-HHmmss");
    struct Case {
        const char* name;
        std::string workspace;
        std::string older;
        /// Which of the two the workspace's place holds afterwards; the other is kept aside.
        bool olderTakesThePlace;
    };
    // The first two cases show the rule. {A, N} covers {A}, so the older file takes the place. {N}
    // lacks both A and B, so the workspace keeps its file. Only the ids have to be covered, as the
    // edited case shows, and a file that does not read has no drafts to cover the other's.
    const std::vector<Case> cases = {
        {"the older file holds every draft and more", draftsFile({a}), draftsFile({a, n}), true},
        {"the workspace holds drafts the older file lacks", draftsFile({a, b}), draftsFile({n}), false},
        {"the older file holds the same draft, edited", draftsFile({a}), draftsFile({editedA}), true},
        {"the workspace file does not read", "[{\"id\": ", draftsFile({n}), true},
        {"the older file does not read", draftsFile({a}), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, and the older locations are set to it, so kept copies of
        // one case cannot show up in the next.
        ScratchFolder data;
        legacy_ = SellerWorkspaceLegacyLocations::inDataFolder(data.path());
        profile_ = UserProfile();
        const SellerWorkspaceID seller(EbayEnvironment::production, "seller-one");
        // With the active seller set in the profile, the pass needs no account data to know where
        // the drafts go.
        profile_.activeProductionSellerWorkspaceID = seller;
        const auto root = SellerWorkspaceStorageCoordinator(data / "seller-workspaces").workspacePaths(seller);
        writeFixture(root.draftsFilePath, c.workspace);
        writeFixture(legacy_.draftsFilePath, c.older);

        SellerWorkspaceStorageCoordinator workspaces(data / "seller-workspaces", {}, [] { return migrationNow; });
        const auto result = SellerWorkspaceStorageMigrationCoordinator::migrate(
            Migration{.legacy = legacy_, .legacyProfileOAuthSessionByEnvironment = {}, .now = migrationNow}, profile_,
            {workspaces, sessions_, secrets_});

        // "replaced-" marks the workspace's former file, "incoming-" the older file that did not
        // take its place. Both lie beside the file in use.
        const fs::path aside = root.draftsFilePath.parent_path() /
                               ("saved-drafts.json." + std::string(c.olderTakesThePlace ? "replaced-" : "incoming-") +
                                stamp);
        EXPECT_EQ(files::readTextFile(root.draftsFilePath), c.olderTakesThePlace ? c.older : c.workspace);
        EXPECT_EQ(files::readTextFile(aside), c.olderTakesThePlace ? c.workspace : c.older);
        // The older place is empty in both outcomes, so the next pass does not meet the same clash
        // again.
        EXPECT_FALSE(fs::exists(legacy_.draftsFilePath));
        EXPECT_EQ(result.keptCopies, std::vector<fs::path>{aside});
        // The notice gives the path relative to the data folder and uses the singular for one
        // copy; the test with two copies covers the plural.
        EXPECT_EQ(SellerWorkspaceStorageMigrationCoordinator::keptCopiesNotice(result.keptCopies, data.path()),
                  "Files from the older single-folder layout differed from those already in the seller workspace, so "
                  "both copies were kept; the copy not in use is " +
                      aside.lexically_relative(data.path()).generic_string() + ".");
    }
}

// The photo folders are merged, so the drafts of both files find their
// photos; a run setup file still takes the workspace's place, which is kept;
// older files the same as the workspace's leave nothing to tell.
TEST_F(SellerWorkspaceMigrationTest, PhotosMergeRunSetupsReplaceAndTheSameFilesAreDropped)
{
    const SellerWorkspaceID seller(EbayEnvironment::production, "seller-one");
    profile_.activeProductionSellerWorkspaceID = seller;
    const fs::path root = workspace(EbayEnvironment::production, "seller-one");
    // The same text goes into both places. Calling the helper twice would give different ids and
    // so a real difference.
    const std::string drafts = draftsFile({savedDraft("Lamp")});
    writeFixture(root / "drafts/saved-drafts.json", drafts);
    writeFixture(legacy_.draftsFilePath, drafts);
    // The four names cover the four outcomes: only in the workspace, the same on both sides,
    // different on both sides, and, below, only in the older folder.
    writeFixture(root / "drafts/images/w.jpg", "workspace photo");
    writeFixture(root / "drafts/images/same.jpg", "same photo");
    writeFixture(root / "drafts/images/clash.jpg", "workspace clash");
    writeFixture(legacy_.draftImagesDirectoryPath / "o.jpg", "older photo");
    writeFixture(legacy_.draftImagesDirectoryPath / "same.jpg", "same photo");
    writeFixture(legacy_.draftImagesDirectoryPath / "clash.jpg", "older clash");
    writeFixture(legacy_.publishedDraftImagesFolder / "p.jpg", "published photo");
    writeFixture(root / "run-templates.json", "[workspace templates]");
    writeFixture(legacy_.runSetupTemplatesFilePath, "[older templates]");

    const auto result = migrate();

    const std::string stamp = date::format(migrationNow, "yyyyMMdd-HHmmss");
    EXPECT_EQ(files::readTextFile(root / "drafts/saved-drafts.json"), drafts);
    // Files that are the same leave no kept copy, since nothing would be lost.
    EXPECT_FALSE(fs::exists(root / ("drafts/saved-drafts.json.replaced-" + stamp)));
    // Photos are decided one at a time. On a clash the workspace's photo stays in use, the reverse
    // of what happens to the run templates.
    EXPECT_EQ(treeOf(root / "drafts/images"), (std::map<std::string, std::string>{{"clash.jpg", "workspace clash"},
                                                                                  {"o.jpg", "older photo"},
                                                                                  {"same.jpg", "same photo"},
                                                                                  {"w.jpg", "workspace photo"}}));
    const fs::path olderPhotos = root / ("drafts/images.incoming-" + stamp);
    // Only the photo that clashed is set aside, in a folder of its own; the same and the new ones
    // are not repeated there.
    EXPECT_EQ(treeOf(olderPhotos), (std::map<std::string, std::string>{{"clash.jpg", "older clash"}}));
    EXPECT_EQ(files::readTextFile(root / "drafts/published-images/p.jpg"), "published photo");
    EXPECT_EQ(files::readTextFile(root / "run-templates.json"), "[older templates]");
    const fs::path templates = root / ("run-templates.json.replaced-" + stamp);
    EXPECT_EQ(files::readTextFile(templates), "[workspace templates]");
    EXPECT_FALSE(fs::exists(legacy_.draftsFilePath));
    EXPECT_FALSE(fs::exists(legacy_.draftImagesDirectoryPath));
    // The order matters to the notice, which lists the copies as they come: the templates first,
    // then the photos.
    EXPECT_EQ(result.keptCopies, (std::vector<fs::path>{templates, olderPhotos}));
    EXPECT_EQ(SellerWorkspaceStorageMigrationCoordinator::keptCopiesNotice(result.keptCopies, data_.path()),
              "Files from the older single-folder layout differed from those already in the seller workspace, so both "
              "copies were kept; the copies not in use are " +
                  templates.lexically_relative(data_.path()).generic_string() + ", " +
                  olderPhotos.lexically_relative(data_.path()).generic_string() + ".");
    // No kept copies give an empty text, which a caller can take as nothing to tell.
    EXPECT_EQ(SellerWorkspaceStorageMigrationCoordinator::keptCopiesNotice({}, data_.path()), "");
}

TEST_F(SellerWorkspaceMigrationTest, AStoredSessionIsNeverReplacedByAnOlderOne)
{
    const SellerWorkspaceID seller(EbayEnvironment::production, "seller-one");
    auto current = credentialsWithTokens("current").sessionState();
    // Saved before the pass, as if the seller had signed in to the workspace already. The session
    // from the profile then finds the place taken.
    sessions_.saveWorkspaceSession(current, seller);
    profileSessions_[EbayEnvironment::production] = credentialsWithTokens("older").sessionState();
    writeFixture(legacy_.production.accountDataFilePath, accountData(EbayEnvironment::production, "seller-one"));

    migrate();
    EXPECT_EQ(sessions_.workspaceSession(seller)->accessToken, "current");
}

TEST_F(SellerWorkspaceMigrationTest, WorkspaceSettingsOfAnOlderProfileBecomeTheWorkspaceState)
{
    profile_.ebayProductionDraftDefaults.fulfillmentPolicyID = "F1";
    profile_.favoriteDraftCategories = {EbayCategoryOption{.categoryID = "261328", .categoryPath = "Cards"}};
    const fs::path pendingRoot = pending(EbayEnvironment::production);
    // A state file is already there, with a flag that the profile's settings do not have set.
    writeFixture(pendingRoot / "workspace-state.json", R"({"hasSeededLegacyDraftDefaults": true})");

    const auto result = migrate();

    SellerWorkspaceStorageCoordinator workspaces(data_.path() / "seller-workspaces");
    // No seller is known, so the settings go to the pending production workspace, like other
    // shared data without evidence.
    const auto state = workspaces.loadLocalState(workspaces.pendingWorkspacePaths(EbayEnvironment::production));
    EXPECT_EQ(state.draftDefaults.fulfillmentPolicyID, "F1");
    EXPECT_EQ(state.favoriteDraftCategories.size(), 1u);
    // The flag from the earlier file is gone: the state made from the profile replaced that file
    // and was not merged into it.
    EXPECT_FALSE(state.hasSeededLegacyDraftDefaults);
    // Settings alone are enough to mark the environment as waiting, even though no older file was
    // moved.
    EXPECT_EQ(result.registry.pendingMigrationEnvironments, std::vector<EbayEnvironment>{EbayEnvironment::production});
}

TEST_F(SellerWorkspaceMigrationTest, AFailedMoveStopsThePassAndLeavesWhatMoved)
{
    SellerWorkspaceStorageCoordinator workspaces(data_.path() / "seller-workspaces");
    const auto paths = workspaces.pendingWorkspacePaths(EbayEnvironment::production);
    writeFixture(legacy_.draftsFilePath, "[saved]");
    writeFixture(legacy_.publishedDraftImagesFolder / "p.jpg", "published photo");
    // A folder cannot move into itself: the draft photos, fifth of the six
    // moves, come from the folder that holds their destination.
    legacy_.draftImagesDirectoryPath = paths.draftsFolder;

    EXPECT_ANY_THROW(migrate());
    // The drafts were moved before the failure and stay in the workspace; the pass does not undo
    // finished moves.
    EXPECT_EQ(files::readTextFile(paths.draftsFilePath), "[saved]");
    EXPECT_FALSE(fs::exists(legacy_.draftsFilePath));
    // The published photos come after the failed move, so they are still in the older place, where
    // a later pass can find them.
    EXPECT_TRUE(fs::exists(legacy_.publishedDraftImagesFolder / "p.jpg"));
    // The state file is written after the moves, so its absence shows that the pass stopped at the
    // failure.
    EXPECT_FALSE(fs::exists(paths.localStateFilePath));
}

TEST(SellerWorkspaceFilePrimitivesTest, ClearsAndEmpties)
{
    ScratchFolder data;
    writeFixture(data / "images/a.jpg", "a");
    SellerWorkspaceStorageMigrationCoordinator::clearDirectoryContents(data / "images");
    // The folder itself has to survive; only its contents go.
    EXPECT_TRUE(fs::is_directory(data / "images"));
    EXPECT_TRUE(fs::is_empty(data / "images"));
    // A plain file in a folder's place becomes an empty folder; a missing one is made with its parents.
    writeFixture(data / "photos", "not a folder");
    SellerWorkspaceStorageMigrationCoordinator::clearDirectoryContents(data / "photos");
    SellerWorkspaceStorageMigrationCoordinator::clearDirectoryContents(data / "deep/er");
    EXPECT_TRUE(fs::is_directory(data / "photos"));
    EXPECT_TRUE(fs::is_directory(data / "deep/er"));

    // No source: nothing happens.
    EXPECT_FALSE(SellerWorkspaceStorageMigrationCoordinator::moveReplacingDestinationIfNeeded(
        data / "missing", data / "photos", migrationNow));
    EXPECT_TRUE(fs::is_directory(data / "photos"));

    // Hidden files at the top level are removed as well; is_empty would see one that was left.
    writeFixture(data / ".hidden", "h");
    SellerWorkspaceStorageMigrationCoordinator::clearAllAppDirectoryContents(data.path());
    EXPECT_TRUE(fs::is_empty(data.path()));
    // A missing data folder or a file in its place is left alone.
    SellerWorkspaceStorageMigrationCoordinator::clearAllAppDirectoryContents(data / "missing");
    // Clearing the whole data folder is stricter than clearing a photo folder: it does not turn a
    // file into a folder, so a wrong path costs nothing.
    writeFixture(data / "file", "f");
    SellerWorkspaceStorageMigrationCoordinator::clearAllAppDirectoryContents(data / "file");
    EXPECT_TRUE(fs::exists(data / "file"));
}

} // namespace
} // namespace quendral
