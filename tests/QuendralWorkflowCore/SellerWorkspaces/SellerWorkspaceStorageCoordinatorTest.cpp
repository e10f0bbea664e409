/*
 * Exercises the on-disk side of seller workspaces against real files in a temporary folder:
 * layout, registry, local state, recovery from damaged files, attaching a pending workspace and
 * deletion. The fixture hands out coordinators that share one root, a fixed clock and one list of
 * damage reports, so the names of kept copies and the number of reports can be predicted. Tests
 * usually write files first, then call the coordinator and read the folders back. The attach tests
 * also use the draft store to prepare and check saved drafts and their journal.
 */
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using Paths = SellerWorkspaceStorageCoordinator::WorkspacePaths;

// The clock given to the coordinator always returns this moment, so two files damaged in one test
// get the same time stamp. The test of a second damaged registry relies on that.
const Date fixedNow = *date::parseIso8601("2026-01-02T03:04:05Z");

class SellerWorkspaceStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and a random UUID keep test runs in parallel from sharing a folder.
        folder_ = fs::temp_directory_path() /
                  ("quendral-workspaces-" + std::to_string(::getpid()) + "-" + Uuid::random().uuidString());
        // Only the path is set here. The root is not created, because several tests check what
        // happens while it is missing.
        root_ = folder_ / "seller-workspaces";
    }
    // remove_all does not fail on a missing folder, so tests that never wrote anything clean up
    // the same way.
    void TearDown() override { fs::remove_all(folder_); }

    // Each call builds a new coordinator on the same root. The report callback captures the
    // fixture and adds to reports_, so reports from several coordinators in one test would land in
    // one list, in the order they were made.
    SellerWorkspaceStorageCoordinator storage()
    {
        return SellerWorkspaceStorageCoordinator(
            root_, [this](const SellerWorkspaceDamagedFile& report) { reports_.push_back(report); },
            [] { return fixedNow; });
    }
    // Creates the parent folders first, since ofstream does not, and writes in binary so the bytes
    // read back are the ones given.
    static void write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string read(const fs::path& file) { return files::readTextFile(file); }
    // Builds the name a damaged file is expected to be kept under: the original name, ".damaged-"
    // and the clock's time to the second.
    static std::string damagedName(const std::string& name)
    {
        return name + ".damaged-" + date::format(fixedNow, "yyyyMMdd-HHmmss");
    }

    fs::path folder_;
    fs::path root_;
    std::vector<SellerWorkspaceDamagedFile> reports_;
    // The dot and the space in the user id are replaced in the folder name, so these tests also
    // cover an id that cannot be used as it stands.
    const SellerWorkspaceID seller_{EbayEnvironment::production, "shop.owner 42"};
};

TEST_F(SellerWorkspaceStorageTest, LaysOutSellerAndPendingWorkspaces)
{
    const auto store = storage();
    const Paths seller = store.workspacePaths(seller_);
    EXPECT_EQ(seller.rootFolder, root_ / "production" / seller_.storageUserComponent());
    // Only the start is compared: "shop.owner 42" becomes "shop_owner_42", and the component may
    // carry more after it.
    EXPECT_TRUE(seller_.storageUserComponent().starts_with("shop_owner_42"));
    EXPECT_EQ(seller.draftsFilePath, seller.rootFolder / "drafts/saved-drafts.json");
    EXPECT_EQ(seller.activeListingEditImagesFolder, seller.rootFolder / "metadata/ebay-active-listing-edit-images");
    EXPECT_EQ(seller.transientImageFolder, seller.rootFolder / "workspace-images");
    EXPECT_EQ(store.pendingWorkspacePaths(EbayEnvironment::sandbox).rootFolder, root_ / "pending" / "sandbox");
    // A user id that is blank still gets a folder name of its own, so the path never ends at the
    // environment folder.
    EXPECT_EQ(store.workspacePaths(SellerWorkspaceID(EbayEnvironment::sandbox, " ")).rootFolder,
              root_ / "sandbox" / "unknown-user");
    EXPECT_EQ(store.registryFilePath(), root_ / "registry.json");
}

