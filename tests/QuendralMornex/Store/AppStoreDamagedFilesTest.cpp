// Nothing of the seller's is lost or out of sight after trouble with one of
// their files. A data folder of a signed-in seller (two saved drafts with
// photos, a published draft, a template, a last-used setup, workspace
// settings, a usage report) meets each of its files damaged, cut to nothing,
// in a shape a later version might write, or missing. The store starts, the
// seller saves the profile and a draft, the store starts again: every earlier
// draft and photo is still there, in the application and on disk, the bad
// file lies beside itself as "<name>.damaged-<yyyyMMdd-HHmmss>", and the
// seller was told once which file it was.

#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

enum class SellerFile {
    profile,
    registry,
    workspaceState,
    runSetupTemplates,
    lastRunSetup,
    savedDrafts,
    publishedDrafts,
    usageReports
};
enum class FileState { damaged, truncated, laterShape, missing };

struct DamagedFileCase {
    SellerFile file;
    FileState state;
};

std::string caseText(const DamagedFileCase& c)
{
    static const char* const files[] = {"Profile",      "Registry",    "WorkspaceState",  "Templates",
                                        "LastRunSetup", "SavedDrafts", "PublishedDrafts", "UsageReports"};
    static const char* const states[] = {"Damaged", "Truncated", "LaterShape", "Missing"};
    return std::string(files[static_cast<int>(c.file)]) + states[static_cast<int>(c.state)];
}
std::string caseName(const ::testing::TestParamInfo<DamagedFileCase>& info) { return caseText(info.param); }
void PrintTo(const DamagedFileCase& c, std::ostream* out) { *out << caseText(c); }

struct AppStoreDamagedFilesTest : test_support::AppStoreFixture {
    const SellerWorkspaceID seller{EbayEnvironment::production, "ann.seller"};
    std::vector<SavedListingDraft> earlierDrafts;
    PublishedDraftRecord published;
    RunSetupTemplate setup;
    RunUsageReport usage;