TEST_F(SellerWorkspaceStorageTest, ReadsAndWritesTheRegistryAndLocalState)
{
    const auto store = storage();
    const Paths paths = store.workspacePaths(seller_);
    // A missing file counts as empty, not as damaged; no report is made for it, as the check at
    // the end confirms.
    EXPECT_EQ(store.loadRegistry(), SellerWorkspaceRegistry::empty());
    EXPECT_EQ(store.loadLocalState(paths), SellerWorkspaceLocalState::empty());
    EXPECT_FALSE(fs::exists(root_)) << "loading never creates anything";

    SellerWorkspaceRegistry registry;
    registry.workspaces = {
        SellerWorkspaceSummary(seller_, "owner", "BUSINESS", "EBAY_US", true, fixedNow, fixedNow, std::nullopt)};
    registry.pendingMigrationEnvironments = {EbayEnvironment::sandbox};
    // Saving the registry does not make its folder, so ensureBaseDirectories has to run first.
    // Saving the local state below differs: it creates the workspace's folders itself.
    EXPECT_THROW(store.saveRegistry(registry), FileError) << "the root is the caller's to create";
    store.ensureBaseDirectories();
    store.saveRegistry(registry);
    EXPECT_EQ(store.loadRegistry(), registry);
    // Reads the raw JSON as well, because a round trip alone would not show that dates are stored
    // as ISO 8601 text.
    EXPECT_EQ(parseJson(read(store.registryFilePath()))["workspaces"][0]["createdAt"], "2026-01-02T03:04:05Z");

    SellerWorkspaceLocalState state;
    state.favoriteDraftCategories = {{"100", "Books"}};
    state.hasSeededLegacyDraftDefaults = true;
    store.saveLocalState(state, paths);
    // One save of the local state lays out the whole workspace, including folders that have
    // nothing to do with the state file.
    for (const fs::path& folder :
         {paths.draftsFolder, paths.draftImagesDirectoryPath, paths.publishedDraftImagesFolder, paths.metadataFolder,
          paths.sellerListingImagesFolder, paths.activeListingEditImagesFolder, paths.transientImageFolder}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    EXPECT_EQ(store.loadLocalState(paths), state);
    EXPECT_TRUE(reports_.empty());
}

// An unreadable registry or local state is reported and kept beside itself,
// never replaced by the next save.
TEST_F(SellerWorkspaceStorageTest, UnreadableFilesAreReportedAndKept)
{
    const auto store = storage();
    const Paths paths = store.workspacePaths(seller_);
    // This is valid JSON, but a missing required key makes the registry as unreadable as broken
    // syntax does.
    write(store.registryFilePath(), R"({"workspaces": []})"); // lacks "pendingMigrationEnvironments"
    write(paths.localStateFilePath, "{not json");

    EXPECT_EQ(store.loadRegistry(), SellerWorkspaceRegistry::empty());
    EXPECT_EQ(store.loadLocalState(paths), SellerWorkspaceLocalState::empty());
    // One report for each file, in the order of the loads, so index 0 is the registry and index 1
    // the local state.
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[0].file, store.registryFilePath());
    EXPECT_EQ(reports_[0].preservedAs, root_ / damagedName("registry.json"));
    EXPECT_NE(reports_[0].message().find("It was kept as " + damagedName("registry.json") + "."), std::string::npos);
    EXPECT_EQ(read(root_ / damagedName("registry.json")), R"({"workspaces": []})");
    EXPECT_EQ(read(paths.rootFolder / damagedName("workspace-state.json")), "{not json");
    // The damaged file was renamed, not copied, which leaves its place free for the next save.
    EXPECT_FALSE(fs::exists(store.registryFilePath()));

    // Damaged again within the same second: the earlier copy is not replaced.
    write(store.registryFilePath(), "[]");
    // The save looks at the file it is about to replace. "[]" parses but is not a registry, so it
    // is moved aside and reported before the new one is written.
    store.saveRegistry(SellerWorkspaceRegistry::empty()); // a save without a load first
    EXPECT_EQ(reports_.size(), 3u);
    // The stamped name is already taken by the first copy, so the second gets "-2" after it.
    EXPECT_EQ(read(root_ / (damagedName("registry.json") + "-2")), "[]");
    EXPECT_EQ(read(root_ / damagedName("registry.json")), R"({"workspaces": []})");
    EXPECT_EQ(store.loadRegistry(), SellerWorkspaceRegistry::empty());
    EXPECT_EQ(reports_.size(), 3u) << "the fresh file reads";
}

// A file the system refuses to read, on a load or before a save, is told by
// the system's reason beside the file's own name, never by its path.
TEST_F(SellerWorkspaceStorageTest, AFileTheSystemCannotReadIsToldByItsReasonWithoutItsPath)
{
    const auto store = storage();
    const Paths paths = store.workspacePaths(seller_);
    // A folder where the file belongs makes reading fail with the system's "Is a directory". The
    // entry inside lets the test see that the folder was kept with its contents.
    fs::create_directories(store.registryFilePath() / "in the way");
    fs::create_directories(paths.localStateFilePath / "in the way");

    // The save has to clear the folder out of the way first, which gives the first report; the
    // load after it gives the second.
    store.saveRegistry(SellerWorkspaceRegistry::empty());
    EXPECT_EQ(store.loadLocalState(paths), SellerWorkspaceLocalState::empty());
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[0].message(),
              "Could not read registry.json (Is a directory). It was kept as " + damagedName("registry.json") + ".");
    EXPECT_EQ(reports_[1].message(), "Could not read workspace-state.json (Is a directory). It was kept as " +
                                         damagedName("workspace-state.json") + ".");
    EXPECT_TRUE(fs::is_directory(root_ / damagedName("registry.json") / "in the way"));
}

// No seller's work drops out of sight with the registry: a folder whose
// seller the profile names, or whose cached account data names the seller
// the folder is for, is listed again; a folder no one can name is not.
TEST_F(SellerWorkspaceStorageTest, AMissingOrDamagedRegistryIsMadeAgainFromTheWorkspaceFolders)
{
    // Account data as the cache would hold it, synced at 1,765,000,000 seconds, which is in
    // December 2025 and so before the fixed clock.
    const auto account = [](EbayEnvironment environment, const std::string& userID) {
        EbayAccountDataSnapshot snapshot;
        snapshot.environment = environment;
        snapshot.syncedAt = date::fromUnixSeconds(1'765'000'000);
        snapshot.identity = {userID, "Other Shop", "BUSINESS", "EBAY_GB"};
        return prettySorted(Json(snapshot));
    };
    // Both rounds expect the same rebuilt registry. They differ only in the report and the kept
    // copy, which a missing file does not cause.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        fs::remove_all(root_);
        reports_.clear();
        const auto store = storage();
        const SellerWorkspaceID other(EbayEnvironment::production, "other.seller");
        const SellerWorkspaceID sandboxSeller(EbayEnvironment::sandbox, "tester_1");
        // This folder holds drafts but no account data, so only the id passed to loadRegistry can
        // name its seller.
        write(store.workspacePaths(seller_).draftsFilePath, "[]");
        // The whitespace around the user id is trimmed before it is compared with the folder, so
        // this seller is still recognised.
        write(store.workspacePaths(other).accountDataFilePath, account(EbayEnvironment::production, " other.seller\n"));
        write(store.workspacePaths(sandboxSeller).accountDataFilePath, account(EbayEnvironment::sandbox, "tester_1"));
        // Account data naming another seller than the folder is for, and a folder with none.
        write(root_ / "production" / "stranger" / "metadata/ebay-account-data.json",
              account(EbayEnvironment::production, "someone-else"));
        fs::create_directories(root_ / "production" / "nobody" / "drafts");
        if (damaged) write(store.registryFilePath(), "{not json");

        const SellerWorkspaceRegistry registry = store.loadRegistry({seller_});

        // Three of the five folders are listed: the profile's seller and the two whose account
        // data fits the folder. "stranger" and "nobody" are left out.
        ASSERT_EQ(registry.workspaces.size(), 3u);
        const auto entry = [&](const SellerWorkspaceID& id) {
            const auto found = std::find_if(
                registry.workspaces.begin(), registry.workspaces.end(),
                [&](const SellerWorkspaceSummary& summary) { return summary.workspaceID == id; });
            return found == registry.workspaces.end() ? std::optional<SellerWorkspaceSummary>()
                                                      : std::optional<SellerWorkspaceSummary>(*found);
        };
        ASSERT_TRUE(entry(seller_));
        EXPECT_EQ(entry(seller_)->lastUsedAt, fixedNow) << "the profile's own workspace counts as in use";
        ASSERT_TRUE(entry(other));
        EXPECT_EQ(entry(other)->username, "Other Shop");
        EXPECT_EQ(entry(other)->registrationMarketplaceID, "EBAY_GB");
        // A seller found through its folder alone must not look more recent than the one the
        // profile is using.
        EXPECT_LT(entry(other)->lastUsedAt, fixedNow);
        EXPECT_TRUE(entry(sandboxSeller));
        EXPECT_TRUE(registry.pendingMigrationEnvironments.empty());
        EXPECT_EQ(reports_.size(), damaged ? 1u : 0u);
        EXPECT_EQ(fs::exists(root_ / damagedName("registry.json")), damaged);
        // Without the profile's word, the folder of a seller with no cached account data stays unnamed.
        const auto unnamed = store.loadRegistry().workspaces;
        EXPECT_FALSE(std::any_of(unnamed.begin(), unnamed.end(), [&](const SellerWorkspaceSummary& summary) {
            return summary.workspaceID == seller_;
        }));
    }
}