    SellerWorkspaceStorageCoordinator workspaces() const
    {
        return SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces");
    }
    SellerWorkspaceStorageCoordinator::WorkspacePaths workspace() const { return workspaces().workspacePaths(seller); }
    DraftStorageCoordinator draftFiles() const
    {
        const auto paths = workspace();
        return {.draftsFilePath = paths.draftsFilePath,
                .publishedDraftsFilePath = paths.publishedDraftsFilePath,
                .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
                .publishedDraftImagesFolder = paths.publishedDraftImagesFolder};
    }
    fs::path pathOf(SellerFile file) const
    {
        switch (file) {
        case SellerFile::profile: return appFolder / "profile.json";
        case SellerFile::registry: return workspaces().registryFilePath();
        case SellerFile::workspaceState: return workspace().localStateFilePath;
        case SellerFile::runSetupTemplates: return workspace().runSetupTemplatesFilePath;
        case SellerFile::lastRunSetup: return workspace().lastRunSetupSnapshotFilePath;
        case SellerFile::savedDrafts: return workspace().draftsFilePath;
        case SellerFile::publishedDrafts: return workspace().publishedDraftsFilePath;
        case SellerFile::usageReports: return appFolder / "metadata" / "run-usage-reports.json";
        }
        return {};
    }
    /// A file a later version might write: a list where this one reads a record, or the other way round.
    static std::string laterShape(SellerFile file)
    {
        switch (file) {
        case SellerFile::runSetupTemplates:
        case SellerFile::savedDrafts:
        case SellerFile::publishedDrafts:
        case SellerFile::usageReports: return R"({"formatVersion": 3, "records": []})";
        default: return R"([{"formatVersion": 3}])";
        }
    }
    fs::path keptAs(SellerFile file) const
    {
        const fs::path path = pathOf(file);
        return path.parent_path() / (path.filename().string() + ".damaged-" + date::format(now, "yyyyMMdd-HHmmss"));
    }
    /// The names in the file's folder that begin with its own and ".damaged-".
    std::vector<fs::path> damagedCopiesOf(SellerFile file) const
    {
        const fs::path path = pathOf(file);
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
            if (entry.path().filename().string().starts_with(path.filename().string() + ".damaged-"))
                copies.push_back(entry.path());
        }
        return copies;
    }

    /// A stored photo file of the folder, named as the store names them.
    static SavedDraftImage photoIn(const fs::path& folder, const std::string& bytes)
    {
        const std::string name = Uuid::random().uuidString() + ".jpg";
        files::writeAtomically(folder / name, bytes);
        return SavedDraftImage(Uuid::random(), "IMG_" + bytes + ".jpg", name, 0);
    }
    SavedListingDraft savedDraft(const std::string& title, std::int64_t hoursAgo)
    {
        SavedListingDraft draft(Uuid::random(), Uuid::random(), "Draft Builder", now - std::chrono::hours(hoursAgo),
                                now - std::chrono::hours(hoursAgo), title, "12.00", {},
                                {photoIn(workspace().draftImagesDirectoryPath, title)}, std::nullopt, {},
                                RowRunResult{});
        draft.editorSnapshot.title = title;
        return draft;
    }

    /// What earlier sessions of a signed-in seller leave in the data folder.
    void seedDataFolder()
    {
        const auto paths = workspace();
        workspaces().ensureBaseDirectories();
        workspaces().ensureDirectories(paths);
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(seller, "ann_sells", "INDIVIDUAL", "EBAY_US", true, now, now, std::nullopt)};
        workspaces().saveRegistry(registry);
        Json profile = Json(UserProfile::empty());
        profile["name"] = "Ann";
        profile["activeProductionSellerWorkspaceID"] = Json(seller);
        files::writeAtomically(pathOf(SellerFile::profile), prettySorted(profile));

        earlierDrafts = {savedDraft("Brass lamp", 30), savedDraft("Glass vase", 20)};
        draftFiles().saveSavedDrafts(earlierDrafts);
        published.id = Uuid::random();
        published.sourceDraftID = Uuid::random();
        published.identifiedItem = "Oak stool";
        published.lastPublishedAt = now - std::chrono::hours(40);
        published.images = {photoIn(paths.publishedDraftImagesFolder, "Oak stool")};
        draftFiles().savePublishedDrafts({published});

        setup.id = Uuid::random();
        setup.name = "Lamps";
        setup.configuration = RunSessionConfiguration::generalItemIdentification();
        setup.createdAt = now - std::chrono::hours(50);
        setup.updatedAt = setup.createdAt;
        RunSetupStorageCoordinator::saveTemplates({setup}, paths.runSetupTemplatesFilePath, now);
        RunSetupStorageCoordinator::saveLastUsedSnapshot(
            LastUsedRunSetupSnapshot{.configuration = RunSessionConfiguration::fastItemIdentification(),
                                     .savedAt = now - std::chrono::hours(10)},
            paths.lastRunSetupSnapshotFilePath, now);
        SellerWorkspaceLocalState state = SellerWorkspaceLocalState::empty();
        state.favoriteDraftCategories = {EbayCategoryOption{.categoryID = "1082", .categoryPath = "Lamps"}};
        state.hasSeededLegacyDraftDefaults = true;
        workspaces().saveLocalState(state, paths);

        usage.id = Uuid::random();
        usage.startedAt = now - std::chrono::hours(30);
        fs::create_directories(pathOf(SellerFile::usageReports).parent_path());
        RunUsageReportingCoordinator::writeRunUsageReports({usage}, pathOf(SellerFile::usageReports));
    }

    /// A run row of one photo saved as a draft, as Save for Later does; the new draft's id.
    Uuid saveARowAsDraft(const std::string& title)
    {
        PhotoLibraryStore& library = *store().photoLibrary();
        const std::string name = Uuid::random().uuidString() + ".jpg";
        files::writeAtomically(store().backings().imageFolder / name, title);
        const ImageRow row{
            .id = Uuid::random(), .images = {ImportedImage(Uuid::random(), "IMG.jpg", name, now)}, .createdAt = now};
        library.setRows({row});
        RowRunResult result;
        result.rowID = row.id;
        result.status = RowRunStatus::success;
        result.runTypeName = "Draft Builder";
        result.identifiedItem = title;
        result.ebayTitleSuggestion = title;
        library.setRowRunResultsByRowID({{row.id, result}});
        bool done = false;
        store().jobs().start(
            [this, id = row.id](const AsyncJobs::Context& context) {
                return store().drafts()->saveRowsAsDrafts(context, {id}, {}, {});
            },
            [&](std::vector<Uuid>) { done = true; }, [&](std::exception_ptr) { done = true; });
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return done; }));
        store().drafts()->files().flushSavedDraftWrites();
        for (const SavedListingDraft& draft : store().drafts()->savedDrafts()) {
            if (draft.sourceRowID == row.id) return draft.id;
        }
        ADD_FAILURE() << "the draft was not saved: " << store().lastErrorMessage().value_or("");
        return {};
    }

    /// The seller's drafts as the store shows them, by id.
    std::set<Uuid> shownDraftIDs()
    {
        std::set<Uuid> ids;
        for (const SavedListingDraft& draft : store().drafts()->savedDrafts()) ids.insert(draft.id);
        return ids;
    }
    bool photosOnDisk(const SavedListingDraft& draft) const
    {
        for (const SavedDraftImage& image : draft.images) {
            if (!fs::is_regular_file(workspace().draftImagesDirectoryPath / image.storedFilename)) return false;
        }
        return !draft.images.empty();
    }
};

struct EverySellerFile : AppStoreDamagedFilesTest, ::testing::TestWithParam<DamagedFileCase> {};

TEST_P(EverySellerFile, LeavesEveryEarlierDraftAndPhotoReachable)
{
    const auto [file, state] = GetParam();
    seedDataFolder();
    const fs::path path = pathOf(file);
    const std::string written = state == FileState::damaged      ? "{ \"drafts\": [ {\"id\": "
                                : state == FileState::laterShape ? laterShape(file)
                                                                 : "";
    if (state == FileState::missing) {
        fs::remove(path);
    } else {
        files::writeAtomically(path, written);
    }

    // The first launch, the profile saved as the profile sheet saves it, and a draft saved.
    AppStore& first = store();
    EXPECT_EQ(first.backings().draftsFilePath, workspace().draftsFilePath) << "the seller's own workspace";
    UserProfile profile = first.profile();
    first.saveProfileToDisk(profile);
    first.setProfile(profile);
    first.rebuildSellerWorkspaceBackings();
    const Uuid saved = saveARowAsDraft("Copper kettle");
    ASSERT_TRUE(first.drafts()->savedDraftWithID(saved));
    const SavedListingDraft newDraft = *first.drafts()->savedDraftWithID(saved);

    AppStore& again = reopenStore();
    EXPECT_FALSE(again.lastErrorMessage()) << *again.lastErrorMessage();
    EXPECT_EQ(timesTold("Failed to initialize app storage"), 0u);

    // Every draft the file that held them still holds, in the application; every photo on disk.
    std::set<Uuid> expected{saved};
    if (file != SellerFile::savedDrafts) {
        for (const SavedListingDraft& draft : earlierDrafts) expected.insert(draft.id);
    }
    EXPECT_EQ(shownDraftIDs(), expected);
    EXPECT_EQ(draftFiles().loadSavedDrafts().size(), expected.size());
    for (const SavedListingDraft& draft : earlierDrafts) EXPECT_TRUE(photosOnDisk(draft)) << draft.identifiedItem;
    EXPECT_TRUE(photosOnDisk(newDraft));
    EXPECT_TRUE(fs::is_regular_file(workspace().publishedDraftImagesFolder / published.images.at(0).storedFilename));
    EXPECT_EQ(again.drafts()->publishedDrafts().size(), file == SellerFile::publishedDrafts ? 0u : 1u);
    EXPECT_EQ(again.runs()->runSetupTemplates().size(), file == SellerFile::runSetupTemplates ? 0u : 1u);
    EXPECT_EQ(again.runs()->lastUsedRunSetupSnapshotsByPresetID().size(), file == SellerFile::lastRunSetup ? 0u : 1u);
    EXPECT_EQ(again.profile().favoriteDraftCategories.size(), file == SellerFile::workspaceState ? 0u : 1u);
    EXPECT_EQ(again.runs()->runUsageReports().size(), file == SellerFile::usageReports ? 0u : 1u);
    EXPECT_EQ(again.profile().name, file == SellerFile::profile ? "" : "Ann");
    EXPECT_EQ(again.profile().activeProductionSellerWorkspaceID, seller);
    ASSERT_EQ(again.sellerWorkspaces(EbayEnvironment::production).size(), 1u);

    // The bad file beside itself, as it was, and the seller told once which file.
    const std::string name = path.filename().string();
    if (state == FileState::missing) {
        EXPECT_TRUE(damagedCopiesOf(file).empty());
        EXPECT_EQ(timesTold(name), 0u);
        return;
    }
    EXPECT_EQ(damagedCopiesOf(file), std::vector<fs::path>{keptAs(file)});
    EXPECT_EQ(files::readTextFile(keptAs(file)), written);
    EXPECT_EQ(timesTold("Could not read " + name + " ("), 1u) << testing::PrintToString(told);
    EXPECT_EQ(timesTold("It was kept as " + keptAs(file).filename().string() + "."), 1u);
}