TEST_F(SellerWorkspaceStorageTest, AttachingWithoutAPendingFolderDoesNothing)
{
    const auto store = storage();
    // With nothing to move, the seller's folder is not created either.
    EXPECT_NO_THROW(store.attachPendingWorkspace(EbayEnvironment::production, seller_));
    EXPECT_FALSE(fs::exists(store.workspacePaths(seller_).rootFolder));
}

TEST_F(SellerWorkspaceStorageTest, AttachingMovesThePendingWorkspaceIntoTheSellers)
{
    const auto store = storage();
    const Paths pending = store.pendingWorkspacePaths(EbayEnvironment::production);
    const Paths seller = store.workspacePaths(seller_);
    write(pending.draftsFilePath, "pending drafts");
    write(pending.draftImagesDirectoryPath / "a.jpg", "image a");
    // A hidden file has to move too, or it would be lost when the pending folder is removed.
    write(pending.rootFolder / ".hidden", "hidden");
    write(pending.localStateFilePath, "{}");
    write(seller.localStateFilePath, "{}"); // the same contents: not a clash
    // Held by the seller's side alone, so it must come through the attach unchanged.
    write(seller.runSetupTemplatesFilePath, "seller templates");

    store.attachPendingWorkspace(EbayEnvironment::production, seller_);
    EXPECT_EQ(read(seller.draftsFilePath), "pending drafts");
    EXPECT_EQ(read(seller.draftImagesDirectoryPath / "a.jpg"), "image a");
    EXPECT_EQ(read(seller.rootFolder / ".hidden"), "hidden");
    EXPECT_EQ(read(seller.runSetupTemplatesFilePath), "seller templates");
    // Neither side had this folder; the attach completes the workspace's layout.
    EXPECT_TRUE(fs::is_directory(seller.transientImageFolder));
    // Only the folder of this environment goes. Its parent "pending" stays for the other
    // environment.
    EXPECT_FALSE(fs::exists(pending.rootFolder));
    EXPECT_TRUE(fs::is_directory(root_ / "pending"));
}

// Files that both sides hold with different contents: the attach is refused
// and neither side changes.
TEST_F(SellerWorkspaceStorageTest, AttachingRefusesConflictingFilesAndMovesNothing)
{
    const auto store = storage();
    const Paths pending = store.pendingWorkspacePaths(EbayEnvironment::production);
    const Paths seller = store.workspacePaths(seller_);
    // Plain text instead of a list of drafts, so the two drafts files cannot be merged and count
    // as a clash.
    write(pending.draftsFilePath, "pending drafts");
    // This file has no counterpart on the seller's side. It would move without trouble, so finding
    // it in place afterwards shows that clashes are looked for before the first move.
    write(pending.lastRunSetupSnapshotFilePath, "pending setup");
    // A file on one side and a folder on the other clash as well, which makes the second of the
    // two conflicts.
    write(pending.metadataFolder / "ebay-seller-listing-images", "a file where a folder goes");
    write(seller.draftsFilePath, "seller drafts");
    fs::create_directories(seller.sellerListingImagesFolder);

    try {
        store.attachPendingWorkspace(EbayEnvironment::production, seller_);
        FAIL() << "expected a conflict";
    } catch (const SellerWorkspaceAttachConflictError& error) {
        EXPECT_EQ(error.conflictingPaths().size(), 2u);
        EXPECT_NE(std::string(error.what()).find("drafts/saved-drafts.json"), std::string::npos);
    }
    EXPECT_EQ(read(pending.draftsFilePath), "pending drafts");
    EXPECT_EQ(read(pending.lastRunSetupSnapshotFilePath), "pending setup");
    EXPECT_EQ(read(seller.draftsFilePath), "seller drafts");
    EXPECT_FALSE(fs::exists(seller.lastRunSetupSnapshotFilePath));
}

// Each call makes a new random id, so two drafts with the same title are still different drafts.
// To put one draft on both sides, a test copies the returned value.
SavedListingDraft savedDraft(const std::string& title, Date savedAt)
{
    SavedListingDraft draft;
    draft.id = Uuid::random();
    draft.sourceRowID = Uuid::random();
    draft.sourceRunTypeName = "Draft Builder";
    draft.createdAt = fixedNow;
    draft.lastSavedAt = savedAt;
    draft.identifiedItem = title;
    draft.editorSnapshot.title = title;
    return draft;
}

// Points the draft store at one workspace, so the tests write and read drafts in the format the
// attach has to merge.
DraftStorageCoordinator draftsAt(const Paths& paths)
{
    return {.draftsFilePath = paths.draftsFilePath,
            .publishedDraftsFilePath = paths.publishedDraftsFilePath,
            .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
            .publishedDraftImagesFolder = paths.publishedDraftImagesFolder};
}

// Loading takes in the journal as well as the file. The titles are sorted, so the tests do not
// depend on the order in which a merge leaves the drafts.
std::vector<std::string> titlesAt(const Paths& paths)
{
    std::vector<std::string> titles;
    for (const auto& draft : draftsAt(paths).loadSavedDrafts()) titles.push_back(draft.editorSnapshot.title);
    std::sort(titles.begin(), titles.end());
    return titles;
}

// Both sides hold saved drafts, the pending ones partly in their journal: the
// seller's file takes both, merged, and the pending folder goes.
TEST_F(SellerWorkspaceStorageTest, AttachingMergesSavedDraftsBothSidesHold)
{
    const auto store = storage();
    const Paths pending = store.pendingWorkspacePaths(EbayEnvironment::production);
    const Paths seller = store.workspacePaths(seller_);
    const SavedListingDraft shared = savedDraft("Lamp", fixedNow);
    // The copy keeps the id, which makes it a newer version of the same draft: it was saved one
    // minute later.
    SavedListingDraft rewired = shared;
    rewired.editorSnapshot.title = "Lamp, rewired";
    rewired.lastSavedAt = fixedNow + std::chrono::minutes(1);
    draftsAt(pending).saveSavedDrafts({savedDraft("Clock", fixedNow), shared});
    // The journal entry replaces the "Lamp" from the file when the drafts are loaded, so the
    // pending side holds "Clock" and "Lamp, rewired".
    draftsAt(pending).appendSavedDraftsJournal({}, {DraftStorageCoordinator::encodedSavedDraftFileElement(rewired)});
    write(pending.draftImagesDirectoryPath / "clock.jpg", "clock photo");
    draftsAt(seller).saveSavedDrafts({savedDraft("Vase", fixedNow), shared});
    draftsAt(seller).appendSavedDraftsJournal(
        {}, {DraftStorageCoordinator::encodedSavedDraftFileElement(savedDraft("Mirror", fixedNow))});

    const auto attached = store.attachPendingWorkspace(EbayEnvironment::production, seller_);
    ASSERT_TRUE(attached.mergedDrafts);
    // "Clock" is the one draft the seller lacked. "Lamp" is on both sides with different contents,
    // so it counts as kept with another version and not as added.
    EXPECT_EQ(attached.mergedDrafts->addedDrafts, 1u);
    EXPECT_EQ(attached.mergedDrafts->draftsKeptWithOtherVersion, 1u);
    // Two from the pending side and two of the seller's own, with the later "Lamp, rewired" in
    // place of "Lamp". "Mirror" was only in the seller's journal and must not get lost.
    EXPECT_EQ(titlesAt(seller), (std::vector<std::string>{"Clock", "Lamp, rewired", "Mirror", "Vase"}));
    EXPECT_FALSE(fs::exists(draftsAt(seller).savedDraftsJournalPath())) << "the file holds it all";
    for (const auto& draft : draftsAt(seller).loadSavedDrafts()) {
        // Only the draft that both sides held is expected to have gained an older version.
        if (draft.id != shared.id) continue;
        ASSERT_EQ(draft.versionHistory.size(), 1u);
        EXPECT_EQ(draft.versionHistory[0].snapshot.decoded().title, "Lamp") << "the seller's older copy";
    }
    EXPECT_EQ(read(seller.draftImagesDirectoryPath / "clock.jpg"), "clock photo");
    EXPECT_FALSE(fs::exists(pending.rootFolder));
}