std::vector<DamagedFileCase> everyFileInEveryState()
{
    std::vector<DamagedFileCase> cases;
    for (const SellerFile file :
         {SellerFile::profile, SellerFile::registry, SellerFile::workspaceState, SellerFile::runSetupTemplates,
          SellerFile::lastRunSetup, SellerFile::savedDrafts, SellerFile::publishedDrafts, SellerFile::usageReports}) {
        for (const FileState state :
             {FileState::damaged, FileState::truncated, FileState::laterShape, FileState::missing})
            cases.push_back({file, state});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AppStoreDamagedFilesTest, EverySellerFile, ::testing::ValuesIn(everyFileInEveryState()),
                         caseName);

// A file the system refuses to read (here a folder in its place) is told by
// the system's reason beside the file's own name, never by its path.
struct EveryUnreadableSellerFile : AppStoreDamagedFilesTest, ::testing::TestWithParam<SellerFile> {};

TEST_P(EveryUnreadableSellerFile, IsToldByTheSystemsReasonWithoutItsPath)
{
    const SellerFile file = GetParam();
    seedDataFolder();
    const fs::path path = pathOf(file);
    fs::remove(path);
    fs::create_directories(path / "in the way");

    AppStore& first = store();
    UserProfile profile = first.profile();
    first.saveProfileToDisk(profile);
    first.setProfile(profile);
    first.rebuildSellerWorkspaceBackings();
    saveARowAsDraft("Copper kettle");
    reopenStore();

    const std::string name = path.filename().string();
    EXPECT_EQ(timesTold("Could not read " + name + " (Is a directory). It was kept as " +
                        keptAs(file).filename().string() + "."),
              1u)
        << testing::PrintToString(told);
    EXPECT_EQ(timesTold(appFolder.string()), 0u) << testing::PrintToString(told);
    EXPECT_TRUE(fs::is_directory(keptAs(file) / "in the way"));
}

INSTANTIATE_TEST_SUITE_P(AppStoreDamagedFilesTest, EveryUnreadableSellerFile,
                         ::testing::Values(SellerFile::registry, SellerFile::workspaceState,
                                           SellerFile::runSetupTemplates, SellerFile::lastRunSetup,
                                           SellerFile::usageReports),
                         [](const ::testing::TestParamInfo<SellerFile>& info) {
                             const std::string named = caseText({info.param, FileState::missing});
                             return named.substr(0, named.size() - std::string_view("Missing").size());
                         });

struct AppStoreDamagedFilesScenarioTest : AppStoreDamagedFilesTest, ::testing::Test {};

// An older build, meeting a damaged profile, saved a draft into the
// single-folder "drafts"; the next launch's migration keeps the workspace's
// drafts in place and the older file beside them, tells the seller where in
// one sentence, and brings the older draft's photo to where its draft looks.
TEST_F(AppStoreDamagedFilesScenarioTest, AnOlderDraftsFileNeverReplacesTheWorkspacesDrafts)
{
    seedDataFolder();
    const SavedListingDraft older = savedDraft("Tin robot", 2);
    const fs::path olderPhoto = workspace().draftImagesDirectoryPath / older.images.at(0).storedFilename;
    fs::create_directories(appFolder / "drafts" / "images");
    fs::rename(olderPhoto, appFolder / "drafts" / "images" / olderPhoto.filename());
    DraftStorageCoordinator{.draftsFilePath = appFolder / "drafts" / "saved-drafts.json"}.saveSavedDrafts({older});
    const std::string olderFile = files::readTextFile(appFolder / "drafts" / "saved-drafts.json");

    AppStore& appStore = store();
    std::set<Uuid> earlier;
    for (const SavedListingDraft& draft : earlierDrafts) earlier.insert(draft.id);
    EXPECT_EQ(shownDraftIDs(), earlier);
    for (const SavedListingDraft& draft : earlierDrafts) EXPECT_TRUE(photosOnDisk(draft)) << draft.identifiedItem;
    EXPECT_TRUE(photosOnDisk(older));
    const fs::path kept = workspace().draftsFolder /
                          ("saved-drafts.json.incoming-" + date::format(now, "yyyyMMdd-HHmmss"));
    EXPECT_EQ(files::readTextFile(kept), olderFile);
    EXPECT_FALSE(fs::exists(appFolder / "drafts" / "saved-drafts.json"));
    EXPECT_EQ(appStore.lastErrorMessage(),
              "Files from the older single-folder layout differed from those already in the seller workspace, so both "
              "copies were kept; the copy not in use is " +
                  kept.lexically_relative(appFolder).generic_string() + ".");

    // Told once: the next launch finds nothing left to move.
    EXPECT_FALSE(reopenStore().lastErrorMessage());
    EXPECT_EQ(timesTold("older single-folder layout"), 1u);
    EXPECT_EQ(shownDraftIDs(), earlier);
}

// A damaged registry is made again from the workspace folders and the
// workspace the profile names: the signed-in seller's drafts stay in sight,
// a draft saved meanwhile joins them, and signing in again moves nothing and
// refuses nothing.
TEST_F(AppStoreDamagedFilesScenarioTest, ADamagedRegistryHidesNoDraftAndASignInAfterIsNotRefused)
{
    seedDataFolder();
    files::writeAtomically(pathOf(SellerFile::registry), std::string_view("{\"workspaces\": [{"));

    AppStore& appStore = store();
    EXPECT_EQ(appStore.backings().draftsFilePath, workspace().draftsFilePath);
    EXPECT_EQ(shownDraftIDs().size(), 2u);
    EXPECT_EQ(files::readTextFile(keptAs(SellerFile::registry)), "{\"workspaces\": [{");
    const Uuid saved = saveARowAsDraft("Copper kettle");

    appStore.activateSellerWorkspace({.userId = "ann.seller",
                                      .username = "ann_sells",
                                      .accountType = "INDIVIDUAL",
                                      .registrationMarketplaceId = "EBAY_US"},
                                     EbayEnvironment::production);

    std::set<Uuid> every{saved};
    for (const SavedListingDraft& draft : earlierDrafts) every.insert(draft.id);
    EXPECT_EQ(shownDraftIDs(), every);
    ASSERT_EQ(appStore.sellerWorkspaces(EbayEnvironment::production).size(), 1u);
    EXPECT_EQ(appStore.sellerWorkspaces(EbayEnvironment::production)[0].username, "ann_sells");
    EXPECT_EQ(reopenStore().sellerWorkspaces(EbayEnvironment::production).size(), 1u);
    EXPECT_EQ(shownDraftIDs(), every);
    EXPECT_EQ(timesTold("Could not read registry.json ("), 1u);
}

} // namespace
} // namespace quendral