// Drafts that do not read whole on either side cannot be merged: the attach
// is refused as for any clash, and nothing changes.
TEST_F(SellerWorkspaceStorageTest, AttachingRefusesSavedDraftsThatDoNotRead)
{
    const auto store = storage();
    const Paths pending = store.pendingWorkspacePaths(EbayEnvironment::production);
    const Paths seller = store.workspacePaths(seller_);
    draftsAt(pending).saveSavedDrafts({savedDraft("Clock", fixedNow)});
    write(pending.draftImagesDirectoryPath / "clock.jpg", "clock photo");
    // Valid JSON, but its element is no draft. Merging would have to drop it, so the attach is
    // refused.
    write(seller.draftsFilePath, "[{\"not\": \"a draft\"}]");

    try {
        store.attachPendingWorkspace(EbayEnvironment::production, seller_);
        FAIL() << "expected a conflict";
    } catch (const SellerWorkspaceAttachConflictError& error) {
        // The path in the error is relative to the workspace folder, so it is the same for both
        // sides.
        EXPECT_EQ(error.conflictingPaths(), std::vector<fs::path>{"drafts/saved-drafts.json"});
    }
    // The readable side must stay whole too: its drafts still load and its photo has not moved.
    EXPECT_EQ(titlesAt(pending), std::vector<std::string>{"Clock"});
    EXPECT_EQ(read(seller.draftsFilePath), "[{\"not\": \"a draft\"}]");
    EXPECT_TRUE(fs::exists(pending.draftImagesDirectoryPath / "clock.jpg"));
}

TEST_F(SellerWorkspaceStorageTest, DeletingRemovesWholeFoldersAndToleratesMissingOnes)
{
    const auto store = storage();
    // Neither folder exists yet, and deleting what is not there is no error.
    EXPECT_NO_THROW(store.deleteWorkspace(seller_));
    EXPECT_NO_THROW(store.clearPendingWorkspace(EbayEnvironment::sandbox));

    store.saveLocalState(SellerWorkspaceLocalState::empty(), store.workspacePaths(seller_));
    store.saveLocalState(SellerWorkspaceLocalState::empty(), store.pendingWorkspacePaths(EbayEnvironment::sandbox));
    store.deleteWorkspace(seller_);
    store.clearPendingWorkspace(EbayEnvironment::sandbox);
    EXPECT_FALSE(fs::exists(store.workspacePaths(seller_).rootFolder));
    EXPECT_FALSE(fs::exists(store.pendingWorkspacePaths(EbayEnvironment::sandbox).rootFolder));
    // The environment folder stays, since other sellers' workspaces would lie beside the deleted
    // one.
    EXPECT_TRUE(fs::is_directory(root_ / "production"));
}

} // namespace
} // namespace quendral
